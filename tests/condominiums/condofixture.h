#pragma once

#include "support/testdb.h"

#include "platform/msgbox.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <functional>

#include <gtest/gtest.h>

class QWidget;

// A fresh database, private settings, the standard edition and no current condominium.
class CondoTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::Database &db() { return testDb_.db(); }

    void addCondominium(const QString &code, const QString &descrb, const QString &codsup = {});
    void addSupercondominium(const QString &code, const QString &descrb);
    void addStaircase(const QString &code, const QString &codcon, const QString &descr);
    int count(const QString &sql, const QVariantList &params = {});
    QStringList column(const QString &sql, const QVariantList &params = {});

    platform::MsgBoxScript boxes;

private:
    TestDb testDb_;
    QTemporaryDir settingsDir_;
};

// Runs `action` on the modal window with this object name as soon as it is showing.
void onModal(const QString &name, std::function<void(QWidget *)> action);
// Clicks the button with this object name.
void click(QWidget *window, const char *button);
