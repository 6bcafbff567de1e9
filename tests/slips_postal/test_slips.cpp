/*
 * Checks the ways postal slips leave the program: rows in TMPCC, a text file for export, and
 * continuous forms drawn on a printer. Each starts from owners' dues, which row() and owner()
 * build here. The calls hand back a refusal, or nothing when they succeed, which is why success is
 * asserted with ASSERT_FALSE. A rule shared by the three is all or nothing: one owner whose total
 * cannot be put into words stops the whole output, and the earlier table or file stays as it was.
 */
#include "support/apptest.h"

#include "slips_postal/slips.h"

#include "platform/cp1252.h"
#include "platform/database.h"
#include "platform/printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

Dues::RigaDovuto row(const QString &descr, double amount, const QDate &due = QDate(2026, 3, 31))
{
    return {descr, due, amount, 1};
}

// The address list runs care-of line, street, postcode, city, province, so addressB is filled
// before addressA. It may be short: value() gives an empty string past its end. The total is the
// sum of the rows, and a test that wants another one has to set it afterwards.
Dues::DovutoProprietario owner(const QString &name, std::vector<Dues::RigaDovuto> rows, const QStringList &address = {})
{
    Dues::DovutoProprietario o;
    o.name = name;
    o.addressB = address.value(0);
    o.addressA = address.value(1);
    o.postcode = address.value(2);
    o.city = address.value(3);
    o.province = address.value(4);
    o.rows = std::move(rows);
    for (const auto &r : o.rows)
        o.total += r.amount;
    return o;
}

const Slips::Account kAccount{QStringLiteral("PTI"), QStringLiteral("123456789012"),
                              QStringLiteral("CONDOMINIO VIA GARIBALDI 15 - AMMINISTRAZIONE"),
                              QStringLiteral("ROMA CENTRO")};

// The three owners of the golden slip file: one row (the 1.234,56 of the record's example, a reason
// past 30 characters), two rows (a euro sign, a ";" in an address, an empty reason, names past the
// cuts), three rows past a million.
std::vector<Dues::DovutoProprietario> goldenOwners()
{
    // The totals come to 1.234,56, 75,50 and 1.234.567,89. A change to an owner here changes the
    // export and so needs a new golden file.
    return {owner(QStringLiteral("ROSSI MARIO"), {row(QStringLiteral("Rata condominio dell'anno 2024 - saldo finale"), 1234.56)},
                  {"", "VIA DELL'ORTO 12", "00100", "ROMA", "RM"}),
            owner(QStringLiteral("VERDI GIUSEPPE ANTONIO MARIA LUIGI"),
                  {row(QString::fromUtf8("Quota € spese"), 50), row(QString(), 25.5, QDate(2026, 6, 30))},
                  {"PRESSO STUDIO; BIANCHI", "VIA ROMA 3", "40017", "SAN GIOVANNI IN PERSICETO", "BO"}),
            owner(QStringLiteral("ZETA SRL"),
                  {row(QStringLiteral("rata 1"), 1000000), row(QStringLiteral("rata 2"), 200000),
                   row(QStringLiteral("rata 3"), 34567.89)})};
}

// A file that cannot be opened reads as "<missing>", which tells it apart from an empty one, the
// expected result of an export without owners.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class SlipsTest : public AppTest {};

}  // namespace

// One or two rows are written out, three leave the total alone. Descriptions are cut or padded to
// 30 characters and amounts set to the right in 15. A negative row keeps its sign and counts in
// the total: 130 and -30 make 100,00.
TEST_F(SlipsTest, SlipRowsCarryInstalmentLinesOnlyForOneOrTwoRows)
{
    const std::vector<Dues::DovutoProprietario> owners = {
        owner(QStringLiteral("UNO"), {row(QStringLiteral("Rata dell'anno"), 1234.5)},
              {"C/O ROSSI", "VIA PO 1", "10100", "TORINO"}),
        owner(QStringLiteral("DUE"), {row(QStringLiteral("Una descrizione ben più lunga di trenta"), 130),
                                      row(QStringLiteral("rata 002"), -30)}),
        owner(QStringLiteral("TRE"), {row(QStringLiteral("a"), 30000), row(QStringLiteral("b"), 40000),
                                      row(QStringLiteral("c"), 7777.77)}),
    };
    db().exec(QStringLiteral("INSERT INTO TMPCC (NOMSTA) VALUES ('left from the last print')"));
    ASSERT_FALSE(Slips::fillSlips(db(), owners));

    const QString pad = QString(16, QLatin1Char(' '));
    // The words of the last total take 40 characters, and "/77" brings them to 43.
    EXPECT_EQ(rows(QStringLiteral("SELECT SOMMA, SOMMAL, DESCR1, IMPOR1, DESCR2, IMPOR2, NOMSTA, INDIRIZA, INDIRIZB,"
                                  " CAP, CITTA, DESCONT1, DESCONT2, CONTO FROM TMPCC ORDER BY rowid")),
              QStringList({"1.234,50|MILLEDUECENTOTRENTAQUATTRO/50|Rata dell'anno" + pad + "|       1.234,50|||UNO|"
                           "VIA PO 1|C/O ROSSI|10100|TORINO|||",
                           "100,00|CENTO/00|Una descrizione ben più lunga |         130,00|rata 002" + QString(22, ' ')
                               + "|         -30,00|DUE|||||||",
                           // The words are kept whole past the column's 40 characters.
                           "77.777,77|SETTANTASETTEMILASETTECENTOSETTANTASETTE/77|||||TRE|||||||"}));

    // With an account its number and heading go on every slip, quotes as typed.
    const Slips::Account account{QStringLiteral("PTI"), QStringLiteral("12'34"), QStringLiteral("CONDOMINIO L'ULIVO"),
                                 QString()};
    // Fills again over the three rows above and expects a single one, so each fill replaces the
    // one before.
    ASSERT_FALSE(Slips::fillSlips(db(), {owners[0]}, &account));
    EXPECT_EQ(rows(QStringLiteral("SELECT NOMSTA, CONTO, DESCONT1, DESCONT2 FROM TMPCC")),
              QStringList({"UNO|12'34|CONDOMINIO L'ULIVO|"}));
}

