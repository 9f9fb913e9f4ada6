// virevurctl skin check and skin render on the default skin and on damaged copies of it.
#include "platform/fake/RecordingWindowPort.h"
#include "profiles/SettingsModel.h"
#include "tests/RunCommand.h"
#include "tests/ctl/CtlTestSupport.h"
#include "ui/DialogPainters.h"
#include "ui/MainPainter.h"
#include "ui/SkinImages.h"
#include "ui/SkinReader.h"
#include "ui/SkinText.h"

#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace virevur
{
namespace
{

namespace fs = std::filesystem;
using test::readBytes;
using test::writeBytes;

const fs::path kSkin = VIREVUR_TEST_SKIN_DIR;

// A copy of the default skin that a case may damage.
class SkinCopy
{
public:
    SkinCopy() { fs::copy(kSkin, path); }

    // Replaces the line of a skin file that starts with prefix (or removes it, for "").
    void replaceLine(const std::string& file, const std::string& prefix, const std::string& line)
    {
        std::string text = readBytes(path / file);
        const std::size_t start = text.starts_with(prefix) ? 0 : text.find("\n" + prefix) + 1;
        ASSERT_NE(start, std::string::npos + 1) << prefix;
        const std::size_t end = text.find('\n', start);
        text.replace(start, end + 1 - start, line.empty() ? "" : line + "\r\n");
        writeBytes(path / file, text);
    }

    void writePicture(const std::string& name, QSize size, const char* format = "JPG")
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::black);
        ASSERT_TRUE(image.save(QString::fromStdString((path / name).string()), format));
    }

    QSize sizeOf(const std::string& name) const
    {
        return QImage(QString::fromStdString((path / name).string())).size();
    }

    test::TempDir dir;
    const fs::path path = dir / "skins";
};

test::VerbRun run(const std::vector<std::string>& arguments)
{
    SimulatedMouse unused;
    ctl::Services services = test::servicesIn(kSkin.parent_path(), unused);
    ctl::addQtServices(services);
    return test::runVerb(arguments, services);
}

TEST(SkinCheckTest, TheDefaultSkinIsComplete)
{
    const test::VerbRun result = run({"skin", "check", kSkin.string()});
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(result.out, kSkin.string() + " is complete\n");
    EXPECT_EQ(result.err, "");
}

struct DamageCase {
    const char* name;
    std::function<void(SkinCopy&)> damage;
    std::string problem; // the start of a line the check prints; "MASK" stands for the size of
                         // main_mask.jpg
};

void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << c.name;
}

class SkinDamageTest : public ::testing::TestWithParam<DamageCase>
{
};

