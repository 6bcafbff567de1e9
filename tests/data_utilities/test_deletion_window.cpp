/*
 * Drives the deletion window as a user would: an entry is picked, the message boxes are answered
 * from a script, and elimina() is called. The tests then compare the boxes shown, in order, with
 * the rows left in the database. A deletion passes through a warning, a confirmation and a closing
 * message, whereas a missing choice or a year whose balance is carried forward is refused before
 * the warning.
 */
#include "support/apptest.h"

#include "data_utilities/frmDEL.h"

#include "forms/selectors.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QRadioButton>

using platform::Answer;

namespace {

class DeletionWindowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate().year("0002", "", "01", "2026 GRANDE", "2026-01-01", "2026-12-31");
        window = std::make_unique<frmDEL>(db());
    }

    // Looks the entry up by its text, then hands its index to the selection object as the matching
    // kind of choice; a list other than the first two counts as the year list. A failed ASSERT_GE
    // ends only this helper, not the test that called it.
    void pick(const char *list, const QString &descr)
    {
        const int index = lastEntryNamed(window->findChild<QComboBox *>(list), descr);
        ASSERT_GE(index, 0) << descr.toStdString();
        if (QString(list) == "Combokey(0)")
            window->selection().chooseCondominium(index);
        else if (QString(list) == "Combokey(1)")
            window->selection().chooseSupercondominium(index);
        else
            window->selection().chooseYear(index);
    }

    std::unique_ptr<frmDEL> window;
};

// Compared letter by letter, so the backticks standing for accents are part of the expected text.
const QString kWarning = "ATTENZIONE NON SARA` POSSIBILE RIPRISTINARE I DATI CHE SI ANDRA` AD ELIMINARE!";

TEST_F(DeletionWindowTest, RefusesWithoutAChoiceAndWhenAnotherYearCarriesTheBalances)
{
    window->elimina();
    // The new year names "0001" in AGE_RCODGES as the one its opening balance comes from, and that
    // is what blocks the deletion of 2026.
    estate().year("0003", "001", "01", "2027", "2027-01-01", "2027-12-31",  0,
                  {{"AGE_RCODGES", "0001"}, {"AGE_RDESCR", "2026"}});
    window->selection().reset();
    pick("Combokey(0)", "ROSSI");
    pick("Combokey(3)", "2026");
    window->elimina();
    EXPECT_EQ(boxes.texts(), (QStringList{"Selezionare un condominio od un supercondominio ed eventualmente una gestione!",
                                          "Attenzione la gestione: 2026\nCompare nel riporto saldo della gestione: 2027\n"
                                          "Impossibile cancellare!"}));
    // The years "0001", "0002" and "0003" are all still there, so neither refusal deleted
    // anything.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANGEST"), 3);
}

TEST_F(DeletionWindowTest, AYearIsDeletedAfterTheWarningAndItsConfirmation)
{
    pick("Combokey(0)", "ROSSI");
    pick("Combokey(3)", "2026");
    // Answers are used in the order the boxes appear: Ok for the warning, Yes for the
    // confirmation. The third box only reports the result.
    boxes.answer(Answer::Ok).answer(Answer::Yes);
    window->elimina();
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.texts(), (QStringList{kWarning, "Confermi eliminazione della gestione 2026?", "Gestione 2026 cancellata!"}));
    EXPECT_EQ(boxes.shown()[1].helpContext, 85);
    // The default is the second button, so pressing Enter does not choose the first.
    EXPECT_EQ(boxes.shown()[1].defaultButton, 2);
    // Kept with its balances: a second time is refused.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCONS WHERE ACN_CODGES = '0001' AND ACN_CONTO = '$' AND ACN_SOTTO = '01'"), 1);
    // A finished deletion clears the choice, which is why the condominium and the year are picked
    // again before each further attempt.
    EXPECT_FALSE(window->selection().condominiumChosen());

    boxes.clear();
    pick("Combokey(0)", "ROSSI");
    pick("Combokey(3)", "2026");
    boxes.answer(Answer::Ok).answer(Answer::Yes);
    window->elimina();
    // The refusal comes after both questions, in the place of the closing message, because the
    // marker is only looked at once the deletion itself is asked for.
    EXPECT_EQ(boxes.texts(), (QStringList{kWarning, "Confermi eliminazione della gestione 2026?", "Gestione già cancellata!"}));

    // Completely, it goes.
    boxes.clear();
    // Selects the complete mode, which the marker does not block. The earlier rounds ran with the
    // window's initial option, the one keeping balances.
    window->findChild<QRadioButton *>("Option1(0)")->setChecked(true);
    pick("Combokey(0)", "ROSSI");
    pick("Combokey(3)", "2026");
    boxes.answer(Answer::Ok).answer(Answer::Yes);
    window->elimina();
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANGEST WHERE AGE_CODGES = '0001'"), 0);
}

TEST_F(DeletionWindowTest, ACondominiumOrASupercondominiumGoesOnlyOnYes)
{
    pick("Combokey(0)", "ROSSI");
    boxes.answer(Answer::Ok).answer(Answer::No);
    window->elimina();
    EXPECT_EQ(boxes.texts(), (QStringList{kWarning, "Confermi eliminazione del condominio ROSSI\ned di tutti i dati ad esso collegati?"}));
    // With No as the answer the condominium row must still be there, and no closing message is
    // shown.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCONDO WHERE ACO_CODCON = '001'"), 1);

    boxes.clear();
    pick("Combokey(0)", "ROSSI");
    boxes.answer(Answer::Ok).answer(Answer::Yes);
    window->elimina();
    EXPECT_EQ(boxes.texts().last(), "Condominio ROSSI cancellato!");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCONDO WHERE ACO_CODCON = '001'"), 0);

    boxes.clear();
    pick("Combokey(1)", "GRANDE");
    boxes.answer(Answer::Ok).answer(Answer::Yes);
    window->elimina();
    EXPECT_EQ(boxes.texts(), (QStringList{kWarning, "Confermi eliminazione del supercondominio GRANDE\ned di tutti i dati ad esso collegati?",
                                          "    Supercondominio GRANDE cancellato!"}));
    // The supercondominium takes its remaining members and every year with it, its own year "0002"
    // included, so both tables end empty.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCONDO"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANGEST"), 0);
}

}  // namespace
