#pragma once

#include "profiles/ProfileSettings.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace virevur::ctl
{

// A slot number as a whole decimal integer (an optional '-' and up to ten characters); anything
// else gives nothing.
std::optional<ProfileSlot> parseSlot(const std::string& text);

// A whole decimal number in the 32-bit range: an optional sign and digits, nothing else.
std::optional<std::int32_t> wholeNumber(std::string_view text);

// A user profile's slot, 1 to 5.
std::optional<ProfileSlot> parseUserSlot(const std::string& text);

// Why a file given to read cannot be read, or nothing when it can. A missing file is fine when
// missingIsEmpty (the program reads it as empty), and refused otherwise: a mistyped name must
// not pass for an empty store.
std::optional<std::string> unreadableFile(const std::filesystem::path& file, bool missingIsEmpty);

// Removes every argument equal to option and tells whether there was one.
bool takeFlag(std::vector<std::string>& arguments, const std::string& option);

// Removes "option VALUE" (the last one counts) and gives VALUE; error is set when the option
// is the last argument.
std::optional<std::string> takeOption(std::vector<std::string>& arguments,
                                      const std::string& option, std::string& error);

} // namespace virevur::ctl
