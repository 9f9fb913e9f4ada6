#pragma once

// A connection to $DISPLAY held for as long as the object lives, so that the X server does not
// reset between the short connections of the code under test. Kept apart from the tests because
// Xlib's macros (Status, None, ...) clash with their names.

namespace virevur::test
{

class HeldXConnection
{
public:
    HeldXConnection();
    ~HeldXConnection();
    HeldXConnection(const HeldXConnection&) = delete;
    HeldXConnection& operator=(const HeldXConnection&) = delete;

    bool open() const { return m_display != nullptr; }

private:
    void* m_display = nullptr;
};

} // namespace virevur::test
