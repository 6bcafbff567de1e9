/*
 * Tests the rules for saving, changing and deleting accounts and sub-accounts of the final chart,
 * and the reading of split targets and of the statement flag. A save takes an input struct with
 * the texts as typed and gives back an optional refusal, which messageOf turns into a string,
 * empty when the save went through. The account builders give valid input, so a test can spoil one
 * field at a time. After a save the tests read ANCONS and ANMOVIME to see what was written.
 */
#include "finalfixture.h"

#include "chart_final/finalchart.h"
#include "shell/funzioni.h"
#include "charts/chartflag.h"

using FinalChart::AccountInput;

namespace {

// Valid for year 0012 of condominium 001 as it stands. The code is passed on as typed, since the
// save itself turns b1 into B1.
AccountInput newAccount(const QString &code, const QString &codtbm = {})
{
    AccountInput in;
    in.key = {QStringLiteral("03"), QStringLiteral("001"), QStringLiteral("0012")};
    in.code = code;
    in.codtbm = codtbm;
    in.percent = QStringLiteral("100");
    return in;
}

// Turns insert off and names the loaded row by the same code, as the code is not being changed.
AccountInput change(const QString &code, const QString &codtbm, const QString &percent, const QString &flag)
{
    AccountInput in = newAccount(code, codtbm);
    in.insert = false;
    in.loadedCode = code;
    in.percent = percent;
    in.flag = flag;
    return in;
}

}  // namespace

TEST_F(FinalChartTest, NewAccountStartsWithZeroTotalsAndTheChosenSettings)
{
    AccountInput in = newAccount(QStringLiteral("b1"), QStringLiteral("0001"));
    in.descr = QStringLiteral("ACQUA L'ALTA");
    in.datesEnabled = true;
    in.start = QStringLiteral("01/01/2026");
    // The blanks of the input mask are left in: a two-digit year followed by underscores still
    // reads as 2026.
    in.end = QStringLiteral("31/12/26__");
    ASSERT_EQ(messageOf(FinalChart::saveAccount(db(), in)), QString());
    EXPECT_EQ(db().rows("SELECT ACN_CONTO, ACN_SOTTO, ACN_DESCR, ACN_FLAG, ACN_PCONDUT, ACN_INICOMP, ACN_FINCOMP, "
                        "ACN_IMPORTOD, ACN_IMPORTOA, ACN_SALDO FROM ANCONS"),
              (std::vector<QVariantList>{{"B1", "", "ACQUA L'ALTA", "S", 100.0, "2026-01-01", "2026-12-31", 0.0, 0.0,
                                          0.0}}));

    // Without a meter table no accrual period is written, whatever the fields show.
    AccountInput plain = newAccount(QStringLiteral("02"), QStringLiteral("0002"));
    plain.start = QStringLiteral("01/01/2026");
    // A percentage made of blanks is stored as 0 and is not refused.
    plain.percent = QStringLiteral("  ");
    ASSERT_EQ(messageOf(FinalChart::saveAccount(db(), plain)), QString());
    EXPECT_TRUE(field("0012", "02", "", "ACN_INICOMP").isNull());
    EXPECT_EQ(field("0012", "02", "", "ACN_PCONDUT").toDouble(), 0.0);
}

