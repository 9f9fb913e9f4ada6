#pragma once

#include "profiles/ProfileSettings.h"

#include <array>
#include <cstdint>
#include <optional>

namespace virevur
{

// What the program does itself when the mouse reports a button (device code 0x1F).
enum class SoftwareFunction {
    none,           // reported and ignored
    mute,           // volume-mute key
    copy,           // Ctrl+C
    paste,          // Ctrl+V
    selectAll,      // Ctrl+A
    undo,           // Ctrl+Z
    closeWindow,    // Alt+F4
    computerFolder, // open the computer folder
    lock,           // lock the workstation
    calculator,     // start the calculator
    commandPrompt,  // start a command prompt
    nextProfile,    // switch to the next profile
    macro,          // play the macro in slot code - 41
    dpi,            // step the DPI level (see dpiRole)
};

// Device code 0x1F: "report this button to the host".
inline constexpr std::uint8_t kReportToHostCode = 0x1F;
// The colour-key code that the mouse cannot take; an upload turns it into kRefusedReplacement.
inline constexpr FunctionCode kRefusedCode = 19;
inline constexpr FunctionCode kRefusedReplacement = 12;
inline constexpr FunctionCode kLeftClickCode = 1;
inline constexpr FunctionCode kFirstMacroCode = 41;
inline constexpr int kMaxMacroSlots = 12;

// The meaning of one function code.
struct FunctionInfo {
    // The byte sent with the button command, or nothing when no button command is sent.
    std::optional<std::uint8_t> deviceCode;
    // buttonDpiRole: 2 cycle, 1 up, -1 down, 0 no DPI function.
    int dpiRole = 0;
    SoftwareFunction software = SoftwareFunction::none;
    // True for the colour-key code: the upload replaces it (see kRefusedReplacement) and says so.
    // deviceCode is then the replacement's, i.e. what is actually sent.
    bool refused = false;

    bool operator==(const FunctionInfo&) const = default;
};

// The one table of function codes. Pure; any thread.
FunctionInfo functionInfo(FunctionCode code);

// The mouse's own number of each button slot K1..K7 (index 0 is K1).
inline constexpr std::array<std::uint8_t, kButtonCount> deviceButtonNumber{1, 3, 2, 8, 6, 5, 4};

// Slot (1..7) whose device button number is n, or 0 when no slot has it.
constexpr int slotForDeviceButton(int n)
{
    for (int slot = 1; slot <= kButtonCount; ++slot) {
        if (deviceButtonNumber[slot - 1] == n)
            return slot;
    }
    return 0;
}

// Factory codes of K1..K7 (profile 1).
inline constexpr std::array<FunctionCode, kButtonCount> factoryButtonCodes{1, 3, 2, 17, 18, 5, 4};

} // namespace virevur
