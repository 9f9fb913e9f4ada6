#include "tools/virevurctl/Services.h"

#include "platform/ProcessPaths.h"
#include "platform/linux/LinuxHid.h"
#include "platform/linux/XEmbedTrayProbe.h"

#include <cstdlib>

namespace virevur::ctl
{

Services defaultServices()
{
    Services services;
    services.openHid = [] { return std::make_unique<LinuxHidBackend>(); };
    services.programPaths = [] { return decideProgramPaths(processDataPathInputs()); };
    if (const char* root = std::getenv("VIREVUR_SYSTEM_ROOT"); root && *root)
        services.systemRoot = root;
    services.xembedTray = [] { return xembedTrayOwned(); };
    return services;
}

} // namespace virevur::ctl
