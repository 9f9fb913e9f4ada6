// The uinput adapter with the kernel's device replaced by a recorder of input_events: the
// driver's sequences and a macro played into it, and the NumLock rule of the keypad keys.
#include "platform/linux/UinputInputSynth.h"
#include "device/FunctionCodes.h"
#include "driver/DriverThread.h"
#include "macros/MacroTable.h"
#include "platform/fake/ManualClock.h"
#include "platform/fake/RecordingShell.h"
#include "platform/fake/RecordingWindowPort.h"
#include "platform/fake/UinputRecorder.h"
#include "platform/linux/VirtualKeyTable.h"
#include "tests/driver/DriverTestDoubles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace virevur
{
namespace
{

using namespace std::chrono_literals;

// One key or button event as the device got it, with its time since the clock's epoch.
struct Sent {
    std::uint16_t code;
    std::int32_t value; // 1 press, 0 release
    std::chrono::milliseconds at{0};
    bool operator==(const Sent&) const = default;
};

void PrintTo(const Sent& s, std::ostream* os)
{
    *os << "{code " << s.code << ", value " << s.value << ", at " << s.at.count() << "ms}";
}

// The EV_KEY events of a recording; every one must be followed at once by its SYN_REPORT and
// nothing else may be there.
std::vector<Sent> keysOf(const std::vector<input_event>& events)
{
    std::vector<Sent> keys;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const input_event& e = events[i];
        if (e.type == EV_KEY) {
            const auto at = std::chrono::seconds(e.input_event_sec) +
                            std::chrono::microseconds(e.input_event_usec);
            keys.push_back(
                {e.code, e.value, std::chrono::duration_cast<std::chrono::milliseconds>(at)});
            const bool synced = i + 1 < events.size() && events[i + 1].type == EV_SYN &&
                                events[i + 1].code == SYN_REPORT && events[i + 1].value == 0;
            EXPECT_TRUE(synced) << "no SYN_REPORT after event " << i;
            i += synced ? 1 : 0;
        } else {
            ADD_FAILURE() << "event " << i << " of type " << e.type << " is not after a key";
        }
    }
    return keys;
}

// A NumLock tap (the lock's toggle) at the given time.
std::vector<Sent> numLockTap(std::chrono::milliseconds at)
{
    return {{KEY_NUMLOCK, 1, at}, {KEY_NUMLOCK, 0, at}};
}

// The press of a keypad digit key: wrapped in two NumLock taps while NumLock is off.
std::vector<Sent> keypadPress(std::uint16_t code, std::chrono::milliseconds at, bool numLockOn)
{
    if (numLockOn)
        return {{code, 1, at}};
    std::vector<Sent> sent = numLockTap(at);
    sent.push_back({code, 1, at});
    const std::vector<Sent> restore = numLockTap(at);
    sent.insert(sent.end(), restore.begin(), restore.end());
    return sent;
}

std::vector<Sent> joined(std::initializer_list<std::vector<Sent>> parts)
{
    std::vector<Sent> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The driver thread on the test's own thread, its synthetic input through the uinput adapter.
class UinputDriverTest : public ::testing::Test
{
protected:
    // Gives button slot 1 the code and presses it.
    void run(FunctionCode code)
    {
        model.workingSettings.K1 = code;
        model.companions.buttonDpiRole[1] = 0;
        const std::vector<std::uint8_t> report = {
            6, static_cast<std::uint8_t>(DriverThread::kPressEventBase + deviceButtonNumber[0])};
        driver.handleReport(report);
    }

    testing::ScriptedHid hid;
    DeviceLink link;
    RuntimeFlags flags;
    SettingsModel model;
    testing::RecordingDriverServices services{model};
    MacroTable macros;
    ManualClock clock;
    UinputRecorder recorder{clock};
    UinputInputSynth input{recorder.device(), &clock};
    RecordingShell shell;
    RecordingWindowPort window;
    DriverThread driver{hid, link, flags, model, services, macros, input, shell, window, clock};
};

TEST_F(UinputDriverTest, ShortcutsAndMuteArePressesAndReleasesWithTheDriversPauses)
{
    const auto ctrl = [](std::uint16_t letter) {
        return std::vector<Sent>{
            {KEY_LEFTCTRL, 1, 0ms}, {letter, 1, 0ms}, {letter, 0, 20ms}, {KEY_LEFTCTRL, 0, 20ms}};
    };
    const struct {
        FunctionCode code;
        std::vector<Sent> expected; // times from the button press
    } cases[] = {
        {31, ctrl(KEY_C)},
        {32, ctrl(KEY_V)},
        {33, ctrl(KEY_A)},
        {34, ctrl(KEY_Z)},
        {35, {{KEY_LEFTALT, 1, 0ms}, {KEY_F4, 1, 0ms}, {KEY_F4, 0, 0ms}, {KEY_LEFTALT, 0, 0ms}}},
        {26, {{KEY_MUTE, 1, 0ms}, {KEY_MUTE, 0, 0ms}}},
    };
    for (const auto& c : cases) {
        recorder.clear();
        const auto start =
            std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch());
        run(c.code);
        std::vector<Sent> sent = keysOf(recorder.events());
        for (Sent& s : sent)
            s.at -= start;
        EXPECT_EQ(sent, c.expected) << "function " << c.code;
    }
}

TEST_F(UinputDriverTest, MacroWithMouseButtonsAndKeypadDigits)
{
    MacroRecord record;
    const MacroEvent events[] = {{0xF0, 1, 10}, {0xF0, 2, 0},
                                 {0xF1, 1, 0},  {0xF1, 2, 5}, // left, right
                                 {0xF7, 1, 0},  {0xF2, 2, 0}, // middle (any code from 0xF2)
                                 {0x61, 1, 30}, {0x61, 2, 0}, // keypad 1
                                 {0x6E, 1, 0},  {0x6E, 2, 0}, // keypad decimal
                                 {0xA1, 1, 0},  {0xA1, 2, 0}, // right Shift
                                 {0x07, 1, 7}};               // no key: only its delay
    for (std::size_t k = 0; k < std::size(events); ++k)
        record.setEvent(k, events[k]);
    record.eventCount = std::size(events);
    macros.setRecord(0, record);
    macros.setMacroCount(1);

    for (const bool numLockOn : {false, true}) {
        SCOPED_TRACE(numLockOn ? "NumLock on" : "NumLock off");
        recorder.setNumLock(numLockOn);
        recorder.clear();
        const auto start = clock.now();
        run(MacroTable::kFirstMacroCode);
        const auto ms = [&](int n) {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                (start + std::chrono::milliseconds(n)).time_since_epoch());
        };
        const std::vector<Sent> expected = joined({
            {{BTN_LEFT, 1, ms(0)}, {BTN_LEFT, 0, ms(10)}},
            {{BTN_RIGHT, 1, ms(10)}, {BTN_RIGHT, 0, ms(10)}},
            {{BTN_MIDDLE, 1, ms(15)}, {BTN_MIDDLE, 0, ms(15)}},
            keypadPress(KEY_KP1, ms(15), numLockOn),
            {{KEY_KP1, 0, ms(45)}},
            keypadPress(KEY_KPDOT, ms(45), numLockOn),
            {{KEY_KPDOT, 0, ms(45)}},
            {{KEY_RIGHTSHIFT, 1, ms(45)}, {KEY_RIGHTSHIFT, 0, ms(45)}},
        });
        EXPECT_EQ(keysOf(recorder.events()), expected);
        EXPECT_EQ(clock.now() - start, 52ms);
        EXPECT_EQ(recorder.numLock(), numLockOn) << "NumLock is left as it was";
    }
}

