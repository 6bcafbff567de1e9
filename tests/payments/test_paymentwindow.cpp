#include "support/apptest.h"
#include "support/cellkeys.h"
#include "support/currency.h"
#include "support/datecases.h"
#include "support/ledger.h"
#include "support/windowfocus.h"

#include "payments/frmVERPROP.h"

#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/units.h"
#include "shell/funzioni.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using platform::Answer;

namespace {

// Owner 00001 (BIANCHI ANNA) holds units 0001 and 0004 of ROSSI, with requests of 60 and 80 on 0001
// and of 40 on 0004; BANCA UNO is linked to ROSSI.
class PaymentWindowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        platform::setClock(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
        estate().standard();
        estate()
            .ownership("0004", "00001")
            .finalRow("0001", "ZZ", "", "Versamenti", "A")
            .row("ANTIPMOV", {{"ATI_TIPMOV", "100"}, {"ATI_DESCR", "BANCA UNO"}, {"ATI_BCA", "B"}})
            .row("ANTIPCON", {{"ATC_CODCON", "001"}, {"ATC_TIPMOV", "100"}})
            .row("ANTIPCON", {{"ATC_CODCON", "001"}, {"ATC_TIPMOV", "004"}});
        request("C00001", "0001", 60, "2026-01-31");
        request("C00002", "0004", 40, "2026-02-28");
        request("C00003", "0001", 80, "2026-03-31");
        window = new frmVERPROP(db());
        window->show();
    }

    void TearDown() override
    {
        delete window;
        platform::setClock({});
        AppTest::TearDown();
    }

    void request(const QString &cause, const QString &unit, double amount, const QString &due)
    {
        estate().cause(cause, "0001", cause.right(3), 0);
        estate().row("ANRICH", {{"ARI_CODCON", "001"}, {"ARI_CODSUP", ""}, {"ARI_CODGES", "0001"}, {"ARI_CODINT", unit},
                                {"ARI_CODPER", "00001"}, {"ARI_CODCAU", cause}, {"ARI_IMPORTO", amount},
                                {"ARI_DTSCAD", due}});
    }

    template <class W>
    W *child(const QString &name)
    {
        auto *w = window->findChild<W *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QString text(const QString &label) { return child<QLabel>(label)->text(); }
    bool enabled(const QString &name) { return child<QWidget>(name)->isEnabled(); }

    // Owner, account and amount chosen as the user does, then Seleziona.
    void select(const QString &account, const QString &amount)
    {
        auto *owners = child<QComboBox>("DBComboPro");
        choose(window, "DBComboPro", owners->findData("00001"));
        auto *accounts = child<QComboBox>("Combokey(1)");
        choose(window, "Combokey(1)", accounts->findData(account));
        typeInto(child<QLineEdit>("txtFields(0)"), amount);
        click(window, "Cmd_sel");
    }

    // "cause due owed V confirmed" of the grid's rows.
    QStringList grid()
    {
        QStringList out;
        const auto *model = window->rowsModel();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data().toString();
            out << cells.join('|');
        }
        return out;
    }

    frmVERPROP *window = nullptr;
};

