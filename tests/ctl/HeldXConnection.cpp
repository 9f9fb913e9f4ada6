#include "tests/ctl/HeldXConnection.h"

#include "tests/platform/XServerConnection.h"

namespace virevur::test
{

HeldXConnection::HeldXConnection() : m_display(connectToXServer()) {}

HeldXConnection::~HeldXConnection()
{
    if (m_display)
        XCloseDisplay(static_cast<Display*>(m_display));
}

} // namespace virevur::test
