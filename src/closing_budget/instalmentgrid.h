#pragma once

#include "forms/selectors.h"
#include "platform/database.h"
#include "shell/refusal.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// The data work of the instalment amounts grid: the requests of one cause, one row per unit with its
// person, kept in the work table TMPMILL; in the closed-year mode also the year's balancing movement.
namespace InstalmentGrid {

// Where the grid works: a condominium or a supercondominium, a year and one of its causes.
struct Scope {
    bool super = false;   // a supercondominium is chosen
    QString codcon;       // the condominium chosen (3 digits)
    QString codsup;       // the supercondominium chosen (2 digits)
    QString codges;       // the year
    QString codcau;       // the cause
    QDate dtscad;         // the cause's due date
    bool closedMode = false;  // "Saldi gestione chiusa": the balancing movement follows the total

    QString code() const { return super ? codsup : codcon; }
};

struct Row {
    qint64 rowid = 0;  // of the work-table row
    QString codcon, codsca, codint, codper, codcau, codsup;
    QString scala, descb, descr, cognome, nome;
    double importo = 0;
};

enum class Order { Scala, Cognome };

// The causes of a year offered by the mode: the adjustment causal alone in the closed-year mode,
// every other cause otherwise; by due date, then description.
Choices causes(platform::Database &db, const QString &codges, bool closedMode);
// The due date of a cause; null when it has none.
QDate dueDate(platform::Database &db, const QString &codcau);

// Empties TMPMILL and fills it with the requests of the cause that have a person, a unit and its
// staircase, in the order asked; returns the rows in that order.
std::vector<Row> load(platform::Database &db, const Scope &scope, Order order);
double total(const std::vector<Row> &rows);

// A typed amount: digits, commas and a minus sign only, forming one number ("1-2" is refused).
std::optional<double> parseAmount(const QString &text);

inline const QString kInvalidValue = QStringLiteral("Valore non valido!");

// Writes the amount into the unit's requests of the cause and into the work-table row; in the
// closed-year mode on a year entered as closed the balancing movement then carries the new total of
// the rows and the running totals of 'A' follow it. All or nothing; returns the new total of the
// rows, or the refusal with nothing written.
struct Saved {
    double total = 0;
};
std::optional<Refusal> saveAmount(platform::Database &db, const Scope &scope, const Row &row, double amount,
                                  Saved &saved);

// True when every unit of the condominium (tipo "C") or supercondominium has exactly one principal
// owner with a person.
bool ContrProp(platform::Database &db, const QString &code, const QString &tipo);

// "&Inizializza": one request of amount 0 per unit for its principal owner, once the checks pass.
std::optional<Refusal> initialize(platform::Database &db, const Scope &scope);

}  // namespace InstalmentGrid
