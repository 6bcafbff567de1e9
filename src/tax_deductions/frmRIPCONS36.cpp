#include "frmRIPCONS36.h"

#include "handover.h"

#include "closing_budget/allocation.h"
#include "closing_budget/allocationcontrols.h"
#include "closing_budget/ripprints.h"
#include "condominiums/condominiums.h"
#include "condominiums/supercondominiums.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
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

frmRIPCONS36::frmRIPCONS36(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    build();
    fillOwners();
    const int current = lastEntryNamed(combos_[0], CondominioCorrente);
    if (current >= 0) {
        chooseQuietly(combos_[0], current);
        chooseCondominium(current);
    }
    setYearText();
    yearLeft();
}

void frmRIPCONS36::build()
{
    setObjectName(QStringLiteral("frmRIPCONS36"));
    setWindowTitle(QStringLiteral("Elaborazione e stampa riparto consuntivo detrazioni fiscali"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    QGridLayout *grid = makeAllocationLists(this, combos_);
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
        dates_[i]->installEventFilter(this);
    }
    datesRow->addWidget(from);
    datesRow->addWidget(dates_[0]);
    datesRow->addWidget(to);
    datesRow->addWidget(dates_[1]);
    datesRow->addStretch(1);

    const AllocationOptions options = makeAllocationOptions(this, checks_, {0, 1}, sTiposel, sTipoPO,
                                                            QStringLiteral("R&iparto €"), QStringLiteral("Ri&parto £"));
    QPushButton *const *button = options.button;
    button[0]->setToolTip(QStringLiteral("Avvia l'elaborazione del riparto consuntivo"));
    button[1]->setToolTip(QStringLiteral("Stampa il riparto consuntivo €"));
    button[2]->setToolTip(QStringLiteral("Stampa il riparto consuntivo £"));
    button[3]->setToolTip(QStringLiteral("Stampa di controllo nominativi"));
    button[4]->setToolTip(QStringLiteral("Annulla i dati impostati"));
    button[5]->setToolTip(QStringLiteral("Esci dalla maschera elaborazione e stampa riparto consuntivo"));
    connect(button[0], &QPushButton::clicked, this, &frmRIPCONS36::ripartisci);
    connect(button[1], &QPushButton::clicked, this, [this] { stampa(false); });
    connect(button[2], &QPushButton::clicked, this, [this] { stampa(true); });
    connect(button[3], &QPushButton::clicked, this, &frmRIPCONS36::nominativi);
    connect(button[4], &QPushButton::clicked, this, &frmRIPCONS36::annulla);
    connect(button[5], &QPushButton::clicked, this, &frmRIPCONS36::esci);

    connect(combos_[0], &QComboBox::activated, this, &frmRIPCONS36::chooseCondominium);
    connect(combos_[1], &QComboBox::activated, this, &frmRIPCONS36::chooseSupercondominium);
    connect(combos_[2], &QComboBox::activated, this, &frmRIPCONS36::chooseStaircase);
    connect(combos_[3], &QComboBox::activated, this, &frmRIPCONS36::chooseYear);

    auto *layout = new QVBoxLayout(this);
    // The window follows the 2012 periods as they show and hide, back to its size without them.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(grid);
    layout->addLayout(datesRow);
    layout->addLayout(options.frames);
    layout->addLayout(options.buttons);
}

void frmRIPCONS36::fillOwners()
{
    fillChoices(combos_[0], Condominiums::all(db_));
    fillChoices(combos_[1], Supercondominiums::all(db_));
}

void frmRIPCONS36::setYearText() { text1_->setText(QString::number(platform::today().year() - 1)); }

bool frmRIPCONS36::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == text1_)
            yearLeft();
        for (QLineEdit *date : dates_)
            if (watched == date)
                checkDateField(date);
    }
    return QDialog::eventFilter(watched, event);
}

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

void frmRIPCONS36::listStep(const std::function<void()> &action)
{
    try {
        action();
    } catch (const platform::DbError &) {
        platform::MsgBox(QStringLiteral("Selezionare Supercondominio o Condominio e gestione"));
    }
}

void frmRIPCONS36::chooseCondominium(int index)
{
    listStep([&] {
        txtKeyC = entryCode(combos_[0], index, 3);
        txtKeySc = QStringLiteral("");
        fillChoices(combos_[2], Condominiums::staircases(db_, txtKeyC, false));
        if (!hasSelection(combos_[1])) {
            txtKeyG = QStringLiteral("");
            fillChoices(combos_[3], DeductionRun::deductionYears(db_, true, txtKeyC));
        }
    });
}

void frmRIPCONS36::chooseSupercondominium(int index)
{
    listStep([&] {
        txtKeyC = txtKeyG = txtKeySc = QStringLiteral("");
        txtKeyS = entryCode(combos_[1], index, 2);
        fillChoices(combos_[0], Allocation::condominiumsOf(db_, txtKeyS));
        combos_[2]->clear();
        fillChoices(combos_[3], DeductionRun::deductionYears(db_, false, txtKeyS));
    });
}

