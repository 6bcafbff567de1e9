#pragma once

#include "platform/database.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

// Builds the rows of a test estate directly in the tables, one call per row, with the conventions of
// the schema: codes without value are '', a unit takes its condominium's supercondominium, an
// ownership row and a millesimal value copy the unit's own codes. Every builder takes `more`: columns
// (by name) that replace or add to the ones it writes, for a row that needs a field of its own.
class Estate {
public:
    using Fields = QVariantMap;

    explicit Estate(platform::Database &db) : db_(db) {}

    // A row with exactly these columns.
    Estate &row(const QString &table, const Fields &fields);

    Estate &supercondominium(const QString &code, const QString &descrb, const Fields &more = {});
    Estate &condominium(const QString &code, const QString &descrb, const QString &codsup = {}, const Fields &more = {});
    Estate &staircase(const QString &code, const QString &codcon, const QString &descr, const Fields &more = {});
    Estate &person(const QString &code, const QString &surname, const QString &name = {}, const Fields &more = {});
    Estate &supplier(const QString &code, const QString &surname, const Fields &more = {});
    Estate &unit(const QString &codint, const QString &codcon, const QString &codsca, const QString &ordinal,
                 const QString &descr = {}, const Fields &more = {});
    // Empty person code: Null, as a placeholder row has.
    Estate &ownership(const QString &codint, const QString &codper, const QString &prisec = QStringLiteral("P"),
                      const QString &locacond = {}, const QString &dtacq = {}, const QString &dtven = {}, const Fields &more = {});
    Estate &table(const QString &code, const QString &codcon, const QString &codsup, const QString &descr,
                  double tot = 1000, const QString &mis = {}, const Fields &more = {});
    Estate &value(const QString &table, const QString &codint, double value);
    // A year of a condominium (codcon) or of a supercondominium (codcon empty); ISO dates.
    Estate &year(const QString &code, const QString &codcon, const QString &codsup, const QString &descr,
                 const QString &dtini, const QString &dtfin = {}, int rate = 0, const Fields &more = {});
    // An instalment cause with its "ZZ" sub-account in the final chart.
    Estate &cause(const QString &code, const QString &codges, const QString &number, double quota,
                  const QString &due = {}, const QString &pers = QStringLiteral("N"), const Fields &more = {});
    // The cause alone, without its sub-account.
    Estate &causeRow(const QString &code, const QString &codges, const QString &number, double quota,
                     const QString &due = {}, const QString &pers = QStringLiteral("N"), const Fields &more = {});
    Estate &budgetRow(const QString &codges, const QString &conto, const QString &sotto, const QString &descr,
                      const QString &daav, double importo, const QString &codtbm = {}, const Fields &more = {});
    // A movement and a supply of a year's account, numbered in order.
    Estate &movement(const QString &codges, const QString &conto, const QString &sotto, const Fields &more = {});
    Estate &supply(const QString &codges, const QString &conto, const QString &sotto, const Fields &more = {});
    // COUNT cash movements of the year on account 10/001, written by one statement for the tests of long
    // work: the year's owner on each, dated over the year's first 300 days, the sides by turns, numbered on
    // from the movements there are.
    Estate &manyMovements(const QString &codges, int count);
    // COUNT owners of the year's condominium, written by a few statements for the tests of long work: persons
    // 10001 on ("PROPRIETARIO n", their print name too, an address each), a unit each (5001 on) on staircase
    // CODSCA with its owner, and a request each of cause CAUSE for 10 euro plus n cents, due DUE.
    Estate &manyOwners(const QString &codges, const QString &codsca, const QString &cause, int count,
                       const QString &due = QStringLiteral("2026-03-31"));
    Estate &finalRow(const QString &codges, const QString &conto, const QString &sotto, const QString &descr,
                     const QString &daav, const QString &codtbm = {}, double importod = 0, double importoa = 0, const Fields &more = {});

    // The small estate most tests start from:
    // supercondominium "01" GRANDE holding condominium "001" ROSSI (staircases "001" A, "002" B; units
    // 0001-0003 on A and 0004 on B) and condominium "002" VERDI (staircase "003" UNICA, unit 0005); one
    // principal owner per unit (persons 00001-00005); table "0001" PROPRIETA of ROSSI with values
    // 250/250/250/250; year "0001" 2026 of ROSSI (01/01-31/12/2026).
    Estate &standard();

private:
    Estate &insert(const QString &table, Fields fields, const Fields &more);
    Fields unitCodes(const QString &codint, const char *prefix) const;
    QString codsupOf(const QString &codcon) const;
    QVariant ownerOfYear(const QString &codges, const char *field) const;

    platform::Database &db_;
};
