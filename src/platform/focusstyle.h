#pragma once

namespace platform {

// Makes the application's style draw the keyboard focus where it would not show: the style marks a
// focused push button only by the outline it gives a default button too, so that a window with a default
// button shows two alike; and the frame of a grid or a page view stays the same, so that an empty grid
// with the focus looks as one without. A focused push button gets its focus frame inside, a focused grid
// or view a highlighted frame, as a focused text box has. Set once at start, before the font.
void showKeyboardFocus();

}  // namespace platform
