/*
 * Drives the window that copies the payment requests of one instalment cause into another, calling
 * its methods directly and reading the result from ANRICH and from the message boxes. A test picks
 * an owner and two causes in the lists, then calls elabora, which checks the choices, asks before
 * it replaces existing requests and copies. The lists are numbered: 0 condominium, 1
 * supercondominium, 2 cause to copy, 3 new cause. The window opens on CondominioCorrente, and esci
 * writes that global back.
 */
#include "support/apptest.h"

#include "closing_budget/frmRATSUP.h"

#include "shell/globals.h"

#include <QComboBox>

#include <memory>

namespace {

// ROSSI's causes: "rata 001" of 2025 with three requests, "rata 002" of 2026 with one, "rata 003" of
// 2026 without due date; GRANDE's own cause "rata 009".
class RatsupTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate()
            .year("0002", "001", "", "2025", "2025-01-01", "2025-12-31")
            .year("0003", "", "01", "2026 GRANDE", "2026-01-01", "2026-12-31")
            .cause("000021", "0002", "001", 1, "2025-03-31")
            .cause("000011", "0001", "002", 1, "2026-09-30")
            .cause("000012", "0001", "003", 1)
            .cause("000031", "0003", "009", 1, "2026-04-30");
        request("001", "", "0002", "0001", "00001", "000021", 100.25);
        request("001", "", "0002", "0002", "00002", "000021", 80);
        request("001", "", "0002", "0004", "00009", "000021", 0);  // a former owner: copied as it is
        request("001", "", "0001", "0003", "00003", "000011", 55);
        request("", "01", "0003", "0005", "00005", "000031", 30);
        estate().row("ANPAGAM", {{"APA_CODGES", "0001"}, {"APA_CODINT", "0003"}, {"APA_CODPER", "00003"},
                                 {"APA_CODCAU", "000011"}, {"APA_IMPORTO", 55}, {"APA_CODCON", "001"}});
        // Must be set before a test builds its window, which opens on this condominium.
        CondominioCorrente = QStringLiteral("ROSSI");
    }

    void request(const QString &codcon, const QString &codsup, const QString &codges, const QString &unit,
                 const QString &owner, const QString &cause, double amount)
    {
        // The due date is the same for every cause, even one due on another day. A copied row that
        // shows the new cause's date can therefore have it only from the cause, not from the row
        // it was copied from.
        estate().row("ANRICH", {{"ARI_CODCON", codcon}, {"ARI_CODSUP", codsup}, {"ARI_CODGES", codges},
                                {"ARI_CODINT", unit}, {"ARI_CODPER", owner}, {"ARI_CODCAU", cause},
                                {"ARI_IMPORTO", amount}, {"ARI_DTSCAD", "2025-03-31"}});
    }
    QStringList requests(const QString &cause)
    {
        // The slash parts the condominium's code from the supercondominium's; the one that does
        // not apply leaves its side empty, as in 001/ or /01.
        return rows("select ARI_CODCON || '/' || ARI_CODSUP || ' ' || ARI_CODGES || ' ' || ARI_CODINT || ' '"
                    " || ARI_CODPER || ' ' || ARI_IMPORTO || ' ' || ARI_DTSCAD from ANRICH where ARI_CODCAU = ?"
                    " order by ARI_CODINT",
                    {cause});
    }
    static void pick(frmRATSUP &w, int list, const QString &text)
    {
        // Looking the text up keeps the tests free of list positions. A missing text gives -1, and
        // the ASSERT then leaves this helper only: the calling test goes on.
        const int i = w.Combokey(list)->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        if (list == 2)
            w.chooseFrom(i);
        else if (list == 3)
            w.chooseTo(i);
        else if (list == 1)
            w.chooseSuper(i);
        else
            w.chooseCondo(i);
    }
};

