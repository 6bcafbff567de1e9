/*
 * Builds the deduction allocation dialog and carries a run from the typed fields to the stored
 * result. choice() gathers lists, boxes and dates into one value; ripartisci() checks the dates
 * and lets runSteps() set up, compute and store, with work_ handed from stage to stage. The tax
 * year accepted by the set-up is kept in sAnno, which stampa() needs to find the print files, so
 * printing depends on an earlier run. The year box drives the two dates and the 2012 frame through
 * yearLeft().
 */
#include "frmRIPCONS36.h"

#include "handover.h"
#include "yearfields.h"

#include "closing_budget/allocationcontrols.h"
#include "closing_budget/ripprints.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/printstep.h"
#include "forms/selectors.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/funzioni.h"
#include "shell/globals.h"
#include "shell/stampafiletesto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

void refuseDeductionRun(const QString &text)
{
    platform::MsgBox(text, platform::Buttons::Ok, platform::Icon::Critical);
}

void informDeductionRun(const QString &text)
{
    platform::MsgBox(text, platform::Buttons::Ok, platform::Icon::Information);
}

// Takes exactly four ASCII digits: QChar::isDigit() also accepts the digits of other scripts,
// which the 0x7F bound turns away. "2012" passes, "212" and "20a2" do not.
bool typedTaxYear(const QString &text)
{
    if (text.size() != 4)
        return false;
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > 0x7F)
            return false;
    return true;
}

}  // namespace

frmRIPCONS36::frmRIPCONS36(platform::Database &db, QWidget *parent)
    : QDialog(parent), db_(db), lists_(db, DeductionRun::deductionYears)
{
    build();
    lists_.fillOwners();
    lists_.chooseCurrent();
    // Setting the text moves no focus, so the event filter stays silent: yearLeft() is called by
    // hand to fill the dates for the first time.
    setYearText();
    yearLeft();
}

