#include "tools/virevurctl/Verbs.h"

#include "platform/Unicode.h"

#include "profiles/Decimal.h"
#include "profiles/ProfileStore.h"
#include "tools/virevurctl/Arguments.h"

namespace virevur::ctl
{

int runProfile(const std::vector<std::string>& arguments, const Context& context)
{
    std::optional<ProfileSlot> slot;
    if (arguments.size() == 2)
        slot = parseSlot(arguments[1]);
    if (arguments.empty() || arguments.size() > 2 || (arguments.size() == 2 && !slot))
        return usageError(context, "profile");
    const std::filesystem::path file = pathFromUtf8(arguments[0]);
    // A missing file is an empty store, as for the program; one that exists but cannot be read
    // would silently print zeros, so say so instead.
    if (const auto reason = unreadableFile(file, true))
        return failure(context, *reason);

    SettingsModel model;
    ProfileStore store(model, file);
    store.loadProfile(slot ? *slot : store.readCurrentProfileNumber());

    std::ostream& out = context.out;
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
