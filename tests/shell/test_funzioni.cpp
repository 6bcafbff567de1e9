/*
 * Checks the shell's small helpers for text, dates, numbers and single database values, mostly by
 * running tables of input and expected output through one function. Dates occur as text in two
 * orders: day first, as fields show them, and month first, as the SQL helpers use them; an
 * underscore marks a mask position not yet filled. Helpers that may open a message box run under a
 * MsgBoxScript, which records the boxes, so that both silence and the exact message can be
 * checked.
 */
#include "shell/funzioni.h"

#include "platform/msgbox.h"
#include "support/datecases.h"
#include "support/roundingcases.h"
#include "support/testdb.h"

#include <QDateTime>
#include <QObject>

#include <gtest/gtest.h>

namespace {

struct TextCase {
    QString in;
    QString out;
};

// The function's name and the input are added to the failure text, because a check inside a shared
// loop would otherwise not tell which row failed.
template <typename F>
void expectTable(const char *name, F f, std::initializer_list<TextCase> cases)
{
    for (const auto &c : cases)
        EXPECT_EQ(f(c.in), c.out) << name << "(\"" << c.in.toStdString() << "\")";
}

}  // namespace

TEST(Funzioni, SqlTextHelpers)
{
    // Each quote is doubled by itself, so two become four.
    expectTable("Apici", Apici, {{"l'amico", "l''amico"}, {"''", "''''"}, {"", ""}});
    // Replaces characters without judging the number: the leading space stays and a doubled comma
    // becomes a doubled point.
    expectTable("VirgolaInPunto", VirgolaInPunto, {{" 1234,5", " 1234.5"}, {"1,,2", "1..2"}, {"", ""}});
    expectTable("TogliPunti", TogliPunti, {{"1.234,50", "1234,50"}, {"1.234.567", "1234567"}, {"", ""}});
    EXPECT_EQ(ContaVirgole(QStringLiteral("1,2,3")), 2);
    EXPECT_EQ(ContaVirgole(QString()), 0);
    // Day and month change places while the separators stay as typed, so the empty mask comes out
    // unchanged.
    expectTable("DataSQL", DataSQL,
                {{"04/03/2024", "03/04/2024"}, {"04.03.2024", "03.04.2024"}, {"__/__/____", "__/__/____"}, {"", ""}});
}

