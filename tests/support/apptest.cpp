/*
 * Gives each test fresh surroundings and drives widgets without a user. The fixture resets
 * settings, template folder and globals on both sides of a test, and its query helpers turn
 * results into values easy to compare. The free functions act directly on widgets; onNextModal has
 * to be called before the modal window opens, because exec() blocks the caller.
 */
#include "apptest.h"
#include "windowfocus.h"

#include "platform/celltyping.h"
#include "platform/frontwindow.h"
#include "platform/report.h"
#include "platform/settings.h"
#include "shell/globals.h"
#include "shell/keyboard.h"
#include "shell/listtyping.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

void AppTest::SetUp()
{
    platform::Settings::setFile(settingsDir_.filePath(QStringLiteral("utente.ini")));
    platform::setTemplateProgramFolder(QStringLiteral(TESSARO_SOURCE_DIR));
    resetGlobals();
    // The main window installs them for the whole program; a window opened on its own behaves the same.
    selectValuesOnEntry();
    platform::storeTypedCells();
    chooseTypedInOpenLists();
    platform::keepKeyboardInFront();
}

void AppTest::TearDown()
{
    // Lets go of the file before settingsDir_ is destroyed with the fixture, which removes its
    // folder.
    platform::Settings::setFile({});
    platform::setTemplateProgramFolder({});
    resetGlobals();
}

QVariant AppTest::value(const QString &sql, const QVariantList &params, const QVariant &fallback)
{
    return db().scalar(sql, params, fallback);
}

int AppTest::count(const QString &sql, const QVariantList &params) { return db().scalar(sql, params, 0).toInt(); }

QStringList AppTest::rows(const QString &sql, const QVariantList &params)
{
    QStringList out;
    for (const QVariantList &row : db().rows(sql, params)) {
        QStringList cells;
        // A NULL becomes an empty text, so the two look alike: A, NULL, 100 gives A||100.
        for (const QVariant &v : row)
            cells << v.toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

void focusIn(QWidget *field)
{
    QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(field, &e);
}

void focusOut(QWidget *field)
{
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &e);
}

void typeInto(QLineEdit *field, const QString &text)
{
    focusIn(field);
    field->setText(text);
    focusOut(field);
}

void click(QWidget *window, const QString &button)
{
    auto *b = window->findChild<QAbstractButton *>(button);
    // A failed ASSERT leaves only this function; the test is marked failed and goes on.
    ASSERT_NE(b, nullptr) << button.toStdString();
    b->click();
}

void choose(QWidget *window, const QString &combo, int index)
{
    auto *c = window->findChild<QComboBox *>(combo);
    ASSERT_NE(c, nullptr) << combo.toStdString();
    c->setCurrentIndex(index);
    // Qt does not emit activated for an index set by code, so it is emitted here, even when the
    // index was already current.
    emit c->activated(index);
}

void onNextModal(std::function<void(QWidget *)> action) { onNextModal(QString(), std::move(action)); }

void onNextModal(const QString &name, std::function<void(QWidget *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, name, action, front = FrontWatch()]() mutable {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || (!name.isEmpty() && modal->objectName() != name) || !front.inFront(modal))
            return;
        // Stopped first, since the action may run an event loop in which the timer would fire
        // again. Deletion is deferred because the running lambda belongs to the timer's
        // connection.
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}
