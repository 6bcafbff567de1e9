/*
 * Drives the list of years and its record window through their widgets, on a database that starts
 * with two condominiums and one supercondominium. A test sets the current condominium and opens
 * the list with `open`, queues a handler for the record window, and only then clicks the list
 * button that brings that window up. The outcome is read from the tables, from the list's current
 * row and from the message texts gathered in `boxes`. Globals such as CondominioCorrente and
 * ModoRate carry choices between the windows, so the order of these steps matters.
 */
#include "yearsfixture.h"

#include "years/frmCAUSGRID.h"
#include "years/frmGEST.h"
#include "years/frmGESTGRID.h"

#include "forms/fieldwidgets.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "shell/globals.h"
#include "shell/windows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

using platform::Answer;

class YearsListTest : public YearsTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the owners below are written to the database
        // it prepares.
        YearsTest::SetUp();
        addCondo("001", "ROSSI");
        addCondo("002", "VERDI");
        addSuper("07", "SUPER");
    }
    void TearDown() override
    {
        // One test registers a factory that captures its local variables by reference. Removing it
        // here also covers a test that an ASSERT ends early, so the registry keeps no reference to
        // dead locals.
        unregisterWindow("frmCAUSGRID");
        YearsTest::TearDown();
    }
    std::unique_ptr<frmGESTGRID> open(const QString &condo = "ROSSI")
    {
        // The list picks its starting condominium by this name, so it must be set before the
        // window is built. A name that matches nothing, such as "NOBODY", leaves no owner chosen.
        CondominioCorrente = condo;
        auto w = std::make_unique<frmGESTGRID>(db());
        w->show();
        return w;
    }
    // Fills the record window that the next modal shows, then presses one of its buttons.
    void fillRecord(const QString &descr, const QString &from, const QString &to, const QString &rate,
                    const char *button)
    {
        // The handler runs later, during the click that shows the window, so it copies the
        // arguments. For `button` only the pointer is copied, hence callers pass a string literal.
        onNextModal([=](QWidget *record) {
            record->findChild<QLineEdit *>("txtFields(0)")->setText(descr);
            record->findChild<QLineEdit *>("MaskEdFields(0)")->setText(from);
            record->findChild<QLineEdit *>("MaskEdFields(1)")->setText(to);
            // Leaving the start date completes a two-digit year.
            checkDateField(record->findChild<QLineEdit *>("MaskEdFields(0)"));
            // A null rate leaves the field as the window filled it, while an empty text is really
            // typed in, which is how a missing number of rates is tested.
            if (!rate.isNull())
                record->findChild<QLineEdit *>("txtFields(1)")->setText(rate);
            click(record, button);
            // A refused record leaves the window open. Cancelling it lets the modal end, so that
            // the click in the test can return.
            if (record->isVisible())
                click(record, "Cmd_annulla");
        });
    }
    platform::MsgBoxScript boxes;
};

TEST_F(YearsListTest, FirstClosedYearOfAnEmptyListIsShown)
{
    auto w = open();
    EXPECT_FALSE(w->hasCurrentRow());
    fillRecord("ESERCIZIO 2023", "01/01/2023", "31/12/2023", {}, "Cmd_salva");
    click(w.get(), "Cmd_igc");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(",").toStdString();
    ASSERT_TRUE(w->hasCurrentRow());
    EXPECT_EQ(w->MyRS().value("AGE_DESCR").toString(), "ESERCIZIO 2023");
    EXPECT_EQ(w->MyRS().value("AGE_RATE").toInt(), 1);
    // The table holds the date as 2023-01-01. The day-first form comes from the column's delegate,
    // so the test asks the delegate for the text instead of reading the model.
    auto *grid = w->findChild<QTableView *>("DBGrid1");
    const QModelIndex start = grid->model()->index(0, w->MyRS().fieldIndex("AGE_DTINI"));
    auto *shown = qobject_cast<QStyledItemDelegate *>(grid->itemDelegateForColumn(start.column()));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->displayText(start.data(), QLocale()), "01/01/2023");
    // Three accounts (A, ZZ and $) with one sub-account each make the six rows.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCONS"), 6);
    EXPECT_EQ(frmGEST::Ges, "0001");
    EXPECT_EQ(frmGEST::Con, "001");
}

