#pragma once

#include "forms/selectors.h"
#include "shell/refusal.h"

#include <QDate>
#include <QString>

#include <optional>

namespace platform {
class Database;
}

// The three control prints over the suppliers' movements: each refills the work table TMPCONT, one row
// per movement with its amounts signed by its side, for the template the window previews.
namespace ControlPrints {

inline const QString kNoData = QStringLiteral("Nessun dato presente!");

// Whose movements: the condominiums' or the supercondominiums' own; an empty code takes every one of them.
struct Owner {
    bool super = false;
    QString code;
};

// The classes of suppliers the windows offer: the supplier control print's "Tutti", "Quadro AC", "Altri",
// the withholding control print's "Tutti", "Professionisti", "Spa, Srl, Coop", "Sas, Snc, Ditte individuali".
enum class SupplierClass { All, QuadroAC, Others, Professionals, Companies, Partnerships };

// The supplier list of a class: text "surname name", code AFO_CODFOR, by that text.
Choices suppliers(platform::Database &db, SupplierClass cls);
// The suppliers subject to withholding, the withholding control print's list when it opens.
Choices withholdingSuppliers(platform::Database &db);

// "La data finale deve essere maggiore di quella iniziale!" when TO is before FROM (equal dates pass).
std::optional<Refusal> checkOrder(const QDate &from, const QDate &to);
// "Selezionare date comprese tra 2006 e precedenti o tra 2007 e successive!" for a period across 2006/2007.
std::optional<Refusal> checkSameSideOf2007(const QDate &from, const QDate &to);

// "MOVIMENTI DAL dd/mm/yyyy AL dd/mm/yyyy".
QString periodLabel(const QDate &from, const QDate &to);

// Supplier control print: the movements off the transit account whose invoice date lies in the period.
struct SupplierControl {
    Owner owner;
    QString codfor;  // a supplier picked: the class no longer counts
    SupplierClass cls = SupplierClass::All;
    QDate from;
    QDate to;
};
int fillSupplierControl(platform::Database &db, const SupplierControl &control);

// Withholding control print: the withholding lines dated in the period, only those of invoices whose
// payment line has left '003' when PAIDONLY.
struct WithholdingControl {
    Owner owner;
    QString codfor;
    SupplierClass cls = SupplierClass::All;
    QDate from;
    QDate to;
    bool paidOnly = false;
};
int fillWithholdingControl(platform::Database &db, const WithholdingControl &control);

// Supplier turnover print: one condominium's or supercondominium's movements off the transit account,
// of one year when CODGES is given, dated in the period when both dates are given.
struct TurnoverControl {
    Owner owner;
    QString codges;
    QString codfor;
    QDate from;  // null, or TO null: every date
    QDate to;
};
int fillTurnover(platform::Database &db, const TurnoverControl &control);

}  // namespace ControlPrints
