#pragma once

// Writes the text files of the default skin folder and the program's factory data files.

#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace skingen
{

// "skin_main.ini", "skin_color.ini", "skin_advance.ini" and "LBWarning.ini" in skinsDir, UTF-8
// with CR LF line ends. Returns false when a file could not be written.
bool writeSkinFiles(const QString& skinsDir);

// The profile store with "Init" (CurConfig=1), "Config1"–"Config6", "CfgReset2"–"CfgReset5"
// and "Desktop" (Notify=1).
bool writeFactoryConfig(const QString& path);

// One macro as the 1064-byte record the macro file stores.
struct MacroStep {
    std::uint8_t code;   // virtual-key code, or 240/241/242 for the left/right/middle button
    std::uint8_t action; // 1 press, 2 release
    std::uint16_t delay; // milliseconds after this event
};
struct FactoryMacro {
    std::u16string name;
    std::uint8_t repeatMode = 0;
    std::uint16_t repeatCount = 1;
    std::vector<MacroStep> steps;
};
std::array<std::uint8_t, 1064> encodeMacroRecord(const FactoryMacro& macro);
// The 3192-character value of a record: every byte as three decimal digits, events as
// code, action, delay low, delay high.
std::string macroRecordText(const std::array<std::uint8_t, 1064>& record);

const std::vector<FactoryMacro>& factoryMacros();
// "defMacro.dat": section "Macros", "macroNum", then one key per macro. ASCII, CR LF.
bool writeFactoryMacros(const QString& path);

} // namespace skingen