// In both outputs the owner that can be written comes first: neither its row nor its form may get
// out before the second one is refused.
TEST_F(SlipsTest, TotalsThatCannotBeWrittenStopNamingTheOwner)
{
    db().exec(QStringLiteral("INSERT INTO TMPCC (NOMSTA) VALUES ('PRIMA')"));
    const std::vector<Dues::DovutoProprietario> owners = {owner(QStringLiteral("BUONO"), {row("a", 10)}),
                                                          owner(QStringLiteral("ENORME SPA"), {row("a", 1e9)})};
    const auto refusal = Slips::fillSlips(db(), owners);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, QStringLiteral("Impossibile scrivere in lettere il totale di ENORME SPA!"));
    // All or nothing: the last print's rows are still there, and no "ERRORE" reached a slip.
    EXPECT_EQ(rows(QStringLiteral("SELECT NOMSTA FROM TMPCC")), QStringList({"PRIMA"}));

    auto recording = std::make_shared<platform::PrintRecording>();
    platform::Printer printer = platform::Printer::recording(recording);
    EXPECT_TRUE(Slips::printContinuous(printer, owners));
    EXPECT_TRUE(recording->texts.empty());
}

TEST_F(SlipsTest, ExportFileMatchesTheGoldenFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    // The export has to replace a file already there, so nothing of this text may remain.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older, longer file of the same name\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    old.close();

    ASSERT_FALSE(Slips::writeExport(path, goldenOwners(), kAccount));
    // Looked up beside this source through __FILE__, so the two must stay in the same folder.
    const QByteArray golden =
        readAll(QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("bollettinipt_golden.txt")));
    EXPECT_EQ(readAll(path), golden);
    // Also fails when the golden file cannot be read, as "<missing>" holds no such byte.
    EXPECT_TRUE(golden.contains('\x80'));  // the euro sign in Windows-1252
    EXPECT_EQ(platform::toCp1252(QString::fromUtf8("€")), QByteArray("\x80"));

    // Nobody qualifies: an empty file.
    ASSERT_FALSE(Slips::writeExport(path, {}, kAccount));
    // The path still held the golden export, so its content must be gone as well.
    EXPECT_EQ(readAll(path), QByteArray());
}

TEST_F(SlipsTest, ExportRefusalsLeaveNoPartialFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    ASSERT_FALSE(Slips::writeExport(path, {goldenOwners()[0]}, kAccount));
    const QByteArray before = readAll(path);

    const struct {
        const char *name;
        Dues::DovutoProprietario owner;
        QString message;
    } cases[] = {
        // 123.456.789,00 is 12 characters without its dots: it cannot be cut without losing the cents.
        {"too large for field 9", owner(QStringLiteral("GRANDE SPA"), {row("a", 123456789)}),
         QStringLiteral("Il totale di GRANDE SPA (123.456.789,00) non entra nel file!")},
        {"no words", owner(QStringLiteral("ENORME SPA"), {row("a", 1e9)}),
         QStringLiteral("Impossibile scrivere in lettere il totale di ENORME SPA!")},
        {"outside the code page", owner(QString::fromUtf8("ŁUKASZ"), {row("a", 10)}),
         QString::fromUtf8("Il campo 1 di ŁUKASZ contiene un carattere che il file non ammette: \"ŁUKASZ\"")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The bad owner comes last: the lines before it must not be left written.
        const auto refusal = Slips::writeExport(path, {goldenOwners()[1], c.owner}, kAccount);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(readAll(path), before);
    }

    // A folder that does not exist: reported, nothing written.
    const QString nowhere = dir.filePath(QStringLiteral("manca/out.txt"));
    const auto refusal = Slips::writeExport(nowhere, goldenOwners(), kAccount);
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->message.startsWith(QStringLiteral("Impossibile scrivere il file ")));
    // The missing folder is not created on the way either.
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}

