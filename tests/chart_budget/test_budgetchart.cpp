/*
 * Tests the budget chart's functions directly on the database, without windows: listing, saving,
 * deleting, copying and printing. An account is a row with an empty sub-account code, and its
 * amount is the signed sum of its sub-accounts, debit minus credit, so saving a sub-account also
 * rewrites the account row. Refused saves and copies return a message for the user, and the tests
 * check the wording and that no row was written.
 */
#include "chartfixture.h"

#include "chart_budget/budgetchart.h"

#include "platform/report.h"

using namespace BudgetChart;

namespace {

// Supercondominium, condominium and year, in that order: ALFA's 2026. The rows that addRow writes
// by default carry the same two owner codes.
const ChartKey kKey{QStringLiteral("03"), QStringLiteral("001"), QStringLiteral("0012")};

// Works for both list queries because they take the year as their one parameter and return the
// account and sub-account in columns 3 and 4.
QStringList codesOf(platform::Database &db, const char *sql, const QString &year)
{
    QStringList out;
    for (const QVariantList &r : db.rows(QString::fromLatin1(sql), {year}))
        out << r.value(3).toString() + QLatin1Char('/') + r.value(4).toString();
    return out;
}

}  // namespace

// Codes are compared as text, not as numbers: "02" comes before "1", and "1" with all its
// sub-accounts before "10". The rows are added out of order so that insertion order cannot pass
// for sorting.
TEST_F(ChartTest, ListsReadCodesInTextOrderEachAccountBeforeItsSubAccounts)
{
    addRow("0012", "10", "", "D", 0);
    addRow("0012", "1", "002", "D", 0);
    addRow("0012", "1", "", "D", 0);
    addRow("0012", "1", "001", "D", 0);
    addRow("0012", "02", "", "D", 0);
    addRow("0007", "05", "", "D", 0);  // another year
    EXPECT_EQ(codesOf(db(), kRowsListSql, "0012"), (QStringList{"02/", "1/", "1/001", "1/002", "10/"}));
    EXPECT_EQ(codesOf(db(), kAccountsListSql, "0012"), (QStringList{"02/", "1/", "10/"}));
}