TEST_P(SkinDamageTest, IsReported)
{
    const DamageCase& c = GetParam();
    SkinCopy skin;
    c.damage(skin);
    std::string expected = c.problem;
    if (const auto at = expected.find("MASK"); at != std::string::npos) {
        const QSize mask = skin.sizeOf("main_mask.jpg");
        expected.replace(at, 4, std::to_string(mask.width()) + "x" + std::to_string(mask.height()));
    }
    const test::VerbRun result = run({"skin", "check", skin.path.string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(("\n" + result.out).find("\n" + expected), std::string::npos)
        << "expected: " << expected << "\nout:\n"
        << result.out;
    EXPECT_NE(result.err.find("problems in " + skin.path.string()), std::string::npos)
        << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkinDamageTest,
    ::testing::Values(
        DamageCase{"MissingPicture", [](SkinCopy& s) { fs::remove(s.path / "menu_over.jpg"); },
                   "menu_over.jpg is missing"},
        DamageCase{"PictureOfAnotherSize",
                   [](SkinCopy& s) { s.writePicture("main_over.jpg", QSize(10, 12)); },
                   "main_over.jpg is 10x12, its screen's mask main_mask.jpg MASK"},
        DamageCase{"PictureThatDoesNotDecode",
                   [](SkinCopy& s) { writeBytes(s.path / "color_over_blue.jpg", "not a JPEG"); },
                   "color_over_blue.jpg cannot be decoded"},
        DamageCase{"WarningPictureOfAnotherSize",
                   [](SkinCopy& s) {
                       const QSize mask = s.sizeOf("warning_mask.bmp");
                       s.writePicture("warning_over.jpg", mask + QSize(1, 0));
                   },
                   "warning_over.jpg is"},
        DamageCase{"PickerMaskTooLow",
                   [](SkinCopy& s) { s.writePicture("menu_mask.jpg", QSize(180, 8)); },
                   "menu_mask.jpg (180x8) is lower than its 10 items of at least one pixel each"},
        DamageCase{"KnobSmallerThanTheStops",
                   [](SkinCopy& s) { s.writePicture("dpi_slider.jpg", QSize(2, 2)); },
                   "dpi_slider.jpg (2x2) is smaller than the DPI stops it is drawn on"},
        DamageCase{"MissingSkinFile", [](SkinCopy& s) { fs::remove(s.path / "LBWarning.ini"); },
                   "LBWarning.ini is missing"},
        DamageCase{"MissingEntry", [](SkinCopy& s) { s.replaceLine("skin_main.ini", "70=", ""); },
                   "skin_main.ini [BUTTONPOS] 70 is missing"},
        DamageCase{"HeightWithoutItsComma",
                   [](SkinCopy& s) {
                       s.replaceLine("skin_main.ini", "17=", "17=button label,244,156,132,32");
                   },
                   "skin_main.ini [BUTTONPOS] 17: x, y, width and height must each be followed "
                   "by a comma"},
        DamageCase{"TextWithoutItsComma",
                   [](SkinCopy& s) {
                       s.replaceLine("skin_main.ini", "3=", "3=apply,676,542,100,36,应用");
                   },
                   "skin_main.ini [BUTTONPOS] 3: the text '应用' is not followed by a comma and "
                   "is not shown"},
        DamageCase{
            "CoordinateNotANumber",
            [](SkinCopy& s) { s.replaceLine("skin_color.ini", "5=", "5=text,abc,68,78,30,,"); },
            "skin_color.ini [BUTTONPOS] 5: x 'abc' is not a number"},
        DamageCase{
            "TooManyCommas",
            [](SkinCopy& s) { s.replaceLine("skin_advance.ini", "7=", "7=h,40,122,56,24,a,b,c,"); },
            "skin_advance.ini [BUTTONPOS] 7 has more than six commas (the program shows "
            "加载ini错误！)"},
        DamageCase{"AreaOutsideTheScreen",
                   [](SkinCopy& s) {
                       s.replaceLine("skin_main.ini", "12=", "12=minimise,9000,14,30,28,,");
                   },
                   "skin_main.ini [BUTTONPOS] 12 (9000,14 30x28) reaches outside its screen of "
                   "MASK"},
        DamageCase{"EmptyArea",
                   [](SkinCopy& s) { s.replaceLine("skin_main.ini", "69=", "69=k1,5,5,0,10,,"); },
                   "skin_main.ini [BUTTONPOS] 69 has no area (0x10)"},
        DamageCase{"ControlRectangleMissing",
                   [](SkinCopy& s) { s.replaceLine("skin_advance.ini", "2=event list", ""); },
                   "skin_advance.ini [MACRODISPLAY] 2 is missing"},
        DamageCase{"FunctionNameThatAPickerShows",
                   [](SkinCopy& s) { s.replaceLine("skin_main.ini", "26=静音", "26="); },
                   "skin_main.ini [FUN_STRING] 26 is empty (a picker shows it)"},
        DamageCase{"DefaultMacros",
                   [](SkinCopy& s) { s.replaceLine("defMacro.dat", "macroNum=", "macroNum=13"); },
                   "defMacro.dat: macroNum=13 is not a number of macros from 0 to 12"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SkinCheckTest, Usage)
{
    EXPECT_EQ(run({"skin", "check"}).status, 2);
    EXPECT_EQ(run({"skin"}).status, 2);
    EXPECT_EQ(run({"skin", "check", "/nonexistent"}).status, 1);
}

SkinLayout defaultLayout()
{
    RecordingWindowPort window;
    SkinReader reader(window, {});
    SkinLayout layout;
    reader.loadLayout(kSkin, layout);
    reader.loadWarningLayout(kSkin, layout);
    return layout;
}

// How a rendered picture matches the painting it must show: pixel for pixel inside the window's
// shape, transparent outside it.
struct ShapedMatch {
    int inside = 0;
    int outside = 0;
    int wrongInside = 0;
    int opaqueOutside = 0;
};

ShapedMatch compareShaped(const QImage& rendered, const QImage& painted, const QRegion& shape)
{
    ShapedMatch match;
    for (int y = 0; y < rendered.height(); ++y) {
        for (int x = 0; x < rendered.width(); ++x) {
            const QRgb pixel = rendered.pixel(x, y);
            if (shape.contains(QPoint(x, y))) {
                ++match.inside;
                match.wrongInside += pixel != (painted.pixel(x, y) | 0xFF000000u);
            } else {
                ++match.outside;
                match.opaqueOutside += qAlpha(pixel) != 0;
            }
        }
    }
    return match;
}

// The page as the window paints it, for comparison: the same layout, pictures and state.
QImage paintedPage(UiPage page, int hover)
{
    const SkinLayout layout = defaultLayout();
    SettingsModel model;
    model.setFactoryProfile();
    MainPaintState state;
    state.page = page;
    (page == UiPage::Main ? state.mainHover : state.colorHover) = hover;
    state.currentProfile = 1;
    state.settings = model.workingSettings;
    state.companions = model.companions;
    DecodingPictures pictures(QString::fromStdString(kSkin.string()));
    const QImage mask(QString::fromStdString((kSkin / "main_mask.jpg").string()));
    return MainPainter(layout, pictures).paint(state, mask.size());
}

TEST(SkinRenderTest, PagesAreTheWindowsOwnPaintingCutToItsShape)
{
    test::TempDir dir;
    const QImage mask(QString::fromStdString((kSkin / "main_mask.jpg").string()));
    const QRegion shape = buildMaskShape(mask);
    struct PageCase {
        const char* name;
        UiPage page;
        std::vector<std::string> options;
        int hover;
    };
    for (const PageCase& c : {PageCase{"main", UiPage::Main, {}, kNoEntry},
                              PageCase{"main", UiPage::Main, {"--hover", "3"}, 3},
                              PageCase{"color", UiPage::Color, {"--hover", "2"}, 2},
                              PageCase{"advanced", UiPage::Advanced, {}, kNoEntry}}) {
        const auto out = dir / (std::string(c.name) + ".png");
        std::vector<std::string> arguments{"skin", "render", kSkin.string(), c.name, out.string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const test::VerbRun result = run(arguments);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "");
        const QImage rendered(QString::fromStdString(out.string()));
        ASSERT_EQ(rendered.size(), mask.size());
        const ShapedMatch match = compareShaped(rendered, paintedPage(c.page, c.hover), shape);
        EXPECT_EQ(match.wrongInside, 0) << c.name;
        EXPECT_EQ(match.opaqueOutside, 0) << c.name;
        EXPECT_GT(match.inside, 0);
        EXPECT_GT(match.outside, 0) << "the default skin's window has rounded corners";
    }
}

QImage renderedPage(const test::TempDir& dir, const std::vector<std::string>& options)
{
    const auto out = dir / "page.png";
    std::vector<std::string> arguments{"skin", "render", kSkin.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.begin() + 4, out.string());
    const test::VerbRun result = run(arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    return QImage(QString::fromStdString(out.string())).convertToFormat(QImage::Format_RGB32);
}

TEST(SkinRenderTest, PickersAreThePickerWindowsOwnPainting)
{
    test::TempDir dir;
    const SkinLayout layout = defaultLayout();
    DecodingPictures pictures(QString::fromStdString(kSkin.string()));
    const auto mask = [&](const PickerPictures& names) {
        return pictures.picture(QString::fromLatin1(names.mask)).size();
    };
    const auto names = [&](int first, int count) {
        QStringList texts;
        for (int code = first; code < first + count; ++code)
            texts << fromUtf8(layout.functionNames[static_cast<std::size_t>(code)]);
        return texts;
    };

    const PickerGeometry main =
        pickerGeometry(mask(kMainPickerPictures), kMainPickerBands, kMainPickerBands);
    EXPECT_EQ(
        renderedPage(dir, {"picker", "--hover", "3"}),
        paintPickerList(pictures, kMainPickerPictures, main, 3, false, names(1, 10), pickerFont()));
    EXPECT_EQ(
        renderedPage(dir, {"picker", "--hover", "8", "--pressed"}),
        paintPickerList(pictures, kMainPickerPictures, main, 8, true, names(1, 10), pickerFont()));

    const PickerGeometry shortcuts = pickerGeometry(mask(kSubPickerPictures), kSubPickerBands, 10);
    EXPECT_EQ(renderedPage(dir, {"picker", "--group", "10", "--hover", "2"}),
              paintPickerList(pictures, kSubPickerPictures, shortcuts, 2, false, names(31, 10),
                              pickerFont()));

    // The macro group lists the macros of the file given, and has nothing to show without one.
    const auto macros = dir / "Macro.dat";
    writeBytes(macros, "[Macros]\r\nmacroNum=0\r\n");
    ASSERT_EQ(run({"macros", "add", macros.string(), "连发"}).status, 0);
    ASSERT_EQ(run({"macros", "add", macros.string(), "跳跃"}).status, 0);
    const PickerGeometry two = pickerGeometry(mask(kSubPickerPictures), kSubPickerBands, 2);
    EXPECT_EQ(renderedPage(dir, {"picker", "--group", "9", "--macros", macros.string()}),
              paintPickerList(pictures, kSubPickerPictures, two, kNoEntry, false,
                              {QStringLiteral("连发"), QStringLiteral("跳跃")}, pickerFont()));
    const test::VerbRun empty =
        run({"skin", "render", kSkin.string(), "picker", (dir / "x.png").string(), "--group", "9"});
    EXPECT_EQ(empty.status, 1);
    EXPECT_NE(empty.err.find("the macro group has no items"), std::string::npos) << empty.err;
}

TEST(SkinRenderTest, WarningIsTheDialogsOwnPaintingCutToItsShape)
{
    test::TempDir dir;
    const SkinLayout layout = defaultLayout();
    DecodingPictures pictures(QString::fromStdString(kSkin.string()));
    const QImage mask = pictures.picture(QStringLiteral("warning_mask.bmp"));
    const QRegion shape = buildMaskShape(mask);
    for (const int hover : {kNoEntry, 1, 2}) {
        const auto out = dir / "warning.png";
        std::vector<std::string> arguments{"skin", "render", kSkin.string(), "warning",
                                           out.string()};
        if (hover != kNoEntry)
            arguments.insert(arguments.end(), {"--hover", std::to_string(hover)});
        ASSERT_EQ(run(arguments).status, 0);
        const QImage rendered(QString::fromStdString(out.string()));
        const QImage painted =
            paintWarningDialog(pictures, layout.warningEntries, mask.size(), hover, warningFont());
        ASSERT_EQ(rendered.size(), mask.size());
        const ShapedMatch match = compareShaped(rendered, painted, shape);
        EXPECT_EQ(match.wrongInside, 0) << hover;
        EXPECT_EQ(match.opaqueOutside, 0) << hover;
        EXPECT_GT(match.outside, 0) << "the default warning has rounded corners";
    }
}

TEST(SkinRenderTest, ShowsTheProfileAndMacrosOfTheFilesGiven)
{
    test::TempDir dir;
    const auto config = dir / "config.ini";
    const auto macros = dir / "Macro.dat";
    writeBytes(config, "[Init]\r\nCurConfig=2\r\n[Config2]\r\nK1=1\r\nK2=41\r\nK3=26\r\n"
                       "DPI_SET_EN1=1\r\n");
    writeBytes(macros, "[Macros]\r\nmacroNum=0\r\n");
    ASSERT_EQ(run({"skin", "render", kSkin.string(), "main", (dir / "plain.png").string()}).status,
              0);
    ASSERT_EQ(run({"macros", "add", macros.string(), "跳跃"}).status, 0);
    ASSERT_EQ(run({"skin", "render", kSkin.string(), "main", (dir / "mine.png").string(),
                   "--config", config.string(), "--macros", macros.string()})
                  .status,
              0);
    EXPECT_NE(QImage(QString::fromStdString((dir / "plain.png").string())),
              QImage(QString::fromStdString((dir / "mine.png").string())));
}

TEST(SkinRenderTest, Refusals)
{
    test::TempDir dir;
    const std::string out = (dir / "out.png").string();
    struct Refusal {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    for (const Refusal& c : {
             Refusal{{"skin", "render", kSkin.string(), "about", out}, 2, "unknown page 'about'"},
             Refusal{{"skin", "render", kSkin.string(), "main"}, 2, "usage:"},
             Refusal{{"skin", "render", kSkin.string(), "main", out, "--hover", "x"},
                     2,
                     "--hover takes an entry number"},
             Refusal{{"skin", "render", kSkin.string(), "picker", out, "--group", "3"},
                     2,
                     "--group takes a picker item from 7 to 10"},
             Refusal{{"skin", "render", kSkin.string(), "main", out, "--config"},
                     2,
                     "--config needs a value"},
             Refusal{{"skin", "render", "/nonexistent", "main", out}, 1, "no skin folder"},
             Refusal{{"skin", "render", kSkin.string(), "main", out, "--config", "/nonexistent"},
                     1,
                     "no such file"},
             Refusal{{"skin", "render", kSkin.string(), "main", (dir / "no/such.png").string()},
                     1,
                     "cannot write"},
         }) {
        const test::VerbRun result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.err;
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    }
    EXPECT_FALSE(fs::exists(out));

    SkinCopy broken;
    fs::remove(broken.path / "skin_color.ini");
    const test::VerbRun result = run({"skin", "render", broken.path.string(), "main", out});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("a skin file is missing"), std::string::npos) << result.err;
}

// The tool needs no display to render: it draws on the offscreen platform by itself.
TEST(SkinRenderTest, TheToolRendersWithoutADisplay)
{
    test::TempDir dir;
    const auto out = dir / "page.png";
    const test::CommandResult result = test::runCommand(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " VIREVURCTL_PATH " skin render " +
        test::shellQuoted(kSkin) + " color " + test::shellQuoted(out));
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(QImage(QString::fromStdString(out.string())).size(),
              QImage(QString::fromStdString((kSkin / "main_mask.jpg").string())).size());
}

} // namespace
} // namespace virevur