// Year first and zeros in front, so that names sort by time. The hour runs to 23, and seconds are
// dropped, not rounded: 09:05:59 gives 09-05.
TEST_F(SlipsTest, ProposedNameComesFromTheMoment)
{
    EXPECT_EQ(Slips::proposedFileName(QDateTime(QDate(2023, 12, 31), QTime(23, 59))),
              QStringLiteral("2023-12-31-23-59-bollettinipt.txt"));
    EXPECT_EQ(Slips::proposedFileName(QDateTime(QDate(2024, 1, 2), QTime(0, 7))),
              QStringLiteral("2024-01-02-00-07-bollettinipt.txt"));
    EXPECT_EQ(Slips::proposedFileName(QDateTime(QDate(2024, 3, 15), QTime(9, 5, 59))),
              QStringLiteral("2024-03-15-09-05-bollettinipt.txt"));
}

// The form has a left and a right part that repeat the same items, except that postcode and city
// are two items on the left and one on the right. Each owner gets a page of a single document.
TEST_F(SlipsTest, ContinuousFormsDrawSeventeenItemsAtTheirTwipsOnePagePerOwner)
{
    std::vector<Dues::DovutoProprietario> owners = {
        owner(QStringLiteral("ALFA"), {row(QStringLiteral("Rata dell'anno"), 1234.5)},
              {"C/O ROSSI", "VIA PO 1", "10100", "TORINO"}),
        owner(QStringLiteral("BETA"), {row(QStringLiteral("uno"), 100), row(QStringLiteral("due"), -100.5)},
              {"", "VIA PO 2", "", "TORINO"}),
        owner(QStringLiteral("GAMMA"), {row("a", 1), row("b", 2), row("c", 3)}),
    };
    // The rows add up to -0,50; a form that summed them again would not show this 50.
    owners[1].total = 50;  // the form shows the total it is given
    auto recording = std::make_shared<platform::PrintRecording>();
    platform::Printer printer = platform::Printer::recording(recording);
    ASSERT_FALSE(Slips::printContinuous(printer, owners));

    EXPECT_EQ(recording->documents, 1);
    EXPECT_EQ(recording->pages, 3);
    const auto page1 = recording->textsOnPage(1);
    // The description takes 30 characters, then the amount is set to the right in 20: 12 blanks
    // and the 8 of 1.234,50. The rows of TMPCC give the amount 15.
    const QString detail = QStringLiteral("Rata dell'anno") + QString(16, ' ') + QString(12, ' ') + "1.234,50";
    const struct {
        double x, y;
        QString text;
    } expected[] = {
        {4305, 57.4, "1.234,50"},   {13776, 57.4, "1.234,50"},
        {1836.8, 401.8, "MILLEDUECENTOTRENTAQUATTRO/50"}, {10045, 401.8, "MILLEDUECENTOTRENTAQUATTRO/50"},
        {57.4, 1607.2, detail},     {7462, 1607.2, detail},
        {57.4, 2353.4, "ALFA"},     {10332, 2410.8, "ALFA"},
        {57.4, 2697.8, "C/O ROSSI"}, {10332, 2697.8, "C/O ROSSI"},
        {57.4, 2984.8, "VIA PO 1"}, {10332, 3214.4, "VIA PO 1"},
        {57.4, 3329.2, "10100"},    {861, 3558.8, "TORINO"},
        {10332, 3731, "10100          TORINO"},
    };
    // Detail line 2 is empty for one row and draws nothing: fifteen of the seventeen items show.
    ASSERT_EQ(page1.size(), std::size(expected));
    // The items are compared in the order they were drawn, so moving a drawing call fails here
    // even when its position is right.
    for (size_t i = 0; i < page1.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(page1[i].x, expected[i].x, 1e-6);
        EXPECT_NEAR(page1[i].y, expected[i].y, 1e-6);
        EXPECT_EQ(page1[i].text, expected[i].text);
        EXPECT_EQ(page1[i].fontName, QStringLiteral("Courier new"));
        EXPECT_EQ(page1[i].fontSize, 10);
    }
    // Two rows: both detail lines, a negative amount with its sign; no postcode: the right part's last
    // line starts with the ten blanks.
    const QStringList page2 = recording->textOf(2);
    EXPECT_TRUE(page2.contains(QStringLiteral("uno") + QString(27, ' ') + QString(14, ' ') + "100,00"));
    EXPECT_TRUE(page2.contains(QStringLiteral("due") + QString(27, ' ') + QString(13, ' ') + "-100,50"));
    // The ten blanks are an item even with no city after them, as on the third page: a text of
    // blanks is not empty and is drawn.
    EXPECT_TRUE(page2.contains(QString(10, ' ') + "TORINO"));
    // Three rows: no detail line, the total alone.
    EXPECT_EQ(recording->textOf(3),
              QStringList({"6,00", "6,00", "SEI/00", "SEI/00", "GAMMA", "GAMMA", QString(10, ' ')}));
}
