/*
 * Lets the user pick an owner, the cause to copy and the cause that receives the copy, then has
 * ExtraInstalment do the work. Choosing an owner refills both cause lists, and choosing a cause
 * reads its year and due date into from_ or to_. elabora works from those two members, so a cause
 * whose reading failed must leave its year empty there. Database failures during a choice end in
 * one common message, while those of the copy itself go through guarded.
 */
#include "frmRATSUP.h"

#include "condominiums/condominiums.h"
#include "condominiums/supercondominiums.h"
#include "forms/buttonbar.h"
#include "forms/guard.h"
#include "forms/selectors.h"
#include "forms/windowstate.h"
#include "platform/msgbox.h"
#include "platform/units.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmRATSUP::frmRATSUP(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmRATSUP"));
    setWindowTitle(QStringLiteral("Rate supplementari"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Each list with its caption beside it, the condominium and supercondominium side by side, the
    // buttons under the supercondominium: the design's places, laid out in this platform's font.
    auto *grid = new QGridLayout;
    const char *labels[] = {"Condominio", "Supercondominio", "Rata da copiare", "Nuova rata"};
    // Runs parallel to labels: entry i places caption i, and its list goes one column to the
    // right. For i = 1 the caption is at row 0, column 2 and the list at column 3. The same index
    // i is used for lists_ throughout the class.
    const int place[][2] = {{0, 0}, {0, 2}, {1, 0}, {2, 0}};
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(QString::fromUtf8(labels[i]), this);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        lists_[i] = new QComboBox(this);
        lists_[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
        lists_[i]->setMinimumWidth(platform::twipsToPixels(2655));
        grid->addWidget(label, place[i][0], place[i][1]);
        grid->addWidget(lists_[i], place[i][0], place[i][1] + 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    struct Button {
        const char *name, *caption, *tip;
    };
    const Button buttons[] = {
        {"Cmd_ela", "E&labora", "Avvia l'elaborazione delle rate supplementari"},
        {"Cmd_annulla", "&Annulla", "Annulla i dati impostati"},
        {"Cmd_esci", "&Esci", "Esci dalla maschera rate supplementari"},
    };
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    for (const Button &b : buttons)
        addButton(this, bar, b.name, QString::fromUtf8(b.caption), QString::fromUtf8(b.tip));
    grid->addLayout(bar, 2, 2, 1, 2, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    // The buttons are looked up by object name, so these names must match the table above;
    // otherwise findChild returns null and the button does nothing.
    connect(findChild<QPushButton *>(QStringLiteral("Cmd_ela")), &QPushButton::clicked, this, [this] { elabora(); });
    connect(findChild<QPushButton *>(QStringLiteral("Cmd_annulla")), &QPushButton::clicked, this,
            [this] { annulla(); });
    connect(findChild<QPushButton *>(QStringLiteral("Cmd_esci")), &QPushButton::clicked, this, [this] { esci(); });
    connect(lists_[0], &QComboBox::activated, this, [this](int i) { chooseCondo(i); });
    connect(lists_[1], &QComboBox::activated, this, [this](int i) { chooseSuper(i); });
    connect(lists_[2], &QComboBox::activated, this, [this](int i) { chooseFrom(i); });
    connect(lists_[3], &QComboBox::activated, this, [this](int i) { chooseTo(i); });

    int current = -1;
    guarded(objectName(), [&] {
        fillCondos();
        fillSupers();
        current = lastEntryNamed(lists_[0], CondominioCorrente);
    });
    // Selecting an entry from code sends no activated signal, so the handler is called directly.
    // current is still -1 if filling the lists failed.
    if (current >= 0)
        chooseCondo(current);
    fixDesignedSize(this, 9480, 1800);
}

void frmRATSUP::fillCondos() { fillChoices(lists_[0], Condominiums::all(db_)); }

void frmRATSUP::fillSupers() { fillChoices(lists_[1], Supercondominiums::all(db_)); }

bool frmRATSUP::ownerChosen() const { return lists_[0]->currentIndex() >= 0 || lists_[1]->currentIndex() >= 0; }

// Catches DbError only; other exceptions pass through. An exception ends the step at once, so what
// the step had already assigned stays as it is, and the steps are ordered with that in mind.
void frmRATSUP::choiceStep(const std::function<void()> &step)
{
    try {
        step();
    } catch (const platform::DbError &) {
        platform::MsgBox(QStringLiteral("Selezionare Supercondominio o Condominio e rate"));
    }
}

void frmRATSUP::fillCauses(bool super, const QString &code)
{
    // Both lists are emptied before the query, so a failed reading cannot leave the previous
    // owner's causes on offer.
    lists_[2]->clear();
    lists_[3]->clear();
    const Choices causes = ExtraInstalment::causes(db_, super, code);
    fillChoices(lists_[2], causes);
    fillChoices(lists_[3], causes);
}

void frmRATSUP::chooseCondo(int index)
{
    lists_[0]->setCurrentIndex(index);
    if (index < 0)
        return;
    choiceStep([&] {
        // Only one owner may count: elabora treats the copy as a supercondominium's whenever
        // lists_[1] has a selection, so that selection and its code both have to go.
        codsup_.clear();
        if (lists_[1]->currentIndex() >= 0)
            fillSupers();
        codcon_ = chosenCode(lists_[0]);
        fillCauses(false, codcon_);
    });
}

void frmRATSUP::chooseSuper(int index)
{
    lists_[1]->setCurrentIndex(index);
    if (index < 0)
        return;
    choiceStep([&] {
        // Mirrors chooseCondo: the condominium's code and selection are dropped before the
        // supercondominium's own causes are read.
        codcon_.clear();
        if (lists_[0]->currentIndex() >= 0)
            fillCondos();
        codsup_ = chosenCode(lists_[1]);
        fillCauses(true, codsup_);
    });
}

void frmRATSUP::chooseFrom(int index)
{
    lists_[2]->setCurrentIndex(index);
    if (index < 0 || !ownerChosen())
        return;
    choiceStep([&] {
        // Stores the code with an empty year first. If cause() throws, the year stays empty and
        // elabora refuses, instead of copying from the cause chosen before.
        from_ = {chosenCode(lists_[2]), {}, {}};
        from_ = ExtraInstalment::cause(db_, from_.codcau);
    });
}

void frmRATSUP::chooseTo(int index)
{
    lists_[3]->setCurrentIndex(index);
    if (index < 0 || !ownerChosen())
        return;
    choiceStep([&] {
        // A failed reading leaves no stale due date behind: Elabora then refuses to run.
        to_ = {chosenCode(lists_[3]), {}, {}};
        to_ = ExtraInstalment::cause(db_, to_.codcau);
        // Only the new cause needs a due date, since copy writes it on each request. At this point
        // to_ already holds its year and would pass elabora's own test, so ExtraInstalment::check
        // is what stops the run.
        if (!to_.dtscad.isValid())
            throw platform::DbError(platform::DbError::Kind::General, QStringLiteral("Data di scadenza mancante"));
    });
}

void frmRATSUP::elabora()
{
    auto refuse = [](const QString &text) { platform::MsgBox(text, platform::Buttons::Ok, platform::Icon::Critical); };
    // Both conditions are needed: the index alone would accept a cause whose reading failed, and
    // the year alone would accept one chosen before the lists were refilled.
    if (lists_[2]->currentIndex() < 0 || from_.codges.isEmpty())
        return refuse(QStringLiteral("Selezionare rata da copiare!"));
    if (lists_[3]->currentIndex() < 0 || to_.codges.isEmpty())
        return refuse(QStringLiteral("Selezionare nuova rata!"));
    const ExtraInstalment::Copy copy{lists_[1]->currentIndex() >= 0, codcon_, codsup_, from_, to_};
    if (const std::optional<Refusal> refusal = ExtraInstalment::check(copy))
        return showRefusal(*refusal);
    guarded(objectName(), [&] {
        // The question comes before copy because copy deletes the existing requests without
        // asking. Answering No leaves the database as it was.
        if (ExtraInstalment::hasRequests(db_, copy.to)
            && platform::MsgBox(QStringLiteral("Richieste già presenti, vuoi sostituirle?"), platform::Buttons::YesNo)
                   == platform::Answer::No)
            return;
        {
            // The inner block ends the wait cursor before the closing message appears.
            platform::WaitCursor wait;
            ExtraInstalment::copy(db_, copy);
        }
        platform::MsgBox(QStringLiteral("Elaborazione terminata!"), platform::Buttons::Ok, platform::Icon::Information);
    });
}

// Leaves the two cause lists empty, since their content depends on an owner; only the owner lists
// are filled again.
void frmRATSUP::annulla()
{
    for (QComboBox *list : lists_)
        list->clear();
    codcon_.clear();
    codsup_.clear();
    from_ = {};
    to_ = {};
    guarded(objectName(), [this] {
        fillCondos();
        fillSupers();
    });
}

void frmRATSUP::esci()
{
    // The condominium is remembered by its text, which the constructor looks up on the next
    // opening. With a supercondominium chosen, an empty text is stored.
    CondominioCorrente = lists_[0]->currentIndex() >= 0 ? lists_[0]->currentText() : QString();
    accept();
}
