/*
 * List window for the accounts of a year's final-accounts chart. accountsParams() gives the shared
 * list its statement, columns and texts, and yearRead() keeps the year's dates, which the insert
 * action hands to frmCOCO as the proposed accrual period. Insert and modify run that record window
 * modally through openRecord(), while deletion goes through a refusal check, a confirmation and a
 * reread.
 */
#include "frmCOCOGRID.h"

#include "currentyear.h"
#include "finalchart.h"
#include "frmCOCO.h"

#include "forms/guard.h"
#include "years/years.h"
#include "platform/msgbox.h"

#include <QTableView>

namespace {

ListWindowParams accountsParams()
{
    ListWindowParams p;
    p.name = QStringLiteral("frmCOCOGRID");
    p.caption = QStringLiteral("Piano dei conti - consuntivo - conti");
    p.widthKeyPrefix = QStringLiteral("CocogridCol");
    p.recordSource = QString::fromLatin1(FinalChart::kAccountsListSql);
    p.typeAheadField = QStringLiteral("ACN_CONTO");
    p.columns = {{QStringLiteral("ACN_CONTO"), QStringLiteral("Sigla del conto")},
                 {QStringLiteral("ACN_DESCR"), QStringLiteral("Descrizione")},
                 {QStringLiteral("ATB_DESCR"), QStringLiteral("Riferimento tabellare")},
                 {QStringLiteral("ACN_DAAV"), QStringLiteral("D/A")},
                 {QStringLiteral("ACN_FLAG"), QStringLiteral("Stampa nel rendiconto")},
                 {QStringLiteral("ACN_PCONDUT"), QStringLiteral("% Conduttore")},
                 {QStringLiteral("ACN_INICOMP"), QStringLiteral("Inizio competenza")},
                 {QStringLiteral("ACN_FINCOMP"), QStringLiteral("Fine competenza")}};
    p.insertTip = QStringLiteral("Inserisci un nuovo conto");
    p.modifyTip = QStringLiteral("Modifica un conto");
    p.deleteTip = QStringLiteral("Elimina un conto");
    p.exitTip = QStringLiteral("Esci dal consuntivo conti");
    return p;
}

}  // namespace

frmCOCOGRID::frmCOCOGRID(platform::Database &db, QWidget *parent) : ChartListWindow(db, accountsParams(), Years::ownerLists(), parent)
{
    followCurrentYear(*this);
}

void frmCOCOGRID::yearRead()
{
    // Only the first ten characters are parsed: "2020-01-31T00:00:00" becomes "2020-01-31". A year
    // that is not found, or a null date, leaves an invalid QDate.
    const std::vector<QVariantList> year =
        db().rows(QStringLiteral("SELECT AGE_DTINI, AGE_DTFIN FROM ANGEST WHERE AGE_CODGES = ?"), {txtKeyG});
    Dtini = year.empty() ? QDate() : QDate::fromString(year.front().value(0).toString().left(10), Qt::ISODate);
    Dtfin = year.empty() ? QDate() : QDate::fromString(year.front().value(1).toString().left(10), Qt::ISODate);
}

void frmCOCOGRID::inserimento()
{
    // A chosen year is enough here, even if the list is empty: a new account takes nothing from
    // the current row, hence the empty map passed to frmCOCO.
    if (!selection().yearChosen()) {
        critical(QStringLiteral("Selezionare una gestione !"));
        return;
    }
    openRecord(true, 0, [&] {
        frmCOCO record(db(), {txtKeyS, txtKeyC, txtKeyG}, true, {}, Dtini, Dtfin, this);
        runModal(record);
    });
}

void frmCOCOGRID::modifica()
{
    if (listEmpty()) {
        critical(kChooseOwnerAndYear);
        return;
    }
    // "ZZ" is listed but may not be changed. The list statement already leaves out "$" and "%", so
    // they need no test here.
    if (currentValues().value(QStringLiteral("ACN_CONTO")).toString() == QLatin1String("ZZ")) {
        critical(QStringLiteral("Impossibile modificare il conto !"));
        return;
    }
    openRecord(false, TmpRS().absolutePosition(), [&] {
        frmCOCO record(db(), {txtKeyS, txtKeyC, txtKeyG}, false, currentValues(), Dtini, Dtfin, this);
        runModal(record);
    });
}

void frmCOCOGRID::elimina()
{
    if (listEmpty()) {
        critical(QStringLiteral("Selezionare un conto !"));
        return;
    }
    // One copy of the current row serves both the check and the deletion, so the two concern the
    // same account.
    const FinalRow row = FinalChart::rowFrom(currentValues());
    try {
        // The check comes before the question, so the user is not asked to confirm a deletion that
        // would be refused.
        if (const auto refusal = FinalChart::accountDeleteRefusal(db(), row)) {
            showRefusal(*refusal);
            return;
        }
        if (!confirmed(QStringLiteral("Confermi cancellazione conto e sottoconti ?"), 29))
            return;
        FinalChart::deleteAccount(db(), row);
        // The list restarts from position 0, since the row it stood on has been deleted.
        reread(0);
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
    }
}
