#pragma once

#include "support/testdb.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>

#include <gtest/gtest.h>

class QWidget;

// A fresh database and private settings, standard edition, with a few owners to choose from.
class YearsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::Database &db() { return testDb_.db(); }
    int count(const QString &sql, const QVariantList &params = {});
    QVariant value(const QString &sql, const QVariantList &params = {});
    // Rows of a query as "a|b|c" texts.
    QStringList rows(const QString &sql, const QVariantList &params = {});

    void addCondo(const QString &code, const QString &descrb);
    void addSuper(const QString &code, const QString &descrb);
    void addYear(const QString &code, const QString &con, const QString &sup, const QString &descr,
                 const QString &dtini, int rate = 0);
    void addCause(const QString &code, const QString &year, const QString &number, double quota,
                  const QString &due = {}, const QString &pers = QStringLiteral("N"), const QString &con = "001");

private:
    TestDb testDb_;
    QTemporaryDir settingsDir_;
};

// Runs `action` on the next modal window as soon as it is showing (inside its exec()).
void onNextModal(std::function<void(QWidget *)> action);
// Clicks the button with that object name inside the window.
void click(QWidget *window, const char *button);
