#include "tools/virevurctl/Services.h"

#include "platform/ProcessPaths.h"
#include "platform/windows/WindowsHid.h"

namespace virevur::ctl
{

// The services of this process on Windows: the mouse through SetupAPI and hid.dll, the
// program's paths. There is no system tree to point the doctor at, no X display and no session
// bus.
Services defaultServices()
{
    Services services;
    services.openHid = [] { return std::make_unique<WindowsHidBackend>(); };
    services.programPaths = [] { return decideProgramPaths(processDataPathInputs()); };
    return services;
}

} // namespace virevur::ctl
