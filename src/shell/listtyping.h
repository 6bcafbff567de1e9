#pragma once

// From now on a drop-down list that is open takes what is typed into it as a choice, as such lists do on the
// desktop: the letters typed highlight the first item they begin ("CON": "CONDOMINIO A"), an item that begins
// with them letter for letter, case included, coming before one that does only regardless of case ("Cassa"
// typed picks "Cassa" over "CASSA"); Enter and Tab (Shift+Tab) take the highlighted item, and Tab goes on to
// the next (previous) control as it does from the closed list. Escape closes the list with nothing chosen.
// Installed once for the whole application; a second call adds nothing.
void chooseTypedInOpenLists();
