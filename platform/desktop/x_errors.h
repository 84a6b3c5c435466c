#pragma once

// Xlib reports protocol errors to one handler per process, and its default
// handler ends the process. Every part of this program that talks to an X
// server installs the same handler, which keeps the error in a slot of the
// thread that made the request: a request whose error matters is made by the
// thread that then syncs, so the error lands in that thread's slot.

using Display = struct _XDisplay;

namespace rv {

// Installs the handler (once per process; later calls do nothing).
void InstallXErrorHandler();

// Syncs and tells whether the requests this thread made since the last call
// failed; clears the slot.
bool XRequestsFailed(Display* display);

}  // namespace rv
