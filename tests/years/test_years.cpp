/*
 * Checks the rules for years directly on the tables, without windows. Inserting a year writes its
 * causes, its chart rows and the year itself under a newly numbered code, either as a closed year
 * or with a plan of rates. The tests compare the stored rows as joined text, then cover numbering,
 * the checks on typed values, short dates and deletion. A refusal is reported as a message, while
 * a failed write or an exhausted code range throws DbError.
 */
#include "yearsfixture.h"

#include "years/years.h"

namespace {

// Defaults to the calendar year 2023 and leaves the carried year and the tipint code unset, so a
// test fills in only what it is about.
YearFields fields(const QString &descr, const QDate &from = {2023, 1, 1}, const QDate &to = {2023, 12, 31})
{
    return YearFields{descr, from, to, {}, {}, {}};
}

// The flag tells which kind of owner the code names: true for a condominium, false for a
// supercondominium.
const YearOwner kCondo{true, QStringLiteral("001")};
const YearOwner kSuper{false, QStringLiteral("07")};

}  // namespace

using YearsData = YearsTest;

TEST_F(YearsData, ClosedYearIsStoredWithItsReservedCauseAndChartRows)
{
    // The apostrophe shows that a description reaches the tables unchanged by quoting. In the
    // cause and chart texts the description appears in lower case.
    const QString code = Years::insertClosedYear(db(), kCondo, fields(QStringLiteral("ESERCIZIO L'ANNO")));
    EXPECT_EQ(code, "0001");
    // IFNULL makes a Null readable as 'null', so it can be told from an empty text: the carried
    // year's code is Null, but the supercondominium's code is ''.
    EXPECT_EQ(rows("SELECT AGE_CODSUP, AGE_CODCON, AGE_CHNO, AGE_RATE, IFNULL(AGE_RCODGES, 'null'), AGE_DTINI, "
                   "AGE_DTFIN, IFNULL(AGE_CHIUSA, 'null') FROM ANGEST"),
              QStringList{"|001|1|1|null|2023-01-01|2023-12-31|null"});
    // The reserved cause falls due on the last day of the year, and its number 998 returns as the
    // ZZ sub-account in the chart.
    EXPECT_EQ(rows("SELECT ACA_CODCAU, ACA_CODCAU1, ACA_QUOTA, ACA_PERS, ACA_DESCR, ACA_DTSCAD, ACA_CODGES FROM ANCAUS"),
              QStringList{"000001|998|0|C|Saldi esercizio l'anno|2023-12-31|0001"});
    // Ordering by rowid checks the order in which the rows were written.
    EXPECT_EQ(rows("SELECT ACN_CONTO, ACN_SOTTO, ACN_DESCR, ACN_DAAV, ACN_CODCON FROM ANCONS ORDER BY rowid"),
              (QStringList{"A||SALDI|D|001", "A|001|Saldi approvati|D|001", "ZZ||Versamenti|A|001",
                           "ZZ|998|Saldo esercizio l'anno|A|001", "$||Storni|A|001", "$|00||A|001"}));
    // Codes without value are '', never Null: the lists find account rows by ACN_SOTTO = ''.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCONS WHERE ACN_SOTTO IS NULL"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANGEST WHERE AGE_TIPINT = ''"), 1);
}

