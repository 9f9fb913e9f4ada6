// virevurctl skin render DIR PAGE OUT.png: a page of the window drawn by the window's own
// painters on the offscreen platform, so that a skin's author sees it without the mouse.
#include "tools/virevurctl/SkinRender.h"

#include "macros/MacroFile.h"
#include "platform/Unicode.h"
#include "profiles/ProfileStore.h"
#include "tools/virevurctl/Arguments.h"
#include "tools/virevurctl/Verbs.h"
#include "tools/virevurctl/WindowPorts.h"
#include "ui/DialogPainters.h"
#include "ui/MainPainter.h"
#include "ui/PickerControllers.h"
#include "ui/SkinImages.h"
#include "ui/SkinReader.h"
#include "ui/SkinText.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <memory>

namespace virevur::ctl
{

namespace
{

constexpr const char* kVerb = "skin render";

// Messages of the skin reader and the macro file, told on the error stream, start with this.
constexpr const char* kSkinSays = "virevurctl: the skin says: ";

QString toQString(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// The page as the window shows it: outside the mask's shape the picture is transparent.
QImage shaped(const QImage& page, const QImage& mask)
{
    QImage result(page.size(), QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setClipRegion(buildMaskShape(mask));
    painter.drawImage(QPoint(0, 0), page);
    return result;
}

// A QGuiApplication on the offscreen platform for the painters' fonts, unless the process has
// one: rendering needs no display.
std::unique_ptr<QGuiApplication> guiApplication()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    static int argc = 3;
    static char name[] = "virevurctl", option[] = "-platform", platform[] = "offscreen";
    static char* argv[] = {name, option, platform, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

struct RenderRequest {
    std::filesystem::path skinsDir;
    std::string page;
    std::filesystem::path output;
    std::optional<std::string> config;
    std::optional<std::string> macros;
    int hover = kNoEntry;
    bool pressed = false;
    std::optional<int> group;
};

std::optional<UiPage> windowPage(const std::string& name)
{
    if (name == "main")
        return UiPage::Main;
    if (name == "advanced")
        return UiPage::Advanced;
    if (name == "color")
        return UiPage::Color;
    return std::nullopt;
}

// The settings and macro names the page shows: the current profile of --config (the factory
// profile without it) and the macros of --macros (none without it).
std::optional<std::string> fillState(const RenderRequest& request, MainPaintState& state,
                                     std::ostream& err)
{
    SettingsModel model;
    if (request.config) {
        if (const auto reason = unreadableFile(*request.config, false))
            return reason;
        ProfileStore store(model, *request.config);
        model.currentProfile = store.readCurrentProfileNumber();
        store.loadProfile(model.currentProfile);
    } else {
        model.setFactoryProfile();
        model.currentProfile = 1;
    }
    state.currentProfile = model.currentProfile;
    state.settings = model.workingSettings;
    state.companions = model.companions;

    if (request.macros) {
        if (const auto reason = unreadableFile(*request.macros, false))
            return reason;
        MacroTable table;
        StreamWindowPort messages(err, kSkinSays);
        loadMacroFile(table, *request.macros, messages);
        for (int slot = 0; slot < kMacroSlotCount; ++slot)
            state.macroNames[static_cast<std::size_t>(slot)] =
                utf16ToUtf8(table.record(slot).name());
        const int current = table.currentMacro();
        if (current >= 0 && current < kMacroSlotCount)
            state.currentMacroRepeatMode = table.record(current).repeatMode;
        state.macroCount = table.macroCount();
    }
    return std::nullopt;
}

int save(const Context& context, const QImage& image, const std::filesystem::path& output)
{
    if (!image.save(toQString(output), "PNG"))
        return failure(context, "cannot write " + output.string());
    return kExitSuccess;
}

// The main picker's list, or with a group the sub-picker that group item opens, as the picker
// windows paint them.
int renderPicker(const RenderRequest& request, const SkinLayout& layout, const Context& context)
{
    MainPaintState state;
    if (const auto reason = fillState(request, state, context.err))
        return failure(context, *reason);
    DecodingPictures pictures(toQString(request.skinsDir));
    const PickerPictures& names = request.group ? kSubPickerPictures : kMainPickerPictures;
    const QSize mask = pictures.picture(QString::fromLatin1(names.mask)).size();
    const int items =
        request.group ? subPickerItemCount(*request.group, state.macroCount) : kMainPickerBands;
    const PickerGeometry geometry =
        pickerGeometry(mask, request.group ? kSubPickerBands : kMainPickerBands, items);
    if (geometry.listHeight <= 0)
        return failure(context, items == 0
                                    ? "the macro group has no items: --macros names no "
                                      "file with macros"
                                    : std::string(names.mask) + " in " + request.skinsDir.string() +
                                          " is missing or cannot be decoded");
    QStringList texts;
    for (int item = 1; item <= items; ++item) {
        if (request.group == kMacroGroupItem)
            texts << fromUtf8(state.macroNames[static_cast<std::size_t>(item - 1)]);
        else if (request.group)
            texts << fromUtf8(
                layout
                    .functionNames[static_cast<std::size_t>(subPickerCode(*request.group, item))]);
        else
            texts << fromUtf8(layout.functionNames[static_cast<std::size_t>(item)]);
    }
    return save(context,
                paintPickerList(pictures, names, geometry, request.hover, request.pressed, texts,
                                pickerFont()),
                request.output);
}

// The left-button warning, cut to its mask's shape; --hover 1 and 2 light its two buttons.
int renderWarning(const RenderRequest& request, const SkinLayout& layout, const Context& context)
{
    const QImage mask(toQString(request.skinsDir / "warning_mask.bmp"));
    if (mask.isNull())
        return failure(context, "warning_mask.bmp in " + request.skinsDir.string() +
                                    " is missing or cannot be decoded");
    DecodingPictures pictures(toQString(request.skinsDir));
    const QImage dialog = paintWarningDialog(pictures, layout.warningEntries, mask.size(),
                                             request.hover, warningFont());
    return save(context, shaped(dialog, mask), request.output);
}

int renderWindowPage(const RenderRequest& request, UiPage page, const SkinLayout& layout,
                     const Context& context)
{
    const QImage mask(toQString(request.skinsDir / "main_mask.jpg"));
    if (mask.isNull())
        return failure(context, "main_mask.jpg in " + request.skinsDir.string() +
                                    " is missing or cannot be decoded");
    MainPaintState state;
    state.page = page;
    (page == UiPage::Main       ? state.mainHover
     : page == UiPage::Advanced ? state.advancedHover
                                : state.colorHover) = request.hover;
    state.pointerDown = request.pressed;
    if (const auto reason = fillState(request, state, context.err))
        return failure(context, *reason);

    DecodingPictures pictures(toQString(request.skinsDir));
    MainPainter painter(layout, pictures);
    return save(context, shaped(painter.paint(state, mask.size()), mask), request.output);
}

} // namespace

int renderSkinPage(const std::vector<std::string>& arguments, const Context& context)
{
    std::vector<std::string> rest = arguments;
    std::string error;
    RenderRequest request;
    request.pressed = takeFlag(rest, "--pressed");
    request.config = takeOption(rest, "--config", error);
    request.macros = takeOption(rest, "--macros", error);
    const auto hover = takeOption(rest, "--hover", error);
    const auto group = takeOption(rest, "--group", error);
    if (!error.empty())
        return usageError(context, kVerb, error);
    if (rest.size() != 3)
        return usageError(context, kVerb);
    request.skinsDir = rest[0];
    request.page = rest[1];
    request.output = rest[2];
    if (hover) {
        const auto number = wholeNumber(*hover);
        if (!number || *number < 0 || *number > kNoEntry)
            return usageError(context, kVerb, "--hover takes an entry number from 0 to 255");
        request.hover = *number;
    }
    if (group) {
        const auto number = wholeNumber(*group);
        if (!number || *number < 7 || *number > 10)
            return usageError(context, kVerb, "--group takes a picker item from 7 to 10");
        request.group = *number;
    }
    const std::optional<UiPage> page = windowPage(request.page);
    const bool picker = request.page == "picker";
    if (!page && !picker && request.page != "warning")
        return usageError(context, kVerb,
                          "unknown page '" + request.page +
                              "' (main, advanced, color, picker or warning)");
    if (request.group && !picker)
        return usageError(context, kVerb, "--group is for the picker page");

    std::error_code fileError;
    if (!std::filesystem::is_directory(request.skinsDir, fileError))
        return failure(context, "no skin folder at " + request.skinsDir.string());

    const std::unique_ptr<QGuiApplication> application = guiApplication();
    SkinLayout layout;
    StreamWindowPort messages(context.err, kSkinSays);
    SkinReader reader(messages, {});
    reader.loadLayout(request.skinsDir, layout);
    reader.loadWarningLayout(request.skinsDir, layout);
    if (reader.missingFileReported())
        return failure(context, "a skin file is missing in " + request.skinsDir.string() +
                                    " (virevurctl skin check lists what)");
    if (picker)
        return renderPicker(request, layout, context);
    if (!page)
        return renderWarning(request, layout, context);
    return renderWindowPage(request, *page, layout, context);
}

} // namespace virevur::ctl
