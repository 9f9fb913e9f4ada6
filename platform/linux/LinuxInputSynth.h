#pragma once

#include "platform/InputAdapterChoice.h"
#include "platform/InputSynth.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

namespace virevur
{

// Finding and opening the synthetic-input adapter of this system.

// Whether devDir/uinput can be opened for writing (the kernel's uinput node; the udev rule gives
// the user at the seat that right).
bool uinputWritable(const std::filesystem::path& devDir);
// Whether an X display answers (displayName nullptr: $DISPLAY).
bool displayReachable(const char* displayName);

// The choice for this system as it is now, without opening anything (for `virevurctl doctor`).
InputAdapterChoice probeInputAdapter(const std::optional<ForcedInputAdapter>& forced,
                                     const std::filesystem::path& devDir = "/dev",
                                     const char* displayName = nullptr);

struct OpenedInputSynth {
    std::unique_ptr<InputSynth> adapter; // never null: a NullInputSynth when nothing serves
    InputAdapterChoice choice;           // what is in use, after any fallback, and why
    std::string fallback; // why the virtual device could not be created; empty otherwise
};

// Probes, chooses and opens the adapter. When the virtual device cannot be created it falls back
// to XTest, and when XTest cannot be used to none.
OpenedInputSynth openInputSynth(const std::optional<ForcedInputAdapter>& forced,
                                const std::filesystem::path& devDir = "/dev",
                                const char* displayName = nullptr);

// What the program and the demo do at start: the forced choice from their command line and the
// environment (or defaultChoice when neither forces one), then openInputSynth. Problems with the
// option, a failed virtual device and every adapter but uinput are told in a line each on
// errors, after the program's name.
OpenedInputSynth
openInputSynthForProgram(const char* programName, int argc, const char* const* argv,
                         std::ostream& errors,
                         const std::optional<ForcedInputAdapter>& defaultChoice = {});

} // namespace virevur
