#pragma once

// The keyboard conduct every window of the program shares, installed once for the whole application, always in
// this order (a second call adds nothing), by the program at start and by the tests alike:
// - an Esc that reached a dialog unanswered closes it only where the dialog keeps Esc (platform::installEscapeConduct);
// - a button's access key does what a click does (pressAsClicked): the box the user is in is left first and the
//   button acts only if the focus stayed on it and no message box took over; a click whose leaving showed a message,
//   or handed the focus on, presses nothing either;
// - an Alt+letter that no access key, shortcut or menu takes types nothing and beeps;
// - a menu bar that its window's activation hands the focus back to lets it go;
// - Tab leaves a grid for the next control, the arrows move between its cells;
// - Tab enters a group of options on the option chosen (enterOnChosenOption);
// - while a child window of a main window holds the focus, its access keys win over those of the menu bar: Qt
//   takes a key that both have as ambiguous, and its first press would only move the focus. Pressed in an open
//   cell of a grid, the key stores the cell and presses the control once;
// - a box that holds a value is entered with it selected (selectValuesOnEntry);
// - a cell typed into is stored however it is left (platform::storeTypedCells);
// - an open drop-down list takes what is typed as a choice, Tab and Enter included (chooseTypedInOpenLists);
// - a window in front (a preview, a question, a run's progress) holds the keyboard until it closes
//   (platform::keepKeyboardInFront).
void installKeyboardConducts();