TEST_F(YearsData, PlanWritesCausesChartRowsAndYearForASupercondominium)
{
    addYear("0041", "001", "  ", "OLD", "2020-01-01");
    // The existing year and cause move the numbering on: the new year becomes 0042 and its causes
    // start at 000316.
    addCause("000315", "0041", "001", 1);
    YearFields f = fields(QStringLiteral("GESTIONE 2024"));
    f.rcodges = "0041";
    f.rdescr = "OLD";
    f.tipint = "L";
    const QString code = Years::insertYearWithPlan(db(), kSuper, f, 3);
    EXPECT_EQ(code, "0042");
    // Cause codes continue across years, from 000316 to 000318, while the second code restarts at
    // 001 in the new year. The causes have no due date yet.
    EXPECT_EQ(rows("SELECT ACA_CODCAU, ACA_CODCAU1, ACA_QUOTA, ACA_PERS, ACA_DESCR, IFNULL(ACA_DTSCAD, 'null'), "
                   "ACA_CODSUP, ACA_CODCON FROM ANCAUS WHERE ACA_CODGES = '0042' ORDER BY ACA_CODCAU"),
              (QStringList{"000316|001|1|N|1 rata gestione 2024|null|07|",
                           "000317|002|1|N|2 rata gestione 2024|null|07|",
                           "000318|003|1|N|3 rata gestione 2024|null|07|"}));
    // Three rates give seven rows: the ZZ account, one sub-account per rate, the two '$' rows and
    // the '%' row. The last is written at the end, which the failing plan below relies on.
    EXPECT_EQ(rows("SELECT ACN_CONTO, ACN_SOTTO, ACN_DESCR, ACN_DAAV, IFNULL(ACN_FLAG, ''), IFNULL(ACN_DETTAGLIO, ''), "
                   "ACN_CODSUP, ACN_CODCON FROM ANCONS WHERE ACN_CODGES = '0042' ORDER BY rowid"),
              (QStringList{"ZZ||Versamenti|A|||07|", "ZZ|001|1 rata gestione 2024|A|||07|",
                           "ZZ|002|2 rata gestione 2024|A|||07|", "ZZ|003|3 rata gestione 2024|A|||07|",
                           "$||Storni|A|||07|", "$|00||A|||07|", "%||FRAZIONAMENTI|D|N|N|07|"}));
    EXPECT_EQ(rows("SELECT AGE_RATE, AGE_RCODGES, AGE_RDESCR, AGE_TIPINT, AGE_CODSUP, AGE_CODCON FROM ANGEST "
                   "WHERE AGE_CODGES = '0042'"),
              QStringList{"3|0041|OLD|L|07|"});
}

TEST_F(YearsData, AFailedPlanLeavesNothingAndFreesTheCode)
{
    // A chart row that cannot be written stops the plan after its causes are in.
    db().execScript("CREATE TRIGGER stop BEFORE INSERT ON ANCONS WHEN NEW.ACN_CONTO = '%' "
                    "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_THROW(Years::insertYearWithPlan(db(), kCondo, fields("GESTIONE"), 2), platform::DbError);
    // Counts cannot be negative, so a sum of zero means that each of the three tables is empty.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCAUS") + count("SELECT COUNT(*) FROM ANCONS")
                  + count("SELECT COUNT(*) FROM ANGEST"),
              0);
    db().execScript("DROP TRIGGER stop;");
    // The failed attempt must not use up codes: the year is 0001 again, and its single rate takes
    // cause 000001, leaving 000002 as the next.
    EXPECT_EQ(Years::insertYearWithPlan(db(), kCondo, fields("GESTIONE"), 1), "0001");
    EXPECT_EQ(Years::nextCauseCode(db()), "000002");
}

TEST_F(YearsData, CodesFollowTheWholeTable)
{
    EXPECT_EQ(Years::nextYearCode(db()), "0001");
    EXPECT_EQ(Years::nextCauseCode(db()), "000001");
    // The next code is the highest in the table plus one, whoever owns the year and whatever gaps
    // lie below, so 0007 is followed by 0008.
    addYear("0007", "005", "  ", "A", "2020-01-01");
    EXPECT_EQ(Years::nextYearCode(db()), "0008");
    addYear("9999", "005", "  ", "B", "2020-01-01");
    // Nothing follows 9999 in four digits, so the call throws instead of starting again.
    EXPECT_THROW(Years::nextYearCode(db()), platform::DbError);
}

