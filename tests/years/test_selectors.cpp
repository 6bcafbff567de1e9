/*
 * Checks how owners and years reach the combo boxes and how a choice is read back from them. Lists
 * of name and code come from the tables through Years::ownerLists, fillChoices puts such a list in
 * a box, and chosenCode returns the code of the selected entry. OwnerSelection joins three boxes,
 * so that choosing an owner refills the years. Signal spies prove which steps are silent and which
 * announce a change.
 */
#include "yearsfixture.h"

#include "condominiums/condominiums.h"
#include "forms/selectors.h"
#include "forms/yearchoice.h"
#include "years/years.h"

#include "shell/globals.h"

#include <QComboBox>
#include <QSignalSpy>

namespace {

// Joins name and code as "ROSSI=001", so one comparison covers names, codes and order together.
QStringList texts(const Choices &choices)
{
    QStringList out;
    for (const Choice &c : choices)
        out << c.descr + QLatin1Char('=') + c.code;
    return out;
}

}  // namespace

class SelectorsTest : public YearsTest {};

TEST_F(SelectorsTest, AFillIsQuietChoosesNothingAndTheBlankEntryGivesNoCode)
{
    QComboBox box;
    // The box starts with a selected entry, so the fill has to drop both the entry and the
    // selection. The spy is attached afterwards and counts only what the fill and the quiet
    // choices emit.
    box.addItem(QStringLiteral("OLD"), QStringLiteral("009"));
    box.setCurrentIndex(0);
    QSignalSpy changed(&box, &QComboBox::currentIndexChanged);

    fillChoices(&box, {{QStringLiteral("ROSSI"), QStringLiteral("001")}, {QStringLiteral("VERDI"), QStringLiteral("002")}},
                Blank::First);
    EXPECT_EQ(changed.count(), 0);
    // One blank entry and two owners, so VERDI stands at index 2.
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(chosenCode(&box), "");

    chooseQuietly(&box, 0);
    EXPECT_EQ(chosenCode(&box), "");  // the blank entry: no choice
    chooseQuietly(&box, 2);
    EXPECT_EQ(chosenCode(&box), "002");
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(SelectorsTest, TheNamedEntryIsTheLastOfEqualNamesAndNoNameChoosesNothing)
{
    QComboBox box;
    // The middle entry has a null name on purpose: searching for a null name must still give -1
    // and not find it.
    fillChoices(&box, {{QStringLiteral("ROSSI"), QStringLiteral("001")},
                       {QString(), QStringLiteral("002")},
                       {QStringLiteral("ROSSI"), QStringLiteral("003")}});
    QSignalSpy changed(&box, &QComboBox::currentIndexChanged);

    EXPECT_EQ(chooseNamed(&box, QStringLiteral("rossi")), -1);  // letter case counts
    EXPECT_EQ(chooseNamed(&box, QString()), -1);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(chooseNamed(&box, QStringLiteral("ROSSI")), 2);
    EXPECT_EQ(chosenCode(&box), "003");
    EXPECT_EQ(chooseNamed(&box, QStringLiteral("BIANCHI")), -1);
    EXPECT_EQ(chosenCode(&box), "003");  // a missing name leaves the choice
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(SelectorsTest, OwnerListsComeFromTheTablesInTheirOrder)
{
    addSuper("07", "SUPER");
    addCondo("002", "VERDI");
    estate().condominium("001", "ROSSI", "07");
    // A Null code is stored to show that supercondominiumOf turns it into an empty text.
    db().exec("UPDATE ANCONDO SET ACO_CODSUP = NULL WHERE ACO_CODCON = '002'");
    addYear("0001", "", "07", "SUPER 2025", "2025-01-01");
    addYear("0002", "", "07", "SUPER 2026", "2026-01-01");
    // This year carries both codes and counts as the condominium's, so it is missing from the list
    // of "07".
    addYear("0003", "001", "07", "ROSSI 2026", "2026-01-01");
    // Names and codes run in opposite directions, A with 002 and B with 001, so the two orders can
    // be told apart below: by code with false, by name with true.
    estate().staircase("002", "001", "A").staircase("001", "001", "B");

    const OwnerLists lists = Years::ownerLists();
    EXPECT_EQ(texts(lists.condominiums(db())), QStringList({"ROSSI=001", "VERDI=002"}));
    EXPECT_EQ(texts(lists.supercondominiums(db())), QStringList({"SUPER=07"}));
    // A supercondominium's own years only, the latest first.
    EXPECT_EQ(texts(lists.years(db(), false, "07")), QStringList({"SUPER 2026=0002", "SUPER 2025=0001"}));
    EXPECT_EQ(texts(lists.years(db(), true, "001")), QStringList({"ROSSI 2026=0003"}));
    EXPECT_EQ(lists.supercondominiumOf(db(), "001"), "07");
    // Outside any supercondominium the code is the empty text, which binds as '' and never as Null.
    const QString none = lists.supercondominiumOf(db(), "002");
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(none.isNull());

    EXPECT_EQ(texts(Condominiums::staircases(db(), "001", false)), QStringList({"B=001", "A=002"}));
    EXPECT_EQ(texts(Condominiums::staircases(db(), "001", true)), QStringList({"A=002", "B=001"}));
}

TEST_F(SelectorsTest, AnOwnerSelectionChoosesTheCurrentCondominiumAndOneOwnerAtATime)
{
    addSuper("07", "SUPER");
    addCondo("001", "ROSSI");
    addCondo("002", "ROSSI");
    // Only the second ROSSI has a year, so a single entry in the year box confirms that 002 was
    // chosen.
    addYear("0001", "002", "", "ROSSI 2026", "2026-01-01");
    addYear("0002", "", "07", "SUPER 2026", "2026-01-01");
    CondominioCorrente = QStringLiteral("ROSSI");

    QComboBox condo, super, years;
    OwnerSelection selection(db(), Years::ownerLists(), &condo, &super, &years);
    // The spy must exist before load(), which is expected to announce the owner exactly once.
    QSignalSpy owner(&selection, &OwnerSelection::ownerChosen);
    selection.load();
    EXPECT_EQ(selection.codcon(), "002");  // the last of equal names
    EXPECT_EQ(selection.codsup(), "");
    EXPECT_EQ(years.count(), 1);
    // Loading fills the years but selects none; the user has to choose.
    EXPECT_FALSE(selection.yearChosen());
    EXPECT_EQ(owner.count(), 1);

    selection.chooseSupercondominium(0);
    // The two owner boxes exclude each other, so choosing the supercondominium clears the
    // condominium and its code.
    EXPECT_FALSE(selection.condominiumChosen());
    EXPECT_EQ(selection.codcon(), "");
    EXPECT_EQ(selection.codsup(), "07");
    selection.chooseYear(0);
    EXPECT_EQ(selection.codges(), "0002");
    EXPECT_EQ(selection.yearDescription(), "SUPER 2026");
}

// A supercondominium's years carry its code and no condominium's, however the empty code is written; the
// year list and every print of the supercondominium read them through the one condition.
TEST_F(SelectorsTest, ASupercondominiumsYearsAreTheOnesWithoutACondominium)
{
    db().exec("DELETE FROM ANGEST");
    struct Year {
        const char *code;
        QVariant codcon;
        const char *codsup;
        // Tells whether the year must be listed for supercondominium 07.
        bool its;
    } years[] = {
        {"0101", QString(""), "07", true},
        {"0102", QVariant(), "07", true},      // Null
        {"0103", QString("   "), "07", true},  // blanks, as the year windows write a code that does not apply
        {"0104", QString("001"), "07", false}, // a condominium's year carrying the supercondominium's code
        {"0105", QString(""), "08", false},    // another supercondominium's
    };
    QStringList expected;
    for (const Year &y : years) {
        // The last digit of the code becomes the day, so 0103 starts on 2026-01-03 and a later
        // code means a later start.
        estate().row("ANGEST", {{"AGE_CODGES", y.code}, {"AGE_CODCON", y.codcon}, {"AGE_CODSUP", y.codsup},
                                {"AGE_DESCR", y.code}, {"AGE_DTINI", QString("2026-01-0") + y.code[3]}});
        if (y.its)
            expected.prepend(QString(y.code) + '=' + y.code);
    }
    // The condition takes the table alias and leaves the supercondominium's code to be bound, here
    // "07".
    EXPECT_EQ(rows("SELECT AGE_CODGES FROM ANGEST G WHERE " + supercondominiumYears("G") + " ORDER BY AGE_CODGES",
                   {"07"}),
              (QStringList{"0101", "0102", "0103"}));
    EXPECT_EQ(texts(Years::ofOwner(db(), {false, "07"})), expected);
}
