#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace platform {
class Database;
}

// The schedule of the condominium's purchases (Quadro AC): for one condominium or supercondominium and
// one calendar year, the suppliers whose invoices dated in the year add up to the reporting threshold,
// five to a row of TMP770AC.
namespace Purchases {

// 258,23 euro: a supplier's year total is compared with it in cents, before truncation.
constexpr qint64 kThresholdCents = 25823;
// The last year in which the suppliers subject to withholding entered the schedule too.
constexpr int kLastYearWithWithholdingSuppliers = 2006;
constexpr int kSlotsPerRow = 5;

// The agent's part of a row: the administrator's tax code, then the agent's data and cadastral data, as
// stored (in the order of the columns CODFISC, CCODFISC, DESCR1, DESCR2, CITTA, PROV, CODCOM, TU, IP,
// SEZURB, FOGLIO, PARTIC1, PARTIC2, SUBALT).
struct Agent {
    QStringList values;
};

// One supplier of the selection: its ten identifying fields as stored (birth date an ISO date or empty)
// and the sum of its invoices of the year.
struct Supplier {
    QString codfisc, cfisc, nfisc, sesso, natoil, natoa, natopr, citta, prov, indiriza;
    double total = 0;
};

struct Selection {
    Agent agent;
    std::vector<Supplier> suppliers;  // in the order of the tax names, below the threshold included
};

// The suppliers of the agent's invoices dated in YEAR: the listed suppliers ("Quadro AC", not
// professionals, without withholding), and up to 2006 also those subject to withholding. Suppliers
// identical in their ten fields are one. An invoice with withholding counts with its invoice total.
Selection select(platform::Database &db, bool super, const QString &code, int year);

// The rows of TMP770AC, each with the 69 values of its columns in the order of columnNames(): five
// suppliers to a row in the selection's order, those under the threshold taking no slot; no row when
// none reaches it.
std::vector<QStringList> scheduleRows(const Selection &selection);
QStringList columnNames();

// Empties TMP770AC and writes the rows of the selection, in one transaction.
void fill(platform::Database &db, const Selection &selection);

// "05 03 1960" for a birth date of 5 March 1960; empty without a date.
QString birthDateText(const QString &isoDate);

}  // namespace Purchases
