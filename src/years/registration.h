#pragma once

// Announces this subsystem's windows to the main window.
void registerYearWindows();