TEST_F(RatsupTest, CopiesTheRequestsIntoTheNewCauseAfterAskingToReplace)
{
    frmRATSUP w(db());
    ASSERT_EQ(w.Combokey(0)->currentText(), "ROSSI");
    // The condominium's causes of every year, latest due date first; the one without date last.
    ASSERT_EQ(w.Combokey(2)->count(), 3);
    EXPECT_EQ(w.Combokey(2)->itemText(0), "rata 002");
    EXPECT_EQ(w.Combokey(3)->itemText(1), "rata 001");
    pick(w, 2, "rata 001");
    pick(w, 3, "rata 002");

    // Refusing the question must leave the new cause's one request of 55 untouched.
    boxes.answer(platform::Answer::No);
    w.elabora();
    EXPECT_EQ(boxes.texts(), QStringList({"Richieste già presenti, vuoi sostituirle?"}));
    EXPECT_EQ(requests("000011"), QStringList({"001/ 0001 0003 00003 55.0 2025-03-31"}));

    boxes.clear();
    boxes.answer(platform::Answer::Yes);
    w.elabora();
    EXPECT_EQ(boxes.texts(), QStringList({"Richieste già presenti, vuoi sostituirle?", "Elaborazione terminata!"}));
    // Replacing works on the whole cause, not unit by unit: the 55 of unit 0003 is gone although
    // the source has nothing for that unit. Year and due date are those of the new cause (0002
    // becomes 0001), unit, owner and amount those of the source, zero included.
    EXPECT_EQ(requests("000011"),
              QStringList({"001/ 0001 0001 00001 100.25 2026-09-30", "001/ 0001 0002 00002 80.0 2026-09-30",
                           "001/ 0001 0004 00009 0.0 2026-09-30"}));
    EXPECT_EQ(requests("000021").size(), 3);
    // Payments of the new cause stay as they were.
    EXPECT_EQ(count("select count(*) from ANPAGAM where APA_CODCAU = '000011'"), 1);
}

TEST_F(RatsupTest, RefusesACauseCopiedOntoItselfAndANewCauseWithoutDueDate)
{
    frmRATSUP w(db());
    w.elabora();
    pick(w, 2, "rata 001");
    w.elabora();
    pick(w, 3, "rata 001");
    w.elabora();
    pick(w, 3, "rata 003");  // no due date: the choice fails
    w.elabora();
    // Four calls of elabora end in five boxes: the last two both follow the choice of rata 003,
    // one for the choice and one for the run.
    EXPECT_EQ(boxes.texts(),
              QStringList({"Selezionare rata da copiare!", "Selezionare nuova rata!",
                           "La nuova rata deve essere diversa dalla rata da copiare!",
                           "Selezionare Supercondominio o Condominio e rate",
                           "La nuova rata non ha una data di scadenza valida!"}));
    EXPECT_EQ(requests("000021").size(), 3);
}

TEST_F(RatsupTest, SupercondominiumCopiesCarryItsCodeAndAnnullaEmptiesTheChoices)
{
    frmRATSUP w(db());
    pick(w, 1, "GRANDE");
    EXPECT_EQ(w.Combokey(0)->currentIndex(), -1);
    ASSERT_EQ(w.Combokey(2)->count(), 1);  // the supercondominium's own causes only
    // A new cause without requests: nothing is asked.
    estate().cause("000032", "0003", "010", 1, "2026-10-31");
    // Choosing GRANDE again reloads the cause lists, which were filled before cause 000032
    // existed.
    pick(w, 1, "GRANDE");
    pick(w, 2, "rata 009");
    pick(w, 3, "rata 010");
    w.elabora();
    EXPECT_EQ(requests("000032"), QStringList({"/01 0003 0005 00005 30.0 2026-10-31"}));
    EXPECT_EQ(boxes.texts(), QStringList({"Elaborazione terminata!"}));

    w.annulla();
    EXPECT_EQ(w.Combokey(0)->currentIndex(), -1);
    EXPECT_EQ(w.Combokey(1)->currentIndex(), -1);
    EXPECT_EQ(w.Combokey(2)->count(), 0);
    EXPECT_EQ(w.Combokey(0)->count(), 2);
    // With no condominium chosen, leaving the window clears the global that SetUp had put to
    // ROSSI.
    w.esci();
    EXPECT_EQ(CondominioCorrente, "");
}

}  // namespace
