#pragma once

class QTabWidget;
class QWidget;

// The one conduct of a window's pages (its tab widget) under the keyboard, the same in every window:
// - Tab runs through every field of every page in reading order, from the last field of a page into the
//   first of the next, and Shift+Tab the same way back, the page turning as the focus enters it; Tab into
//   the tab bar from outside the pages brings the first page forward, Tab from the tab bar enters the page
//   in front;
// - a page's access key, Ctrl+PgDown and Ctrl+PgUp, and Ctrl+Tab and Ctrl+Shift+Tab alike, bring the page (the
//   next, the one before) forward with the focus on its first field, wherever the focus was; a page whose
//   fields are all disabled stays behind, the focus where it was, but in a window that shows its pages for
//   reading (PageFields::ReadOnly: nothing there may be changed), where it comes forward with the focus on the
//   tab bar;
// - whatever gives the focus to a control on a page behind (a check giving it back, a save naming the field)
//   brings that page forward.
// Pages whose tab is hidden or disabled are passed over. WINDOW is the window of the pages (a dialog, or the
// form of a child window), which hands its Tab and Shift+Tab to focusNextInPages.
enum class PageFields { Typed, ReadOnly };
void followPages(QWidget *window, QTabWidget *tabs, PageFields fields = PageFields::Typed);

// WINDOW's Tab (NEXT) or Shift+Tab across its pages, called from its focusNextPrevChild. False when the
// focus is not in WINDOW or there is no stop to go to: then Qt's own choice holds.
bool focusNextInPages(QWidget *window, bool next);
