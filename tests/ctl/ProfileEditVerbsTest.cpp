// virevurctl profile set|use|export|import as command lines: exit status, output, and the bytes
// of the files they leave.
#include "tests/ctl/CtlTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <sys/stat.h>

namespace virevur
{
namespace
{

using test::readBytes;
using test::runVerb;
using test::writeBytes;

// An INI file as ordered sections of ordered keys, written with CR LF: the baseline store and
// what a verb must leave of it.
struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
};
using Ini = std::vector<Section>;

std::string text(const Ini& ini)
{
    std::string bytes;
    for (const Section& section : ini) {
        bytes += "[" + section.name + "]\r\n";
        for (const auto& [key, value] : section.keys)
            bytes += key + "=" + value + "\r\n";
    }
    return bytes;
}

Section profile(const std::string& name, const std::vector<std::string>& values)
{
    static const char* const kKeys[] = {
        "K1",          "K2",        "K3",           "K4",       "K5",          "K6",
        "K7",          "DPI_LEVEL", "WHEEL_STATUS", "DPI_SET1", "DPI_SET_EN1", "DPI_SET2",
        "DPI_SET_EN2", "DPI_SET3",  "DPI_SET_EN3",  "DPI_SET4", "DPI_SET_EN4", "LED_STATUS"};
    Section section{name, {}};
    for (std::size_t i = 0; i < values.size(); ++i)
        section.keys.emplace_back(kKeys[i], values[i]);
    return section;
}

// K1..K7, DPI_LEVEL, WHEEL_STATUS, then the DPI pairs level by level, LED_STATUS.
const Section kProfile1 = profile("Config1", {"1", "3", "2", "17", "18", "5", "4", "0", "0", "1",
                                              "1", "2", "1", "4", "1", "0", "0", "0"});
const Section kProfile2 = profile("Config2", {"3", "1", "2", "31", "32", "5", "4", "1", "1", "1",
                                              "1", "3", "1", "4", "0", "0", "1", "2"});
// Stored out of range: no left click and LED mode 9; the program loads it repaired.
const Section kProfile3 = profile("Config3", {"3", "2", "2", "0", "0", "0", "0", "0", "0", "1", "1",
                                              "2", "1", "4", "1", "0", "1", "9"});

Ini baseline()
{
    Section applied = kProfile2;
    applied.name = "Config6";
    return {{"Init", {{"CurConfig", "2"}}}, kProfile1, kProfile2, kProfile3, applied,
            {"Other", {{"keep", "me"}}}};
}

struct Change {
    std::string section;
    std::string key;
    std::string value;
};

// The baseline with values replaced in place; a missing section is added at the end with the
// changed keys in the order given.
std::string changed(Ini ini, const std::vector<Change>& changes)
{
    for (const Change& change : changes) {
        auto section = std::find_if(ini.begin(), ini.end(),
                                    [&](const Section& s) { return s.name == change.section; });
        if (section == ini.end()) {
            ini.push_back({change.section, {}});
            section = ini.end() - 1;
        }
        auto key = std::find_if(section->keys.begin(), section->keys.end(),
                                [&](const auto& entry) { return entry.first == change.key; });
        if (key == section->keys.end())
            section->keys.emplace_back(change.key, change.value);
        else
            key->second = change.value;
    }
    return text(ini);
}

// The repaired profile 3 as the program loads it: K1 takes the left click, LED mode 0.
std::vector<Change> repairedProfile3(const std::string& section)
{
    std::vector<Change> changes;
    const Section repaired = profile(section, {"1", "2", "2", "0", "0", "0", "0", "0", "0", "1",
                                               "1", "2", "1", "4", "1", "0", "1", "0"});
    for (const auto& [key, value] : repaired.keys)
        changes.push_back({section, key, value});
    return changes;
}

struct SetCase {
    const char* name;
    std::vector<std::string> arguments; // "CONFIG" stands for the store
    int status;
    std::string err; // what standard error holds (a part of it); "" for nothing at all
    std::vector<Change> changes;
};

void PrintTo(const SetCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProfileSetTest : public ::testing::TestWithParam<SetCase>
{
protected:
    void SetUp() override
    {
        writeBytes(config, text(baseline()));
        std::filesystem::create_directory(dir / "skins");
        writeBytes(dir / "skins" / "skin_main.ini",
                   "[FUN_STRING]\r\n5=后退\r\n19=取色键\r\n26=静音\r\n27=保留\r\n28=保留\r\n");
    }

    test::VerbRun run(const std::vector<std::string>& arguments)
    {
        return runVerb(test::replaced(arguments, "CONFIG", config.string()), services);
    }

    test::TempDir dir;
    const std::filesystem::path config = dir / "config.ini";
    SimulatedMouse mouse;
    ctl::Services services = test::servicesIn(dir.path(), mouse);
};

TEST_P(ProfileSetTest, Runs)
{
    const SetCase& c = GetParam();
    const test::VerbRun result = run(c.arguments);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, "");
    if (c.err.empty()) {
        EXPECT_EQ(result.err, "");
    } else {
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    }
    EXPECT_EQ(readBytes(config), changed(baseline(), c.changes));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2)
        << "the store and the skin folder, nothing else";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileSetTest,
    ::testing::Values(
        SetCase{"SeveralKeysAtOnce",
                {"profile", "set", "CONFIG", "1", "DPI_SET2=3", "LED_STATUS=2", "WHEEL_STATUS=1"},
                0,
                "",
                {{"Config1", "DPI_SET2", "3"},
                 {"Config1", "LED_STATUS", "2"},
                 {"Config1", "WHEEL_STATUS", "1"}}},
        SetCase{"LeftClickMovedInTheSameCommand",
                {"profile", "set", "CONFIG", "1", "K1=5", "K2=1"},
                0,
                "",
                {{"Config1", "K1", "5"}, {"Config1", "K2", "1"}}},
        SetCase{"LastLeftClickRemoved",
                {"profile", "set", "CONFIG", "1", "K1=5"},
                1,
                "refused, nothing written: no button of K1 to K7 holds the left click",
                {}},
        SetCase{"KeyGivenTwice",
                {"profile", "set", "CONFIG", "2", "K2=3", "K3=1", "K2=4"},
                1,
                "K2 is given twice",
                {}},
        SetCase{"LevelNotEnabled",
                {"profile", "set", "CONFIG", "1", "DPI_LEVEL=3"},
                1,
                "DPI_LEVEL=3 names level 4, which is not enabled (DPI_SET_EN4=0)",
                {}},
        SetCase{"LevelEnabledInTheSameCommand",
                {"profile", "set", "CONFIG", "1", "DPI_LEVEL=3", "DPI_SET_EN4=1"},
                0,
                "",
                {{"Config1", "DPI_LEVEL", "3"}, {"Config1", "DPI_SET_EN4", "1"}}},
        SetCase{"CurrentLevelDisabled",
                {"profile", "set", "CONFIG", "2", "DPI_SET_EN2=0"},
                1,
                "DPI_LEVEL=1 names level 2, which is not enabled",
                {}},
        SetCase{
            "EveryLevelDisabled",
            {"profile", "set", "CONFIG", "1", "DPI_SET_EN1=0", "DPI_SET_EN2=0", "DPI_SET_EN3=0"},
            1,
            "no DPI level is enabled",
            {}},
        SetCase{"UnknownKey", {"profile", "set", "CONFIG", "1", "K8=1"}, 1, "unknown key 'K8'", {}},
        SetCase{"StepOutOfRange",
                {"profile", "set", "CONFIG", "1", "DPI_SET1=5"},
                1,
                "DPI_SET1=5: out of range (0 to 4)",
                {}},
        SetCase{"LedOutOfRange",
                {"profile", "set", "CONFIG", "1", "LED_STATUS=4"},
                1,
                "out of range (0 to 3)",
                {}},
        SetCase{"WheelOutOfRange",
                {"profile", "set", "CONFIG", "1", "WHEEL_STATUS=2"},
                1,
                "out of range (0 to 1)",
                {}},
        SetCase{"NegativeLevel",
                {"profile", "set", "CONFIG", "1", "DPI_LEVEL=-1"},
                1,
                "out of range (0 to 3)",
                {}},
        SetCase{"NotANumber",
                {"profile", "set", "CONFIG", "1", "DPI_SET1=2x"},
                1,
                "DPI_SET1=2x: not a number",
                {}},
        SetCase{"ColourKeyCode",
                {"profile", "set", "CONFIG", "1", "K3=19"},
                1,
                "K3=19: code 19 is the colour key, which the mouse refuses",
                {}},
        SetCase{"CodeWithoutFunction",
                {"profile", "set", "CONFIG", "1", "K3=7"},
                1,
                "code 7 has no function",
                {}},
        SetCase{"CodeBeyondTheTable",
                {"profile", "set", "CONFIG", "1", "K3=53"},
                1,
                "code 53 has no function",
                {}},
        SetCase{"NegativeCode", {"profile", "set", "CONFIG", "1", "K3=-1"}, 1, "code -1", {}},
        SetCase{"MacroCodeAndSignedNumber",
                {"profile", "set", "CONFIG", "1", "K4=52", "K5=+0"},
                0,
                "",
                {{"Config1", "K4", "52"}, {"Config1", "K5", "0"}}},
        SetCase{"FunctionName",
                {"profile", "set", "CONFIG", "1", "K3=静音", "k4=后退"},
                0,
                "",
                {{"Config1", "K3", "26"}, {"Config1", "K4", "5"}}},
        SetCase{"FunctionNameOfTheColourKey",
                {"profile", "set", "CONFIG", "1", "K3=取色键"},
                1,
                "code 19 is the colour key",
                {}},
        SetCase{"FunctionNameMatchedExactly",
                {"profile", "set", "CONFIG", "1", "K3=静"},
                1,
                "K3=静: not a function code nor a function name of the skin",
                {}},
        SetCase{"FunctionNameOfSeveralCodes",
                {"profile", "set", "CONFIG", "1", "K3=保留"},
                1,
                "codes 27 and 28",
                {}},
        SetCase{"KeysIgnoreCaseAsTheStoreDoes",
                {"profile", "set", "CONFIG", "2", "dpi_set3=2", "Led_Status=1"},
                0,
                "",
                {{"Config2", "DPI_SET3", "2"}, {"Config2", "LED_STATUS", "1"}}},
        SetCase{"StoredFaultsSavedRepaired",
                {"profile", "set", "CONFIG", "3", "WHEEL_STATUS=1"},
                0,
                "note: profile 3 is saved as the program loads it, repaired: LED_STATUS=9 is out "
                "of range (0 to 3); no button of K1 to K7 holds the left click (code 1)",
                [] {
                    auto changes = repairedProfile3("Config3");
                    changes.push_back({"Config3", "WHEEL_STATUS", "1"});
                    return changes;
                }()},
        SetCase{"AbsentSectionWrittenWhole",
                {"profile", "set", "CONFIG", "5", "K2=26", "DPI_SET1=3"},
                0,
                "",
                [] {
                    std::vector<Change> changes;
                    const Section created =
                        profile("Config5", {"1", "26", "0", "0", "0", "0", "0", "0", "0", "3", "1",
                                            "0", "0", "0", "0", "0", "0", "0"});
                    for (const auto& [key, value] : created.keys)
                        changes.push_back({"Config5", key, value});
                    return changes;
                }()},
        SetCase{"SlotSix", {"profile", "set", "CONFIG", "6", "K1=1"}, 2, "SLOT must be", {}},
        SetCase{"SlotZero", {"profile", "set", "CONFIG", "0", "K1=1"}, 2, "usage:", {}},
        SetCase{"NoAssignment", {"profile", "set", "CONFIG", "1"}, 2, "usage:", {}},
        SetCase{
            "NotKeyValue", {"profile", "set", "CONFIG", "1", "K1"}, 2, "'K1' is not KEY=VALUE", {}},
        SetCase{"MissingStore",
                {"profile", "set", "/nonexistent/config.ini", "1", "K1=1"},
                1,
                "no such file: /nonexistent/config.ini",
                {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileSetTest, ReadOnlyStoreIsLeftByteForByte)
{
    std::filesystem::permissions(config, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    const test::VerbRun result = run({"profile", "set", "CONFIG", "1", "K3=5"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "virevurctl: cannot write " + config.string() + "\n");
    EXPECT_EQ(readBytes(config), text(baseline()));
}

// `profile use`: the slot becomes current and its profile the applied one, and the mouse gets it
// when it can.
TEST_F(ProfileSetTest, UseWithoutApplyWritesCurrentAndApplied)
{
    const test::VerbRun result = run({"profile", "use", "--no-apply", "CONFIG", "1"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "profile 1 is current\n");
    std::vector<Change> changes{{"Init", "CurConfig", "1"}};
    for (const auto& [key, value] : kProfile1.keys)
        changes.push_back({"Config6", key, value});
    EXPECT_EQ(readBytes(config), changed(baseline(), changes));
    EXPECT_EQ(mouse.sendAttemptCount(), 0u);
    EXPECT_TRUE(mouse.openLog().empty());
}

TEST_F(ProfileSetTest, UseUploadsToTheAttachedMouse)
{
    const test::VerbRun result = run({"profile", "use", "CONFIG", "3"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "profile 3 is current; uploaded to /dev/hidraw-simulated-mouse\n");
    EXPECT_NE(result.err.find("note: profile 3 is saved as the program loads it, repaired"),
              std::string::npos);
    // Repaired profile 3: K1 1, K2 2, K3 2, the rest 0; level 0 at step 1; LED 0.
    const SimulatedMouseState state = mouse.state();
    EXPECT_EQ(state.buttonCodes[1], 1);
    EXPECT_EQ(state.buttonCodes[3], 2);
    EXPECT_EQ(state.buttonCodes[2], 2);
    EXPECT_EQ(state.buttonCodes[8], 0);
    EXPECT_EQ(state.dpiStep, 1);
    EXPECT_EQ(state.ledMode, 0);
    EXPECT_EQ(mouse.featureReports().size(), 9u);
    // The upload records the profile as the program does: current, applied and its own section.
    std::vector<Change> changes{{"Init", "CurConfig", "3"}};
    for (const Change& change : repairedProfile3("Config6"))
        changes.push_back(change);
    for (const Change& change : repairedProfile3("Config3"))
        changes.push_back(change);
    EXPECT_EQ(readBytes(config), changed(baseline(), changes));
}

TEST_F(ProfileSetTest, UseWithoutAReachableMouseOnlyWrites)
{
    struct MouseCase {
        SimulatedMouseOptions options;
        std::string reason;
    };
    SimulatedMouseOptions other;
    other.productId = 0x1234;
    SimulatedMouseOptions closed;
    closed.failOpenWrite = true;
    for (const MouseCase& c : {MouseCase{other, "no Virevur mouse found"},
                               MouseCase{closed, "cannot be opened for writing"}}) {
        SimulatedMouse absent(c.options);
        services.openHid = [&] { return std::make_unique<test::SharedMouseHid>(absent); };
        writeBytes(config, text(baseline()));
        const test::VerbRun result = run({"profile", "use", "CONFIG", "2"});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, "profile 2 is current; not uploaded\n");
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
        EXPECT_EQ(readBytes(config), changed(baseline(), {{"Init", "CurConfig", "2"}}));
        EXPECT_TRUE(absent.featureReports().empty());
    }
}

TEST_F(ProfileSetTest, UseRefusals)
{
    std::filesystem::permissions(config, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    EXPECT_EQ(run({"profile", "use", "CONFIG", "1"}).status, 1);
    EXPECT_EQ(mouse.sendAttemptCount(), 0u) << "nothing is sent when the store cannot be written";
    EXPECT_EQ(run({"profile", "use", "CONFIG", "7"}).status, 2);
    EXPECT_EQ(run({"profile", "use", "CONFIG"}).status, 2);
    EXPECT_EQ(run({"profile", "use", "/nonexistent.ini", "1"}).status, 1);
    EXPECT_EQ(readBytes(config), text(baseline()));
}

// Export and import: the window's exchange file, section "Config7".
TEST_F(ProfileSetTest, ExportWritesTheProfileAsLoadedIntoTheExchangeSection)
{
    const auto exchange = dir / "shared.ini";
    writeBytes(exchange, "[Mine]\r\nnote=kept\r\n");
    EXPECT_EQ(run({"profile", "export", "CONFIG", "3", exchange.string()}).status, 0);
    Section expected = profile("Config7", {"1", "2", "2", "0", "0", "0", "0", "0", "0", "1", "1",
                                           "2", "1", "4", "1", "0", "1", "0"});
    EXPECT_EQ(readBytes(exchange), text({{"Mine", {{"note", "kept"}}}, expected}));
    EXPECT_EQ(readBytes(config), text(baseline()));

    const test::VerbRun failed =
        run({"profile", "export", "CONFIG", "1", (dir / "no/folder/x.ini").string()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("cannot write"), std::string::npos);
}

TEST_F(ProfileSetTest, ImportReplacesTheProfileAndRoundTrips)
{
    const auto exchange = dir / "profile1.ini";
    ASSERT_EQ(run({"profile", "export", "CONFIG", "1", exchange.string()}).status, 0);
    EXPECT_EQ(run({"profile", "import", "CONFIG", "2", exchange.string()}).status, 0);
    std::vector<Change> changes;
    for (const auto& [key, value] : kProfile1.keys)
        changes.push_back({"Config2", key, value});
    EXPECT_EQ(readBytes(config), changed(baseline(), changes));
    EXPECT_EQ(runVerb({"profile", config.string(), "2"}, services).out,
              runVerb({"profile", config.string(), "1"}, services).out);
}

TEST_F(ProfileSetTest, ImportOfAFileWithoutTheExchangeSectionWritesNothing)
{
    const auto copy = dir / "copy.ini";
    std::filesystem::copy_file(config, copy);
    const test::VerbRun result = run({"profile", "import", "CONFIG", "4", copy.string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "virevurctl: no profile in " + copy.string() +
                              " (it has no [Config7] section); nothing written\n");
    EXPECT_EQ(run({"profile", "import", "CONFIG", "4", (dir / "absent.ini").string()}).status, 1);
    EXPECT_EQ(run({"profile", "import", "CONFIG", "9", copy.string()}).status, 2);
    EXPECT_EQ(readBytes(config), text(baseline()));

    std::filesystem::permissions(config, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    const auto exchange = dir / "good.ini";
    ASSERT_EQ(run({"profile", "export", "CONFIG", "1", exchange.string()}).status, 0);
    EXPECT_EQ(run({"profile", "import", "CONFIG", "2", exchange.string()}).status, 1);
    EXPECT_EQ(readBytes(config), text(baseline()));
}

} // namespace
} // namespace virevur