TEST_F(PaymentWindowTest, AmountDistributedAndPostedOnABank)
{
    select("100", "150");

    EXPECT_EQ(text("lbl(11)"), "ROSSI A APPARTAMENTO 0001");
    EXPECT_EQ(child<QLineEdit>("MaskEdFields(1)")->displayText(), "05/03/2026");  // a bank takes a value date
    EXPECT_EQ(grid(), QStringList({"rata 001|31/01/2026|60,00||0,00", "rata 003|31/03/2026|80,00||0,00"}));
    for (const char *off : {"Cmd_sel", "DBComboPro", "txtFields(0)", "OptionEL(1)"})
        EXPECT_FALSE(enabled(off)) << off;

    click(window, "Cmd_dis");
    EXPECT_FALSE(enabled("Cmd_dis"));
    // Oldest first over both units: 60 and 40, then 50 of the 80.
    EXPECT_EQ(grid(), QStringList({"rata 001|31/01/2026|60,00|V|60,00", "rata 003|31/03/2026|80,00||50,00"}));
    EXPECT_EQ(text("lbl(8)"), "110,00");
    EXPECT_EQ(text("lbl(10)"), "150,00");
    EXPECT_EQ(child<QLineEdit>("txtFields(0)")->text(), "0,00");
    click(window, "Cmd_suc");
    EXPECT_EQ(text("lbl(11)"), "ROSSI B APPARTAMENTO 0004");
    EXPECT_EQ(grid(), QStringList({"rata 002|28/02/2026|40,00|V|40,00"}));
    EXPECT_EQ(text("lbl(8)"), "40,00");

    db().exec("UPDATE TBMOV SET TBM_CTMOV = 1040");
    boxes.answer(Answer::Yes).answer(Answer::Yes);
    click(window, "Cmd_salva");

    // A bank without "Stampa ricevuta" offers no receipt.
    EXPECT_EQ(boxes.texts(),
              QStringList({"Confermi l'importo di Euro 150,00?", "Registro pagamento?", "Inserito movimento 1041"}));
    EXPECT_EQ(rows("SELECT AMO_CODMOV, AMO_CONTO, AMO_SOTTO, AMO_IMPORTO, AMO_CAUSALE, AMO_PUNT FROM ANMOVIME"
                   " ORDER BY AMO_CODMOV"),
              QStringList({"   1041|xy||150|BIANCHI ANNA|", "   1042|ZZ|001|60|BIANCHI ANNA|   1041",
                           "   1043|ZZ|002|40|BIANCHI ANNA|   1041", "   1044|ZZ|003|50|BIANCHI ANNA|   1041"}));
    EXPECT_EQ(rowsOffTheirMovements(db(), "0001"), QStringList());
    EXPECT_EQ(chartTotals(db(), "0001", "ZZ", ""), "0|150|150");

    // Ready for the next payment: nothing loaded, the amounts shown as amounts are, the date and the account kept.
    EXPECT_TRUE(grid().isEmpty());
    EXPECT_EQ(text("lbl(10)"), "0,00");
    EXPECT_EQ(text("lbl(8)"), "0,00");
    EXPECT_EQ(text("lbl(11)"), "");
    EXPECT_EQ(child<QLineEdit>("txtFields(0)")->text(), "0,00");
    EXPECT_FALSE(enabled("Cmd_salva"));
    EXPECT_TRUE(enabled("Cmd_sel"));
    EXPECT_EQ(child<QComboBox>("Combokey(1)")->currentText(), "BANCA UNO");
    EXPECT_EQ(child<QLineEdit>("MaskEdFields(0)")->displayText(), "05/03/2026");
}

// Every date of the table that is no date, typed into the payment or the value date and "&Salva" pressed
// from inside the box: refused with "Data non corretta !" and nothing written; an empty payment date
// meets its own message.
TEST_F(PaymentWindowTest, NoDateThatIsNoneIsPosted)
{
    select("100", "150");
    click(window, "Cmd_dis");
    for (const char *box : {"MaskEdFields(0)", "MaskEdFields(1)"}) {
        for (const DateCase &c : dateCases()) {
            if (c.kind == DateCase::Valid)
                continue;
            child<QLineEdit>("MaskEdFields(0)")->setText("05/03/2026");
            child<QLineEdit>("MaskEdFields(1)")->setText("05/03/2026");
            child<QLineEdit>(box)->setText(c.typed);
            boxes.clear();
            boxes.answer(Answer::Yes).answer(Answer::Yes);
            click(window, "Cmd_salva");
            const std::string what = c.typed.toStdString() + " in " + box;
            if (c.kind == DateCase::Bad)
                EXPECT_EQ(boxes.texts(), QStringList{kBadDate}) << what;
            else if (QLatin1String(box) == QLatin1String("MaskEdFields(0)"))
                EXPECT_EQ(boxes.texts(), QStringList{"Inserire data pagamento!"}) << what;
            else
                continue;  // a value date left empty is the payment date: the save goes on
            EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 0) << what;
        }
    }
}