void frmRIPCONS36::build()
{
    setObjectName(QStringLiteral("frmRIPCONS36"));
    setWindowTitle(QStringLiteral("Elaborazione e stampa riparto consuntivo detrazioni fiscali"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    QGridLayout *grid = lists_.build(this);
    QFont bold = font();
    bold.setBold(true);

    // The tax year takes any character: the run checks it.
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setMaxLength(4);
    text1_->setMaximumWidth(60);
    text1_->installEventFilter(this);
    auto *yearLabel = new QLabel(QStringLiteral("Anno"), this);
    yearLabel->setFont(bold);
    grid->addWidget(yearLabel, 4, 0);
    grid->addWidget(text1_, 4, 1, Qt::AlignLeft);

    frame2012_ = new QGroupBox(this);
    frame2012_->setObjectName(QStringLiteral("Frame2012"));
    auto *periods = new QVBoxLayout(frame2012_);
    const char *captions[3] = {"36% Spese pagate dal 01/01/2012 al 25/06/2012",
                               "50% Spese pagate dal 26/06/2012 al 31/12/2012",
                               "55% Spese pagate dal 01/01/2012 al 31/12/2012"};
    for (int i = 0; i < 3; ++i) {
        // Radio buttons under one parent exclude one another. choice() reads them by index: 1 is
        // the second half, 2 the whole year, and otherwise the first half applies.
        options2012_[i] = new QRadioButton(QString::fromLatin1(captions[i]), frame2012_);
        options2012_[i]->setObjectName(QStringLiteral("Option2012(%1)").arg(i));
        options2012_[i]->setChecked(i == 0);
        periods->addWidget(options2012_[i]);
    }
    frame2012_->setVisible(false);
    grid->addWidget(frame2012_, 5, 0, 1, 2);

    auto *datesRow = new QHBoxLayout;
    auto *from = new QLabel(QStringLiteral("Acconti versati dal "), this);
    auto *to = new QLabel(QStringLiteral("al "), this);
    from->setFont(bold);
    to->setFont(bold);
    for (int i = 0; i < 2; ++i) {
        dates_[i] = makeDateField(this, QStringLiteral("MaskEdFields(%1)").arg(i));
    }
    datesRow->addWidget(from);
    datesRow->addWidget(dates_[0]);
    datesRow->addWidget(to);
    datesRow->addWidget(dates_[1]);
    datesRow->addStretch(1);

    const AllocationOptions options = makeAllocationOptions(this, checks_, {0, 1}, sTiposel, sTipoPO,
                                                            QStringLiteral("R&iparto €"), QStringLiteral("Ri&parto £"));
    // The index fixes the role: 0 runs, 1 and 2 print in euro and lire, 3 checks names, 4 resets,
    // 5 leaves. Tooltips and connections both count on this order.
    QPushButton *const *button = options.button;
    button[0]->setToolTip(QStringLiteral("Avvia l'elaborazione del riparto consuntivo"));
    button[1]->setToolTip(QStringLiteral("Stampa il riparto consuntivo €"));
    button[2]->setToolTip(QStringLiteral("Stampa il riparto consuntivo £"));
    button[3]->setToolTip(QStringLiteral("Stampa di controllo nominativi"));
    button[4]->setToolTip(QStringLiteral("Annulla i dati impostati"));
    button[5]->setToolTip(QStringLiteral("Esci dalla maschera elaborazione e stampa riparto consuntivo"));
    connect(button[0], &QPushButton::clicked, this, &frmRIPCONS36::ripartisci);
    // A lambda, because clicked() carries a bool of its own: connected directly, stampa() would
    // take the button's checked state for the currency.
    connect(button[1], &QPushButton::clicked, this, [this] { stampa(false); });
    connect(button[2], &QPushButton::clicked, this, [this] { stampa(true); });
    connect(button[3], &QPushButton::clicked, this, &frmRIPCONS36::nominativi);
    connect(button[4], &QPushButton::clicked, this, &frmRIPCONS36::annulla);
    connect(button[5], &QPushButton::clicked, this, &frmRIPCONS36::esci);

    auto *layout = new QVBoxLayout(this);
    // The window follows the 2012 periods as they show and hide, back to its size without them.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(grid);
    layout->addLayout(datesRow);
    layout->addLayout(options.frames);
    layout->addLayout(options.buttons);
}

// Proposes the year before the current one: in 2013 the box shows 2012.
void frmRIPCONS36::setYearText() { text1_->setText(QString::number(platform::today().year() - 1)); }

bool frmRIPCONS36::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == text1_ && focusLeftByUser(event))
        yearLeft();
    // The event goes on to the base class, so the box still does its own focus handling.
    return QDialog::eventFilter(watched, event);
}

// Rewrites both dates whenever it runs on a four-digit year, so a date changed by hand is replaced
// when the user leaves the year box again. "2012" gives 01/01/2012 and 31/12/2012.
void frmRIPCONS36::yearLeft()
{
    const QString year = text1_->text();
    // The date fields take only digits: another text leaves them as they are.
    if (typedTaxYear(year)) {
        dates_[0]->setText(QStringLiteral("01/01/") + year);
        dates_[1]->setText(QStringLiteral("31/12/") + year);
    }
    frame2012_->setVisible(year == QStringLiteral("2012"));
}

DeductionRun::Choice frmRIPCONS36::choice() const
{
    DeductionRun::Choice out;
    FinalScope::Choice &c = out.scope;
    // Assigns the whole scope, so the two box values must be set after it or they would be
    // overwritten.
    c = FinalScope::chosen(lists_);
    c.withoutValues = checks_[0]->isChecked();
    c.merged = checks_[1]->isChecked();
    out.taxYear = text1_->text();
    // Hidden radios keep their check, so a period is filled in for years other than 2012 too.
    out.period = options2012_[1]->isChecked()   ? DeductionRun::Period2012::SecondHalf
                 : options2012_[2]->isChecked() ? DeductionRun::Period2012::WholeYear
                                                : DeductionRun::Period2012::FirstHalf;
    // Under an input mask displayText() keeps the blanks that text() strips.
    out.paymentsFrom = dates_[0]->displayText();
    out.paymentsTo = dates_[1]->displayText();
    return out;
}