TEST_F(YearsListTest, NewYearStoresItsPlanAndOpensTheCausesOnIt)
{
    frmCAUSGRID *causes = nullptr;
    QString modeSeen;
    registerWindow("frmCAUSGRID", OpenRule::Exclusive, [&](QWidget *) -> QWidget * {
        // ModoRate has to be read while the causes window is being made: it is "A" at this moment
        // and empty again once the click has returned.
        modeSeen = ModoRate;
        causes = new frmCAUSGRID(db());
        return causes;
    });
    auto w = open();
    trackWindow("frmGESTGRID", w.get());
    // "24__" is a two-digit year with the rest of the mask unfilled. Leaving the field completes
    // it, so the table receives 2024-01-01.
    fillRecord("GESTIONE 2024", "01/01/24__", "31/12/2024", "3", "Cmd_rate");
    click(w.get(), "Cmd_ins");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(",").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCAUS WHERE ACA_CODGES = '0001'"), 3);
    EXPECT_EQ(value("SELECT AGE_DTINI FROM ANGEST").toString(), "2024-01-01");
    ASSERT_NE(causes, nullptr);
    EXPECT_EQ(modeSeen, "A");
    EXPECT_TRUE(ModoRate.isEmpty());
    EXPECT_EQ(causes->Combokey(0)->currentText(), "ROSSI");
    // The causes open tied to the new year: its owner is shown but cannot be changed, and there is
    // one row for each of the three rates.
    EXPECT_FALSE(causes->Combokey(0)->isEnabled());
    EXPECT_EQ(causes->Combokey(2)->currentText(), "GESTIONE 2024");
    EXPECT_EQ(causes->rows().size(), 3u);
    EXPECT_FALSE(causes->findChild<QPushButton *>("Cmd_ins")->isEnabled());
    ASSERT_TRUE(w->hasCurrentRow());
    EXPECT_EQ(w->MyRS().value("AGE_RATE").toInt(), 3);
    causes->close();
    // The factory made this window without a parent, so the test has to delete it.
    delete causes;
}