// Fresh adapters on a recorder, one per scenario: how the adapter learns the NumLock state.
class UinputNumLockTest : public ::testing::Test
{
protected:
    void pressKeypad() { input->key(0x65, 0, 0); } // NUMPAD5
    int numLockTaps() const
    {
        const std::vector<Sent> sent = keysOf(recorder.events());
        return static_cast<int>(std::count_if(sent.begin(), sent.end(), [](const Sent& s) {
            return s.code == KEY_NUMLOCK && s.value == 1;
        }));
    }

    ManualClock clock;
    UinputRecorder recorder{clock};
    std::unique_ptr<UinputInputSynth> input =
        std::make_unique<UinputInputSynth>(recorder.device(), &clock);
};

TEST_F(UinputNumLockTest, WithoutWordFromTheDesktopNumLockIsTakenAsOff)
{
    recorder.setLedFeedback(false);
    pressKeypad();
    pressKeypad();
    EXPECT_EQ(numLockTaps(), 4);
    input->key(0x65, 0, InputSynth::kKeyUp);
    EXPECT_EQ(numLockTaps(), 4) << "releases are never wrapped";
}

TEST_F(UinputNumLockTest, EchoedTapsLeaveTheStateAndTheUsersChangesCount)
{
    for (int i = 0; i < 3; ++i)
        pressKeypad();
    EXPECT_EQ(numLockTaps(), 6);
    EXPECT_FALSE(recorder.numLock());

    recorder.setNumLock(true); // the user, on the real keyboard
    pressKeypad();
    EXPECT_EQ(numLockTaps(), 6);
    EXPECT_TRUE(recorder.numLock());

    recorder.setNumLock(false);
    pressKeypad();
    EXPECT_EQ(numLockTaps(), 8);
    EXPECT_FALSE(recorder.numLock());
}

