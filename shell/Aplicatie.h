#pragma once
// What the program sets on its application object before any window: its name, Romanian texts
// for Qt's own dialogs and menus, that it ends only when its run is over, and that its windows
// open within the screen.

namespace zav::shell {

/// Call once, after the application object exists and the resources are registered.
void ConfigureazaAplicatia();

}  // namespace zav::shell