void frmRIPCONS36::chooseStaircase(int index)
{
    listStep([&] {
        if (!hasSelection(combos_[0]))
            return;
        txtKeySc = entryCode(combos_[2], index, 3);
    });
}

void frmRIPCONS36::chooseYear(int index)
{
    listStep([&] {
        if (!hasSelection(combos_[0]) && !hasSelection(combos_[1]))
            return;
        txtKeyG = entryCode(combos_[3], index, 4);
        const QVariant linked = db_.scalar(QStringLiteral("SELECT AGE_RCODGES FROM ANGEST WHERE AGE_CODGES = ?"), {txtKeyG});
        txtKeyGR = linked.isNull() ? QStringLiteral("") : linked.toString().trimmed();
    });
}

DeductionRun::Choice frmRIPCONS36::choice() const
{
    DeductionRun::Choice out;
    FinalScope::Choice &c = out.scope;
    c.codcon = txtKeyC;
    c.codsup = txtKeyS;
    c.codsca = txtKeySc;
    c.codges = txtKeyG;
    c.codgesLinked = txtKeyGR;
    c.supercondominium = hasSelection(combos_[1]);
    c.condominium = hasSelection(combos_[0]);
    c.staircase = hasSelection(combos_[2]);
    c.condominiumText = combos_[0]->currentText();
    c.staircaseText = combos_[2]->currentText();
    c.withoutValues = checks_[0]->isChecked();
    c.merged = checks_[1]->isChecked();
    out.taxYear = text1_->text();
    out.period = options2012_[1]->isChecked()   ? DeductionRun::Period2012::SecondHalf
                 : options2012_[2]->isChecked() ? DeductionRun::Period2012::WholeYear
                                                : DeductionRun::Period2012::FirstHalf;
    out.paymentsFrom = dates_[0]->displayText();
    out.paymentsTo = dates_[1]->displayText();
    return out;
}

DeductionFiles::ListTexts frmRIPCONS36::listTexts() const
{
    return {combos_[1]->currentText(), combos_[0]->currentText(), combos_[2]->currentText(), combos_[3]->currentText()};
}

void frmRIPCONS36::ripartisci()
{
    guarded(objectName(), [this] { runSteps(); });
}

void frmRIPCONS36::runSteps()
{
    const DeductionRun::Choice c = choice();
    QStringList notices;
    std::optional<Refusal> refusal;
    {
        platform::WaitCursor wait;
        refusal = DeductionRun::setUp(db_, c, work_);
        // The tax year names the print files: only a year the set-up took.
        if (!work_.taxYear.isEmpty())
            sAnno = work_.taxYear;
        if (!refusal)
            refusal = DeductionRun::deductibleAmounts(db_, c, work_, [&notices](const QString &text) { notices << text; });
        if (!refusal)
            refusal = DeductionRun::summaryColumns(db_, c, work_);
    }
    for (const QString &text : notices)
        informDeductionRun(text);
    if (refusal)
        return showRefusal(*refusal);

    HandOver::Outcome outcome;
    {
        platform::WaitCursor wait;
        outcome = HandOver::store(db_, c.scope, listTexts(), work_);
    }
    if (outcome.refusal)
        return showRefusal(*outcome.refusal);
    if (outcome.deductionData)
        informDeductionRun(QStringLiteral("Inseriti dati per la trasmissione all'Agenzia delle Entrate"));
    informDeductionRun(QStringLiteral("Fine riparto."));
}

void frmRIPCONS36::stampa(bool lire)
{
    guarded(objectName(), [this, lire] {
        if (txtKeyG.isEmpty())
            return refuseDeductionRun(QStringLiteral("Selezionare gestione!"));
        const DeductionRun::Choice c = choice();
        const QString path =
            sAnno.isEmpty() ? QString() : DeductionFiles::filePath(c.scope, listTexts(), sAnno, lire);
        if (path.isEmpty() || !QFileInfo::exists(path))
            return refuseDeductionRun(widelisting::kMissingFile);
        StampaFileTesto(db_, path, sTiposel, sTipoPO, c.scope.merged);
    });
}

void frmRIPCONS36::nominativi()
{
    if (txtKeyC.isEmpty())
        return refuseDeductionRun(RipPrints::kChooseCondominium);
    guarded(objectName(), [this] {
        if (!DeductionFiles::prepareNamesCheck(db_, txtKeyC))
            return informDeductionRun(RipPrints::kNamesCorrect);
        platform::WaitCursor wait;
        platform::Report::preview(db_, platform::templatePath(RipPrints::kNamesTemplate), RipPrints::kNamesTitle, this);
    });
}

void frmRIPCONS36::annulla()
{
    for (QComboBox *box : combos_)
        box->clear();
    checks_[0]->setChecked(false);
    checks_[1]->setChecked(false);
    txtKeyC = txtKeyS = txtKeyG = txtKeySc = QStringLiteral("");
    guarded(objectName(), [this] { fillOwners(); });
    setYearText();
}

void frmRIPCONS36::esci()
{
    CondominioCorrente = combos_[0]->currentText();
    close();
}
