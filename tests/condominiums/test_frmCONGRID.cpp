#include "condofixture.h"

#include "condominiums/frmCONDOMINI.h"
#include "condominiums/frmCONGRID.h"
#include "condominiums/condominiums.h"
#include "condominiums/frmSCALE.h"

#include "shell/globals.h"
#include "shell/windows.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <memory>

using platform::Answer;

namespace {

const QString kMoreStaircases = QStringLiteral("Il condominio ha più di una scala?");
const QString kUnits = QStringLiteral("Vuoi fare inserimento U.I.?");
const QString kSequential = QStringLiteral("Sequenziale?");
const QString kAutomatic = QStringLiteral("Automatico?");
const QString kOwners = QStringLiteral("Vuoi definire i proprietari?");

}  // namespace

class CondominiumsListTest : public CondoTest {
protected:
    void SetUp() override
    {
        CondoTest::SetUp();
        // The unit and owner windows stand in here: each notes which condominium it found current.
        for (const char *name : {"frmINTS", "frmINTA"})
            registerWindow(QLatin1String(name), OpenRule::Modal, [this, name](QWidget *) -> QWidget * {
                opened << QLatin1String(name) + QLatin1Char(':') + CondominioCorrente;
                auto *dialog = new QDialog;
                // A modal window holds up its caller until it closes. The zero timer fires once
                // its event loop runs and accepts the dialog, so the chain goes on without a
                // handler.
                QTimer::singleShot(0, dialog, &QDialog::accept);
                return dialog;
            });
        registerWindow(QStringLiteral("frmPROINTGRID"), OpenRule::Exclusive, [this](QWidget *) -> QWidget * {
            opened << QStringLiteral("frmPROINTGRID:") + CondominioCorrente;
            // The pointer is kept so that TearDown can delete the widget. As a QPointer it turns
            // null if the window is destroyed earlier, and deleting null does nothing.
            owners = new QWidget;
            return owners;
        });
    }
    // Unregisters the factories before the widget and the base fixture go, so no later opening can
    // reach this object.
    void TearDown() override
    {
        for (const char *name : {"frmINTS", "frmINTA", "frmPROINTGRID"})
            unregisterWindow(QLatin1String(name));
        delete owners;
        CondoTest::TearDown();
    }
    std::unique_ptr<frmCONGRID> open()
    {
        auto w = std::make_unique<frmCONGRID>(db());
        w->show();
        return w;
    }
    static QString current(frmCONGRID &w)
    {
        return w.hasCurrentRow() ? w.MyRS().value("aco_descrb").toString() : QString();
    }
    // Inserts a condominium through the record window, typing its short description.
    void insertThroughWindow(frmCONGRID &w, const QString &descrb)
    {
        // The handler must be set before Cmd_ins is clicked: it fills in and saves the record
        // while the window is open.
        onNextModal("frmCONDOMINI", [descrb](QWidget *modal) {
            static_cast<QLineEdit *>(static_cast<frmCONDOMINI *>(modal)->field("ACO_DESCRB"))->setText(descrb);
            click(modal, "Cmd_salva");
        });
        click(&w, "Cmd_ins");
    }
    // Picks the set-up questions out of the shown boxes by their help context, 97, so
    // confirmations and errors do not mix with them.
    QStringList questions() const
    {
        QStringList out;
        for (const auto &m : boxes.shown())
            if (m.helpContext == 97)
                out << m.text;
        return out;
    }

    QStringList opened;
    QPointer<QWidget> owners;
};

