/*
 * Two dialogs built on the shared unit selection: one gives a typed quantity to the marked units
 * as their minimum, the other sets the reduced allowance of the listed units. Each constructor
 * adds its buttons and then loads the bar. The handlers check the choices, write through
 * WaterAssign under a guard and report the outcome. For the minimum, a single marked unit is
 * confirmed and written here, while two or more are handed to the split dialog.
 */
#include "frmASSMIN.h"

#include "assignment.h"
#include "frmASSMIN1.h"
#include "waterbar.h"

#include "forms/buttonbar.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"
#include "shell/typednumbers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// ModoMinimo changes only the title here; both modes share the same checks, column widths and
// writes.
frmASSMIN::frmASSMIN(platform::Database &db, QWidget *parent)
    : AssignWindow(db, QStringLiteral("frmASSMIN"),
                   ModoMinimo ? QStringLiteral("Assegnazione minimo") : QStringLiteral("Assegnazione tariffa base"),
                   QStringLiteral("AssminCol"), QStringLiteral("Scale"), parent)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Modulo"), this));
    quantity_ = new QLineEdit(QStringLiteral("0"), this);
    quantity_->setObjectName(QStringLiteral("txtFields(0)"));
    quantity_->setAlignment(Qt::AlignRight);
    quantity_->setMaximumWidth(140);
    installKeyFilter(quantity_, SoloDecimali);
    row->addWidget(quantity_);
    row->addStretch(1);
    top()->addLayout(row);

    auto *confirm = addButton(this, buttons(), "Cmd_con", QStringLiteral("&Conferma selezione"),
                              QStringLiteral("Prosegui nell'assegnazione"));
    // Index 1 is just behind the leading stretch, so the confirm button comes before the clear and
    // invert buttons of the base class.
    buttons()->insertWidget(1, confirm);
    auto *exit = addButton(this, buttons(), "Cmd_esci", QStringLiteral("&Esci"),
                           QStringLiteral("Esci dalla maschera assegnazione "));
    connect(confirm, &QPushButton::clicked, this, &frmASSMIN::confermaSelezione);
    connect(exit, &QPushButton::clicked, this, &AssignWindow::esci);
    // Loading comes last, when the widgets and connections exist, so that a choice made during it
    // finds its handlers in place.
    bar_->load();
}

void frmASSMIN::confermaSelezione()
{
    const auto refuse = [](const QString &message, QWidget *focus) { refuseValue(message, focus); };
    if (bar_->keyG().isEmpty())
        return refuse(QStringLiteral("Selezionare gestione!"), bar_->list(3));
    if (bar_->keyCN().isEmpty())
        return refuse(QStringLiteral("Selezionare contatore!"), bar_->list(2));
    const QString text = quantity_->text().trimmed();
    if (text.isEmpty())
        return refuse(QStringLiteral("Inserire minimo!"), quantity_);
    // Blank text has been refused above with its own message, so an empty result here means text
    // that is not a number. Zero passes the next check and is a permitted minimum.
    const auto minimo = parseDecimal(text);
    if (!minimo)
        return refuse(QStringLiteral("Valore non valido!"), quantity_);
    if (*minimo < 0)
        return refuse(QStringLiteral("Inserire minimo maggiore o uguale a 0!"), quantity_);
    guarded(objectName(), [&] {
        // The units come from the marks stored in TMPASSMIN, not from the rows highlighted in the
        // grid.
        const std::vector<WaterAssign::Unit> units = WaterAssign::listed(db_, true);
        if (units.empty()) {
            refuse(QStringLiteral("Selezionare almeno un interno!"), nullptr);
            return;
        }
        if (units.size() >= 2) {
            // The split dialog receives the codes together with the texts on display, and the
            // quantity both as a number and as typed.
            const SplitContext context{bar_->keyC(), bar_->keyS(), bar_->keyG(), bar_->keyCN(), *minimo, text,
                                       bar_->list(0)->currentText(), bar_->list(1)->currentText(), bar_->meterText(),
                                       bar_->yearText()};
            frmASSMIN1 split(db_, context, this);
            split.exec();
            // This window closes only when the split was left through its exit; otherwise it stays
            // open with its selection for another try.
            if (split.leftWithExit())
                close();
            return;
        }
        // The share is rounded before the question, so the user confirms the very number that is
        // written. Halves go to the even number: 12.5 becomes 12 and 13.5 becomes 14.
        const double share = WaterAssign::oneUnitShare(*minimo);
        if (platform::MsgBox(QStringLiteral("Confermi la ripartizione di ") + QString::number(share) + QStringLiteral(" ?"),
                             platform::Buttons::YesNo)
            != platform::Answer::Yes)
            return;
        {
            // The inner block ends the wait cursor before the closing message appears.
            platform::WaitCursor wait;
            WaterAssign::assignMinimum(db_, bar_->keyG(), bar_->keyCN(), units.front(), share);
        }
        platform::MsgBox(QStringLiteral("Ripartizione effettuata."), platform::Buttons::Ok, platform::Icon::Information);
        close();
    });
}

frmTARAGE::frmTARAGE(platform::Database &db, QWidget *parent)
    : AssignWindow(db, QStringLiteral("frmTARAGE"), QStringLiteral("Assegnazione tariffa agevolata"),
                   QStringLiteral("TarageCol"), QStringLiteral("Scala"), parent)
{
    auto *run = addButton(this, buttons(), "Cmd_con", QStringLiteral("E&labora"),
                          QStringLiteral("Assegnazione tariffa agevolata"));
    buttons()->insertWidget(1, run);
    auto *exit = addButton(this, buttons(), "Cmd_esci", QStringLiteral("&Esci"),
                           QStringLiteral("Esci dalla maschera assegnazione tariffa agevolata"));
    connect(run, &QPushButton::clicked, this, &frmTARAGE::elabora);
    connect(exit, &QPushButton::clicked, this, &AssignWindow::esci);
    bar_->load();
}

void frmTARAGE::elabora()
{
    // The test is on listed units, not marked ones. With 10 listed and 3 marked, 3 get the
    // allowance of 96 and 7 get 0; with none marked the run still goes ahead and sets them all to
    // 0.
    if (!marks_->loaded() || marks_->total() == 0)
        return;
    if (bar_->keyG().isEmpty()) {
        refuseValue(QStringLiteral("Selezionare gestione!"), bar_->list(3));
        return;
    }
    if (bar_->keyCN().isEmpty()) {
        refuseValue(QStringLiteral("Selezionare contatore!"), bar_->list(2));
        return;
    }
    // Answering no closes this window, whereas in the minimum dialog it only cancels the
    // assignment.
    if (platform::MsgBox(QStringLiteral("Confermi l'assegnazione tariffa agevolata?"), platform::Buttons::YesNo)
        != platform::Answer::Yes) {
        close();
        return;
    }
    // A failed write returns here without the success message and leaves the window open with its
    // marks.
    if (!guarded(objectName(), [this] {
            platform::WaitCursor wait;
            WaterAssign::assignReduced(db_, bar_->keyG(), bar_->keyCN());
        }))
        return;
    platform::MsgBox(QStringLiteral("Assegnazione effettuata."), platform::Buttons::Ok, platform::Icon::Information);
    close();
}
