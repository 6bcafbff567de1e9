#include "frmSTCONS36.h"

#include "deductionband.h"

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

frmSTCONS36::frmSTCONS36(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmSTCONS36"));
    setWindowTitle(QStringLiteral("Stampa consuntivo detrazioni fiscali"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const DeductionBand::Band band = DeductionBand::make(this, QStringLiteral("Spese anno"));
    QComboBox *const *combos = band.combos;
    year_ = band.year;
    year_->installEventFilter(this);
    auto *grid = band.grid;

    frame2012_ = new QGroupBox(this);
    frame2012_->setObjectName(QStringLiteral("Frame2012"));
    auto *options = new QVBoxLayout(frame2012_);
    const char *periods[3] = {"36% Spese pagate dal 01/01/2012 al 25/06/2012",
                              "50% Spese pagate dal 26/06/2012 al 31/12/2012",
                              "55% Spese pagate dal 01/01/2012 al 31/12/2012"};
    for (int i = 0; i < 3; ++i) {
        options2012_[i] = new QRadioButton(QString::fromUtf8(periods[i]), frame2012_);
        options2012_[i]->setObjectName(QStringLiteral("Option2012(%1)").arg(i));
        options->addWidget(options2012_[i]);
    }
    options2012_[0]->setChecked(true);
    frame2012_->setVisible(false);
    grid->addWidget(frame2012_, 2, 2, 1, 2);

    const char *dateCaptions[2] = {"Acconti versati dal ", "al "};
    auto *dates = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        dates_[i] = makeDateField(this, QStringLiteral("MaskEdFields(%1)").arg(i));
        dates_[i]->installEventFilter(this);
        QLabel *label = DeductionBand::label(this, QString::fromLatin1(dateCaptions[i]), QStringLiteral("lbl(%1)").arg(4 + i));
        label->setBuddy(dates_[i]);
        dates->addWidget(label);
        dates->addWidget(dates_[i]);
    }
    const CurrencyFrame currency = makeCurrencyFrame(this);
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
    layout->addLayout(grid);
    layout->addLayout(buttons);

    setTabOrder(combos[0], combos[1]);
    setTabOrder(combos[1], combos[2]);
    setTabOrder(combos[2], year_);
    setTabOrder(year_, dates_[0]);
    setTabOrder(dates_[0], dates_[1]);

    connect(preview, &QPushButton::clicked, this, &frmSTCONS36::anteprima);
    connect(cancel, &QPushButton::clicked, this, &frmSTCONS36::annulla);
    connect(exit, &QPushButton::clicked, this, &frmSTCONS36::esci);

    selection_ = new OwnerSelection(db_, FiscalStatement::deductionYearLists(), combos[0], combos[1], combos[2], this);
    selection_->load();
    setPreviousYear();
    dates_[0]->setText(QStringLiteral("01/01/") + year_->text());
    dates_[1]->setText(QStringLiteral("31/12/") + year_->text());
    frame2012_->setVisible(year_->text() == QLatin1String("2012"));
}

void frmSTCONS36::setPreviousYear() { year_->setText(QString::number(platform::today().year() - 1)); }

void frmSTCONS36::yearLeft()
{
    const QString year = year_->text();
    if (DeductionBand::yearFitsMask(year)) {
        dates_[0]->setText(QStringLiteral("01/01/") + year);
        dates_[1]->setText(QStringLiteral("31/12/") + year);
    }
    frame2012_->setVisible(year == QLatin1String("2012"));
}

void frmSTCONS36::anteprima()
{
    // An access key presses the button without moving the focus: the field being left is handled first.
    if (year_->hasFocus())
        yearLeft();
    for (QLineEdit *date : dates_)
        if (date->hasFocus() && !checkDateField(date))
            return;

    FiscalStatement::Choice c;
    c.taxYear = year_->text();
    c.period = options2012_[1]->isChecked()   ? DeductionRun::Period2012::SecondHalf
               : options2012_[2]->isChecked() ? DeductionRun::Period2012::WholeYear
                                              : DeductionRun::Period2012::FirstHalf;
    c.yearChosen = selection_->yearChosen();
    c.supercondominium = selection_->supercondominiumChosen();
    c.ownerCode = c.supercondominium ? selection_->codsup() : selection_->codcon();
    c.yearCode = selection_->codges();
    c.yearDescr = selection_->yearDescription();
    c.paymentsFrom = dates_[0]->displayText();
    c.paymentsTo = dates_[1]->displayText();
    const bool euro = euro_->isChecked();

    guarded(objectName(), [&] {
        std::optional<Refusal> refusal;
        {
            platform::WaitCursor wait;
            refusal = FiscalStatement::fill(db_, c);
        }
        if (refusal) {
            showRefusal(*refusal);
            return;
        }
        platform::Report::preview(db_, platform::templatePath(FiscalStatement::templateName(euro)),
                                  FiscalStatement::kReportTitle, this);
    });
}

void frmSTCONS36::annulla()
{
    selection_->reset();
    setPreviousYear();
}

void frmSTCONS36::esci()
{
    CondominioCorrente = selection_->condominiumText();
    close();
}

bool frmSTCONS36::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == year_ && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, year_, [this] { year_->selectAll(); });
    if (event->type() == QEvent::FocusOut) {
        if (watched == year_)
            yearLeft();
        else if (watched == dates_[0] || watched == dates_[1])
            checkDateField(static_cast<QLineEdit *>(watched));
    }
    return QDialog::eventFilter(watched, event);
}
