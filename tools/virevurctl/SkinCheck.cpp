#include "tools/virevurctl/SkinCheck.h"

#include "platform/IniFile.h"
#include "profiles/Decimal.h"
#include "tools/virevurctl/DataFileCheck.h"
#include "ui/SkinReader.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace virevur::ctl
{

namespace
{

namespace fs = std::filesystem;

// The pictures of one screen share the size of its mask; a picker's mask holds `bands` items.
struct Screen {
    const char* mask;
    std::vector<const char*> pictures;
    int bands;
};

const Screen kMainScreen{"main_mask.jpg",
                         {"main_normal.jpg", "main_over.jpg", "main_down.jpg",
                          "advanced_normal.jpg", "advanced_over.jpg", "advanced_down.jpg",
                          "color_normal_pink.jpg", "color_over_red.jpg", "color_down_purple.jpg",
                          "color_over_blue.jpg", "color_normal_gray.jpg"},
                         0};
const Screen kWarningScreen{"warning_mask.bmp", {"warning_normal.jpg", "warning_over.jpg"}, 0};
const Screen kPickerScreens[] = {
    {"menu_mask.jpg", {"menu_normal.jpg", "menu_over.jpg", "menu_down.jpg"}, 10},
    {"advanced menu_mask.jpg",
     {"advanced menu_normal.jpg", "advanced menu_over.jpg", "advanced menu_down.jpg"},
     12},
};
constexpr const char* kKnob = "dpi_slider.jpg";
constexpr const char* kDefaultMacros = "defMacro.dat";

// The DPI stops over which the knob is drawn, a copy of their size from its top-left corner
// placed kKnobOffset pixels right of the stop's left edge.
constexpr int kFirstDpiStop = 45;
constexpr int kLastDpiStop = 64;
constexpr int kKnobOffset = 7;

// The function names a picker shows (the codes it offers and the captions of its groups).
bool pickerShowsName(int code)
{
    return (code >= 1 && code <= 18) || (code >= 21 && code <= 26) || (code >= 31 && code <= 40);
}

std::string sizeText(PictureSize size)
{
    return formatDecimal(size.width) + "x" + formatDecimal(size.height);
}

// A field holding a whole number, blanks around it allowed (the reader skips leading blanks and
// stops at the first other character).
bool numberField(std::string_view field)
{
    const std::size_t first = field.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return false;
    field.remove_prefix(first);
    field = field.substr(0, field.find_last_not_of(" \t") + 1);
    if (field.starts_with('+') || field.starts_with('-'))
        field.remove_prefix(1);
    return !field.empty() && field.find_first_not_of("0123456789") == std::string_view::npos;
}

class Checker
{
public:
    Checker(fs::path dir, const std::function<std::optional<PictureSize>(const fs::path&)>& size)
        : m_dir(std::move(dir)), m_pictureSize(size)
    {
    }

    SkinReport run()
    {
        m_report.picturesMeasured = static_cast<bool>(m_pictureSize);
        std::error_code error;
        if (!fs::is_directory(m_dir, error)) {
            problem("the skin folder is missing");
            return std::move(m_report);
        }
        const std::optional<PictureSize> mainMask = checkScreen(kMainScreen);
        const std::optional<PictureSize> warningMask = checkScreen(kWarningScreen);
        for (const Screen& picker : kPickerScreens)
            checkScreen(picker);

        // Main entries 76 to 79 have no role.
        const auto mainDrawsText = [](int i) { return i <= 36 && i != 1 && (i < 17 || i > 23); };
        const auto stops = checkEntries(kSkinMainFile, 76, mainMask, mainDrawsText);
        checkFunctionNames();
        checkEntries(kSkinColorFile, 12, mainMask, [](int i) { return i <= 10 && i != 9; });
        checkEntries(kSkinAdvanceFile, 14, mainMask,
                     [](int i) { return i != 4 && i != 10 && i != 11; });
        for (const auto& [section, key] :
             {std::pair{"EDIT", 3}, std::pair{"EDIT", 4}, std::pair{"MACRODISPLAY", 1},
              std::pair{"MACRODISPLAY", 2}})
            checkArea(kSkinAdvanceFile, section, key, mainMask, false);
        checkEntries(kSkinWarningFile, 3, warningMask, [](int) { return true; });
        checkKnob(stops);

        for (const std::string& problem : macroFileProblems(m_dir / kDefaultMacros))
            m_report.problems.push_back(std::string(kDefaultMacros) + ": " + problem);
        return std::move(m_report);
    }

private:
    void problem(std::string text) { m_report.problems.push_back(std::move(text)); }

    // The size of a picture, after reporting what keeps it from being used. Without a decoder,
    // the size of a present picture is unknown.
    std::optional<PictureSize> picture(const char* name)
    {
        std::error_code error;
        if (!fs::is_regular_file(m_dir / name, error)) {
            problem(std::string(name) + " is missing");
            return std::nullopt;
        }
        if (!m_pictureSize)
            return std::nullopt;
        const std::optional<PictureSize> size = m_pictureSize(m_dir / name);
        if (!size)
            problem(std::string(name) + " cannot be decoded");
        return size;
    }

    std::optional<PictureSize> checkScreen(const Screen& screen)
    {
        const std::optional<PictureSize> mask = picture(screen.mask);
        if (mask && screen.bands > 0 && mask->height < screen.bands)
            problem(std::string(screen.mask) + " (" + sizeText(*mask) + ") is lower than its " +
                    formatDecimal(screen.bands) + " items of at least one pixel each");
        for (const char* name : screen.pictures) {
            const std::optional<PictureSize> size = picture(name);
            if (size && mask && *size != *mask)
                problem(std::string(name) + " is " + sizeText(*size) + ", its screen's mask " +
                        screen.mask + " " + sizeText(*mask));
        }
        return mask;
    }

    // The file read once, or nothing when it is missing (reported once).
    const IniDocument* document(const char* file)
    {
        const auto [entry, first] = m_documents.try_emplace(file);
        std::optional<IniDocument>& loaded = entry->second;
        if (first) {
            std::error_code error;
            if (fs::is_regular_file(m_dir / file, error))
                loaded = IniDocument::load(m_dir / file);
            else
                problem(std::string(file) + " is missing");
        }
        return loaded ? &*loaded : nullptr;
    }

    // A value as the reader takes it and its fields, after reporting what the reader would make
    // of it differently from what its author wrote. Nothing when the key is missing.
    struct Value {
        std::string kept;
        std::array<std::string, 7> fields;
    };
    std::optional<Value> fields(const char* file, const char* section, int key,
                                const std::string& place)
    {
        const IniDocument* ini = document(file);
        if (!ini)
            return std::nullopt;
        const std::optional<std::string> value = ini->value(section, formatDecimal(key));
        if (!value) {
            problem(place + " is missing");
            return std::nullopt;
        }
        const std::string kept =
            ini->read(section, formatDecimal(key), SkinReader::kMaxValueLength + 1);
        if (kept.size() < value->size())
            problem(place + " is longer than " + formatDecimal(SkinReader::kMaxValueLength) +
                    " characters and is cut");
        bool tooManyCommas = false;
        auto split = splitSkinValue(kept, &tooManyCommas);
        if (tooManyCommas)
            problem(place + " has more than six commas (the program shows 加载ini错误！)");
        return Value{kept, std::move(split)};
    }

    // An area of x, y, width and height (fields 1 to 4), inside its screen when that is known.
    // Returns the area's size when it is well-formed.
    std::optional<PictureSize> checkArea(const char* file, const char* section, int key,
                                         const std::optional<PictureSize>& screen, bool drawsText)
    {
        const std::string place = std::string(file) + " [" + section + "] " + formatDecimal(key);
        const auto value = fields(file, section, key, place);
        if (!value)
            return std::nullopt;
        const std::string& kept = value->kept;
        const auto& split = value->fields;
        const auto commas = std::count(kept.begin(), kept.end(), ',');
        if (commas < 5) {
            problem(place + ": x, y, width and height must each be followed by a comma");
            return std::nullopt;
        }
        static const char* const kNames[] = {"x", "y", "width", "height"};
        bool numbers = true;
        for (int f = 1; f <= 4; ++f) {
            if (!numberField(split[f])) {
                problem(place + ": " + kNames[f - 1] + " '" + split[f] + "' is not a number");
                numbers = false;
            }
        }
        if (drawsText && commas == 5) {
            const std::string text = kept.substr(kept.rfind(',') + 1);
            if (!text.empty())
                problem(place + ": the text '" + text +
                        "' is not followed by a comma and is not shown");
        }
        if (!numbers)
            return std::nullopt;
        const std::int64_t x = parseDecimal(split[1]), y = parseDecimal(split[2]);
        const std::int64_t width = parseDecimal(split[3]), height = parseDecimal(split[4]);
        if (width <= 0 || height <= 0) {
            problem(place + " has no area (" + formatDecimal(width) + "x" + formatDecimal(height) +
                    ")");
            return std::nullopt;
        }
        if (screen && (x < 0 || y < 0 || x + width > screen->width || y + height > screen->height))
            problem(place + " (" + formatDecimal(x) + "," + formatDecimal(y) + " " +
                    formatDecimal(width) + "x" + formatDecimal(height) +
                    ") reaches outside its screen of " + sizeText(*screen));
        return PictureSize{static_cast<int>(width), static_cast<int>(height)};
    }

    // Entries 0 .. count - 1 of a file's BUTTONPOS section; returns the areas of the DPI stops
    // when the file is the main one.
    std::vector<PictureSize> checkEntries(const char* file, int count,
                                          const std::optional<PictureSize>& screen,
                                          const std::function<bool(int)>& drawsText)
    {
        std::vector<PictureSize> stops;
        for (int key = 0; key < count; ++key) {
            const auto area = checkArea(file, "BUTTONPOS", key, screen, drawsText(key));
            if (area && key >= kFirstDpiStop && key <= kLastDpiStop)
                stops.push_back(*area);
        }
        return stops;
    }

    void checkFunctionNames()
    {
        for (int code = 1; code < 55; ++code) {
            if (!pickerShowsName(code))
                continue;
            const std::string place =
                std::string(kSkinMainFile) + " [FUN_STRING] " + formatDecimal(code);
            const auto value = fields(kSkinMainFile, "FUN_STRING", code, place);
            if (value && value->fields[0].empty())
                problem(place + " is empty (a picker shows it)");
        }
    }

    void checkKnob(const std::vector<PictureSize>& stops)
    {
        const std::optional<PictureSize> knob = picture(kKnob);
        if (!knob)
            return;
        // The knob must fill each stop from where it lands to the stop's right edge. A stop
        // may be wider than that (the last one of a row takes the presses on the knob's part
        // beyond the row); the copy then ends with the picture.
        PictureSize largest;
        for (const PictureSize& stop : stops) {
            largest.width = std::max(largest.width, std::max(stop.width - kKnobOffset, 1));
            largest.height = std::max(largest.height, stop.height);
        }
        if (knob->width < largest.width || knob->height < largest.height)
            problem(std::string(kKnob) + " (" + sizeText(*knob) +
                    ") is smaller than the DPI stops it is drawn on (" + sizeText(largest) + ")");
    }

    fs::path m_dir;
    const std::function<std::optional<PictureSize>(const fs::path&)>& m_pictureSize;
    std::map<std::string, std::optional<IniDocument>> m_documents;
    SkinReport m_report;
};

} // namespace

SkinReport checkSkinFolder(
    const std::filesystem::path& dir,
    const std::function<std::optional<PictureSize>(const std::filesystem::path&)>& pictureSize)
{
    return Checker(dir, pictureSize).run();
}

} // namespace virevur::ctl
