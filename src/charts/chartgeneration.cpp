/*
 * Runs the choices shared by the automatic generation windows and leaves the generation itself to
 * the derived class. The derived constructor builds its own lists and then calls start(), which
 * adds the buttons and fills the owners. Each choice goes through chooseInList(), which stores the
 * code in the A_, S_ or P_ fields, refills the year list that depends on it and then calls
 * chosen(). conferma() checks the five shared lists before calling generate(), for which
 * generation() gathers the stored codes.
 */
#include "chartgeneration.h"

#include "chartfields.h"

#include "forms/fieldwidgets.h"
#include "forms/windowstate.h"
#include "platform/msgbox.h"
#include "shell/funzioni.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The budget chart's generation and the final chart's, by Chart.
const ChartGenerationWindow::Kind kKinds[] = {
    {QStringLiteral("frmPRGAUTO"), QStringLiteral("preventivo"), QStringLiteral("Prgauto"), 7,
     QStringLiteral("Selezionare preventivo o consuntivo (copiatura struttura) !")},
    {QStringLiteral("frmCOGAUTO"), QStringLiteral("consuntivo"), QStringLiteral("Cogauto"), 5,
     QStringLiteral("Selezionare preventivo o consuntivo (copiatura struttura)!")},
};

}  // namespace

ChartGenerationWindow::ChartGenerationWindow(platform::Database &db, Chart chart, bool supercondominium, OwnerLists owners,
                                             QWidget *parent)
    : QDialog(parent), db_(db), super_(supercondominium), kind_(kKinds[chart == Chart::Budget ? 0 : 1]),
      owners_(std::move(owners))
{
    // frmCOGAUTO becomes frmCOGAUTOS for a supercondominium and frmCOGAUTOC for a condominium, the
    // names under which registration.cpp announces these windows.
    setObjectName(kind_.name + (super_ ? QLatin1Char('S') : QLatin1Char('C')));
    setWindowTitle(QStringLiteral("Piano dei conti %1 - %2 - generazione automatica")
                       .arg(super_ ? QStringLiteral("supercondominio") : QStringLiteral("condominio"), kind_.chart));
    // The budget kind has 7 lists and the final one 5, so in the final window combos_[5] and
    // combos_[6] stay null.
    for (int i = 0; i < kind_.combos; ++i) {
        combos_[i] = new QComboBox(this);
        combos_[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
        connect(combos_[i], &QComboBox::activated, this, [this, i](int entry) { chooseInList(i, entry); });
    }
    const QString owner = super_ ? QStringLiteral("Supercondominio") : QStringLiteral("Condominio");

    target_ = new QGroupBox(QStringLiteral("Piano dei conti da preparare"), this);
    auto *t = new QGridLayout(target_);
    t->addWidget(new QLabel(owner, target_), 0, 0);
    t->addWidget(combos_[0], 0, 1);
    t->addWidget(labels_[0] = new QLabel(QStringLiteral("Gestione"), target_), 1, 0);
    t->addWidget(combos_[2], 1, 1);

    source_ = new QGroupBox(QStringLiteral("Piano dei conti da copiare"), this);
    sourceGrid_ = new QGridLayout(source_);
    sourceGrid_->addWidget(labels_[1] = new QLabel(owner, source_), 0, 0);
    sourceGrid_->addWidget(combos_[1], 0, 1);
    sourceGrid_->addWidget(labels_[2] = new QLabel(QStringLiteral("Struttura del"), source_), 1, 0);
    sourceGrid_->addWidget(combos_[3], 1, 1);
    sourceGrid_->addWidget(new QLabel(QStringLiteral("Della Gestione"), source_), 2, 0);
    sourceGrid_->addWidget(combos_[4], 2, 1);

    layout_ = new QVBoxLayout(this);
    layout_->addWidget(target_);
    layout_->addWidget(source_);

    combos_[3]->addItems({QStringLiteral("PREVENTIVO"), QStringLiteral("CONSUNTIVO")});
    // Adding the entries made PREVENTIVO current; clearing it forces a deliberate choice, which
    // conferma() checks.
    combos_[3]->setCurrentIndex(-1);
}

// Cannot be part of the base constructor: chooseInList() calls the pure virtual chosen(), and the
// buttons must land below whatever the derived class has added to layout_.
void ChartGenerationWindow::start()
{
    auto *ok = new QPushButton(QStringLiteral("&Conferma"), this);
    ok->setObjectName(QStringLiteral("Cmd_ins"));
    auto *out = new QPushButton(QStringLiteral("&Esci"), this);
    out->setObjectName(QStringLiteral("Cmd_annulla"));
    for (QPushButton *b : {ok, out})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(out);
    layout_->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &ChartGenerationWindow::conferma);
    connect(out, &QPushButton::clicked, this, &ChartGenerationWindow::esci);

    const Choices owners = super_ ? owners_.supercondominiums(db_) : owners_.condominiums(db_);
    // Both owner lists get the same entries in the same order, so one index means the same owner
    // in both; chooseInList() relies on this.
    fillChoices(combos_[0], owners);
    fillChoices(combos_[1], owners);
    // Only a condominium is preselected; for a supercondominium the -1 skips the choice and leaves
    // the lists to the user.
    if (const int match = super_ ? -1 : lastEntryNamed(combos_[0], CondominioCorrente); match >= 0)
        chooseInList(0, match);
}

