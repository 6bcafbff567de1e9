#pragma once

#include "support/testdb.h"

#include "platform/msgbox.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <functional>

#include <gtest/gtest.h>

class QWidget;

// A fresh database with private settings, standard edition, and builders for condominiums,
// staircases, millesimal tables, persons, units and ownership rows.
class UnitsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::Database &db() { return testDb_.db(); }
    void addCondo(const QString &codcon, const QString &descrb, const QString &codsup = {});
    void addStair(const QString &codcon, const QString &codsca, const QString &descr, const QString &foglio = {});
    void addTable(const QString &codtbm, const QString &codcon, const QString &codsup = {});
    void addPerson(const QString &codper, const QString &surname, const QString &name = {});
    void addUnit(const QString &codint, const QString &codcon, const QString &codsca, const QString &ord,
                 const QString &descr = {});
    // An ownership row; an empty person code is Null.
    void addProp(const QString &codint, const QString &codcon, const QString &codsca, const QString &codper,
                 const QString &prisec, const QString &locacond = {}, const QString &dtacq = {},
                 const QString &dtven = {});
    int count(const QString &sql, const QVariantList &params = {});
    QVariant value(const QString &sql, const QVariantList &params = {});

    platform::MsgBoxScript boxes;

private:
    TestDb testDb_;
    QTemporaryDir settingsDir_;
};

void clickButton(QWidget *window, const QString &name);
// Chooses an entry of a selector as the user does.
void choose(QWidget *window, const QString &combo, int index);
// Runs `action` on the next modal window as soon as it is showing (inside its exec()).
void onNextModal(std::function<void(QWidget *)> action);
