#pragma once

#include "tools/virevurctl/Services.h"

#include <filesystem>
#include <string>
#include <vector>

namespace virevur::ctl
{

// What a skin folder lacks for the window, found without showing anything.
struct SkinReport {
    // One line per problem: a missing file or entry the window uses, a value that is not
    // well-formed (a field that is not a number or not followed by its comma, too many commas,
    // a value longer than the reader takes), an area that is empty or reaches outside its screen,
    // a missing function name that a picker shows, a picture that is missing, cannot be decoded
    // or differs in size from its screen's mask, and a default macro file that does not read
    // cleanly.
    std::vector<std::string> problems;
    // False when the pictures could only be checked for their presence (no picture decoder).
    bool picturesMeasured = false;
};

// Checks the skin folder dir. pictureSize decodes a picture; when unset, pictures are checked for
// their presence only.
SkinReport checkSkinFolder(
    const std::filesystem::path& dir,
    const std::function<std::optional<PictureSize>(const std::filesystem::path&)>& pictureSize);

} // namespace virevur::ctl
