#pragma once

#include "support/apptest.h"

#include <QString>

// A fresh database and private settings, standard edition, with a few owners to choose from.
class YearsTest : public AppTest {
protected:
    void addCondo(const QString &code, const QString &descrb);
    void addSuper(const QString &code, const QString &descrb);
    void addYear(const QString &code, const QString &con, const QString &sup, const QString &descr,
                 const QString &dtini, int rate = 0);
    void addCause(const QString &code, const QString &year, const QString &number, double quota,
                  const QString &due = {}, const QString &pers = QStringLiteral("N"), const QString &con = "001");
};
