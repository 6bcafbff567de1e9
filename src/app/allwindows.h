#pragma once

// Static libraries cannot announce their windows by themselves: every subsystem's windows are
// registered here, for the program and for the tests that open them from the menus.
void registerAllWindows();
