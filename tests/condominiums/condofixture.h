#pragma once

#include "support/apptest.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

// A fresh database, private settings, the standard edition and no current condominium.
class CondoTest : public AppTest {
protected:
    void addCondominium(const QString &code, const QString &descrb, const QString &codsup = {});
    void addSupercondominium(const QString &code, const QString &descrb);
    void addStaircase(const QString &code, const QString &codcon, const QString &descr);
    QStringList column(const QString &sql, const QVariantList &params = {});
};
