// Builds without the window have no Qt: pictures are checked for their presence only, the
// session bus is not asked, and skins cannot be rendered.
#include "tools/virevurctl/Services.h"

namespace virevur::ctl
{

void addQtServices(Services&) {}

} // namespace virevur::ctl