TEST_F(CondominiumsListTest, NewCondominiumIsSavedAndTheSetUpAsksAboutIt)
{
    addCondominium("004", "ZETA");
    auto w = open();
    // The two refusals answer the questions about staircases and about units, in that order.
    boxes.answer(Answer::No).answer(Answer::No);
    insertThroughWindow(*w, "ROSSI");

    // The existing 004 makes the new code 005.
    EXPECT_EQ(column("SELECT ACO_CODCON FROM ANCONDO WHERE ACO_DESCRB = 'ROSSI'"), QStringList{"005"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANTIPCON WHERE ATC_TIPMOV = '004' AND ATC_CODCON = '005' AND ATC_PRINCIP = 1"), 1);
    EXPECT_EQ(column("SELECT ASC_DESCR FROM ANSCALE WHERE ASC_CODCON = '005'"), QStringList{"*"});
    EXPECT_EQ(questions(), (QStringList{kMoreStaircases, kUnits}));
    EXPECT_EQ(CondominioCorrente, "ROSSI");
    EXPECT_EQ(current(*w), "ROSSI");
    EXPECT_TRUE(opened.isEmpty());

    // Just created, it already has its staircase and its account link.
    boxes.clear();
    boxes.answer(Answer::Yes);
    click(w.get(), "Cmd_del");
    EXPECT_EQ(boxes.texts(), (QStringList{"Confermi cancellazione ?", kRelatedData}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCONDO"), 2);
}

TEST_F(CondominiumsListTest, AnInsertionLeftUnsavedAsksNothing)
{
    auto w = open();
    // The first insertion leaves a saved row as current. The silence after the cancelled one
    // therefore comes from nothing having been saved, not from an empty list.
    boxes.answer(Answer::No).answer(Answer::No);
    insertThroughWindow(*w, "PRIMO");
    boxes.clear();
    CondominioCorrente = "ALTRO";
    onNextModal("frmCONDOMINI", [](QWidget *modal) { click(modal, "Cmd_annulla"); });
    click(w.get(), "Cmd_ins");
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(CondominioCorrente, "ALTRO");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCONDO"), 1);
}

TEST_F(CondominiumsListTest, MoreStaircasesOpensTheNewOnesStaircasesThenTheUnits)
{
    // Staircase 010 belongs to another condominium but still counts for the next code, so VERDI,
    // itself 001, gets staircase 011.
    addStaircase("010", "999", "ALTRA");
    auto w = open();
    QStringList staircasesShown;
    onNextModal("frmSCALE", [&](QWidget *modal) {
        auto *scale = static_cast<frmSCALE *>(modal);
        staircasesShown << scale->windowTitle() << scale->grid()->model()->index(0, 0).data().toString();
        click(modal, "Cmd_annulla");
    });
    // Four answers serve the four questions in order: staircases, units, sequential, owners. Yes
    // to the sequential one skips the automatic one.
    boxes.answer(Answer::Yes).answer(Answer::Yes).answer(Answer::Yes).answer(Answer::Yes);
    insertThroughWindow(*w, "VERDI");

    EXPECT_EQ(staircasesShown, (QStringList{"Scale di VERDI", "*"}));
    // FilScala holds the code of the condominium, 001, and not that of its staircase, 011.
    EXPECT_EQ(w->FilScala, "001");
    EXPECT_EQ(questions(), (QStringList{kMoreStaircases, kUnits, kSequential, kOwners}));
    EXPECT_EQ(opened, (QStringList{"frmINTS:VERDI", "frmPROINTGRID:VERDI"}));
    EXPECT_EQ(column("SELECT ASC_CODSCA FROM ANSCALE WHERE ASC_CODCON = '001'"), QStringList{"011"});
}

TEST_F(CondominiumsListTest, UnitQuestionsChooseTheWindow)
{
    struct Case {
        std::vector<Answer> answers;  // after "Vuoi fare inserimento U.I.?" Yes
        QStringList questions;
        QStringList opened;
    };
    // Traced for the first row: units Yes, sequential No, automatic Yes, which opens frmINTA, then
    // owners No. In the second row both ways are refused, so no window opens and the owners
    // question is not asked.
    const Case cases[] = {
        {{Answer::No, Answer::Yes, Answer::No}, {kUnits, kSequential, kAutomatic, kOwners}, {"frmINTA:BIANCHI"}},
        {{Answer::No, Answer::No}, {kUnits, kSequential, kAutomatic}, {}},
    };
    addCondominium("001", "BIANCHI");
    for (const Case &c : cases) {
        boxes.clear();
        // The log and the global outlive a pass, so they are emptied for the next case; otherwise
        // BIANCHI would be found from the pass before.
        opened.clear();
        CondominioCorrente.clear();
        auto w = open();
        // The staircase window is left without saving, and the unit questions follow all the same.
        onNextModal("frmSCALE", [](QWidget *modal) { click(modal, "Cmd_annulla"); });
        boxes.answer(Answer::Yes);
        for (Answer a : c.answers)
            boxes.answer(a);
        // "&Scale" on an existing condominium leads to the units as well.
        click(w.get(), "Cmd_scale");
        EXPECT_EQ(questions(), c.questions);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(CondominioCorrente, "BIANCHI");
    }
}

TEST_F(CondominiumsListTest, EmptyListAsksForACondominium)
{
    auto w = open();
    for (const char *button : {"Cmd_scale", "Cmd_del", "Cmd_mod"})
        click(w.get(), button);
    // One message for each of the three buttons; QStringList(3, text) repeats the text three
    // times.
    EXPECT_EQ(boxes.texts(), QStringList(3, "Selezionare un condominio !"));
    EXPECT_EQ(boxes.shown().front().icon, platform::Icon::Critical);
}

TEST_F(CondominiumsListTest, LabelShowsTheSupercondominiumOfTheCurrentRow)
{
    addSupercondominium("01", "GRANDE");
    addCondominium("001", "ALFA", "01");
    addCondominium("002", "BETA");
    auto w = open();
    EXPECT_EQ(w->LabelSup->text(), "GRANDE");
    // The current column is kept and only the row changes.
    w->grid()->setCurrentIndex(w->grid()->model()->index(1, w->grid()->currentIndex().column()));
    EXPECT_EQ(current(*w), "BETA");
    EXPECT_EQ(w->LabelSup->text(), "");
}

TEST_F(CondominiumsListTest, ModifyShowsTheChangedRowAsCurrent)
{
    addCondominium("001", "ALFA");
    addCondominium("002", "BETA");
    auto w = open();
    onNextModal("frmCONDOMINI", [](QWidget *modal) {
        static_cast<QLineEdit *>(static_cast<frmCONDOMINI *>(modal)->field("ACO_DESCRB"))->setText("ZULU");
        click(modal, "Cmd_salva");
    });
    click(w.get(), "Cmd_mod");
    // The current row follows the changed record under its new description, instead of passing to
    // BETA.
    EXPECT_EQ(current(*w), "ZULU");
    EXPECT_TRUE(boxes.shown().empty());  // no set-up after a change
}

TEST_F(CondominiumsListTest, OlmetoEditionNamesTheButtonComparto)
{
    // The edition is read from this global, so it is set before the window is built.
    ModoOlmeto = true;
    auto w = open();
    auto *button = w->findChild<QPushButton *>("Cmd_scale");
    EXPECT_EQ(button->text(), "C&omparto");
    EXPECT_EQ(button->toolTip(), "Seleziona i comparti del condominio");
    addCondominium("001", "ALFA");
    // The row was inserted straight into the table after the window had opened, and activate makes
    // the window pick it up.
    w->activate();
    QString caption;
    onNextModal("frmSCALE", [&](QWidget *modal) {
        caption = modal->windowTitle();
        click(modal, "Cmd_annulla");
    });
    // Refuses the units question that comes after the staircase window.
    boxes.answer(Answer::No);
    button->click();
    EXPECT_EQ(caption, "Comparti di ALFA");
}
