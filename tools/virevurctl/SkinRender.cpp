// virevurctl skin render DIR PAGE OUT.png: a page of the window drawn by the window's own
// painters on the offscreen platform, so that a skin's author sees it without the mouse.
#include "tools/virevurctl/SkinRender.h"

#include "macros/MacroFile.h"
#include "platform/Unicode.h"
#include "platform/WindowPort.h"
#include "profiles/ProfileStore.h"
#include "tools/virevurctl/Arguments.h"
#include "tools/virevurctl/Verbs.h"
#include "ui/MainPainter.h"
#include "ui/SkinImages.h"
#include "ui/SkinReader.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <memory>

namespace virevur::ctl
{

namespace
{

constexpr const char* kVerb = "skin render";

// What the skin reader would show in message boxes, told on the error stream.
class MessageLines final : public WindowPort
{
public:
    explicit MessageLines(std::ostream& err) : m_err(err) {}
    void showMessage(std::string_view text) override
    {
        m_err << "virevurctl: the skin says: " << text << '\n';
    }
    void requestRepaint() override {}

private:
    std::ostream& m_err;
};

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
    int group = 7;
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
        MessageLines messages(err);
        loadMacroFile(table, *request.macros, messages);
        for (int slot = 0; slot < kMacroSlotCount; ++slot)
            state.macroNames[static_cast<std::size_t>(slot)] =
                utf16ToUtf8(table.record(slot).name());
        const int current = table.currentMacro();
        if (current >= 0 && current < kMacroSlotCount)
            state.currentMacroRepeatMode = table.record(current).repeatMode;
    }
    return std::nullopt;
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
    const QImage image = shaped(painter.paint(state, mask.size()), mask);
    if (!image.save(toQString(request.output), "PNG"))
        return failure(context, "cannot write " + request.output.string());
    return kExitSuccess;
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
    if (!page)
        return usageError(context, kVerb,
                          "unknown page '" + request.page +
                              "' (main, advanced, color, picker or warning)");

    std::error_code fileError;
    if (!std::filesystem::is_directory(request.skinsDir, fileError))
        return failure(context, "no skin folder at " + request.skinsDir.string());

    const std::unique_ptr<QGuiApplication> application = guiApplication();
    SkinLayout layout;
    MessageLines messages(context.err);
    SkinReader reader(messages, {});
    reader.loadLayout(request.skinsDir, layout);
    reader.loadWarningLayout(request.skinsDir, layout);
    if (reader.missingFileReported())
        return failure(context, "a skin file is missing in " + request.skinsDir.string() +
                                    " (virevurctl skin check lists what)");
    return renderWindowPage(request, *page, layout, context);
}

} // namespace virevur::ctl
