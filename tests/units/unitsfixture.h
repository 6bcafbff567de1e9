#pragma once

#include "support/apptest.h"

#include <QString>

// A fresh database with private settings, standard edition, and builders for condominiums,
// staircases, millesimal tables, persons, units and ownership rows.
class UnitsTest : public AppTest {
protected:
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
};
