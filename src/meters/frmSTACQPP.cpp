/*
 * Takes the user from picking an owner, meter, year and water sub-account to charging the meter's
 * consumption and previewing the result. Each pick clears what depends on it: an owner refills the
 * unit list, a year refills the sub-account combo, and a sub-account puts its account in the
 * label. The preview step stops at the first missing choice, then checks the readings, asks before
 * a repeated charge, runs the charge and opens the report. A database error while filling a list
 * asks for a new choice, whereas preview and cancel run under guarded.
 */
#include "frmSTACQPP.h"

#include "charges.h"
#include "unitlist.h"
#include "waterbar.h"

#include "forms/buttonbar.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

const QString kChargesTitle = QStringLiteral("Stampa contatori prezzo progressivo");
const QString kChargesListFailure = QStringLiteral("Selezionare Supercondominio o Condominio e gestione");

// A list click that fails tells the user to choose again and leaves the window open.
void listStepOf(const std::function<void()> &step)
{
    // Only a DbError becomes this message; any other exception leaves the function and reaches the
    // caller.
    try {
        step();
    } catch (const platform::DbError &) {
        platform::MsgBox(kChargesListFailure);
    }
}

}  // namespace

frmSTACQPP::frmSTACQPP(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmSTACQPP"));
    setWindowTitle(kChargesTitle);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *grid = new QGridLayout;
    bar_ = new WaterBar(db_, this, grid);
    account_ = new QLabel(this);
    account_->setObjectName(QStringLiteral("LabelConto"));
    account_->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *waterLabel = new QLabel(QStringLiteral("Sottoconto acqua"), this);
    waterLabel->setObjectName(QStringLiteral("lbl(8)"));
    water_ = new QComboBox(this);
    water_->setObjectName(QStringLiteral("Combokey(4)"));
    grid->addWidget(account_, 2, 1, 1, 3);
    grid->addWidget(waterLabel, 3, 0);
    grid->addWidget(water_, 3, 1, 1, 3);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *preview = addButton(this, buttons, "Cmd_sta", QStringLiteral("A&nteprima"), kChargesTitle);
    auto *cancel = addButton(this, buttons, "Cmd_annulla", QStringLiteral("&Annulla"),
                             QStringLiteral("Annulla i dati impostati"));
    auto *exit = addButton(this, buttons, "Cmd_esci", QStringLiteral("&Esci"), QString());
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(preview, &QPushButton::clicked, this, &frmSTACQPP::anteprima);
    connect(cancel, &QPushButton::clicked, this, &frmSTACQPP::annulla);
    connect(exit, &QPushButton::clicked, this, &frmSTACQPP::esci);
    // activated reports a choice made by the user, not a change made from code, so refilling the
    // combo or the setCurrentIndex inside chooseWater does not call chooseWater again.
    connect(water_, &QComboBox::activated, this, &frmSTACQPP::chooseWater);
    connect(bar_, &WaterBar::ownerPicked, this, &frmSTACQPP::ownerPicked);
    connect(bar_, &WaterBar::yearPicked, this, &frmSTACQPP::yearPicked);

    // Loaded last, so that a pick signalled while loading would find the slots connected and both
    // water_ and account_ created.
    bar_->load();
}

void frmSTACQPP::ownerPicked()
{
    // The sub-accounts belong to a year of the previous owner. They go before the query, so a
    // failed fill leaves no old entry to be charged.
    water_->clear();
    account_->clear();
    listStepOf([this] { MeterUnits::fill(db_, bar_->super(), bar_->super() ? bar_->keyS() : bar_->keyC()); });
}