TEST_F(FinalChartTest, AccountChecksRunInOrderAndWriteNothing)
{
    // Makes the code % taken in 0012, and is the one row that must remain when the refusals are
    // over.
    addRow("0012", "%", "");
    struct Case {
        const char *code;
        bool dates;
        const char *start, *end, *percent;
        const char *message;
        int focus;
    };
    // The last column of a case is the box the refusal points to: 0 is the start date, 1 the end
    // date, and the other two come from ChartBox.
    const int kCode = static_cast<int>(ChartBox::Code), kPercent = static_cast<int>(ChartBox::Percent);
    const Case cases[] = {
        {" ", false, "", "", "1", "Inserimento conto obbligatorio !", kCode},
        {"ZZ", false, "", "", "1", "Conto non inseribile !", kCode},
        {"ZY", false, "", "", "1", "Conto non inseribile !", kCode},
        {"%", false, "", "", "1", "Conto già esistente !", kCode},
        {"05", true, "__/__/____", "31/12/2026", "1", "Inserire data inizio competenza!", 0},
        {"05", true, "01/07/2024", "__/__/____", "1", "Inserire data fine competenza!", 1},
        {"05", true, "01/07/2024", "30/06/2024", "1", "La data di fine competenza deve essere maggiore di quella di inizio competenza!", 1},
        {"05", true, "31/02/2024", "30/06/2024", "1", "Data non corretta !", 0},
        {"05", false, "", "", "1,2,3", "Percentuale conduttore non corretta !", kPercent},
        {"05", false, "", "", "-", "Percentuale conduttore non corretta !", kPercent},
        {"05", false, "", "", "5.5", "Percentuale conduttore non corretta !", kPercent},
    };
    // Apart from the one fault under test each input would pass, which ties the message and the
    // box to that fault. 5.5 counts as a fault because the decimal sign is the comma.
    for (const Case &c : cases) {
        AccountInput in = newAccount(QString::fromUtf8(c.code), QStringLiteral("0001"));
        in.datesEnabled = c.dates;
        in.start = QString::fromLatin1(c.start);
        in.end = QString::fromLatin1(c.end);
        in.percent = QString::fromLatin1(c.percent);
        const std::optional<Refusal> out = FinalChart::saveAccount(db(), in);
        ASSERT_TRUE(out) << c.message;
        EXPECT_EQ(out->message, QString::fromUtf8(c.message)) << c.code << " " << c.start << " " << c.percent;
        // A date that is none is told as every date box tells it: no icon.
        EXPECT_EQ(out->icon, out->message == kBadDate ? platform::Icon::None : platform::Icon::Critical) << c.message;
        EXPECT_EQ(out->field, c.focus) << c.message;
    }
    EXPECT_EQ(rowCount("0012"), 1);

    AccountInput same = newAccount(QStringLiteral("05"), QStringLiteral("0001"));
    same.datesEnabled = true;
    // One day is a valid period: an end equal to the start passes, while 01/07 to 30/06 was
    // refused above.
    same.start = same.end = QStringLiteral("01/07/2024");
    EXPECT_EQ(messageOf(FinalChart::saveAccount(db(), same)), QString());
    AccountInput split = newAccount(QStringLiteral("%"));
    split.key.codges = QStringLiteral("0007");
    EXPECT_EQ(messageOf(FinalChart::saveAccount(db(), split)), QString());  // a year without the split account
}

