// virevur-skingen: draws the default skin and writes the program's factory data files.
//
//   virevur-skingen SKINS_DIR [--config CONFIG_INI] [--macros MACRO_DAT] [--preview PNG_DIR]
//                   [--icons ICON_THEME_DIR] [--lang zh|en]
//
// SKINS_DIR receives every picture, the four skin definition files and "defMacro.dat";
// --config writes a factory "config.ini", --macros a copy of the factory macros (the working
// "Macro.dat"), --preview PNG copies of every picture for looking at them, --icons the program's
// icon as ICON_THEME_DIR/<n>x<n>/apps/virevur.png; --lang en draws the English variant (the texts
// of the pictures and of the skin files; the macros are the same in every language).

#include "ProgramIcon.h"
#include "SkinPainter.h"
#include "SkinPreview.h"
#include "SkinWriter.h"
#include "platform/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>
#include <iostream>

using namespace skingen;

namespace
{

const virevur::ProgramUsage kUsage{"virevur-skingen",
                                   R"(Usage: virevur-skingen SKINS_DIR [OPTION]...
Draw the default skin into SKINS_DIR: its pictures, the four skin definition
files and defMacro.dat.

      --config FILE   also write the factory config.ini to FILE
      --macros FILE   also write the factory macros (the working Macro.dat) to FILE
      --preview DIR   also save PNG copies of every picture and page previews in DIR
      --icons DIR     also draw the program's icon as DIR/<n>x<n>/apps/virevur.png
      --lang LANG     the language of the skin's texts: zh (default) or en
      --help          display this help and exit
      --version       output version information and exit
)"};

bool saveIcons(const QString& themeDir)
{
    bool ok = true;
    for (const int size : kProgramIconSizes) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(themeDir).arg(size);
        ok = QDir().mkpath(folder) &&
             paintProgramIcon(size).save(folder + QStringLiteral("/virevur.png"), "PNG") && ok;
    }
    return ok;
}

bool savePicture(const QString& dir, const QString& name, const QImage& image,
                 const QString& previewDir)
{
    QImageWriter writer(dir + '/' + name);
    if (name.endsWith(QLatin1String(".jpg"))) {
        writer.setFormat("jpeg");
        // Highest quality: areas are copied between pictures pixel for pixel, and masks must
        // keep their black and white apart.
        writer.setQuality(100);
    } else {
        writer.setFormat("bmp");
    }
    if (!writer.write(image)) {
        std::fprintf(stderr, "virevur-skingen: cannot write %s: %s\n",
                     qPrintable(writer.fileName()), qPrintable(writer.errorString()));
        return false;
    }
    if (!previewDir.isEmpty()) {
        QString png = name;
        png.replace(' ', '_');
        png = png.left(png.lastIndexOf('.')) + ".png";
        image.save(previewDir + '/' + png, "PNG");
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (const auto status = virevur::answerStandardOption(argc, argv, kUsage, std::cout))
        return *status;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString skinsDir, configPath, macrosPath, previewDir, iconsDir;
    QString language = QStringLiteral("zh");
    bool usageError = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        // The value of an option; an option without one is a usage error.
        auto next = [&]() -> QString {
            if (i + 1 < args.size())
                return args[++i];
            usageError = true;
            return QString();
        };
        if (arg == QLatin1String("--config"))
            configPath = next();
        else if (arg == QLatin1String("--macros"))
            macrosPath = next();
        else if (arg == QLatin1String("--preview"))
            previewDir = next();
        else if (arg == QLatin1String("--icons"))
            iconsDir = next();
        else if (arg == QLatin1String("--lang"))
            language = next();
        else if (skinsDir.isEmpty() && !arg.startsWith(QLatin1String("--")))
            skinsDir = arg;
        else
            usageError = true; // a second folder or an unknown option
    }
    if (language != QLatin1String("zh") && language != QLatin1String("en"))
        usageError = true;
    if (usageError || skinsDir.isEmpty()) {
        std::fprintf(stderr, "usage: virevur-skingen SKINS_DIR [--config FILE] [--macros FILE] "
                             "[--preview DIR] [--icons DIR] [--lang zh|en]\n");
        return 2;
    }
    setSkinLanguage(language == QLatin1String("en") ? SkinLanguage::English
                                                    : SkinLanguage::Chinese);
    if (!QDir().mkpath(skinsDir) || (!previewDir.isEmpty() && !QDir().mkpath(previewDir))) {
        std::fprintf(stderr, "virevur-skingen: cannot create the output folder\n");
        return 1;
    }

    struct Picture {
        const char* name;
        QImage image;
    };
    const Picture pictures[] = {
        {"main_normal.jpg", paintMainPage(State::Normal)},
        {"main_over.jpg", paintMainPage(State::Over)},
        {"main_down.jpg", paintMainPage(State::Down)},
        {"advanced_normal.jpg", paintAdvancedPage(State::Normal)},
        {"advanced_over.jpg", paintAdvancedPage(State::Over)},
        {"advanced_down.jpg", paintAdvancedPage(State::Down)},
        // The colour page's state pictures double as the LED preview of DPI levels 1–3.
        {"color_normal_pink.jpg", paintColorPage(State::Normal, ledColour(1), true)},
        {"color_over_red.jpg", paintColorPage(State::Over, ledColour(2), true)},
        {"color_down_purple.jpg", paintColorPage(State::Down, ledColour(3), true)},
        {"color_over_blue.jpg", paintColorPage(State::Normal, ledColour(0), true)},
        {"color_normal_gray.jpg", paintColorPage(State::Normal, ledOff, false)},
        {"dpi_slider.jpg", paintKnob()},
        {"main_mask.jpg", paintMainMask()},
        {"menu_normal.jpg", paintPicker(State::Normal, false)},
        {"menu_over.jpg", paintPicker(State::Over, false)},
        {"menu_down.jpg", paintPicker(State::Down, false)},
        {"menu_mask.jpg", paintPickerMask(false)},
        {"advanced menu_normal.jpg", paintPicker(State::Normal, true)},
        {"advanced menu_over.jpg", paintPicker(State::Over, true)},
        {"advanced menu_down.jpg", paintPicker(State::Down, true)},
        {"advanced menu_mask.jpg", paintPickerMask(true)},
        {"warning_normal.jpg", paintWarning(State::Normal)},
        {"warning_over.jpg", paintWarning(State::Over)},
        {"warning_mask.bmp", paintWarningMask()},
    };
    bool ok = true;
    for (const Picture& picture : pictures)
        ok =
            savePicture(skinsDir, QString::fromUtf8(picture.name), picture.image, previewDir) && ok;

    ok = writeSkinFiles(skinsDir) && ok;
    ok = writeFactoryMacros(skinsDir + "/defMacro.dat") && ok;
    if (!configPath.isEmpty())
        ok = writeFactoryConfig(configPath) && ok;
    if (!macrosPath.isEmpty())
        ok = writeFactoryMacros(macrosPath) && ok;
    if (!iconsDir.isEmpty())
        ok = saveIcons(iconsDir) && ok;
    if (!previewDir.isEmpty())
        for (int page = 0; page < 5; ++page)
            composePreview(skinsDir, page)
                .save(previewDir + QStringLiteral("/preview_%1.png").arg(page), "PNG");
    if (!ok)
        std::fprintf(stderr, "virevur-skingen: some files could not be written\n");
    return ok ? 0 : 1;
}
