#pragma once

#include "estate.h"
#include "testdb.h"

#include "platform/msgbox.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>

#include <gtest/gtest.h>

class QLineEdit;
class QWidget;

// The fixture every folder's tests start from: a fresh keyed database with the full structure,
// private user settings, the source tree's templates, the program's globals as at a fresh start
// (standard edition), scripted message boxes, and the program's keyboard conducts installed as the program installs
// them (installKeyboardConducts): boxes entered with their values selected, cells stored however they are left, open
// lists that take what is typed, a child window's access keys over the menu bar's, the keyboard kept by a window in
// front.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::Database &db() { return testDb_.db(); }
    Estate estate() { return Estate(db()); }
    QString dataFolder() const { return testDb_.folder(); }

    // A single value of a query (its first column of its first row), or `fallback` without a row.
    QVariant value(const QString &sql, const QVariantList &params = {}, const QVariant &fallback = {});
    int count(const QString &sql, const QVariantList &params = {});
    // The rows of a query as "a|b|c" texts.
    QStringList rows(const QString &sql, const QVariantList &params = {});

    platform::MsgBoxScript boxes;

private:
    TestDb testDb_;
    QTemporaryDir settingsDir_;
};

// Window driving, as the user does it.
// Presses the button with that object name inside the window.
void click(QWidget *window, const QString &button);
// Chooses an entry of a drop-down list and runs its handlers, as a click on the entry does.
void choose(QWidget *window, const QString &combo, int index);
// The focus events of the user entering and leaving a field (the window need not be active).
void focusIn(QWidget *field);
void focusOut(QWidget *field);
// Types into a field as the user does: entering it, the text, leaving it.
void typeInto(QLineEdit *field, const QString &text);
// Runs `action` on the next modal window once it is in front with the focus in it (inside its exec()).
void onNextModal(std::function<void(QWidget *)> action);
// The same for the next modal window with this object name, once it is visible.
void onNextModal(const QString &name, std::function<void(QWidget *)> action);
