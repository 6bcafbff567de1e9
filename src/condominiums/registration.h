#pragma once

// Announces the windows of condominiums, staircases and supercondominiums to the main window.
void registerCondominiumWindows();
