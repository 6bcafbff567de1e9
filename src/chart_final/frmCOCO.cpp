/*
 * Record window for one account of the final-accounts chart, adding two accrual dates, the tenant
 * percentage and the statement flag to the shared account form. The constructor builds the fields,
 * then fills them from the proposed defaults or from the list's row. The dates follow the chosen
 * millesimal table: they open when it carries a meter flag, and that enabled state travels with
 * the input. save() gathers the boxes into an AccountInput and leaves checks and writing to
 * FinalChart::saveAccount.
 */
#include "frmCOCO.h"

#include "finalchart.h"

#include "millesimal/milltables.h"
#include "forms/fieldwidgets.h"

#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "shell/funzioni.h"
#include "shell/keyfilters.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>

frmCOCO::frmCOCO(platform::Database &db, const ChartKey &key, bool insert, const QVariantMap &row, const QDate &dtini,
                 const QDate &dtfin, QWidget *parent)
    : ChartAccountWindow(db, key, insert,
                         chartRecordParams(QStringLiteral("frmCOCO"),
                                           QStringLiteral("Piano dei conti - consuntivo - conti"),
                                           QStringLiteral("Coco"),
                                           QStringLiteral("Salva il consuntivo conti appena inserito e continua "
                                                          "l'inserimento"),
                                           QStringLiteral("Esci dal consuntivo conti salvando le modifiche"),
                                           QStringLiteral("Esci dal consuntivo conti")),
                         parent)
{
    platform::WaitCursor wait;
    QWidget *page = plainPage();
    for (int i = 0; i < 2; ++i) {
        dates_[i] = makeDateField(page, QStringLiteral("MaskEdFields(%1)").arg(i));
    }
    percent_ = new QLineEdit(page);
    percent_->setObjectName(QStringLiteral("txtFields(2)"));
    percent_->setMaxLength(6);
    percent_->setAlignment(Qt::AlignRight);
    installKeyFilter(percent_, SoloDecimaliSegno);
    form_->addRow(QStringLiteral("Data inizio competenza"), dates_[0]);
    form_->addRow(QStringLiteral("Data fine competenza"), dates_[1]);
    form_->addRow(QStringLiteral("% Conduttore"), percent_);
    addChoice(QStringLiteral("Stampa nel rendiconto"), {"Si", "Option5", "S"}, {"No", "Option6", "N"}, flag_,
              flagButtons_);
    addSides();

    // The tables are listed before the modify branch asks showTable() for the row's own table.
    fillTables(MillTables::ofOwner(db_, key_.codcon, key_.codsup));
    if (insert) {
        dates_[0]->setText(DataTesto(dtini));
        dates_[1]->setText(DataTesto(dtfin));
        // A new account has no table yet, so the year's dates are visible but closed until
        // tableChosen() meets a table with a meter flag.
        setDatesEnabled(false);
        percent_->setText(QStringLiteral("100"));
    } else {
        const FinalRow r = FinalChart::rowFrom(row);
        key_ = r.key;
        codtbm_ = r.codtbm;
        loadedCode_ = r.conto;
        code_->setText(r.conto);
        descr_->setText(r.descr);
        percent_->setText(FinalChart::percentText(r.pcondut));
        // Anything other than "D", an empty value included, counts as "A".
        daav_ = r.daav == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("A");
        flag_ = r.flag;
        // The database is asked about the meter flag only if showTable() finds the table;
        // otherwise the dates stay closed and the row's dates are not loaded.
        const bool meter = showTable(codtbm_) >= 0 && FinalChart::tableHasMeterFlag(db_, codtbm_);
        setDatesEnabled(meter);
        if (meter) {
            if (r.inicomp.isValid())
                dates_[0]->setText(DataTesto(r.inicomp));
            if (r.fincomp.isValid())
                dates_[1]->setText(DataTesto(r.fincomp));
        }
    }
    // Set after both branches, because loading a row replaces the default side and flag.
    setSide(daav_);
    check(flagButtons_, flag_, "S");
}

void frmCOCO::setDatesEnabled(bool enabled)
{
    for (QLineEdit *d : dates_)
        d->setEnabled(enabled);
}

void frmCOCO::tableChosen()
{
    // Removing the table also wipes the dates, the proposed ones included, so a metered table
    // chosen next opens empty fields. Moving to a table without the flag closes them but keeps
    // their text.
    if (codtbm_.isEmpty()) {
        for (QLineEdit *d : dates_)
            d->clear();
        setDatesEnabled(false);
        return;
    }
    runGuarded([&] { setDatesEnabled(FinalChart::tableHasMeterFlag(db_, codtbm_)); });
}

QString frmCOCO::save()
{
    FinalChart::AccountInput in;
    in.key = key_;
    in.insert = isInsert();
    in.code = code_->text();
    in.loadedCode = loadedCode_;
    in.descr = descr_->text();
    in.codtbm = codtbm_;
    in.daav = daav_;
    in.flag = flag_;
    in.percent = percent_->text();
    // setDatesEnabled() switches both fields together, so the first one speaks for the pair.
    in.datesEnabled = dates_[0]->isEnabled();
    in.start = fieldText(dates_[0]);
    in.end = fieldText(dates_[1]);
    // An empty result tells the caller that a check refused the record; the code is returned once
    // it is written.
    if (refused(FinalChart::saveAccount(db_, in)))
        return {};
    return code_->text();
}

QWidget *frmCOCO::boxOf(ChartBox box) const
{
    switch (box) {
    case ChartBox::StartDate: return dates_[0];
    case ChartBox::EndDate: return dates_[1];
    case ChartBox::Percent: return percent_;
    default: return ChartAccountWindow::boxOf(box);
    }
}
