/*
 * Drives the supply list and the supply record window against a database seeded with three
 * supplies, then reads the table back. One test orders, searches and deletes in the list; the
 * other two save a new supply and change a stored one. Message boxes are scripted: an answer is
 * queued before the call that asks, and the texts shown are read after it. A save also sets the
 * global CondominioCorrente, so its value is checked along with the row.
 */
#include "billestate.h"

#include "utilities/frmENEL.h"
#include "utilities/frmENELGRID.h"

#include "shell/globals.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using platform::Answer;

namespace {

class SupplyTest : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        estate()
            .supplier("00003", "ACQUA SRL")
            .supplier("99999", "ZETA")
            .year("0002", "", "01", "2026 SUPER", "2026-01-01", "2026-12-31")
            .finalRow("0002", "40", "", "COMUNI", "D")
            .finalRow("0002", "40", "001", "LUCE COMUNE", "D")
            .row("ANTIPSUP", {{"ATS_TIPMOV", "100"}, {"ATS_CODSUP", "01"}});
        // The quote in A'1 would break SQL text that the code is pasted into. C3 hangs on
        // supercondominium 01 with an empty condominium; the other two are the reverse.
        const char *supplies[][5] = {{"A'1", "001", "", "0001", "00001"},
                                     {"B2", "002", "", "0001", "00003"},
                                     {"C3", "", "01", "0002", "99999"}};
        for (const auto &s : supplies)
            db().exec("INSERT INTO TBENEL (TEN_CODENE, TEN_CODCON, TEN_CODSUP, TEN_CODGES, TEN_CODFOR, TEN_TIPMOV, "
                      "TEN_CONTO, TEN_SOTTO) VALUES (?, ?, ?, ?, ?, '100', '10', '001')",
                      {s[0], s[1], s[2], s[3], s[4]});
    }

    static QStringList codesOf(frmENELGRID &list)
    {
        QStringList out;
        platform::Recordset &rs = list.MyRS();
        for (int i = 0; i < rs.recordCount(); ++i)
            out << rs.valueAt(i, rs.fieldIndex("ten_codene")).toString();
        return out;
    }

    // Columns come in the table's own order, supercondominium before condominium, joined by bars;
    // an empty one leaves nothing between its bars.
    QStringList saved() { return rows("SELECT * FROM TBENEL WHERE TEN_CODENE = 'NEW'"); }
};

}  // namespace

TEST_F(SupplyTest, ListOrdersSearchesAndDeletes)
{
    frmENELGRID list(db());
    EXPECT_EQ(codesOf(list), (QStringList{"A'1", "B2", "C3"}));
    // Names decide here, not codes: B2 has supplier 00003, ACQUA SRL, and so precedes A'1, whose
    // supplier code 00001 is lower.
    list.setOrder(Supplies::BySupplier);
    EXPECT_EQ(codesOf(list), (QStringList{"B2", "A'1", "C3"}));
    list.setOrder(Supplies::ByCondominium);
    EXPECT_EQ(codesOf(list), (QStringList{"A'1", "B2", "C3"}));

    struct Case { Supplies::Order order; QString text; QString found; };
    // A search finds the start of a text whatever its case, in the field of the current order. "%"
    // and the empty text end on the first row of that order: B2 by supplier, A'1 by code.
    const Case searches[] = {{Supplies::ByCode, "a'", "A'1"}, {Supplies::ByCode, "c", "C3"},
                             {Supplies::ByCondominium, "ver", "B2"}, {Supplies::BySupplier, "zet", "C3"},
                             {Supplies::BySupplier, "%", "B2"}, {Supplies::ByCode, "", "A'1"}};
    for (const Case &c : searches) {
        list.setOrder(c.order);
        list.searchBox()->setText(c.text);
        list.cerca();
        EXPECT_EQ(list.currentCode(), c.found) << c.text.toStdString();
    }

    list.setOrder(Supplies::ByCode);
    list.searchBox()->setText("B2");
    // The deletion takes the current row, so the search has to land on B2 first.
    list.cerca();
    boxes.answer(Answer::Yes);
    list.elimina();
    EXPECT_EQ(rows("SELECT TEN_CODENE FROM TBENEL ORDER BY TEN_CODENE"), (QStringList{"A'1", "C3"}));
}

