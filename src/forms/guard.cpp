/*
 * Turns a DbError thrown by an action into a message box and a false result; exceptions of other
 * types go through to the caller.
 */
#include "guard.h"

#include "platform/database.h"
#include "platform/msgbox.h"

bool guarded(const QString &source, const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const platform::DbError &e) {
        platform::showError(source, e.message());
        return false;
    }
}

void critical(const QString &text) { platform::MsgBox(text, platform::Buttons::Ok, platform::Icon::Critical); }
