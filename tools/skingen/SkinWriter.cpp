#include "SkinWriter.h"

#include "SkinDesign.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace skingen
{

namespace
{

bool writeText(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

void line(QByteArray& out, const QString& text)
{
    out += text.toUtf8();
    out += "\r\n";
}

// label,x,y,width,height,text, — every used field followed by its comma.
QString areaValue(const Area& area)
{
    const QRect& r = area.rect;
    return QStringLiteral("%1,%2,%3,%4,%5,%6,")
        .arg(QString::fromUtf8(area.label))
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(area.text);
}

QString rectValue(const char* label, const QRect& r)
{
    return QStringLiteral("%1,%2,%3,%4,%5,")
        .arg(QString::fromUtf8(label))
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

void buttonPos(QByteArray& out, const Screen& screen, int count)
{
    line(out, QStringLiteral("[BUTTONPOS]"));
    for (int key = 0; key < count; ++key)
        line(out, QStringLiteral("%1=%2").arg(key).arg(areaValue(areaOf(screen, key))));
}

QByteArray header(const char* what)
{
    QByteArray out;
    line(out, QStringLiteral("; Virevur default skin: %1").arg(QString::fromUtf8(what)));
    line(out,
         QStringLiteral("; key=label,x,y,width,height,text,  (pixels from the window's top left)"));
    return out;
}

} // namespace

bool writeSkinFiles(const QString& skinsDir)
{
    const Design& d = design();
    QByteArray main = header("main window");
    buttonPos(main, d.main, 80);
    line(main, QString());
    line(main, QStringLiteral("[FUN_STRING]"));
    for (int code = 1; code <= 54; ++code)
        line(main, QStringLiteral("%1=%2").arg(code).arg(d.functionNames[code]));

    QByteArray color = header("colour page");
    buttonPos(color, d.color, 12);

    QByteArray advance = header("advanced page");
    buttonPos(advance, d.advanced, 14);
    line(advance, QString());
    line(advance, QStringLiteral("[EDIT]"));
    line(advance, QStringLiteral("3=%1").arg(rectValue("repeat count", d.repeatCountEdit)));
    line(advance, QStringLiteral("4=%1").arg(rectValue("macro name", d.macroNameEdit)));
    line(advance, QString());
    line(advance, QStringLiteral("[MACRODISPLAY]"));
    line(advance, QStringLiteral("1=%1").arg(rectValue("macro list", d.macroList)));
    line(advance, QStringLiteral("2=%1").arg(rectValue("event list", d.eventList)));

    QByteArray warning = header("left-button warning");
    buttonPos(warning, d.warning, 3);

    return writeText(skinsDir + "/skin_main.ini", main) &&
           writeText(skinsDir + "/skin_color.ini", color) &&
           writeText(skinsDir + "/skin_advance.ini", advance) &&
           writeText(skinsDir + "/LBWarning.ini", warning);
}

namespace
{

struct Profile {
    int k[7];
    int dpiLevel;
    int wheel;
    int dpiSet[4]; // step per level: 0 = 3200, 1 = 1200, 2 = 1600, 3 = 2000, 4 = 2400
    int dpiEnabled[4];
    int led;
};

// Profile 1 is the mouse's own factory setting; 2–5 are ready-made alternatives.
const Profile kProfiles[5] = {
    // Everyday: DPI up and down on the top buttons.
    {{1, 3, 2, 17, 18, 5, 4}, 0, 0, {1, 2, 4, 0}, {1, 1, 1, 1}, 0},
    // Office: copy and paste on the DPI buttons, two calm DPI levels, steady light.
    {{1, 3, 2, 31, 32, 5, 4}, 0, 0, {1, 2, 3, 4}, {1, 1, 0, 0}, 2},
    // Shooter: high DPI levels, DPI cycle on the upper button.
    {{1, 3, 2, 6, 18, 5, 4}, 1, 0, {2, 3, 4, 0}, {1, 1, 1, 1}, 1},
    // Media: volume on the DPI buttons, play/pause and mute on the side.
    {{1, 3, 2, 24, 25, 21, 26}, 0, 0, {1, 2, 4, 0}, {1, 1, 1, 0}, 0},
    // Macros: the first two factory macros on the DPI buttons.
    {{1, 3, 2, 41, 42, 5, 4}, 0, 0, {1, 2, 4, 0}, {1, 1, 1, 1}, 2},
};

void profileSection(QByteArray& out, const QString& name, const Profile& profile)
{
    line(out, QStringLiteral("[%1]").arg(name));
    for (int n = 0; n < 7; ++n)
        line(out, QStringLiteral("K%1=%2").arg(n + 1).arg(profile.k[n]));
    line(out, QStringLiteral("DPI_LEVEL=%1").arg(profile.dpiLevel));
    line(out, QStringLiteral("WHEEL_STATUS=%1").arg(profile.wheel));
    for (int j = 0; j < 4; ++j) {
        line(out, QStringLiteral("DPI_SET%1=%2").arg(j + 1).arg(profile.dpiSet[j]));
        line(out, QStringLiteral("DPI_SET_EN%1=%2").arg(j + 1).arg(profile.dpiEnabled[j]));
    }
    line(out, QStringLiteral("LED_STATUS=%1").arg(profile.led));
}

} // namespace

bool writeFactoryConfig(const QString& path)
{
    QByteArray out;
    line(out, QStringLiteral("[Init]"));
    line(out, QStringLiteral("CurConfig=1"));
    for (int slot = 1; slot <= 5; ++slot)
        profileSection(out, QStringLiteral("Config%1").arg(slot), kProfiles[slot - 1]);
    profileSection(out, QStringLiteral("Config6"), kProfiles[0]);
    for (int slot = 2; slot <= 5; ++slot)
        profileSection(out, QStringLiteral("CfgReset%1").arg(slot), kProfiles[slot - 1]);
    // Desktop notifications of DPI and profile changes made on the mouse while the window is
    // out of sight; written out so that users find the switch (0 turns them off).
    line(out, QStringLiteral("[Desktop]"));
    line(out, QStringLiteral("Notify=1"));
    return writeText(path, out);
}

std::array<std::uint8_t, 1064> encodeMacroRecord(const FactoryMacro& macro)
{
    std::array<std::uint8_t, 1064> record{};
    for (std::size_t i = 0; i < macro.name.size() && i < 19; ++i) {
        record[2 * i] = static_cast<std::uint8_t>(macro.name[i] & 0xff);
        record[2 * i + 1] = static_cast<std::uint8_t>(macro.name[i] >> 8);
    }
    record[40] = macro.repeatMode;
    record[41] = static_cast<std::uint8_t>(macro.repeatCount & 0xff);
    record[42] = static_cast<std::uint8_t>(macro.repeatCount >> 8);
    const std::size_t count = std::min<std::size_t>(macro.steps.size(), 255);
    record[43] = static_cast<std::uint8_t>(count);
    for (std::size_t k = 0; k < count; ++k) {
        record[44 + 2 * k] = macro.steps[k].code;
        record[45 + 2 * k] = macro.steps[k].action;
        record[554 + 2 * k] = static_cast<std::uint8_t>(macro.steps[k].delay & 0xff);
        record[555 + 2 * k] = static_cast<std::uint8_t>(macro.steps[k].delay >> 8);
    }
    return record;
}

std::string macroRecordText(const std::array<std::uint8_t, 1064>& record)
{
    std::string text;
    text.reserve(3192);
    auto field = [&](std::uint8_t byte) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%03u", static_cast<unsigned>(byte));
        text += digits;
    };
    for (int i = 0; i < 44; ++i)
        field(record[i]);
    for (int k = 0; k < 255; ++k) {
        field(record[44 + 2 * k]);
        field(record[45 + 2 * k]);
        field(record[554 + 2 * k]);
        field(record[555 + 2 * k]);
    }
    return text;
}

const std::vector<FactoryMacro>& factoryMacros()
{
    // Key codes as the keyboard hook reports them: 162 left Control, 160 left Shift, letters
    // by their capital's code.
    constexpr std::uint8_t control = 162, left = 240;
    auto tap = [](std::vector<MacroStep>& steps, std::uint8_t code, std::uint16_t hold,
                  std::uint16_t after) {
        steps.push_back({code, 1, hold});
        steps.push_back({code, 2, after});
    };
    auto shortcut = [&](std::vector<MacroStep>& steps, std::uint8_t key, std::uint16_t after) {
        steps.push_back({control, 1, 30});
        tap(steps, key, 30, 30);
        steps.push_back({control, 2, after});
    };
    static const std::vector<FactoryMacro> macros = [&] {
        std::vector<FactoryMacro> list;
        FactoryMacro copyPaste{u"复制粘贴", 0, 1, {}};
        shortcut(copyPaste.steps, 'C', 150);
        shortcut(copyPaste.steps, 'V', 30);
        list.push_back(copyPaste);

        FactoryMacro doubleClick{u"双击", 0, 1, {}};
        tap(doubleClick.steps, left, 20, 60);
        tap(doubleClick.steps, left, 20, 20);
        list.push_back(doubleClick);

        FactoryMacro hello{u"输入 hello", 0, 1, {}};
        for (char letter : std::string("HELLO"))
            tap(hello.steps, static_cast<std::uint8_t>(letter), 40, 40);
        list.push_back(hello);

        FactoryMacro burst{u"连点左键 5 次", 1, 5, {}};
        tap(burst.steps, left, 30, 70);
        list.push_back(burst);

        FactoryMacro selectCopy{u"全选复制", 0, 1, {}};
        shortcut(selectCopy.steps, 'A', 100);
        shortcut(selectCopy.steps, 'C', 30);
        list.push_back(selectCopy);
        return list;
    }();
    return macros;
}

bool writeFactoryMacros(const QString& path)
{
    QByteArray out;
    const auto& macros = factoryMacros();
    out += "[Macros]\r\nmacroNum=" + QByteArray::number(qsizetype(macros.size())) + "\r\n";
    for (std::size_t i = 0; i < macros.size(); ++i) {
        out += QByteArray::number(qsizetype(i)) + "=";
        out += QByteArray::fromStdString(macroRecordText(encodeMacroRecord(macros[i])));
        out += "\r\n";
    }
    return writeText(path, out);
}

} // namespace skingen