void frmSTACQPP::yearPicked()
{
    water_->clear();
    account_->clear();
    listStepOf([this] {
        // Sub-accounts charged to units (no allocating table), reserved accounts left out; the entry carries
        // its account and sub-account.
        auto q = db_.query(QStringLiteral("SELECT ACN_CONTO, ACN_SOTTO, ACN_DESCR FROM ANCONS WHERE ACN_CODGES = ?"
                                          " AND ACN_CONTO NOT IN ('ZZ', 'ZY', '$', '%') AND ACN_CODTBM = ''"
                                          " AND ACN_SOTTO <> '' ORDER BY ACN_CONTO, ACN_SOTTO"),
                           {bar_->keyG()});
        while (q.next())
            water_->addItem(q.text(0) + QLatin1Char(' ') + q.text(1) + QLatin1Char(' ') + q.text(2),
                            QStringList{q.text(0), q.text(1)});
        // A combo selects its first item by itself when it is filled from empty. Taking the
        // selection away makes anteprima insist on a deliberate choice.
        water_->setCurrentIndex(-1);
    });
}

void frmSTACQPP::chooseWater(int index)
{
    // After a click the index is already current; setting it serves code that calls this public
    // method directly.
    water_->setCurrentIndex(index);
    account_->clear();
    listStepOf([this] {
        // With nothing selected the item data is invalid and converts to an empty list, so the
        // label stays blank.
        const QStringList code = water_->currentData().toStringList();
        if (code.size() != 2)
            return;
        auto q = db_.query(QStringLiteral("SELECT ACN_DESCR FROM ANCONS WHERE ACN_CODGES = ? AND ACN_CONTO = ?"
                                          " AND ACN_SOTTO = '' LIMIT 1"),
                           {bar_->keyG(), code.at(0)});
        if (q.next())
            account_->setText(code.at(0) + QLatin1Char(' ') + q.text(0));
    });
}

void frmSTACQPP::anteprima()
{
    const auto refuse = [](const QString &message, QWidget *focus) { refuseValue(message, focus); };
    // The checks go meter, year, sub-account, and the first gap ends the method with the focus on
    // the list to fill in.
    if (bar_->keyCN().isEmpty())
        return refuse(QStringLiteral("Selezionare contatore!"), bar_->list(2));
    if (bar_->keyG().isEmpty())
        return refuse(QStringLiteral("Selezionare gestione!"), bar_->list(3));
    const QStringList code = water_->currentData().toStringList();
    if (water_->currentIndex() < 0 || code.size() != 2)
        return refuse(QStringLiteral("Selezionare C/s acqua!"), water_);
    // The same values go to the check, the repeat test and the run, so what is charged is exactly
    // what was checked.
    WaterCharges::Input in{bar_->keyC(), bar_->keyS(), bar_->keyG(), bar_->keyCN(), code.at(0), code.at(1),
                           bar_->ownerText(), bar_->meterText(), bar_->yearText()};
    guarded(objectName(), [&] {
        // A refusal ends the step before anything is charged and sends the user back to the year
        // list.
        if (auto refusal = WaterCharges::checkReadings(db_, in)) {
            refuse(refusal->message, bar_->list(3));
            return;
        }
        // A second press would charge every unit again: the user decides.
        bool post = true;
        // Answering No does not cancel the command: run is still called, with post false, and the
        // preview still opens.
        if (WaterCharges::alreadyCharged(db_, in))
            post = platform::MsgBox(QStringLiteral("Addebiti già registrati per gestione e sottoconto: registrare di nuovo?"),
                                    platform::Buttons::YesNo, platform::Icon::Question, platform::kNoHelp, {}, 2)
                   == platform::Answer::Yes;
        {
            // The block bounds the wait cursor's life: it is gone before the preview opens, and
            // also when run throws.
            platform::WaitCursor wait;
            WaterCharges::run(db_, in, post);
        }
        // The report is given the database and a template but none of the values in IN, so run has
        // to come first.
        platform::Report::preview(db_, platform::templatePath(QStringLiteral("stAcqpp")),
                                  QStringLiteral("Stampa contatore acqua a prezzo progressivo"), this);
    });
}

void frmSTACQPP::annulla()
{
    guarded(objectName(), [this] {
        // The combo and label are emptied together with the bar, so no sub-account outlasts the
        // year it was listed for.
        water_->clear();
        account_->clear();
        bar_->reset();
    });
}

void frmSTACQPP::esci()
{
    // Read before closing, while the bar still shows the chosen condominium.
    CondominioCorrente = bar_->condominiumText();
    close();
}
