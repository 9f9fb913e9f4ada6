#pragma once

// Identifiers of the resources every Windows executable of the project carries (the resource
// script resources/windows/program.rc.in includes this file). Plain macros: the resource
// compiler reads this header with the C preprocessor alone.

// The program's icon, in every size the skin generator draws. The lowest icon id of a file is the
// one Explorer, the taskbar and the Start menu show, so nothing may take a lower one. The windows
// and the tray load it with LoadIconW / LoadImageW(instance, MAKEINTRESOURCEW(IDI_VIREVUR), ...).
#define IDI_VIREVUR 1