TEST(Funzioni, DataTesto)
{
    EXPECT_EQ(DataTesto(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    // The year is filled to four digits, which keeps the text at the length of the mask.
    EXPECT_EQ(DataTesto(QDate(987, 12, 31)), QStringLiteral("31/12/0987"));
    EXPECT_EQ(DataTesto(QStringLiteral("2024-11-20")), QStringLiteral("20/11/2024"));  // as the database returns it
    EXPECT_EQ(DataTesto(QDateTime(QDate(2024, 1, 2), QTime(13, 0))), QStringLiteral("02/01/2024"));
    // The zero date, a Null and an invalid date all give the empty mask (never "//").
    EXPECT_EQ(DataTesto(QDate(1899, 12, 30)), QStringLiteral("__/__/____"));
    EXPECT_EQ(DataTesto(QVariant()), QStringLiteral("__/__/____"));
    EXPECT_EQ(DataTesto(QDate()), QStringLiteral("__/__/____"));
}

TEST(Funzioni, CompletaAnno)
{
    // The century turns between 29, which gives 2029, and 30, which gives 1930. Only a year with
    // its last two positions open is completed: "5___" takes "20" in front of "5_" and becomes
    // "205_".
    expectTable("CompletaAnno", CompletaAnno,
                {{"05/03/12__", "05/03/2012"},
                 {"05/03/85__", "05/03/1985"},
                 {"01/02/29__", "01/02/2029"},
                 {"01/02/30__", "01/02/1930"},
                 {"01/02/00__", "01/02/2000"},
                 {"01/02/5___", "01/02/205_"},   // one digit typed: the mask refuses it later
                 {"01/02/____", "01/02/____"},   // no year typed
                 {"01/02/2012", "01/02/2012"},   // four digits typed
                 {"__/__/____", "__/__/____"}});
}

TEST(Funzioni, DataValida)
{
    // Each part is checked only against its own range: day 1 to 31, month 1 to 12, year 1000 to
    // 3000. So 31/02 passes, and so does a day with one position still open.
    const struct {
        const char *text;
        bool valid;
    } cases[] = {
        {"05/03/2012", true},  {"31/02/2012", true},   // no calendar check
        {"01/01/1000", true},  {"31/12/3000", true},  {"00/03/2012", false}, {"32/03/2012", false},
        {"05/00/2012", false}, {"05/13/2012", false}, {"05/03/0999", false}, {"05/03/3001", false},
        {"__/__/____", false}, {"5_/03/2012", true},  {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DataValida(QString::fromLatin1(c.text)), c.valid) << c.text;
}

// Every date field and grid cell reads a typed date through this one routine.
TEST(Funzioni, ParseTypedDate)
{
    // Unlike DataValida this follows the calendar: 29/02 is accepted in 2024 and refused in 2025.
    // Without slashes the text needs six or eight digits, so the seven of "0102251" are refused.
    // QDate() is the expected result of a refusal, as invalid dates compare equal.
    const struct {
        const char *text;
        QDate date;
    } cases[] = {
        {"01/02/2025", QDate(2025, 2, 1)},
        {"01/02/25", QDate(2025, 2, 1)},
        {"01/02/25__", QDate(2025, 2, 1)},  // the mask of a field left with a two-digit year
        {"010225", QDate(2025, 2, 1)},
        {"01022025", QDate(2025, 2, 1)},
        {"1/2/25", QDate(2025, 2, 1)},
        {"311229", QDate(2029, 12, 31)},   // 00-29: this century
        {"010130", QDate(1930, 1, 1)},     // any other: the last one
        {" 01/02/1999 ", QDate(1999, 2, 1)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"29/02/2025", QDate()},
        {"31/04/2025", QDate()},
        {"311325", QDate()},
        {"00/01/2025", QDate()},
        {"01/01/0999", QDate()},
        {"01/01/3001", QDate()},
        {"0102251", QDate()},
        {"01/02/202", QDate()},
        {"01/02/2025/1", QDate()},
        {"__/__/____", QDate()},
        {"", QDate()},
        {"aa/02/2025", QDate()},
        {"01.02.2025", QDate()},
        {"+1/02/2025", QDate()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseTypedDate(QString::fromLatin1(c.text)), c.date) << c.text;
    // Digits of other scripts are no date digits.
    EXPECT_FALSE(parseTypedDate(QString::fromUtf8("\xEF\xBC\x90\xEF\xBC\x91/02/2025")).isValid());
}

// The rule of every date box: a date (its two-digit year completed), no date at all, or digits that make
// no date, which every check before a write refuses; only a date is ever copied.
TEST(Funzioni, TheDateOfADateBox)
{
    // Both predicates are checked on every case, not just on their own kind, so a text cannot
    // count as bad and as empty at once.
    for (const DateCase &c : dateCases()) {
        EXPECT_EQ(typedDate(c.typed), c.date) << c.typed.toStdString();
        EXPECT_EQ(badDateTyped(c.typed), c.kind == DateCase::Bad) << c.typed.toStdString();
        EXPECT_EQ(noDateTyped(c.typed), c.kind == DateCase::Empty) << c.typed.toStdString();
        // A box whose year is still being typed copies nothing: "05/03/20__" is no 2020 yet.
        const bool whole = c.kind == DateCase::Valid && !c.typed.contains(QLatin1Char('_'));
        // What is copied is the date written out in full by DataTesto, not the text as typed; in
        // the other cases it is an empty string.
        EXPECT_EQ(dateToCopy(c.typed), whole ? DataTesto(c.date) : QString()) << c.typed.toStdString();
    }
    // Spaces in the open positions mean an empty box just as underscores do.
    EXPECT_TRUE(noDateTyped(QStringLiteral("  /  /    ")));
    // A text without the mask's shape is read as a grid cell's.
    EXPECT_EQ(typedDate(QStringLiteral("1/2/25")), QDate(2025, 2, 1));
}

TEST(Funzioni, SixteenthOfTheMonth)
{
    // Only the day is replaced; with no date at all the result is the bare "16".
    expectTable("Sedici", Sedici, {{"05/03/2024", "16/03/2024"}, {"", "16"}});
    // December carries over into January of the following year.
    expectTable("SediciMeseDopo", SediciMeseDopo,
                {{"05/03/2024", "16/04/2024"}, {"31/12/2024", "16/01/2025"}, {"01/09/2024", "16/10/2024"}});
    // Not a month: a text that no date field accepts.
    EXPECT_FALSE(QDate::fromString(SediciMeseDopo(QStringLiteral("__/__/____")), QStringLiteral("dd/MM/yyyy")).isValid());
    // The exact text returned for month 13 is left open; it only must not read as a date.
    EXPECT_FALSE(QDate::fromString(SediciMeseDopo(QStringLiteral("05/13/2024")), QStringLiteral("dd/MM/yyyy")).isValid());
    // Here the month comes first: 03/05 is 5 March, so the result is 16 April.
    expectTable("SediciMeseDopoSQL", SediciMeseDopoSQL,
                {{"03/05/2024", "04/16/2024"}, {"12/31/2024", "01/16/2025"}, {"09/01/2024", "10/16/2024"}});
    expectTable("SediciGennaio", SediciGennaio,
                {{"03/05/2024", "01/16/2024"}, {"12/31/2024", "01/16/2024"}, {"01/20/2024", "02/16/2023"}});
}

TEST(Funzioni, Alignment)
{
    // Spaces already in the text count as content: six characters are cut to five, not trimmed and
    // refilled.
    EXPECT_EQ(AllineaSinistra(QStringLiteral("  ab  "), 5), QStringLiteral("  ab "));
    EXPECT_EQ(AllineaSinistra(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    // Only the first character of the filler is used, so "*x" fills with "**".
    EXPECT_EQ(AllineaSinistra(QStringLiteral("ab"), 4, QStringLiteral("*x")), QStringLiteral("ab**"));
    EXPECT_EQ(AllineaSinistra(QStringLiteral("ab"), -2), QString());

    EXPECT_EQ(AllineaDestra(QStringLiteral("5"), 2, QStringLiteral("0")), QStringLiteral("05"));
    // The text is not trimmed first: its four characters get three more spaces to make seven.
    EXPECT_EQ(AllineaDestra(QStringLiteral(" 124"), 7), QStringLiteral("    124"));
    EXPECT_EQ(AllineaDestra(QStringLiteral("12345678"), 7), QStringLiteral("2345678"));  // keeps the end
    EXPECT_EQ(AllineaDestra(QStringLiteral("ab  "), 5), QStringLiteral(" ab  "));
    EXPECT_EQ(AllineaDestra(QStringLiteral("ab"), -1), QString());  // no failure
}

TEST(Funzioni, FileNamesAndCleanText)
{
    // The characters Windows forbids in file names are removed, and the apostrophe with them.
    // Nothing takes their place; the space and the point stay.
    EXPECT_EQ(NomeFileValido(QStringLiteral("a/b\\c:d*e?f\"g<h>i|j'k l.txt")), QStringLiteral("abcdefghijk l.txt"));
    // Spaces go as well, so separate pieces run together: "50% #1" becomes "501".
    EXPECT_EQ(PulisciTesto(QStringLiteral("2024 Cond. \"Le Rose\" (A&B) 50% #1 \u00A3 \u00B0\u00A7 a=b^c+d;e,f!$ STAMPA FISCALE")),
              QStringLiteral("2024CondLeRoseAB501abcdefSTAMPAFISCALE"));
}

TEST(Funzioni, ValAndNVal)
{
    // Reads as much of the start as forms a number and ignores spaces, even between digits. Only
    // the point is a decimal sign, so "1,5" stops at the comma and gives 1, while an exponent is
    // read.
    const struct {
        const char *text;
        double value;
    } cases[] = {{"123abc", 123}, {" 1 2 3", 123}, {"-12.5x", -12.5}, {"1,5", 1},   {"1e3", 1000},
                 {"2_", 2},       {"abc", 0},      {"", 0},           {".5", 0.5},  {"+7", 7}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(c.text)), c.value) << c.text;

    platform::MsgBoxScript script;
    EXPECT_EQ(nVal(QVariant()), 0.0);
    EXPECT_EQ(nVal(QVariant(QMetaType(QMetaType::QString))), 0.0);  // Null
    EXPECT_EQ(nVal(42), 42.0);
    EXPECT_EQ(nVal(2.5), 2.5);
    EXPECT_EQ(nVal(QStringLiteral("12.5 euro")), 12.5);
    EXPECT_EQ(nVal(true), 1.0);
    EXPECT_EQ(nVal(false), 0.0);
    // The text is day first, "05/03/2024", and reading stops at the slash. The year-first form
    // would give 2024 instead.
    EXPECT_EQ(nVal(QDate(2024, 3, 5)), 5.0);  // by its text, as its leading characters spell
    EXPECT_TRUE(script.shown().empty());

    // A type it does not know gives 0 after one error box, not an exception.
    EXPECT_EQ(nVal(QVariant::fromValue(QStringList{QStringLiteral("1")})), 0.0);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Tipo non riconosciuto da nVal"));
    EXPECT_EQ(script.shown()[0].icon, platform::Icon::Critical);
}

TEST(Funzioni, IsVuoto)
{
    platform::MsgBoxScript script;
    QObject object;
    // What counts as empty depends on the type: zero for numbers, nothing but spaces for text, an
    // invalid date, a null object pointer.
    const struct {
        QVariant value;
        bool empty;
    } cases[] = {
        {QVariant(), true},
        {QVariant(QMetaType(QMetaType::LongLong)), true},  // Null from the database
        {0, true},
        {0.0, true},
        {qlonglong(7), false},
        {-0.5, false},
        {QStringLiteral("   "), true},
        {QString(), true},
        {QStringLiteral(" a "), false},
        {QDate(2024, 2, 29), false},
        {QDate(), true},
        {true, false},
        {false, false},  // a Boolean always holds a value
        {QVariant::fromValue<QObject *>(nullptr), true},
        {QVariant::fromValue<QObject *>(&object), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsVuoto(c.value), c.empty) << c.value.typeName() << " " << c.value.toString().toStdString();
    EXPECT_TRUE(script.shown().empty());

    // A type it does not know counts as filled, after one error box.
    EXPECT_FALSE(IsVuoto(QVariant::fromValue(QStringList{})));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Tipo non riconosciuto"));
    EXPECT_EQ(script.shown()[0].icon, platform::Icon::Critical);
}

// Arrotonda is the program's one rounding: the shared vectors, and the routine itself under the shell's name.
TEST(Funzioni, ArrotondaHalfToEvenOnTheDecimalValue)
{
    for (const RoundingCase &c : roundingCases())
        EXPECT_DOUBLE_EQ(Arrotonda(c.value, c.decimals), c.rounded) << c.value << " to " << c.decimals;
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67. Taken as the decimal 2.675 it is a tie, and the even neighbour is 2.68.
    EXPECT_DOUBLE_EQ(Arrotonda(2.675), 2.68);  // two decimals unless told
}

TEST(Funzioni, LireConversion)
{
    EXPECT_EQ(EuroInLire(1.0), 1936.0);
    EXPECT_EQ(EuroInLire(10.0), 19363.0);  // 19362.7
    // 516.46 is what a million lire come to in euro, but 516.46 x 1936.27 is 1000006.0042. Going
    // from lire to euro and back therefore does not restore the first amount.
    EXPECT_EQ(EuroInLire(516.46), 1000006.0);
    EXPECT_EQ(EuroInLire(50.0), 96814.0);   // 96813.5: a tie, to the even lira
    EXPECT_EQ(EuroInLire(150.0), 290440.0); // 290440.5
    EXPECT_DOUBLE_EQ(LireInEuro(1000000.0), 516.46);
    EXPECT_DOUBLE_EQ(LireInEuro(1000.0), 0.52);
    // This direction does come back: a cent is worth about 19 lire, so rounding to a whole lira
    // shifts the amount by far less than half a cent.
    EXPECT_DOUBLE_EQ(LireInEuro(EuroInLire(1234.56)), 1234.56);
}

TEST(Funzioni, ItalianNumberFormats)
{
    // Values are rounded before they are written: 1234.5 and 0.5 are ties and go to the even 1.234
    // and 0, and 999.999 gains a thousands point. An amount that rounds to zero loses its minus
    // sign.
    const struct {
        double value;
        const char *amount;
        const char *whole;
    } cases[] = {
        {1234.5, "1.234,50", "1.234"},     {0.5, "0,50", "0"},  {0, "0,00", "0"},
        {-1234567.891, "-1.234.567,89", "-1.234.568"},      {999.999, "1.000,00", "1.000"},
        {-0.001, "0,00", "0"},            {123456789012.0, "123.456.789.012,00", "123.456.789.012"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FormatoImporto(c.value), QString::fromLatin1(c.amount)) << c.value;
        EXPECT_EQ(FormatoIntero(c.value), QString::fromLatin1(c.whole)) << c.value;
    }
    EXPECT_EQ(FormatoIntero(EuroInLire(100.0)), QStringLiteral("193.627"));
}

TEST(Funzioni, PadCodice)
{
    EXPECT_EQ(PadCodice(7, 3), QStringLiteral("007"));
    EXPECT_EQ(PadCodice(qlonglong(42), 4), QStringLiteral("0042"));
    // Outer spaces are removed before the zeros are added, unlike in AllineaDestra, which counts
    // them.
    EXPECT_EQ(PadCodice(QStringLiteral(" 12 "), 5), QStringLiteral("00012"));
    EXPECT_EQ(PadCodice(QStringLiteral("123456"), 4), QStringLiteral("123456"));  // never cut
    EXPECT_EQ(PadCodice(QStringLiteral("1"), 2), QStringLiteral("01"));
}

TEST(Funzioni, ValoreCampo)
{
    TestDb t(false);
    t->exec(QStringLiteral("CREATE TABLE T (CODE TEXT, NAME TEXT)"));
    t->exec(QStringLiteral("INSERT INTO T VALUES ('001', 'Rossi'), ('002', NULL)"));
    const QString sql = QStringLiteral("SELECT * FROM T WHERE CODE = ?");
    // The column is found whatever the case of its name: "name" matches NAME.
    EXPECT_EQ(ValoreCampo(t.db(), sql, QStringLiteral("name"), {QStringLiteral("001")}), QVariant(QStringLiteral("Rossi")));
    EXPECT_EQ(ValoreCampo(t.db(), sql, QStringLiteral("NAME"), {QStringLiteral("002")}, QStringLiteral("-")),
              QVariant(QStringLiteral("-")));  // Null
    // The last argument stands in both for a Null in the column and for a missing row; without it
    // the result is an invalid QVariant.
    EXPECT_EQ(ValoreCampo(t.db(), sql, QStringLiteral("NAME"), {QStringLiteral("009")}, 0), QVariant(0));  // no row
    EXPECT_FALSE(ValoreCampo(t.db(), sql, QStringLiteral("NAME"), {QStringLiteral("009")}).isValid());
    // A quote in a typed value is only data.
    EXPECT_FALSE(ValoreCampo(t.db(), sql, QStringLiteral("NAME"), {QStringLiteral("' OR '1'='1")}).isValid());
    // A statement that fails reaches the caller as an exception and is not turned into the default
    // value.
    EXPECT_THROW(ValoreCampo(t.db(), QStringLiteral("SELECT * FROM MISSING"), QStringLiteral("X")), platform::DbError);
}
