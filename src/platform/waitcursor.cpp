/*
 * Pushes a busy pointer on Qt's stack of override cursors and pops it once, by restore or on
 * destruction.
 */
#include "platform/waitcursor.h"

#include <QApplication>

namespace platform {

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    restore();
}

void WaitCursor::restore()
{
    // A second pop would remove the pointer of an enclosing WaitCursor.
    if (!active_)
        return;
    active_ = false;
    QApplication::restoreOverrideCursor();
}

}  // namespace platform
