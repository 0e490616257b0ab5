#pragma once

// Every X11 header the Linux seams use, in one place: Xlib defines `Status`
// as a macro, which would replace vtsk::Status wherever it is seen. The
// headers are read with the macro, then it is removed.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#undef Status