ChartGeneration ChartGenerationWindow::generation() const
{
    ChartGeneration g;
    g.supercondominium = super_;
    g.targetOwner = super_ ? A_codsup : A_codcon;
    g.targetSup = S_codsup;
    g.targetYear = A_codges;
    g.sourceOwner = super_ ? P_codsup : P_codcon;
    // Entry 0 is PREVENTIVO and entry 1 CONSUNTIVO, so this depends on the order in which the
    // constructor adds them.
    g.sourceIsFinal = combos_[3]->currentIndex() == 1;
    g.sourceYear = P_codges;
    return g;
}

QString ChartGenerationWindow::ownerCode(int comboIndex) const
{
    return chosenCode(combos_[comboIndex]);
}

void ChartGenerationWindow::fillYears(QComboBox *combo, const QString &ownerCode)
{
    fillChoices(combo, owners_.years(db_, !super_, ownerCode));
}

// User clicks and choices made by code take the same path. Lists without a case of their own, such
// as 3, only reach chosen().
void ChartGenerationWindow::chooseInList(int index, int entry)
{
    QComboBox *combo = combos_[index];
    {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(entry);
    }
    try {
        // Thrown to reach the catch below, so that a missing entry and a failed read end in the
        // same message.
        if (combo->currentIndex() < 0 && entryNeeded(index))
            throw platform::DbError(platform::DbError::Kind::General, QStringLiteral("no entry"));
        switch (index) {
        case 0:
            if (super_) {
                A_codsup = ownerCode(0);
            } else {
                A_codcon = ownerCode(0);
                // A condominium outside any supercondominium generates with '' as its supercondominium.
                S_codsup = owners_.supercondominiumOf(db_, A_codcon);
            }
            // The refilled list has no year chosen, while A_codges keeps the former owner's year
            // until a new one is picked; conferma() stops as long as list 2 has no entry.
            fillYears(combos_[2], ownerCode(0));
            // Proposes the target's owner as the source too, so chosen(1) runs before chosen(0).
            // The source can be changed afterwards without touching the target.
            chooseInList(1, entry);
            break;
        case 1:
            (super_ ? P_codsup : P_codcon) = ownerCode(1);
            fillYears(combos_[4], ownerCode(1));
            break;
        case 2:
            if (combos_[0]->currentIndex() >= 0)
                A_codges = chosenCode(combo);
            break;
        case 4:
            if (combos_[1]->currentIndex() >= 0)
                P_codges = chosenCode(combo);
            break;
        default:
            break;
        }
        chosen(index, entry);
    } catch (const platform::DbError &) {
        platform::MsgBox(super_ ? QStringLiteral("Selezionare Supercondominio e gestione")
                                : QStringLiteral("Selezionare Condominio e gestione"));
    }
}

// The return value lets generate() show a refusal and leave in one statement, "return stop(...)".
std::nullopt_t ChartGenerationWindow::stop(const QString &message, QWidget *focus)
{
    refuseValue(message, focus, platform::Icon::None);
    return std::nullopt;
}

void ChartGenerationWindow::conferma()
{
    const QString owner = super_ ? QStringLiteral("supercondominio") : QStringLiteral("condominio");
    if (combos_[0]->currentIndex() < 0)
        return (void)stop(QStringLiteral("Selezionare il %1 da preparare!").arg(owner), combos_[0]);
    if (combos_[2]->currentIndex() < 0)
        return (void)stop(QStringLiteral("Selezionare la gestione da preparare!"), combos_[2]);
    if (combos_[1]->currentIndex() < 0)
        return (void)stop(QStringLiteral("Selezionare il %1 da cui copiare!").arg(owner), combos_[1]);
    if (combos_[3]->currentIndex() < 0)
        return (void)stop(kind_.structureMissing, combos_[3]);
    if (combos_[4]->currentIndex() < 0)
        return (void)stop(QStringLiteral("Selezionare la gestione da cui copiare la struttura del preventivo o "
                                         "consuntivo !"),
                          combos_[4]);
    std::optional<QString> message;
    try {
        message = generate();
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
        return;
    }
    if (message)
        platform::MsgBox(*message);
}

// With no condominium chosen the global becomes empty; a supercondominium window leaves it as it
// was.
void ChartGenerationWindow::esci()
{
    if (!super_)
        CondominioCorrente = combos_[0]->currentIndex() >= 0 ? combos_[0]->currentText() : QString();
    close();
}

// The final chart's keys are Cogautos and Cogautoc, so the two variants keep separate positions.
// Closing a visible dialog by button, Esc or title bar passes through here.
void ChartGenerationWindow::done(int result)
{
    savePosition(this, kind_.positionKey + (super_ ? QLatin1Char('s') : QLatin1Char('c')));
    QDialog::done(result);
}
