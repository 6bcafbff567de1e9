#pragma once

#include "support/apptest.h"

#include <QString>

// A fresh database, private settings, the source tree's templates, standard edition, scripted boxes.
class MillTest : public AppTest {
protected:
    using AppTest::value;

    void addSuper(const QString &code, const QString &descrb);
    void addCondo(const QString &code, const QString &descrb, const QString &codsup = {});
    void addStaircase(const QString &code, const QString &codcon, const QString &descr);
    // The unit takes its condominium's supercondominium.
    void addUnit(const QString &codint, const QString &codcon, const QString &codsca, const QString &ordinal,
                 const QString &descr = {});
    void addPerson(const QString &code, const QString &surname, const QString &name = {});
    void addOwnership(const QString &codint, const QString &codper, const QString &prisec = QStringLiteral("P"));
    void addTable(const QString &code, const QString &codcon, const QString &codsup, const QString &descr,
                  double tot = 1000, const QString &mis = {});
    // A value row of the unit in the table, with the unit's own codes.
    void addValue(const QString &table, const QString &codint, double value);
    double value(const QString &table, const QString &codint);

    // Condominium "001" ROSSI with staircases "001" A and "002" B and units 0001-0003 (A) and 0004 (B),
    // each with its principal owner; supercondominium "01" GRANDE holding it and condominium "002" VERDI
    // with unit 0005.
    void buildEstate();
};
