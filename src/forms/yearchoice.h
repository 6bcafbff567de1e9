#pragma once

#include <QString>

// The owner and year a print of one year is asked for.
struct YearPrintChoice {
    bool supercondominium = false;
    QString ownerCode;  // the supercondominium's when one is chosen, else the condominium's
    QString yearCode;
    QString yearDescr;  // as the year list shows it
};