TEST_F(PaymentWindowTest, CashOffersTheReceiptAndNoToTheLastQuestionWritesNothing)
{
    select("004", "0");
    EXPECT_FALSE(enabled("Cmd_dis"));  // nothing to spread
    EXPECT_EQ(child<QLineEdit>("MaskEdFields(1)")->displayText(), "__/__/____");
    EXPECT_FALSE(enabled("MaskEdFields(1)"));

    // Nothing confirmed anywhere.
    click(window, "Cmd_salva");
    EXPECT_EQ(boxes.texts(), QStringList({"Nessun importo registrato!"}));

    // A double-click gives a row what it owes; a typed amount replaces it.
    auto *model = window->rowsModel();
    window->grid()->setCurrentIndex(model->index(0, 4));
    emit window->grid()->doubleClicked(model->index(1, 4));
    EXPECT_EQ(grid().value(1), "rata 003|31/03/2026|80,00|V|80,00");
    model->setData(model->index(1, 4), "12,5", Qt::EditRole);
    QApplication::processEvents();
    EXPECT_EQ(grid().value(1), "rata 003|31/03/2026|80,00||12,50");
    EXPECT_EQ(text("lbl(10)"), "12,50");

    boxes.clear();
    boxes.answer(Answer::Yes).answer(Answer::Yes).answer(Answer::No);
    bool receiptShown = false;
    onNextModal("", [&](QWidget *receipt) {
        receiptShown = true;
        receipt->close();
    });
    click(window, "Cmd_salva");

    EXPECT_TRUE(receiptShown);
    EXPECT_EQ(boxes.texts(),
              QStringList({"Confermi l'importo di Euro 12,50?", "Stampi la ricevuta?", "Registro pagamento?"}));
    // The save's check moved the grid to the first confirmed row.
    EXPECT_EQ(window->grid()->currentIndex().row(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 0);
    EXPECT_EQ(grid().value(1), "rata 003|31/03/2026|80,00||12,50");
    EXPECT_TRUE(enabled("Cmd_salva"));
}

TEST_F(PaymentWindowTest, LireRowsAreWholeLireAndAnnullaForgetsTheAccount)
{
    click(window, "Cmd_sel");
    EXPECT_EQ(boxes.texts(), QStringList({"Selezionare un proprietario!"}));

    typeInto(child<QLineEdit>("txtFields(0)"), "100");
    // The currency already chosen, chosen again, leaves the amount as typed.
    const QString typed = child<QLineEdit>("txtFields(0)")->text();
    currency::chooseAgain(window);
    EXPECT_EQ(child<QLineEdit>("txtFields(0)")->text(), typed);
    click(window, "OptionEL(1)");
    EXPECT_EQ(child<QLineEdit>("txtFields(0)")->text(), "193.627");
    currency::chooseAgain(window);
    EXPECT_EQ(child<QLineEdit>("txtFields(0)")->text(), "193.627");
    click(window, "OptionEL(0)");
    EXPECT_EQ(child<QLineEdit>("txtFields(0)")->text(), "100,00");
    click(window, "OptionEL(1)");
    select("100", "193.627");

    // 60 euro are 116.176,2 lire: whole lire.
    EXPECT_EQ(grid().value(0), "rata 001|31/01/2026|116.176||0");
    click(window, "Cmd_dis");
    EXPECT_EQ(text("lbl(10)"), "193.627");
    EXPECT_EQ(child<QLineEdit>("txtFields(0)")->text(), "0");

    click(window, "Cmd_ann");
    EXPECT_TRUE(grid().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPVERS"), 0);
    for (const char *on : {"Cmd_sel", "DBComboPro", "txtFields(0)", "OptionEL(0)"})
        EXPECT_TRUE(enabled(on)) << on;
    for (const char *off : {"Cmd_salva", "Cmd_dis", "Cmd_pre", "Cmd_suc"})
        EXPECT_FALSE(enabled(off)) << off;
    choose(window, "DBComboPro", child<QComboBox>("DBComboPro")->findData("00001"));
    EXPECT_EQ(child<QComboBox>("Combokey(1)")->currentIndex(), -1);
}

// "Seleziona" pressed with the focus in the amount disables the amount and the currency options one by one,
// the focus passing over them. Once they are enabled again (a payment posted, or "Annulla"), Tab from the
// amount enters the currency on "Euro", which is chosen, and Space there leaves the amount as typed.
TEST_F(PaymentWindowTest, AfterTheWorkTabFromTheAmountEntersTheChosenCurrency)
{
    const struct {
        const char *after;
        bool post;
    } cases[] = {{"a payment", true}, {"Annulla", false}};
    for (const auto &c : cases) {
        ASSERT_NE(focusOnceShown(window), nullptr) << c.after;
        choose(window, "DBComboPro", child<QComboBox>("DBComboPro")->findData("00001"));
        choose(window, "Combokey(1)", child<QComboBox>("Combokey(1)")->findData("100"));
        auto *amount = child<QLineEdit>("txtFields(0)");
        amount->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(amount, "150");
        QTest::keyClick(amount, Qt::Key_L, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!enabled("Cmd_sel"), 60000);
        if (c.post) {
            click(window, "Cmd_dis");
            boxes.answer(Answer::Yes).answer(Answer::Yes);
            click(window, "Cmd_salva");
            ASSERT_EQ(count("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_IMPORTO = 150"), 1) << c.after;
        } else {
            click(window, "Cmd_ann");
        }
        ASSERT_TRUE(enabled("txtFields(0)")) << c.after;

        amount->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return amount->hasFocus(); }, 60000)) << c.after;
        QTest::keyClicks(QApplication::focusWidget(), "3");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), currency::option(window, true)) << c.after;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QApplication::processEvents();
        EXPECT_TRUE(currency::option(window, true)->isChecked()) << c.after;
        EXPECT_EQ(amount->text(), "3,00") << c.after;

        delete window;
        window = new frmVERPROP(db());
        window->show();
    }
}

