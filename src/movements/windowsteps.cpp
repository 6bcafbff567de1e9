/*
 * Runs a window's handlers: a failed step closes the window, a DbError in a list step only shows a
 * prompt, and other exceptions there pass on.
 */
#include "windowsteps.h"

#include "forms/guard.h"
#include "platform/database.h"
#include "platform/msgbox.h"

#include <QTimer>
#include <QWidget>

void WindowSteps::step(const QString &source, const std::function<void()> &action)
{
    if (closing_)
        return;
    if (!guarded(source, action))
        close();
}

void WindowSteps::listStep(const std::function<void()> &action)
{
    try {
        action();
    } catch (const platform::DbError &) {
        platform::MsgBox(QStringLiteral("Selezionare Supercondominio o Condominio e gestione"));
    }
}

void WindowSteps::close()
{
    // Set at once, so steps arriving before the timer fires are skipped.
    closing_ = true;
    QTimer::singleShot(0, window_, &QWidget::close);
}
