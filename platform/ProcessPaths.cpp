#include "platform/ProcessPaths.h"

namespace virevur
{

// The same on every system: only the inputs come from the system's adapter.
ProgramPaths programPathsForProcess()
{
    const ProgramPaths paths = decideProgramPaths(processDataPathInputs());
    seedUserData(paths);
    return paths;
}

} // namespace virevur
