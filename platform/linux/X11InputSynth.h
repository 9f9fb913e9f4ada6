#pragma once

#include "platform/InputSynth.h"

#include <array>
#include <memory>
#include <mutex>
#include <string>

struct _XDisplay; // Xlib's Display, kept out of this header

namespace virevur
{

// Synthetic input through the XTest extension on an X connection of its own. Virtual keys are
// turned into X keysyms and then into keycodes of the server's current keyboard map; keys that
// the map cannot produce are skipped. Scan codes and the extended-key flag are not needed by X
// and are ignored. The three mouse buttons become X buttons 1 (left), 3 (right) and 2 (middle).
// Thread-safe: calls are serialised on one mutex and each event is flushed at once.
class X11InputSynth final : public InputSynth
{
public:
    // Opens the display (nullptr: $DISPLAY). Check isOpen(): without a server or without XTest
    // every call does nothing.
    explicit X11InputSynth(const char* displayName = nullptr);
    ~X11InputSynth() override;
    X11InputSynth(const X11InputSynth&) = delete;
    X11InputSynth& operator=(const X11InputSynth&) = delete;

    bool isOpen() const { return m_display != nullptr; }

    void key(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags) override;
    void mouseButton(std::uint32_t flags) override;
    std::uint8_t scanCodeFor(std::uint8_t virtualKey) const override;

    // The X keysym for a virtual key, 0 when the key has none here.
    static unsigned long keysymFor(std::uint8_t virtualKey);

private:
    ::_XDisplay* m_display = nullptr;
    std::mutex m_mutex;
};

} // namespace virevur
