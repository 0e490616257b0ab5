#pragma once

#include "platform/linux/x11_includes.h"

#include <string>
#include <vector>

namespace vtsk {

// EWMH and ICCCM helpers on a connection.
namespace x11 {

Atom Intern(Display* d, const char* name);
// Whether an EWMH window manager is running (_NET_SUPPORTING_WM_CHECK).
bool HasWindowManager(Display* d);
// Top-level client windows, bottom to top: _NET_CLIENT_LIST_STACKING with a
// window manager, the root's children from XQueryTree without one.
std::vector<Window> ClientsBottomToTop(Display* d);
// A 32-bit list property (WINDOW, ATOM, CARDINAL); empty when missing.
std::vector<unsigned long> ListProperty(Display* d, Window w, const char* name);
// _NET_WM_NAME (UTF-8), else WM_NAME converted to UTF-8; "" when none.
std::string Title(Display* d, Window w);
bool HasType(Display* d, Window w, const char* type_atom);
// The owning process by X-Resource, else _NET_WM_PID; 0 when unknown.
long WindowPid(Display* d, Window w);
Window ActiveWindow(Display* d);
// Switch to its desktop, un-minimise and raise, then ask for activation as a
// pager would (no focus-stealing prevention); without a window manager raise
// and set the input focus.
void Activate(Display* d, Window w);
// Sends a 32-bit client message to the root window for the window manager.
void SendRootMessage(Display* d, Window w, const char* type, long l0, long l1 = 0,
                     long l2 = 0, long l3 = 0);
bool WindowExists(Display* d, Window w);

}  // namespace x11
}  // namespace vtsk