TEST_F(YearsData, ChecksComeInOrder)
{
    // The first case has several wrong fields but expects only the message about the description,
    // which fixes the order of the checks. An empty message means that the plan is accepted, as in
    // the last case, where start and end are the same day.
    struct Case {
        const char *descr, *from, *to, *rate, *message;
    } cases[] = {
        {"", "xx/xx/xxxx", "", "0", "Inserire la descrizione !"},
        {"G", "__/__/____", "01/01/2024", "1", "Inserire data inizio!"},
        {"G", "31/02/2024", "01/01/2024", "1", "Data inizio non valida !"},
        {"G", "01/01/2024", "__/__/____", "1", "Inserire data fine!"},
        {"G", "01/01/2024", "32/01/2024", "1", "Data fine non valida !"},
        {"G", "02/01/2024", "01/01/2024", "1", "La data fine deve essere maggiore di quella inizio!"},
        {"G", "01/01/2024", "01/01/2024", "", "Inserire il numero di rate !"},
        {"G", "01/01/2024", "01/01/2024", "-3", "Inserire il numero di rate !"},
        {"G", "01/01/2024", "01/01/2024", "2-", "Inserire il numero di rate !"},  // no whole number
        {"G", "01/01/2024", "01/01/2024", "1,2", "Inserire il numero di rate !"},
        {"G", "01/01/2024", "01/01/2024", "12", ""},
    };
    for (const Case &c : cases) {
        const auto check = Years::checkPlan(c.descr, c.from, c.to, c.rate);
        EXPECT_EQ(check ? check->message : QString(), QString(c.message)) << c.from << " " << c.rate;
    }
    // Dates in the wrong order are reported against the start field, although the message speaks
    // of the end date.
    EXPECT_EQ(Years::checkPlan("G", "02/01/2024", "01/01/2024", "1")->field, static_cast<int>(YearField::DtIni));
}

TEST_F(YearsData, DatesTypedInShortForms)
{
    // The day comes first, so 1/2 is the first of February.
    EXPECT_EQ(dateFromText("1/2/2025"), QDate(2025, 2, 1));
    EXPECT_EQ(dateFromText("01/01/24"), QDate(2024, 1, 1));
    EXPECT_EQ(dateFromText("01/01/45"), QDate(1945, 1, 1));
    EXPECT_FALSE(dateFromText("31/02/2024").isValid());
    EXPECT_FALSE(dateFromText("").isValid());
    // Text after a valid date makes the whole entry invalid; it is not cut off and ignored.
    EXPECT_FALSE(dateFromText("1/2/2025'; --").isValid());
}

TEST_F(YearsData, DeletionNeedsNoDependentRowsAndTakesTheChart)
{
    const QString code = Years::insertClosedYear(db(), kCondo, fields("G"));
    // The reserved cause written with the closed year is enough to block its deletion. Once the
    // causes are removed, the same call succeeds, which messageOf shows as an empty text.
    EXPECT_EQ(messageOf(Years::deleteYear(db(), code)), "Sono presenti dati correlati, impossibile cancellazione!");
    db().exec("DELETE FROM ANCAUS");
    // An account added later must go together with the rows that the year was created with.
    db().exec("INSERT INTO ANCONS (ACN_CODGES, ACN_CONTO, ACN_SOTTO) VALUES (?, '10', '')", {code});
    EXPECT_EQ(messageOf(Years::deleteYear(db(), code)), "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCONS") + count("SELECT COUNT(*) FROM ANGEST"), 0);

    // A chart without the reserved '$' rows is not the program's: the year stays.
    addYear("0005", "001", "  ", "H", "2020-01-01");
    db().exec("INSERT INTO ANCONS (ACN_CODGES, ACN_CONTO, ACN_SOTTO) VALUES ('0005', '10', '')");
    EXPECT_FALSE(messageOf(Years::deleteYear(db(), "0005")).isEmpty());
    db().exec("DELETE FROM ANCONS");
    db().exec("INSERT INTO ANRICH (ARI_CODGES, ARI_CODCAU) VALUES ('0005', '000001')");
    EXPECT_FALSE(messageOf(Years::deleteYear(db(), "0005")).isEmpty());
    // The first year is already deleted, so the one row left is 0005, kept by both refusals.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANGEST"), 1);
}
