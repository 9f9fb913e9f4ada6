#include "ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <array>

namespace virevur
{

namespace
{

constexpr const char* kCoreContext = "CoreText";

// The core's texts as the window shows them, listed here so that the translation tools find them
// (they read no plain C++ constant of the core).
constexpr std::array kCoreTexts = {
    // Messages.
    QT_TRANSLATE_NOOP("CoreText", "找不到配置文件"),
    QT_TRANSLATE_NOOP("CoreText", "加载ini错误！"),
    QT_TRANSLATE_NOOP("CoreText", "文件中没有宏"),
    QT_TRANSLATE_NOOP("CoreText", "文件中没有配置"),
    QT_TRANSLATE_NOOP("CoreText", "无法写入文件"),
    QT_TRANSLATE_NOOP("CoreText", "取色键无效,请设置为其他键"),
    QT_TRANSLATE_NOOP("CoreText", "請插入【Zozediv】USB鼠標"),
    // The event list's context menu.
    QT_TRANSLATE_NOOP("CoreText", "选项前添加    "),
    QT_TRANSLATE_NOOP("CoreText", "选项后添加 "),
    QT_TRANSLATE_NOOP("CoreText", "修改延迟"),
    QT_TRANSLATE_NOOP("CoreText", "删除此项"),
    QT_TRANSLATE_NOOP("CoreText", "左键   "),
    QT_TRANSLATE_NOOP("CoreText", "右键"),
    QT_TRANSLATE_NOOP("CoreText", "中键"),
    QT_TRANSLATE_NOOP("CoreText", "按下  "),
    QT_TRANSLATE_NOOP("CoreText", "释放"),
    // The tray menu.
    QT_TRANSLATE_NOOP("CoreText", "显示界面   "),
    QT_TRANSLATE_NOOP("CoreText", "退出驱动"),
    // A key without a name in the event list.
    QT_TRANSLATE_NOOP("CoreText", "不可录制"),
};

} // namespace

QString desktopLocaleName()
{
    const QLocale system = QLocale::system();
    const QStringList languages = system.uiLanguages();
    return languages.isEmpty() ? system.name() : languages.first();
}

bool takeLanguageOption(QStringList& arguments, std::optional<LanguageSetting>& option,
                        QString& badArgument)
{
    const QString name = QStringLiteral("--lang");
    for (qsizetype i = 1; i < arguments.size();) {
        QString value;
        qsizetype taken = 1;
        if (arguments[i] == name) {
            if (i + 1 >= arguments.size()) {
                badArgument = arguments[i];
                return false;
            }
            value = arguments[i + 1];
            taken = 2;
        } else if (arguments[i].startsWith(name + QLatin1Char('='))) {
            value = arguments[i].mid(name.size() + 1);
        } else {
            ++i;
            continue;
        }
        const auto setting = languageSettingFromOption(value.toStdString());
        if (!setting) {
            badArgument = taken == 2 ? name + QLatin1Char(' ') + value : arguments[i];
            return false;
        }
        option = setting;
        arguments.remove(i, taken);
    }
    return true;
}

UiLanguage programLanguage(std::optional<LanguageSetting> option,
                           const std::filesystem::path& configPath)
{
    return programLanguageFrom(option, configPath,
                               [] { return desktopLocaleName().toStdString(); });
}

QString qtTranslationName(UiLanguage language)
{
    return language == UiLanguage::Chinese ? QStringLiteral("qtbase_zh_CN")
                                           : QStringLiteral("qtbase_en");
}

bool installTranslators(QCoreApplication& app, UiLanguage language)
{
    // Parented to the application: they live as long as it does.
    auto* qt = new QTranslator(&app);
    if (qt->load(qtTranslationName(language), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    if (language == UiLanguage::Chinese)
        return true;
    auto* own = new QTranslator(&app);
    if (!own->load(QStringLiteral(":/i18n/virevur_en.qm"))) {
        delete own;
        return false;
    }
    QCoreApplication::installTranslator(own);
    return true;
}

QString translatedCoreText(std::string_view chinese)
{
    const QByteArray key(chinese.data(), static_cast<qsizetype>(chinese.size()));
    return QCoreApplication::translate(kCoreContext, key.constData());
}

std::span<const char* const> coreTextKeys()
{
    return kCoreTexts;
}

QString translatedEventLine(std::string_view line)
{
    for (const std::string_view arrow : {std::string_view("[↓]"), std::string_view("[↑]")})
        if (line.starts_with(arrow))
            return QString::fromUtf8(arrow) + translatedCoreText(line.substr(arrow.size()));
    return QString::fromUtf8(line);
}

} // namespace virevur
