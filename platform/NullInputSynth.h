#pragma once

#include "platform/InputSynth.h"
#include "platform/ScanCodes.h"

namespace virevur
{

// Synthetic input where nothing can carry it (no uinput access, no X display): every event is
// dropped, as a failed synthetic-input call would be.
class NullInputSynth final : public InputSynth
{
public:
    void key(std::uint8_t, std::uint8_t, std::uint32_t) override {}
    void mouseButton(std::uint32_t) override {}
    std::uint8_t scanCodeFor(std::uint8_t virtualKey) const override
    {
        return pcScanCode(virtualKey);
    }
};

} // namespace virevur