TEST_F(ChartTest, AccountRecordChecksCodesInOrder)
{
    // The cases share one database and their order counts: "a1" is stored as "A1", which is why
    // the last case finds the code taken. Only "$" and "a1" get through, hence the two rows at the
    // end.
    struct Case {
        const char *code;
        const char *message;
    } cases[] = {
        {"", "Inserimento conto obbligatorio !"},
        {"ZZ", "Conto non inseribile !"},
        {"zy", "Conto non inseribile !"},
        {"%", "Conto non inseribile !"},
        {"XY", "Conto non inseribile !"},
        {"xY", "Conto non inseribile !"},
        {"A 1", "Conto non inseribile !"},
        {"$", ""},
        {"a1", ""},
        {"A1", "Conto già esistente !"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(messageOf(saveAccount(db(), kKey, true, c.code, {}, {}, {}, "D")), QString::fromUtf8(c.message))
            << c.code;
    // A new account row holds 0 and an empty description until a sub-account is saved.
    EXPECT_EQ(amount("0012", "A1"), 0.0);
    EXPECT_EQ(db().scalar("SELECT APV_DESCR FROM ANPREV WHERE APV_CONTO = 'A1'").toString(), QString());
    EXPECT_EQ(rowCount("0012"), 2);
}

TEST_F(ChartTest, AccountChangeTouchesDescriptionAndTableOfTheAccountRowOnly)
{
    addRow("0012", "01", "", "D", 70, "OLD", "001", "03", "0001");
    addRow("0012", "01", "001", "D", 70, "SUB", "001", "03", "0001");
    // The side "A" is passed but must be ignored: the row keeps its "D" and its 70. The
    // sub-account also keeps its own table when the account's is cleared.
    EXPECT_EQ(messageOf(saveAccount(db(), kKey, false, "01", "01", "NEW", "", "A")), QString());
    EXPECT_EQ(db().rows("SELECT APV_DESCR, APV_CODTBM, APV_DAAV, APV_IMPORTO FROM ANPREV WHERE APV_SOTTO = ''"),
              (std::vector<QVariantList>{{"NEW", "", "D", 70.0}}));
    EXPECT_EQ(db().scalar("SELECT APV_CODTBM FROM ANPREV WHERE APV_SOTTO = '001'").toString(), "0001");
}

TEST_F(ChartTest, EachSubAccountSaveSetsTheSignedAccountTotalAndMovesTheBudgetTotal)
{
    addRow("0012", "01", "", "D", 0);
    double total = 0;
    // Saves one sub-account and moves the running total as a caller would, from the amount the row
    // had before (0 for a new one) to the amount really stored.
    auto save = [&](bool insert, const char *sotto, const char *amountText, const char *daav,
                    std::optional<BudgetRow> original = std::nullopt) {
        const SubAccountSave r =
            saveSubAccount(db(), kKey, insert, "01", sotto, "d'uso", amountText, daav, original);
        EXPECT_EQ(messageOf(r.refusal), QString()) << sotto;
        total = movedTotal(total, daav, original ? original->importo : 0, r.storedAmount);
    };
    save(true, "001", "100", "D");
    EXPECT_EQ(amount("0012", "01"), 100.0);
    // A credit sub-account counts against the account: 100 - 30 = 70.
    save(true, "002", "30,00", "A");
    EXPECT_EQ(amount("0012", "01"), 70.0);
    save(true, "003", "1.234,567", "D");  // stored rounded to cents
    EXPECT_DOUBLE_EQ(amount("0012", "01", "003"), 1234.57);
    EXPECT_DOUBLE_EQ(amount("0012", "01"), 1304.57);
    EXPECT_DOUBLE_EQ(total, 1304.57);  // moved by the stored amount, not the typed one
    save(true, "004", "", "D");  // an empty amount is 0
    EXPECT_EQ(amount("0012", "01", "004"), 0.0);

    // A change names the row as it was before the edit, which is how the save finds it when its
    // code changes too.
    BudgetRow original;
    original.key = kKey;
    original.conto = "01";
    original.sotto = "001";
    original.daav = "D";
    original.importo = 100;
    save(false, "005", "-50", "D", original);  // code and amount changed
    // The old code 001 no longer exists; the row has become 005. The account goes from 1304.57 by
    // -100 and -50 to 1154.57.
    EXPECT_EQ(amount("0012", "01", "001"), -999.0);
    EXPECT_DOUBLE_EQ(amount("0012", "01"), 1154.57);
    EXPECT_DOUBLE_EQ(total, 1154.57);
    // The total moved step by step must agree with the one summed from the database.
    EXPECT_DOUBLE_EQ(budgetTotal(db(), "0012"), 1154.57);
    EXPECT_EQ(db().scalar("SELECT APV_DESCR FROM ANPREV WHERE APV_SOTTO = '005'").toString(), "d'uso");
}

TEST_F(ChartTest, SubAccountRefusalsWriteNothing)
{
    addRow("0012", "01", "", "D", 0);
    addRow("0012", "01", "001", "D", 0);
    addRow("0012", "ZZ", "", "D", 0);
    // The first case breaks two rules and shows that an empty sub-account code is reported before
    // the reserved account. Amounts follow Italian notation, so "1.5" is refused: a dot may only
    // separate groups of three digits.
    struct Case {
        const char *conto;
        const char *sotto;
        const char *amount;
        const char *message;
    } cases[] = {
        {"ZZ", "", "1", "Inserimento sottoconto obbligatorio !"},
        {"ZZ", "001", "1", "Conto non modificabile !"},
        {"ZY", "001", "1", "Conto non modificabile !"},
        {"01", "001", "1", "Sottoconto già esistente !"},
        {"01", "002", "1,2,3", "Importo non valido !"},
        {"01", "002", "-", "Importo non valido !"},
        {"01", "002", "1e5", "Importo non valido !"},
        {"01", "002", "12abc", "Importo non valido !"},
        {"01", "002", "1.5", "Importo non valido !"},
        {"01", "002", "\xef\xbc\x91\xef\xbc\x92", "Importo non valido !"},  // full-width digits
        {"01", "002", "1000000000000000000", "Importo non valido !"},
        {"01", "002", "10.000.000.000,00", "Importo non valido !"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            messageOf(saveSubAccount(db(), kKey, true, c.conto, c.sotto, {}, c.amount, "D", std::nullopt).refusal),
            QString::fromUtf8(c.message))
            << c.conto << "/" << c.sotto << " " << c.amount;
    // Just the three rows added at the start.
    EXPECT_EQ(rowCount("0012"), 3);
    // The same code under another account is free.
    addRow("0012", "02", "", "D", 0);
    EXPECT_EQ(messageOf(saveSubAccount(db(), kKey, true, "02", "001", {}, "5", "D", std::nullopt).refusal), QString());
}

TEST_F(ChartTest, OnlyZeroSubAccountsCanBeDeletedAndAnAccountGoesWithItsSubAccounts)
{
    // The refusal is decided from the row passed in, before anything is stored, and asks for a
    // sub-account code first and an amount of 0 second. One cent is already enough to refuse.
    BudgetRow row;
    row.key = kKey;
    row.conto = "01";
    EXPECT_EQ(messageOf(subAccountDeleteRefusal(row)), "Selezionare un sottoconto !");
    row.sotto = "001";
    row.importo = 0.01;
    EXPECT_EQ(messageOf(subAccountDeleteRefusal(row)), "Selezionare un sottoconto con importo 0 !");
    row.importo = 0;
    EXPECT_EQ(messageOf(subAccountDeleteRefusal(row)), QString());

    addRow("0012", "01", "", "D", 5);
    addRow("0012", "01", "001", "D", 5);
    addRow("0012", "01", "002", "D", 0);
    addRow("0012", "02", "", "D", 0);
    row.sotto = "002";
    deleteSubAccount(db(), row);
    EXPECT_EQ(rowCount("0012"), 3);
    EXPECT_EQ(amount("0012", "01"), 5.0);
    // The row still names sub-account 002, yet the whole of account 01 goes, including 001 with
    // its amount of 5. Only account 02 remains.
    deleteAccount(db(), row);
    EXPECT_EQ(rowCount("0012"), 1);
    deleteYear(db(), kKey);
    EXPECT_EQ(rowCount("0012"), 0);
}

TEST_F(ChartTest, CopyWritesTheAccountAndSubAccountsWithoutTableOrReference)
{
    addRow("0012", "01", "", "D", 70, "Spese d'uso", "001", "03", "0001");
    addRow("0012", "01", "001", "D", 100, "A", "001", "03", "0001");
    addRow("0012", "01", "002", "A", 30, "B");
    // Gives the source rows a reference, so that the 0 found in the copies proves it was reset
    // rather than never set.
    db().exec("UPDATE ANPREV SET APV_RIFIMP = 9");
    for (const char *code : {"ZZ", "ZY", "$", "02"})
        addRow("0012", code, "", "D", 0);
    // "$" can be entered as an account, but like ZZ and ZY it is not offered for copying.
    EXPECT_EQ(copyableAccounts(db(), "0012"), (QStringList{"01", "02"}));

    // The new code is stored in capitals, so "x7" is found as "X7" below. Descriptions, sides and
    // amounts are copied, and the account keeps its 70 = 100 - 30.
    const CopyResult done = copyAccount(db(), "0012", "01", "x7");
    EXPECT_TRUE(done.copied);
    EXPECT_EQ(done.message, "Conto e sottoconti copiati!");
    EXPECT_EQ(db().rows("SELECT APV_CODSUP, APV_CODCON, APV_SOTTO, APV_DESCR, APV_DAAV, APV_IMPORTO, APV_CODTBM, "
                        "APV_RIFIMP FROM ANPREV WHERE APV_CONTO = 'X7' ORDER BY APV_SOTTO"),
              (std::vector<QVariantList>{{"03", "001", "", "Spese d'uso", "D", 70.0, QVariant(), 0.0},
                                         {"03", "001", "001", "A", "D", 100.0, QVariant(), 0.0},
                                         {"03", "001", "002", "B", "A", 30.0, QVariant(), 0.0}}));

    // Codes are judged after being turned to capitals, so "zz" is reserved too. "X7" is taken
    // because of the copy made above.
    struct Case {
        const char *from;
        const char *code;
        const char *message;
    } refusals[] = {
        {"", "07", "Selezionare conto da copiare!"},
        {"01", "", "Indicare sigla nuovo conto!"},
        {"01", "zz", "Conto non inseribile !"},
        {"01", "ZY", "Conto non inseribile !"},
        {"01", "%", "Conto non inseribile !"},
        {"01", "xy", "Conto non inseribile !"},
        {"01", " 7", "Conto non inseribile !"},
        {"01", "01", "Conto già presente!"},
        {"01", "X7", "Conto già presente!"},
    };
    const int before = rowCount("0012");
    for (const Case &c : refusals) {
        const CopyResult r = copyAccount(db(), "0012", c.from, c.code);
        EXPECT_FALSE(r.copied);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.code;
    }
    EXPECT_EQ(rowCount("0012"), before);
}

TEST_F(ChartTest, PrintBindsTheHeadingsSoAnApostropheIsPrintedAsTyped)
{
    addRow("0012", "01", "", "D", 0, "Pulizia scale");
    addRow("0012", "01", "001", "D", 0, "Ditta d'Angelo");
    addRow("0012", "1", "", "A", 0, "Altro");
    addRow("0007", "09", "", "D", 0, "Altro anno");
    db().exec("UPDATE ANGEST SET AGE_DESCR = 'Anno ''26' WHERE AGE_CODGES = '0012'");
    // The flag goes with the code after it: false for a condominium, true for a supercondominium.
    // This must run before the report is rendered, as it stores the query the template reads.
    preparePrint(db(), false, "001", "0012", "Anno '26");
    const platform::RenderedReport report =
        platform::Report::render(db(), platform::templatePath("stPCPreventivo"), "Stampa piano dei conti preventivo");
    QStringList headers;
    for (const platform::ReportLine &l : report.linesOf(platform::ReportLine::Kind::GroupHeader))
        headers << l.label;
    EXPECT_TRUE(headers.contains("Condominio L'Aquila")) << headers.join('|').toStdString();
    EXPECT_TRUE(headers.contains("Gestione Anno '26")) << headers.join('|').toStdString();
    QStringList details;
    for (const platform::ReportLine &l : report.linesOf(platform::ReportLine::Kind::Detail))
        details << l.texts().join(';');
    // The row of year 0007 does not appear, and each account precedes its sub-accounts.
    EXPECT_EQ(details, (QStringList{"01;;Pulizia scale;D", "01;001;Ditta d'Angelo;D", "1;;Altro;A"}));
    // Printing again replaces the query.
    preparePrint(db(), true, "03", "0007", "x");
    // Year 0007 has a single row; three lines here would mean the earlier query was still in use.
    EXPECT_EQ(platform::Report::render(db(), platform::templatePath("stPCPreventivo"), "t")
                  .linesOf(platform::ReportLine::Kind::Detail)
                  .size(),
              1u);
}
