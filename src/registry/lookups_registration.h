#pragma once

// Announces the cities', titles' and typologies' windows to the main window's Archivi menu.
void registerLookupWindows();