TEST_F(UinputNumLockTest, HalfArrivedEchoIsNotTakenForTheState)
{
    recorder.setLedFeedback(false);
    pressKeypad();
    recorder.sendLed(true); // the echo of the first tap; the second is still on its way
    pressKeypad();
    EXPECT_EQ(numLockTaps(), 4);
}

TEST_F(UinputNumLockTest, EchoesThatNeverCameAreNotAwaitedForEver)
{
    recorder.setLedFeedback(false);
    pressKeypad();
    clock.advance(UinputInputSynth::kEchoWindow + 1ms);
    recorder.sendLed(true); // the user switched NumLock on
    pressKeypad();
    EXPECT_EQ(numLockTaps(), 2);
}

TEST(UinputInputSynthTest, EveryKeyItSendsIsDeclaredAndKeysWithoutCodeSendNothing)
{
    ManualClock clock;
    UinputRecorder recorder{clock};
    recorder.setNumLock(true);
    UinputInputSynth input{recorder.device(), &clock};
    const std::vector<std::uint16_t> declared = UinputInputSynth::deviceKeyCodes();
    const auto isDeclared = [&](std::uint16_t code) {
        return std::binary_search(declared.begin(), declared.end(), code);
    };
    for (int vk = 0; vk < 256; ++vk) {
        const auto virtualKey = static_cast<std::uint8_t>(vk);
        recorder.clear();
        input.key(virtualKey, 0, 0);
        input.key(virtualKey, 0, InputSynth::kKeyUp);
        const std::uint16_t code = evdevCodeForVirtualKey(virtualKey);
        const std::vector<Sent> expected =
            code ? std::vector<Sent>{{code, 1}, {code, 0}} : std::vector<Sent>{};
        EXPECT_EQ(keysOf(recorder.events()), expected) << "virtual key " << vk;
        EXPECT_TRUE(code == 0 || isDeclared(code)) << "virtual key " << vk;
    }
    for (std::uint16_t code : {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE, KEY_NUMLOCK})
        EXPECT_TRUE(isDeclared(code)) << code;
}

TEST(UinputInputSynthTest, CloseRemovesTheDeviceAndLaterCallsDoNothing)
{
    ManualClock clock;
    UinputRecorder recorder{clock};
    UinputInputSynth input{recorder.device(), &clock};
    input.close();
    EXPECT_TRUE(recorder.deviceDestroyed());
    input.key(0x41, 0, 0);
    input.mouseButton(InputSynth::kLeftDown);
    input.close();
    EXPECT_TRUE(recorder.events().empty());
}

// The driver thread and the window thread (Alt releases at close) may send at the same time: each
// event stays together with its SYN_REPORT, and a keypad press with its NumLock taps.
TEST(UinputInputSynthThreadsTest, ConcurrentCallsKeepEachEventWhole)
{
    ManualClock clock;
    UinputRecorder recorder{clock};
    UinputInputSynth input{recorder.device(), &clock};
    const auto send = [&](std::uint8_t vk) {
        for (int i = 0; i < 200; ++i) {
            input.key(vk, 0, 0);
            input.key(vk, 0, InputSynth::kKeyUp);
            input.mouseButton(InputSynth::kMiddleDown);
            input.mouseButton(InputSynth::kMiddleUp);
        }
    };
    std::thread other(send, 0x12);
    send(0x60);
    other.join();
    const std::vector<Sent> sent = keysOf(recorder.events()); // checks the SYN_REPORTs
    // Per round: keypad press between two taps, its release and a middle click (8); Alt press and
    // release and a middle click (4).
    ASSERT_EQ(sent.size(), 200u * (8 + 4));
    for (std::size_t i = 0; i < sent.size(); ++i) {
        if (sent[i].code != KEY_KP0 || sent[i].value != 1)
            continue;
        ASSERT_GE(i, 2u);
        ASSERT_LT(i + 2, sent.size());
        EXPECT_EQ(sent[i - 2].code, KEY_NUMLOCK);
        EXPECT_EQ(sent[i - 1].code, KEY_NUMLOCK);
        EXPECT_EQ(sent[i + 1].code, KEY_NUMLOCK);
        EXPECT_EQ(sent[i + 2].code, KEY_NUMLOCK);
    }
    EXPECT_FALSE(recorder.numLock());
}

} // namespace
} // namespace virevur
