#include "macros/MacroEventText.h"

#include <array>
#include <string_view>

namespace virevur
{

namespace
{

constexpr std::array<std::string_view, 256> kKeyNames = [] {
    std::array<std::string_view, 256> t{};
    t[8] = "BACK";
    t[9] = "TAB";
    t[12] = "CLEAR";
    t[13] = "RETURN";
    t[16] = "SHIFT";
    t[17] = "CONTROL";
    t[18] = "MENU";
    t[19] = "PAUSE";
    t[20] = "CAPITAL";
    t[21] = "KANA";
    t[23] = "JUNJA";
    t[24] = "FINAL";
    t[25] = "HANJA";
    t[27] = "ESCAPE";
    t[28] = "CONVERT";
    t[29] = "NONCONVERT";
    t[30] = "ACCEPT";
    t[31] = "MODECHANGE";
    t[32] = "SPACE";
    t[33] = "PRIOR";
    t[34] = "NEXT";
    t[35] = "END";
    t[36] = "HOME";
    t[37] = "LEFT";
    t[38] = "UP";
    t[39] = "RIGHT";
    t[40] = "DOWN";
    t[41] = "SELECT";
    t[42] = "PRINT";
    t[43] = "EXECUTE";
    t[44] = "SNAPSHOT";
    t[45] = "INSERT";
    t[46] = "DELETE";
    t[47] = "HELP";
    constexpr std::string_view digits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int d = 0; d < 10; ++d)
        t[48 + d] = digits[d];
    constexpr std::string_view letters[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                              "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                              "S", "T", "U", "V", "W", "X", "Y", "Z"};
    for (int i = 0; i < 26; ++i)
        t[65 + i] = letters[i];
    t[91] = "LWIN";
    t[92] = "RWIN";
    t[93] = "APPS";
    t[95] = "SLEEP";
    constexpr std::string_view numpad[10] = {"NUMPAD0", "NUMPAD1", "NUMPAD2", "NUMPAD3", "NUMPAD4",
                                             "NUMPAD5", "NUMPAD6", "NUMPAD7", "NUMPAD8", "NUMPAD9"};
    for (int i = 0; i < 10; ++i)
        t[96 + i] = numpad[i];
    t[106] = "MULTIPLY";
    t[107] = "ADD";
    t[108] = "SEPARATOR";
    t[109] = "SUBTRACT";
    t[110] = "DECIMAL";
    t[111] = "DIVIDE";
    constexpr std::string_view functionKeys[24] = {
        "F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",  "F9",  "F10", "F11", "F12",
        "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};
    for (int i = 0; i < 24; ++i)
        t[112 + i] = functionKeys[i];
    t[144] = "NUMLOCK";
    t[145] = "SCROLL";
    t[160] = "LSHIFT";
    t[161] = "RSHIFT";
    t[162] = "LCONTROL";
    t[163] = "RCONTROL";
    t[164] = "LMENU";
    t[165] = "RMENU";
    t[186] = ";:";
    t[187] = "+";
    t[188] = ",";
    t[189] = "-";
    t[190] = ".";
    t[191] = "/?";
    t[192] = "`~";
    t[219] = "[{";
    t[220] = "\\|";
    t[221] = "]}";
    t[222] = " ' ";
    t[240] = "Left_Key";
    t[241] = "Right_Key";
    t[242] = "Middle_Key";
    return t;
}();

} // namespace

std::string macroKeyName(std::uint8_t code)
{
    const std::string_view name = kKeyNames[code];
    return name.empty() ? std::string("不可录制") : std::string(name);
}

std::string macroEventLine(const MacroEvent& event)
{
    std::string line;
    if (event.action == MacroEvent::kPress)
        line = "[↓]";
    else if (event.action == MacroEvent::kRelease)
        line = "[↑]";
    return line + macroKeyName(event.code);
}

std::string macroDelayLine(std::uint16_t delay)
{
    return "    " + std::to_string(delay) + "ms";
}

std::vector<std::string> macroEventLines(const MacroRecord& record)
{
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < record.eventCount; ++k) {
        if (k > 0)
            lines.push_back(macroDelayLine(record.delay(k - 1)));
        lines.push_back(macroEventLine(record.event(k)));
    }
    return lines;
}

} // namespace virevur