TEST_F(SupplyTest, RecordChecksInOrderAndCascades)
{
    frmENEL record(db(), true, QString());
    // Exactly one message is expected, so a save must stop at its first failed check. Filling one
    // field between calls thus fixes the order of the checks, from the code to the sub-account.
    const auto saveWith = [&](const QString &expected) {
        boxes.clear();
        record.salva();
        EXPECT_EQ(boxes.texts(), QStringList{expected}) << expected.toStdString();
    };
    saveWith("Inserire codice ENEL!");
    // Typed in lower case, it must still meet the stored A'1.
    record.codeBox()->setText("a'1");
    saveWith("Codice ENEL già presente!");
    record.codeBox()->setText("NEW");
    saveWith("Selezionare un condominio o un supercondominio!");
    record.chooseCondominium(0);  // ROSSI
    saveWith("Selezionare una gestione!");
    record.chooseYear(0);
    saveWith("Selezionare un fornitore!");
    // findText matches the whole text, so the trailing blank is part of the item; without it the
    // result is -1 and no supplier is chosen.
    record.list(3)->setCurrentIndex(record.list(3)->findText("ZETA "));
    saveWith("Selezionare una banca/cassa!");
    record.list(4)->setCurrentIndex(record.list(4)->findText("BANCA UNO"));
    saveWith("Selezionare un sottoconto!");
    record.chooseSubAccount(record.list(5)->findText("10 001 ACQUA"));
    EXPECT_EQ(record.accountLabel()->text(), "10 SPESE GENERALI");

    // Another holder drops the year, the bank and the sub-account chosen for the first.
    record.chooseSupercondominium(0);
    EXPECT_EQ(record.list(0)->currentIndex(), -1);
    EXPECT_EQ(record.list(5)->count(), 0);
    EXPECT_EQ(record.list(4)->currentIndex(), -1);
    // The owner check passes with a supercondominium, and the year is the next thing missing.
    saveWith("Selezionare una gestione!");
    record.chooseYear(0);
    record.list(4)->setCurrentIndex(record.list(4)->findText("BANCA UNO"));
    record.chooseSubAccount(0);
    boxes.clear();
    record.salva();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("; ").toStdString();
    // The supplier was not chosen again after the change of owner, yet 99999 is stored: it
    // survives where year, bank and sub-account do not.
    EXPECT_EQ(saved(), QStringList{"NEW|01||0002|99999|100|40|001||"});
    // With a supercondominium as owner no condominium is remembered; the next test ends with
    // ROSSI.
    EXPECT_EQ(CondominioCorrente, "");
}

TEST_F(SupplyTest, ModifyPresetsByCodeAndKeepsTheCode)
{
    // Two condominiums of the same name: the supply stays on its own.
    estate().condominium("003", "ROSSI", "01").year("0003", "003", "01", "2026", "2026-01-01", "2026-12-31");
    estate().finalRow("0003", "10", "", "SPESE", "D").finalRow("0003", "10", "002", "LUCE", "D");
    estate().row("ANTIPCON", {{"ATC_TIPMOV", "100"}, {"ATC_CODCON", "003"}});
    // A'1 moves to the second ROSSI, so a window that looked its owner up by name could land on
    // the first.
    db().exec("UPDATE TBENEL SET TEN_CODCON = '003', TEN_CODGES = '0003', TEN_SOTTO = '002' WHERE TEN_CODENE = 'A''1'");
    db().exec("UPDATE ANGEST SET AGE_CHIUSA = 1 WHERE AGE_CODGES = '0003'");
    frmENEL record(db(), false, "A'1");
    // The notice comes from opening the window, so it is read before the boxes are cleared for the
    // save.
    EXPECT_EQ(boxes.texts(), QStringList{"GESTIONE CHIUSA!"});
    EXPECT_FALSE(record.codeBox()->isEnabled());
    EXPECT_EQ(record.owner().codcon(), "003");
    EXPECT_EQ(record.owner().codges(), "0003");
    EXPECT_EQ(record.list(5)->currentText(), "10 002 LUCE");
    record.list(3)->setCurrentIndex(record.list(3)->findText("ACQUA SRL "));
    boxes.clear();
    // A closed year is told but does not stop the save; the supplier goes from 00001 to 00003 and
    // the rest of the row stays.
    record.salva();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("; ").toStdString();
    EXPECT_EQ(rows("SELECT * FROM TBENEL WHERE TEN_CODENE = 'A''1'"), QStringList{"A'1||003|0003|00003|100|10|002||"});
    EXPECT_EQ(CondominioCorrente, "ROSSI");
}