DeductionFiles::ListTexts frmRIPCONS36::listTexts() const { return lists_.texts(); }

void frmRIPCONS36::ripartisci()
{
    if (!checkDateFields({dates_[0], dates_[1]}))
        return;
    guarded(objectName(), [this] { runSteps(); });
}

// Goes through set-up, computation and storing; a refusal at one stage keeps the later ones from
// starting. The notices come before the refusal, so the user sees them even when the computation
// ends in one.
void frmRIPCONS36::runSteps()
{
    const DeductionRun::Choice c = choice();
    QStringList notices;
    std::optional<Refusal> refusal;
    {
        // This block ends before the message boxes open, so none of them appears under the wait
        // cursor.
        platform::WaitCursor wait;
        // The year is copied to sAnno before the computation and stays there if a later stage
        // refuses; when the set-up leaves it empty, the year of the earlier run remains.
        refusal = DeductionRun::setUp(db_, c, work_);
        // The tax year names the print files: only a year the set-up took.
        if (!work_.taxYear.isEmpty())
            sAnno = work_.taxYear;
        if (!refusal)
            refusal = DeductionRun::compute(db_, c, work_, [&notices](const QString &text) { notices << text; });
    }
    for (const QString &text : notices)
        informDeductionRun(text);
    // The refusal names a field, which is matched here to the year box or one of the two dates.
    if (refusal)
        return refuseValue(*refusal, deductionYearBox(refusal->field, text1_, dates_[0], dates_[1]));

    HandOver::Outcome outcome;
    {
        platform::WaitCursor wait;
        outcome = HandOver::store(db_, c.scope, listTexts(), work_);
    }
    // A refusal can also come from renaming the files, after the rows were committed; the closing
    // messages are skipped then as well.
    if (outcome.refusal)
        return showRefusal(*outcome.refusal);
    if (outcome.deductionData)
        informDeductionRun(QStringLiteral("Inseriti dati per la trasmissione all'Agenzia delle Entrate"));
    informDeductionRun(QStringLiteral("Fine riparto."));
}

// Computes nothing: it looks for the file that a run wrote. The path joins the choices now on the
// window with the year of the last run, not with the text now in the year box.
void frmRIPCONS36::stampa(bool lire)
{
    guarded(objectName(), [this, lire] {
        if (lists_.txtKeyG.isEmpty())
            return refuseDeductionRun(QStringLiteral("Selezionare gestione!"));
        const DeductionRun::Choice c = choice();
        // With no run yet sAnno is empty, and the user gets the same answer as for a file that
        // does not exist.
        const QString path =
            sAnno.isEmpty() ? QString() : DeductionFiles::filePath(c.scope, listTexts(), sAnno, lire);
        if (path.isEmpty() || !QFileInfo::exists(path))
            return refuseDeductionRun(widelisting::kMissingFile);
        printListingFile(objectName(), db_, path, sTiposel, sTipoPO, c.scope.merged);
    });
}

void frmRIPCONS36::nominativi()
{
    if (lists_.txtKeyC.isEmpty())
        return refuseDeductionRun(RipPrints::kChooseCondominium);
    guarded(objectName(), [this] {
        // A false result means there is nothing to list, so the user gets a message in place of
        // the report.
        if (!RipPrints::prepareNamesCheck(db_, lists_.txtKeyC, RipPrints::NameTest::WholeTexts))
            return informDeductionRun(RipPrints::kNamesCorrect);
        platform::WaitCursor wait;
        platform::Report::preview(db_, platform::templatePath(RipPrints::kNamesTemplate), RipPrints::kNamesTitle, this);
    });
}

// sAnno is left alone, so the files of the last run can still be printed once the same choices are
// made again.
void frmRIPCONS36::annulla()
{
    checks_[0]->setChecked(false);
    checks_[1]->setChecked(false);
    guarded(objectName(), [this] { lists_.clear(); });
    setYearText();
}

void frmRIPCONS36::esci()
{
    // The shared global takes the first combo's text before the dialog closes. Closing from the
    // title bar does not pass through here.
    CondominioCorrente = lists_.combo(0)->currentText();
    close();
}
