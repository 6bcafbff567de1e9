#pragma once

#include <QString>

// The owner and year a print of one year is asked for.
struct YearPrintChoice {
    bool supercondominium = false;
    QString ownerCode;  // the supercondominium's when one is chosen, else the condominium's
    QString yearCode;
    QString yearDescr;  // as the year list shows it
};

// A supercondominium's years are those that carry its code and no condominium's (a Null, empty or blank
// AGE_CODCON): the years its lists offer, and every print and run of the supercondominium takes these
// and no other. Its condominiums' years belong to the condominiums.
//
// The condition on ANGEST, its columns qualified by the table's name or alias in the query when given
// ("G"); it takes the supercondominium's code as its one parameter.
QString supercondominiumYears(const QString &table = {});
// The same without the code: the year is a supercondominium's own (for a query joined to ANSUPER).
QString supercondominiumOwnYear(const QString &table = {});
