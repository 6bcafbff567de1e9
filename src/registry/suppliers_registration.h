#pragma once

// Announces the suppliers' list to the main window (Archivi > Anagrafica > Fornitori, the toolbar
// button "Forn" and the movement entry).
void registerSupplierWindows();