TEST_F(YearsListTest, RecordChecksKeepTheWindowOpenAndWriteNothing)
{
    auto w = open();
    // The description, the end date and the rate are all wrong here, yet a single message is
    // expected because the checks stop at the first failure. The third record has equal dates,
    // which pass, so only its empty rate is refused.
    fillRecord("", "01/01/2024", "", "0", "Cmd_rate");
    click(w.get(), "Cmd_ins");
    fillRecord("G", "02/01/2024", "01/01/2024", "1", "Cmd_rate");
    click(w.get(), "Cmd_ins");
    fillRecord("G", "01/01/2024", "01/01/2024", "", "Cmd_rate");
    click(w.get(), "Cmd_ins");
    EXPECT_EQ(boxes.texts(), (QStringList{"Inserire la descrizione !",
                                          "La data fine deve essere maggiore di quella inizio!",
                                          "Inserire il numero di rate !"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANGEST") + count("SELECT COUNT(*) FROM ANCAUS"), 0);
}

TEST_F(YearsListTest, NoChoiceAsksForOne)
{
    auto w = open("NOBODY");
    click(w.get(), "Cmd_ins");
    click(w.get(), "Cmd_igc");
    click(w.get(), "Cmd_mod");
    click(w.get(), "Cmd_del");
    // The first three buttons ask for an owner, while deletion asks for a year.
    EXPECT_EQ(boxes.texts(), (QStringList{"Selezionare un condominio o un supercondominio!",
                                          "Selezionare un condominio o un supercondominio!",
                                          "Selezionare un condominio o un supercondominio!",
                                          "Selezionare una gestione!"}));
}

TEST_F(YearsListTest, SupercondominiumYearsAndModification)
{
    // A blank condominium code, as spaces or as empty text, makes a year the supercondominium's
    // own. MIXED names condominium 001 and must stay out, which leaves two rows.
    addYear("0001", "   ", "07", "SUP 2023", "2023-01-01", 1);
    addYear("0002", "", "07", "SUP 2024", "2024-01-01", 1);
    addYear("0003", "001", "07", "MIXED", "2024-01-01", 1);
    db().exec("UPDATE ANGEST SET AGE_RCODGES = '0001', AGE_RDESCR = 'SUP 2023', AGE_CHIUSA = 1 WHERE AGE_CODGES = '0002'");
    auto w = open();
    w->Combokey(1)->setCurrentIndex(0);
    EXPECT_EQ(w->Combokey(0)->currentIndex(), -1);
    EXPECT_EQ(w->txtKey, "07");
    ASSERT_EQ(w->MyRS().recordCount(), 2);
    // The latest start comes first, so the current row is year 0002, the one that Cmd_mod opens
    // below.
    EXPECT_EQ(w->MyRS().value("AGE_DESCR").toString(), "SUP 2024");

    onNextModal([](QWidget *record) {
        EXPECT_EQ(record->findChild<QLabel *>("LC")->text(), "GESTIONE CHIUSA");
        auto *carried = record->findChild<QComboBox *>("comboFields(0)");
        EXPECT_EQ(carried->currentText(), "SUP 2023");
        EXPECT_FALSE(record->findChild<QLineEdit *>("txtFields(1)")->isEnabled());
        carried->setCurrentIndex(carried->count() - 1);  // the empty entry clears the carried year
        record->findChild<QComboBox *>("Combokey(0)")->setCurrentIndex(10);
        click(record, "Cmd_salva");
    });
    click(w.get(), "Cmd_mod");
    // Clearing the carried year must empty both its code and its description, hence two empty
    // columns before the L.
    EXPECT_EQ(rows("SELECT AGE_RCODGES, AGE_RDESCR, AGE_TIPINT FROM ANGEST WHERE AGE_CODGES = '0002'"),
              QStringList{"||L"});
}

TEST_F(YearsListTest, DeletionAsksAndRemovesTheChart)
{
    addYear("0001", "001", "  ", "G", "2023-01-01", 1);
    // The chart needs a '$' row, since the deletion refuses a chart without one.
    db().exec("INSERT INTO ANCONS (ACN_CODGES, ACN_CONTO, ACN_SOTTO) VALUES ('0001', '$', '')");
    auto w = open();
    boxes.answer(Answer::No);
    click(w.get(), "Cmd_del");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANGEST"), 1);
    boxes.answer(Answer::Yes);
    click(w.get(), "Cmd_del");
    // The front entry is the first question, the one answered No.
    EXPECT_EQ(boxes.shown().front().helpContext, 175);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANGEST") + count("SELECT COUNT(*) FROM ANCONS"), 0);
    EXPECT_FALSE(w->hasCurrentRow());
}

TEST_F(YearsListTest, ExitRemembersTheCondominiumAndWidths)
{
    auto w = open();
    w->Combokey(1)->setCurrentIndex(0);
    click(w.get(), "Cmd_esci");
    // With a supercondominium chosen there is no condominium name to remember, so the "ROSSI" set
    // by `open` is replaced by an empty text.
    EXPECT_EQ(CondominioCorrente, "");
    EXPECT_TRUE(platform::Settings::contains("Settings", "GestgridCol 4Height"));
}

TEST_F(YearsListTest, DateFieldCompletesTheYear)
{
    YearRecordContext ctx{true, false, YearOwner{true, "001"}, {}};
    frmGEST record(db(), ctx);
    auto *field = record.findChild<QLineEdit *>("MaskEdFields(0)");
    // Here 45 becomes 1945, whereas 24 became 2024 in the new-year test, so the century depends on
    // the two digits.
    field->setText("01/01/45__");
    EXPECT_TRUE(checkDateField(field));
    EXPECT_EQ(field->text(), "01/01/1945");
    field->setText("31/02/2024");
    EXPECT_FALSE(checkDateField(field));
    EXPECT_EQ(boxes.texts(), QStringList{"Data non corretta !"});
}
