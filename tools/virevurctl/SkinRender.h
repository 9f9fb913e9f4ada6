#pragma once

#include "tools/virevurctl/Services.h"

#include <string>
#include <vector>

namespace virevur::ctl
{

// skin render DIR PAGE OUT.png [--config CONFIG_INI] [--macros MACRO_FILE] [--hover N]
// [--pressed] [--group 7|8|9|10]: draws PAGE with the window's own painter into a PNG file, on
// the offscreen platform (a display is never needed). Pages: main, advanced and color as the
// main window paints them, cut to the window's shape (transparent outside it); picker, the main
// picker's list or with --group the sub-picker that item opens; warning, the left-button warning
// cut to its shape. The settings shown are the current profile of CONFIG_INI (the factory
// profile without it), the macro names those of MACRO_FILE (none without it); --hover names the
// entry, band or warning area under the pointer and --pressed holds the left button down.
int renderSkinPage(const std::vector<std::string>& arguments, const Context& context);

} // namespace virevur::ctl
