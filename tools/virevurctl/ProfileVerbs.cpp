#include "tools/virevurctl/Verbs.h"

#include "profiles/Decimal.h"
#include "profiles/ProfileStore.h"

#include <filesystem>
#include <fstream>

namespace virevur::ctl
{

namespace
{

// A slot number as a whole decimal integer; anything else is a usage error.
bool parseSlot(const std::string& text, ProfileSlot& slot)
{
    std::size_t digits = text.starts_with('-') ? 1 : 0;
    if (digits == text.size() || text.size() > 10)
        return false;
    for (std::size_t i = digits; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    slot = parseDecimal(text);
    return true;
}

} // namespace

int runProfile(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    ProfileSlot slot = 0;
    if (arguments.empty() || arguments.size() > 2 ||
        (arguments.size() == 2 && !parseSlot(arguments[1], slot))) {
        printUsage(err);
        return kExitUsage;
    }
    const std::filesystem::path file = arguments[0];
    // A missing file is an empty store, as for the program; one that exists but cannot be read
    // would silently print zeros, so say so instead.
    std::error_code error;
    if (std::filesystem::exists(file, error) &&
        (!std::filesystem::is_regular_file(file, error) || !std::ifstream(file))) {
        err << "virevurctl: cannot read " << file.string() << "\n";
        return kExitFailure;
    }

    SettingsModel model;
    ProfileStore store(model, file);
    if (arguments.size() < 2)
        slot = store.readCurrentProfileNumber();
    store.loadProfile(slot);

    const ProfileSettings& p = model.workingSettings;
    for (int n = 1; n <= kButtonCount; ++n)
        out << 'K' << n << '=' << formatDecimal(p.button(n)) << '\n';
    out << "DPI_LEVEL=" << formatDecimal(p.DPI_LEVEL) << '\n';
    out << "WHEEL_STATUS=" << formatDecimal(p.WHEEL_STATUS) << '\n';
    for (int j = 0; j < kDpiLevelCount; ++j) {
        out << "DPI_SET" << j + 1 << '=' << formatDecimal(p.dpiStep(j)) << '\n';
        out << "DPI_SET_EN" << j + 1 << '=' << formatDecimal(p.dpiEnabled(j)) << '\n';
    }
    out << "LED_STATUS=" << formatDecimal(p.LED_STATUS) << '\n';
    return out ? kExitSuccess : kExitFailure;
}

} // namespace virevur::ctl
