/*
 * Lets the user choose a deduction year and previews its fiscal statement. The base class supplies
 * the grid, the year box, the selection and the dates; this window adds the 2012 periods, the
 * currency and the buttons. anteprima() gathers the fields into a FiscalStatement::Choice, has the
 * statement filled and then opens the report on the same database, so the filling must succeed
 * before the preview.
 */
#include "frmSTCONS36.h"

#include "fiscalstatement.h"

#include "forms/buttonbar.h"
#include "forms/currencyframe.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "platform/clock.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

frmSTCONS36::frmSTCONS36(platform::Database &db, QWidget *parent)
    : DeductionYearWindow(db, QStringLiteral("frmSTCONS36"), QStringLiteral("Stampa consuntivo detrazioni fiscali"),
                          QStringLiteral("Spese anno"), parent)
{
    auto *grid = grid_;

    frame2012_ = new QGroupBox(this);
    frame2012_->setObjectName(QStringLiteral("Frame2012"));
    auto *options = new QVBoxLayout(frame2012_);
    const char *periods[3] = {"36% Spese pagate dal 01/01/2012 al 25/06/2012",
                              "50% Spese pagate dal 26/06/2012 al 31/12/2012",
                              "55% Spese pagate dal 01/01/2012 al 31/12/2012"};
    for (int i = 0; i < 3; ++i) {
        // Sharing frame2012_ as parent makes the three exclude one another. Their index matters:
        // anteprima() tests 1 and 2 and takes the first half otherwise.
        options2012_[i] = new QRadioButton(QString::fromUtf8(periods[i]), frame2012_);
        options2012_[i]->setObjectName(QStringLiteral("Option2012(%1)").arg(i));
        options->addWidget(options2012_[i]);
    }
    options2012_[0]->setChecked(true);
    frame2012_->setVisible(false);
    grid->addWidget(frame2012_, 2, 2, 1, 2);

    QHBoxLayout *dates = dateRow();
    const CurrencyFrame currency = makeCurrencyFrame(this);
    // Just the euro button is kept: when it is not checked, the statement is made in the other
    // currency.
    euro_ = currency.euro;
    euro_->setChecked(true);
    grid->addWidget(currency.frame, 3, 0, 1, 2);
    grid->addLayout(dates, 3, 2, 1, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *preview = addButton(this, buttons, "Cmd_sta", QStringLiteral("A&nteprima"));
    QPushButton *cancel = addButton(this, buttons, "Cmd_annulla", QStringLiteral("&Annulla"));
    QPushButton *exit = addButton(this, buttons, "Cmd_esci", QStringLiteral("&Esci"));

    auto *layout = new QVBoxLayout(this);
    // The window follows the 2012 periods as they show and hide, back to its size without them.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(preview, &QPushButton::clicked, this, &frmSTCONS36::anteprima);
    connect(cancel, &QPushButton::clicked, this, &frmSTCONS36::annulla);
    connect(exit, &QPushButton::clicked, this, &frmSTCONS36::esci);

    // Called from this constructor's body, with the widgets in place: a yearLeft() call made from
    // here on reaches the override below, while one made in the base constructor would reach the
    // base version.
    finishOpening();
}

void frmSTCONS36::yearLeft()
{
    DeductionYearWindow::yearLeft();
    // Compares the exact text, so another year or a partly typed one hides the frame. The radios
    // keep their check while hidden.
    frame2012_->setVisible(year_->text() == QLatin1String("2012"));
}

void frmSTCONS36::anteprima()
{
    if (!datesValid())
        return;

    FiscalStatement::Choice c;
    c.taxYear = year_->text();
    c.period = options2012_[1]->isChecked()   ? DeductionRun::Period2012::SecondHalf
               : options2012_[2]->isChecked() ? DeductionRun::Period2012::WholeYear
                                              : DeductionRun::Period2012::FirstHalf;
    c.yearChosen = selection_->yearChosen();
    c.supercondominium = selection_->supercondominiumChosen();
    // One field carries either code, and c.supercondominium tells which kind it is; the two must
    // be set together.
    c.ownerCode = c.supercondominium ? selection_->codsup() : selection_->codcon();
    c.yearCode = selection_->codges();
    c.yearDescr = selection_->yearDescription();
    c.paymentsFrom = dates_[0]->displayText();
    c.paymentsTo = dates_[1]->displayText();
    // Read once, because the same flag drives the filling and the template: the two must agree on
    // the currency.
    const bool euro = euro_->isChecked();

    guarded(objectName(), [&] {
        std::optional<Refusal> refusal;
        {
            // The wait cursor ends with this block, before a refusal is shown or the preview
            // opens.
            platform::WaitCursor wait;
            refusal = FiscalStatement::fill(db_, c, euro);
        }
        if (refusal) {
            refuse(*refusal);
            // Leaves the lambda without a preview, so the report is not opened on a statement that
            // was refused.
            return;
        }
        platform::Report::preview(db_, platform::templatePath(FiscalStatement::templateName(euro)),
                                  FiscalStatement::kReportTitle, this);
    });
}

