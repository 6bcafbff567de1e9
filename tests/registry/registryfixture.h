#pragma once

#include "support/testdb.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <functional>

#include <gtest/gtest.h>

class QWidget;

// A fresh database, private settings and the source tree's templates, standard edition.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::Database &db() { return testDb_.db(); }

    // Writes a person with the given fields (upper-case names) besides code, surname and name.
    void addPerson(const QString &code, const QString &surname, const QString &name = {},
                   const QVariantMap &more = {});
    QVariant personField(const QString &code, const QString &field);
    int count(const QString &sql, const QVariantList &params = {});

private:
    TestDb testDb_;
    QTemporaryDir settingsDir_;
};

// Runs `action` on the next modal window as soon as it is showing (inside its exec()).
void onNextModal(std::function<void(QWidget *)> action);