// A row's confirmation open for typing and a button's access key pressed in it: the cell is stored and the button
// pressed once, as by a click.
TEST_F(PaymentWindowTest, AButtonsAccessKeyPressedInAnOpenCellStoresItAndPressesTheButtonOnce)
{
    focusOnceShown(window);
    select("100", "150");
    boxes.answer(Answer::No);
    EXPECT_EQ(accessKeysFromOpenCellFaults(window, child<QTableView>("DBGrid1"), {"Cmd_dis", "Cmd_salva", "Cmd_ann"}),
              "");
}

TEST_F(PaymentWindowTest, CheckBoxesAndColumnWidthsAreKept)
{
    EXPECT_EQ(window->grid()->columnWidth(0), platform::twipsToPixels(2790));
    child<QCheckBox>("Check1")->setChecked(true);
    window->grid()->setColumnWidth(2, 150);
    window->close();
    window = nullptr;  // deleted on close

    EXPECT_EQ(platform::Settings::get("DefaultValue", "bStaRic"), "1");
    EXPECT_EQ(platform::Settings::get("DefaultValue", "bForRid"), "0");
    EXPECT_EQ(platform::Settings::get("Settings", "VerpropCol 2Width"), QString::number(platform::pixelsToTwips(150)));

    window = new frmVERPROP(db());
    EXPECT_TRUE(child<QCheckBox>("Check1")->isChecked());
    EXPECT_EQ(window->grid()->columnWidth(2), 150);
}

}  // namespace
