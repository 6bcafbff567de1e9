/*
 * Edits one budget account in a record window. In modify mode the constructor copies the list row
 * into the fields and members, then shows the table and side from them. On saving, the current
 * values go to BudgetChart::saveAccount together with the code first loaded.
 */
#include "frmPRCO.h"

#include "millesimal/milltables.h"

#include "platform/waitcursor.h"

#include <QLineEdit>

frmPRCO::frmPRCO(platform::Database &db, const ChartKey &key, bool insert, const QVariantMap &row, QWidget *parent)
    : ChartAccountWindow(db, key, insert,
                         chartRecordParams(QStringLiteral("frmPRCO"),
                                           QStringLiteral("Piano dei conti - preventivo - conti"),
                                           QStringLiteral("Prco"),
                                           QStringLiteral("Salva il preventivo conti appena inserito e continua "
                                                          "l'inserimento"),
                                           QStringLiteral("Esci dal preventivo conti salvando le modifiche"),
                                           QStringLiteral("Esci dal preventivo conti")),
                         parent)
{
    platform::WaitCursor wait;
    addSides();
    if (!insert) {
        const BudgetRow r = BudgetChart::rowFrom(row);
        // The row's own key replaces the one passed in, and it must be set before the tables of
        // its owner are looked up below.
        key_ = r.key;
        codtbm_ = r.codtbm;
        loadedCode_ = r.conto;
        code_->setText(loadedCode_);
        descr_->setText(r.descr);
        // Any side other than "D", even an empty one, is taken as "A".
        daav_ = r.daav == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("A");
    }
    fillTables(MillTables::ofOwner(db_, key_.codcon, key_.codsup));
    showTable(codtbm_);
    setSide(daav_);
}

QString frmPRCO::save()
{
    if (refused(BudgetChart::saveAccount(db_, key_, isInsert(), code_->text(), loadedCode_, descr_->text(), codtbm_,
                                         daav_)))
        return {};
    return code_->text();
}
