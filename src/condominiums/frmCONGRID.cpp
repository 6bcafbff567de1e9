/*
 * Lists the condominiums and leads the user through the set-up of a new one. The base ListWindow
 * runs the list from condominiumsParams() and calls back runRecordWindow() and deleteRow(); this
 * class adds the supercondominium label and the staircases button. After an insertion, control
 * passes from runRecordWindow() to guidedSetupAfterInsert(), then to scale() or straight to
 * unitQuestions(). These steps read the current row of MyRS(), so the right row must be current
 * before they start, and they leave its description in CondominioCorrente.
 */
#include "frmCONGRID.h"

#include "condominiums.h"
#include "supercondominiums.h"
#include "frmCONDOMINI.h"
#include "frmSCALE.h"

#include "forms/guard.h"
#include "platform/msgbox.h"
#include "shell/globals.h"
#include "shell/windows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

ListWindowParams condominiumsParams()
{
    ListWindowParams p;
    p.name = QStringLiteral("frmCONGRID");
    p.caption = QStringLiteral("Condominii");
    // All columns are selected, not just the four shown: aco_codsup is needed for the label and
    // aco_codcon for the staircases.
    p.recordSource = QStringLiteral("select * from ancondo order by aco_descrb");
    p.typeAheadField = QStringLiteral("aco_descrb");
    p.codeField = QStringLiteral("aco_codcon");
    p.widthKeyPrefix = QStringLiteral("CongridCol");
    p.columns = {{QStringLiteral("aco_descrb"), QStringLiteral("Descrizione breve")},
                 {QStringLiteral("aco_descr1"), QStringLiteral("Denominazione")},
                 {QStringLiteral("aco_descr2"), QStringLiteral("Via e numero civico")},
                 {QStringLiteral("aco_citta"), QStringLiteral("Citta")}};
    p.emptySelectionMessage = QStringLiteral("Selezionare un condominio !");
    p.insertTip = QStringLiteral("Inserisci un nuovo condominio");
    p.modifyTip = QStringLiteral("Modifica il condominio");
    p.deleteTip = QStringLiteral("Elimina un condominio");
    p.exitTip = QStringLiteral("Esci dall'anagrafica condomini");
    return p;
}

// The questions of the set-up, each with its help page.
bool ask(const QString &question)
{
    // Anything but Yes, including a box closed without an answer, counts as no.
    return platform::MsgBox(question, Buttons::YesNo, Icon::Question, 97) == Answer::Yes;
}

}  // namespace

frmCONGRID::frmCONGRID(platform::Database &db, QWidget *parent) : ListWindow(db, condominiumsParams(), parent)
{
    auto *picSelect = new QWidget(this);
    picSelect->setObjectName(QStringLiteral("picSelect"));
    auto *bar = new QHBoxLayout(picSelect);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(new QLabel(QStringLiteral("Supercondominio"), picSelect));
    // Must exist before the first updateLabelSup() at the end of the constructor, which writes to
    // it.
    LabelSup = new QLabel(picSelect);
    LabelSup->setObjectName(QStringLiteral("LabelSup"));
    bar->addWidget(LabelSup, 1);
    setSelectorBar(picSelect);

    // After "E&limina", before "&Esci".
    auto *scala = ModoOlmeto ? addButton(QStringLiteral("Cmd_scale"), QStringLiteral("C&omparto"),
                                         QStringLiteral("Seleziona i comparti del condominio"), exitButtonIndex())
                             : addButton(QStringLiteral("Cmd_scale"), QStringLiteral("&Scale"),
                                         QStringLiteral("Seleziona le/a scala del condominio"), exitButtonIndex());
    connect(scala, &QPushButton::clicked, this, [this] {
        guarded(objectName(), [&] {
            scale();
        });
    });

    connect(this, &ListWindow::currentRowChanged, this, [this] { updateLabelSup(); });
    // Fills the label for the row that is already current, for which no signal has arrived since
    // the connection was made.
    updateLabelSup();
}

void frmCONGRID::updateLabelSup()
{
    // Without a current row there is no aco_codsup to read.
    if (!hasCurrentRow())
        return;
    guarded(objectName(), [&] {
        LabelSup->setText(Supercondominiums::description(db(), MyRS().value(QStringLiteral("aco_codsup")).toString()));
    });
}

QString frmCONGRID::runRecordWindow()
{
    // Copied before the record window runs, so that the test below depends on how the window was
    // opened and not on what M_Ins holds afterwards.
    const bool insert = M_Ins;
    const QString code = runRecord<frmCONDOMINI>();
    // The set-up follows only a condominium actually saved, and concerns that one.
    if (insert && !code.isEmpty()) {
        // The new condominium has to become the current row first: the set-up takes its code and
        // description from MyRS(), and would otherwise work on the row selected before the
        // insertion.
        showRow(code);
        updateLabelSup();
        try {
            guidedSetupAfterInsert();
        } catch (const platform::DbError &) {
            // An unexpected failure ends the set-up without a word; the list stays where it is.
        }
    }
    return code;
}

std::optional<Refusal> frmCONGRID::deleteRow(const QString &code) { return Condominiums::remove(db(), code); }

void frmCONGRID::showStaircases()
{
    // The code and the description are copied into members before the modal window opens, so what
    // it is given does not depend on the list's current row.
    FilScala = MyRS().value(QStringLiteral("aco_codcon")).toString();
    Descond = MyRS().value(QStringLiteral("aco_descrb")).toString();
    frmSCALE staircases(db(), FilScala, Descond, ModoOlmeto, this);
    staircases.exec();
}

void frmCONGRID::scale()
{
    if (!hasCurrentRow()) {
        platform::MsgBox(QStringLiteral("Selezionare un condominio !"), Buttons::Ok, Icon::Critical);
        return;
    }
    // The window runs modally, and its result is not examined: the questions on the units follow
    // whether the staircases were saved or abandoned.
    showStaircases();
    unitQuestions();
}

void frmCONGRID::guidedSetupAfterInsert()
{
    CondominioCorrente = MyRS().value(QStringLiteral("aco_descrb")).toString();
    if (ask(QStringLiteral("Il condominio ha più di una scala?"))) {
        // scale() ends by calling unitQuestions() itself; returning here keeps the same questions
        // from being asked twice.
        scale();
        return;
    }
    unitQuestions();
}

void frmCONGRID::unitQuestions()
{
    // Needed when the user arrives from the staircases button, because only the guided set-up has
    // stored the description beforehand.
    if (hasCurrentRow())
        CondominioCorrente = MyRS().value(QStringLiteral("aco_descrb")).toString();
    if (!ask(QStringLiteral("Vuoi fare inserimento U.I.?")))
        return;
    // The questions form a chain. Yes here opens frmINTS; no here and yes to the next opens
    // frmINTA; no to both returns, so the owners are asked about only after one of the two windows
    // was requested.
    if (ask(QStringLiteral("Sequenziale?")))
        openWindow(QStringLiteral("frmINTS"));
    else if (ask(QStringLiteral("Automatico?")))
        openWindow(QStringLiteral("frmINTA"));
    else
        return;
    if (ask(QStringLiteral("Vuoi definire i proprietari?"))) {
        OpenHooks hooks;
        hooks.skipCountTest = true;
        openWindow(QStringLiteral("frmPROINTGRID"), hooks);
    }
}
