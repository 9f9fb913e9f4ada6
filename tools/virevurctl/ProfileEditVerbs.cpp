// virevurctl profile set|use|export|import: changing the profile store without the window,
// through the program's own store, model and repair.
#include "tools/virevurctl/Verbs.h"

#include "platform/Unicode.h"

#include "platform/IniFile.h"
#include "profiles/Decimal.h"
#include "profiles/ProfileStore.h"
#include "tools/virevurctl/Arguments.h"
#include "tools/virevurctl/DeviceAccess.h"
#include "tools/virevurctl/ProfileAssignments.h"
#include "tools/virevurctl/WindowPorts.h"
#include "ui/SkinReader.h"

namespace virevur::ctl
{

namespace
{

FunctionNames skinFunctionNames(const std::filesystem::path& skinsDir)
{
    // The skin reader reports through message boxes; here a missing skin only means that no
    // name matches, which the caller says.
    SilentWindowPort window;
    SkinReader reader(window, {});
    FunctionNames names;
    for (int code = 1; code < static_cast<int>(names.size()); ++code)
        names[code] = reader.readSkinList(skinsDir / kSkinMainFile, "FUN_STRING", code)[0];
    return names;
}

// The store's profile section of a slot exactly as stored, and as the program loads it.
struct LoadedProfile {
    bool present = false; // the store has the section
    ProfileSettings stored;
    ProfileSettings loaded;
};

LoadedProfile loadProfile(ProfileStore& store, ProfileSlot slot)
{
    LoadedProfile profile;
    const IniDocument document = IniDocument::load(store.configPath());
    const std::string section = "Config" + formatDecimal(slot);
    profile.present = document.hasSection(section);
    profile.stored = ProfileStore::readProfileSection(document, section);
    store.loadProfile(slot);
    profile.loaded = store.model().snapshot();
    return profile;
}

// Stored values that the load had to repair are saved repaired, as the window saves them; the
// user learns which.
void noteRepair(const Context& context, const LoadedProfile& profile, ProfileSlot slot)
{
    // A profile the store lacks starts as the program loads it, which is nothing to point out.
    if (!profile.present || profile.stored == profile.loaded)
        return;
    context.err << "virevurctl: note: profile " << slot
                << " is saved as the program loads it, repaired: " << describeFaults(profile.stored)
                << '\n';
}

// CONFIG_INI and SLOT, the first two arguments of the profile verbs, of which the verb takes
// `count` in all (or at least `count` for `profile set`). status is a usage error or a failure
// when they are not right.
struct ProfileTarget {
    std::filesystem::path file;
    ProfileSlot slot = 0;
    int status = kExitSuccess;
};

ProfileTarget profileTarget(const Context& context, const char* verb,
                            const std::vector<std::string>& arguments, std::size_t count,
                            bool atLeast = false)
{
    ProfileTarget target;
    if (arguments.size() < count || (!atLeast && arguments.size() > count)) {
        target.status = usageError(context, verb);
        return target;
    }
    const std::optional<ProfileSlot> slot = parseUserSlot(arguments[1]);
    if (!slot) {
        target.status = usageError(context, verb, "SLOT must be a profile from 1 to 5");
        return target;
    }
    target.slot = *slot;
    target.file = pathFromUtf8(arguments[0]);
    if (const auto reason = unreadableFile(target.file, false))
        target.status = failure(context, *reason);
    return target;
}

} // namespace

int runProfileSet(const std::vector<std::string>& arguments, const Context& context)
{
    const char* verb = "profile set";
    const ProfileTarget target = profileTarget(context, verb, arguments, 3, true);
    if (target.status != kExitSuccess)
        return target.status;
    const std::filesystem::path& file = target.file;
    const ProfileSlot slot = target.slot;

    const std::filesystem::path skinsDir = context.services.programPaths().skinsDir;
    const ParsedAssignments parsed = parseAssignments({arguments.begin() + 2, arguments.end()},
                                                      [&] { return skinFunctionNames(skinsDir); });
    if (parsed.error.starts_with("usage: "))
        return usageError(context, verb, parsed.error.substr(7));
    if (!parsed.error.empty())
        return failure(context, "refused, nothing written: " + parsed.error);

    SettingsModel model;
    ProfileStore store(model, file);
    const LoadedProfile profile = loadProfile(store, slot);
    ProfileSettings result = profile.loaded;
    applyAssignments(result, parsed.assignments);
    // Unlike the window, nothing is moved to keep a rule: a script gets exactly what it asked
    // for, or nothing.
    if (const std::string faults = describeFaults(result); !faults.empty())
        return failure(context, "refused, nothing written: " + faults);

    noteRepair(context, profile, slot);
    model.workingSettings = result;
    if (!store.saveProfile(slot))
        return failure(context, "cannot write " + utf8FromPath(file));
    return kExitSuccess;
}

int runProfileUse(const std::vector<std::string>& arguments, const Context& context)
{
    std::vector<std::string> rest = arguments;
    const bool noApply = takeFlag(rest, "--no-apply");
    const ProfileTarget target = profileTarget(context, "profile use", rest, 2);
    if (target.status != kExitSuccess)
        return target.status;
    const std::filesystem::path& file = target.file;
    const ProfileSlot slot = target.slot;

    // As a profile tab click: the profile becomes current; it is recorded as the settings last
    // applied ("CurConfig" and slot 6), and the mouse, when it can be reached, gets it.
    SettingsModel model;
    ProfileStore store(model, file);
    model.currentProfile = slot;
    const LoadedProfile profile = loadProfile(store, slot);
    noteRepair(context, profile, slot);
    if (!store.writeCurrentProfileNumber(slot) || !store.saveProfile(kAppliedSlot))
        return failure(context, "cannot write " + utf8FromPath(file));

    std::ostream& out = context.out;
    out << "profile " << slot << " is current";
    if (noApply) {
        out << '\n';
        return kExitSuccess;
    }
    if (!context.services.openHid) {
        out << "; not uploaded\n";
        context.err << "virevurctl: this build of the tool cannot reach the mouse\n";
        return kExitSuccess;
    }
    const std::unique_ptr<HidBackend> hid = context.services.openHid();
    DeviceLink link;
    const MouseState state = findMouse(*hid, link);
    if (state != MouseState::Ready) {
        out << "; not uploaded\n";
        context.err << "virevurctl: " << mouseStateReason(state, link) << '\n';
        return kExitSuccess;
    }
    uploadCurrentProfile(store, link, *hid, context.err);
    out << "; uploaded to " << link.devicePath << '\n';
    return kExitSuccess;
}

int runProfileExport(const std::vector<std::string>& arguments, const Context& context)
{
    const ProfileTarget target = profileTarget(context, "profile export", arguments, 3);
    if (target.status != kExitSuccess)
        return target.status;

    // The window exports the profile on screen: the slot as loaded.
    SettingsModel model;
    ProfileStore store(model, target.file);
    store.loadProfile(target.slot);
    if (!store.exportProfile(pathFromUtf8(arguments[2])))
        return failure(context, "cannot write " + arguments[2]);
    return kExitSuccess;
}

int runProfileImport(const std::vector<std::string>& arguments, const Context& context)
{
    const ProfileTarget target = profileTarget(context, "profile import", arguments, 3);
    if (target.status != kExitSuccess)
        return target.status;
    const std::filesystem::path exchange = pathFromUtf8(arguments[2]);
    if (const auto reason = unreadableFile(exchange, false))
        return failure(context, *reason);

    // The window's import followed by its save into the profile.
    SettingsModel model;
    ProfileStore store(model, target.file);
    if (!store.importProfile(exchange))
        return failure(context, "no profile in " + utf8FromPath(exchange) +
                                    " (it has no [Config7] section); nothing written");
    if (!store.saveProfile(target.slot))
        return failure(context, "cannot write " + utf8FromPath(target.file));
    return kExitSuccess;
}

} // namespace virevur::ctl