TEST_F(FinalChartTest, AccountChangeReachesSubAccountsAndMovements)
{
    addRow("0012", "05", "", "0002");
    addRow("0012", "05", "001", "0002");
    addRow("0012", "05", "002", "0002", 0, 0, "%", "001", 3);
    // Gives 002 a percentage of its own, to show that the account's 60 overwrites it.
    db().exec("UPDATE ANCONS SET ACN_PCONDUT = 80 WHERE ACN_SOTTO = '002'");
    addRow("0012", "06", "001", "0002");
    addMovement("0012", "05", "001");
    addMovement("0012", "05", "002");
    addMovement("0012", "06", "001");
    // Same account and sub-account in another year, whose movement must keep its blank mark.
    addMovement("0007", "05", "001");

    ASSERT_EQ(messageOf(FinalChart::saveAccount(db(), change("05", "", "60", "N"))), QString());
    for (const char *sotto : {"", "001", "002"}) {
        EXPECT_EQ(field("0012", "05", sotto, "ACN_PCONDUT").toDouble(), 60.0) << sotto;
        EXPECT_EQ(field("0012", "05", sotto, "ACN_FLAG").toString(), "N") << sotto;
        EXPECT_EQ(field("0012", "05", sotto, "ACN_CODTBM").toString(), "") << sotto;
    }
    EXPECT_EQ(field("0012", "05", "002", "ACN_QUOTAF").toInt(), 3);  // split links stay
    EXPECT_EQ(field("0012", "06", "001", "ACN_CODTBM").toString(), "0002");
    // Taking the table away marks the account's movements of that year S; account 06 and year 0007
    // keep a blank.
    EXPECT_EQ(db().rows("SELECT AMO_CODGES, AMO_CONTO, AMO_RIP FROM ANMOVIME ORDER BY AMO_CODMOV"),
              (std::vector<QVariantList>{{"0012", "05", "S"}, {"0012", "05", "S"}, {"0012", "06", ""}, {"0007", "05", ""}}));

    // Giving a table back turns the two marks from S to Z, and a blank percentage overwrites 60
    // with 0.
    ASSERT_EQ(messageOf(FinalChart::saveAccount(db(), change("05", "0002", "", "S"))), QString());
    EXPECT_EQ(field("0012", "05", "001", "ACN_PCONDUT").toDouble(), 0.0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_RIP = 'Z'").toInt(), 2);
}

TEST_F(FinalChartTest, AccountDeletionLooksAtEveryRowOfTheAccount)
{
    addRow("0012", "05", "");
    addRow("0012", "05", "001");
    const FinalRow account = FinalChart::rowFrom({{"ACN_CODSUP", "03"}, {"ACN_CODCON", "001"}, {"ACN_CODGES", "0012"},
                                                  {"ACN_CONTO", "05"}, {"ACN_SOTTO", ""}});
    FinalRow zz = account;
    zz.conto = QStringLiteral("ZZ");
    EXPECT_EQ(messageOf(FinalChart::accountDeleteRefusal(db(), zz)), "Impossibile eliminare il conto !");
    FinalRow credit = account;
    // Changed only in the struct, not in the database: the row handed over is checked too, and one
    // cent is enough to refuse.
    credit.importoa = 0.01;
    EXPECT_EQ(messageOf(FinalChart::accountDeleteRefusal(db(), credit)), "Selezionare un conto con importo 0 !");

    // The movement hangs on sub-account 001 although the row passed is the account's own, so the
    // check has to span the whole account. Each obstacle is removed before the next is set up, so
    // that each refusal has one cause.
    addMovement("0012", "05", "001");
    EXPECT_EQ(messageOf(FinalChart::accountDeleteRefusal(db(), account)),
              "Impossibile cancellare il sottoconto: sono presenti riferimenti nell'archivio movimenti!");
    db().exec("DELETE FROM ANMOVIME");
    addSupply("0012", "05", "001");
    EXPECT_EQ(messageOf(FinalChart::accountDeleteRefusal(db(), account)),
              "Impossibile cancellare il sottoconto: sono presenti riferimenti nell'archivio utenze!");
    db().exec("DELETE FROM TBENEL");
    // The struct still says zero here; the 2 is found in the stored sub-account row.
    db().exec("UPDATE ANCONS SET ACN_IMPORTOD = 2 WHERE ACN_SOTTO = '001'");
    EXPECT_EQ(messageOf(FinalChart::accountDeleteRefusal(db(), account)), "Selezionare un conto con importo 0 !");
    // NULL amounts count as zero, so with movements and supplies gone nothing stands in the way.
    db().exec("UPDATE ANCONS SET ACN_IMPORTOD = NULL");
    EXPECT_EQ(messageOf(FinalChart::accountDeleteRefusal(db(), account)), QString());
    FinalChart::deleteAccount(db(), account);
    EXPECT_EQ(rowCount("0012"), 0);
}

TEST_F(FinalChartTest, SubAccountSaveGuardsTheSplitQuota)
{
    addRow("0012", "05", "");
    FinalChart::SubAccountInput in;
    in.key = {QStringLiteral("03"), QStringLiteral("001"), QStringLiteral("0012")};
    in.conto = QStringLiteral("05");
    in.sotto = QStringLiteral("001");
    in.contof = QStringLiteral("%");
    in.sottof = QStringLiteral("002");
    in.quotaEnabled = true;
    in.percent = QStringLiteral("50,5");
    // A quota has to be a plain whole number above 0: zero, a blank, a minus sign, a fraction, a
    // trailing letter and 99999 are refused with the same message.
    for (const char *quota : {"0", "00", "-5", "", "3a", "99999", "1-2", "1,5", "\xef\xbc\x93"}) {
        in.quota = QString::fromLatin1(quota);
        EXPECT_EQ(messageOf(FinalChart::saveSubAccount(db(), in)), "Inserire quota maggiore di 0 !") << quota;
    }
    in.quota = QStringLiteral("30");
    in.sotto = QString();
    EXPECT_EQ(messageOf(FinalChart::saveSubAccount(db(), in)), "Inserimento sottoconto obbligatorio !");
    in.sotto = QStringLiteral("001");
    // Trailing letters and a second comma are refused, not cut off: 12abc does not become 12.
    for (const char *percent : {"abc", "12abc", "1,2,3"}) {
        in.percent = QString::fromLatin1(percent);
        EXPECT_EQ(messageOf(FinalChart::saveSubAccount(db(), in)), "Percentuale conduttore non corretta !") << percent;
    }
    in.percent = QStringLiteral("50,5");
    EXPECT_EQ(messageOf(FinalChart::saveSubAccount(db(), in)), QString());
    EXPECT_EQ(messageOf(FinalChart::saveSubAccount(db(), in)), "Sottoconto già esistente !");
    EXPECT_EQ(db().rows("SELECT ACN_CONTOF, ACN_SOTTOF, ACN_QUOTAF, ACN_PCONDUT, ACN_FLAG FROM ANCONS WHERE ACN_SOTTO = '001'"),
              (std::vector<QVariantList>{{"%", "002", 30, 50.5, "S"}}));
    // The reserved accounts ZZ and ZY take no sub-account; the rest of the input is valid.
    for (const char *conto : {"ZZ", "ZY"}) {
        in.conto = QString::fromLatin1(conto);
        EXPECT_EQ(messageOf(FinalChart::saveSubAccount(db(), in)), "Sottoconto non inseribile!");
    }
}

TEST_F(FinalChartTest, SplitTargetEntriesAreReadBack)
{
    // The codes end at the blanks and not at fixed columns, since both vary in length: % and %Z, 1
    // and 123. They stay text, so 003 keeps its zeros.
    struct Case {
        const char *entry, *conto, *sotto;
    } cases[] = {{"% 12 ACQUA", "%", "12"}, {"% 1 X", "%", "1"}, {"% 123 LUCE", "%", "123"}, {"%Z 003 Y", "%Z", "003"}};
    for (const Case &c : cases) {
        const FinalChart::SplitTarget t = FinalChart::parseTargetEntry(QString::fromLatin1(c.entry));
        EXPECT_EQ(t.conto, c.conto) << c.entry;
        EXPECT_EQ(t.sotto, c.sotto) << c.entry;
    }
}

// "Stampa nel rendiconto": a row takes part unless its flag is "N", and a missing flag reads as "N", in
// the statements' and allocations' SQL, in the prints that read it in code and in the account window.
TEST_F(FinalChartTest, TheStatementFlagReadsOneWayEverywhere)
{
    struct Case {
        QVariant flag;
        bool takesPart;
    } cases[] = {{QVariant(), false}, {QString(""), true}, {QString("S"), true}, {QString("N"), false}, {QString("n"), false}};
    for (const Case &c : cases) {
        const QString name = c.flag.isNull() ? QStringLiteral("Null") : "'" + c.flag.toString() + "'";
        EXPECT_EQ(ChartFlag::takesPart(c.flag), c.takesPart) << name.toStdString();
        // The subquery turns the bound value into a column F, so the condition runs against one
        // flag without a stored row.
        EXPECT_EQ(value("SELECT COUNT(*) FROM (SELECT ? AS F) WHERE " + ChartFlag::takesPartSql("F"), {c.flag}).toInt(),
                  c.takesPart ? 1 : 0)
            << name.toStdString();
        // rowFrom brings the flag down to S or N: blank becomes S, while NULL and small n become
        // N.
        EXPECT_EQ(FinalChart::rowFrom({{QStringLiteral("ACN_FLAG"), c.flag}}).flag, c.takesPart ? "S" : "N")
            << name.toStdString();
    }
}
