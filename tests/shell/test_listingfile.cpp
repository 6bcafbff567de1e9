/*
 * Checks the building of fixed-width text listings and their writing to disk. Rows are collected
 * first and laid out together, because a column's width depends on the longest number in any of
 * its rows; the ruler line then tells the printing routine where the columns lie. Writing encodes
 * the lines in Windows-1252 and replaces the target file only when that succeeds. File names are
 * built from descriptions, stripped of characters that could lead out of the folder. Failures come
 * back as a refusal with a message, and an empty result means success.
 */
#include "shell/listingfile.h"

#include "shell/funzioni.h"
#include "shell/globals.h"
#include "shell/stampafiletesto.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace listingfile;

namespace {

// Opened without text mode, so the CR LF endings are compared as they stand on disk. A file that
// cannot be opened reads as empty, which fails the comparisons below, as they all expect content.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An allocation-like listing: one account column of value and share, the TOTALE column of one part.
Listing allocation(const QString &share, const QString &label = QStringLiteral("A1"))
{
    // Labels take 24 characters. Each inner list is a column and each number in it the width of
    // one part, where 0 leaves the width to the contents.
    Listing l(24, {{0, 0}, {0}});
    l.addFree(QStringLiteral("CONDOMINIO ROSSI"));
    l.addRow(QStringLiteral("CONDOMINI"), {Cell::title(QStringLiteral("PULIZIA SCALE")), Cell::title(QStringLiteral("TOTALE"))});
    l.addRow(QString(), {Cell::ruler(QLatin1Char('*')), Cell::ruler(QLatin1Char('*'))});
    l.addRow(QString(), {Cell::title(QStringLiteral("mill."), QStringLiteral(" Euro")), Cell::title(QString(), QStringLiteral(" Euro"))});
    // The last argument is text put after the columns: the account code again, padded to three
    // characters, "A1 ".
    l.addRow(label + QStringLiteral(" ROSSI MARIO"), {Cell::numbers({QStringLiteral("125,5"), share}), Cell::numbers({share})},
             AllineaSinistra(label, 3));
    // Unlike the full ruler above, this one leaves the blank between parts open: "====== =====".
    l.addRow(QString(), {Cell::partRulers(QLatin1Char('=')), Cell::partRulers(QLatin1Char('='))});
    l.addRow(QStringLiteral("TOTALI"), {Cell::numbers({QStringLiteral("1000,0"), QStringLiteral("80,00")}),
                                        Cell::numbers({QStringLiteral("80,00")})});
    return l;
}

const QString k24 = QString(24, QLatin1Char(' '));

}  // namespace

// The first column is 6 + 1 blank + 5 = 12 wide and the second 5, so "TOTALE" is cut to "TOTAL".
// Two blanks stand before each column.
TEST(ListingFile, LaysOutColumnsFromTheirLongestNumbers)
{
    // The value part takes 6 (1000,0), the share part 5 (80,00): titles are cut to 12, measures end in " Euro".
    EXPECT_EQ(allocation(QStringLiteral("10,04")).lines(),
              (QStringList{QStringLiteral("CONDOMINIO ROSSI"),
                           QStringLiteral("CONDOMINI").leftJustified(24) + QStringLiteral("  PULIZIA SCAL  TOTAL"),
                           k24 + QStringLiteral("  ************  *****"),
                           k24 + QStringLiteral("  mill.   Euro   Euro"),
                           QStringLiteral("A1 ROSSI MARIO").leftJustified(24) + QStringLiteral("   125,5 10,04  10,04  A1 "),
                           k24 + QStringLiteral("  ====== =====  ====="),
                           QStringLiteral("TOTALI").leftJustified(24) + QStringLiteral("  1000,0 80,00  80,00")}));
}

TEST(ListingFile, WidensAColumnRatherThanCutANumber)
{
    // A share wider than the total (shares of both signs in one column) widens its part and the ruler.
    const Listing l = allocation(QStringLiteral("-1234,56"));
    EXPECT_EQ(l.partWidths(0), (std::vector<int>{6, 8}));
    EXPECT_EQ(l.columnWidth(1), 8);
    const QStringList lines = l.lines();
    EXPECT_EQ(lines[4], QStringLiteral("A1 ROSSI MARIO").leftJustified(24) + QStringLiteral("   125,5 -1234,56  -1234,56  A1 "));
    EXPECT_EQ(lines[6], QStringLiteral("TOTALI").leftJustified(24) + QStringLiteral("  1000,0    80,00     80,00"));
    // The printing routine finds the same columns on the ruler line, and every cell at its column.
    const auto columns = widelisting::rulerColumns(lines[2]);
    ASSERT_EQ(columns.size(), 2u);
    // 24 for the label and 2 blanks give 26. The first column is 6 + 1 + 8 = 15 wide, so the
    // second starts at 26 + 15 + 2 = 43.
    EXPECT_EQ(columns[0].start, 26);
    EXPECT_EQ(columns[0].width, 15);
    EXPECT_EQ(columns[1].start, 43);
    EXPECT_EQ(columns[1].width, 8);
    EXPECT_EQ(lines[4].mid(columns[1].start, columns[1].width), QStringLiteral("-1234,56"));
}

TEST(ListingFile, LaysOutAnInstalmentPlanOfTenCharacterColumns)
{
    Listing l(24, {{10}, {10}, {10}});
    // Titles are aligned left, so "Totale" brings four leading blanks of its own to end at the
    // tenth character, above the right-aligned numbers.
    l.addRow(QStringLiteral("CONDOMINI"), {Cell::title(QStringLiteral("Prima rata dell'anno").left(10)),
                                           Cell::title(QStringLiteral("rata 2")), Cell::title(QStringLiteral("    Totale"))});
    l.addFree(QString());
    // The due dates stop before the total column: the line ends there.
    l.addRow(QString(), {Cell::title(QStringLiteral("31/01/2026")), Cell::title(QStringLiteral("30/06/2026"))});
    l.addRow(QStringLiteral("A1  BIANCHI ANNA"), {Cell::numbers({QStringLiteral("100,10")}), Cell::numbers({QStringLiteral("50,00")}),
                                                  Cell::numbers({QStringLiteral("150,10")})});
    EXPECT_EQ(l.lines(), (QStringList{QStringLiteral("CONDOMINI").leftJustified(24) + QStringLiteral("  Prima rata  rata 2          Totale"),
                                      QString(), k24 + QStringLiteral("  31/01/2026  30/06/2026"),
                                      QStringLiteral("A1  BIANCHI ANNA").leftJustified(24)
                                          + QStringLiteral("      100,10       50,00      150,10")}));
}

TEST(ListingFile, KeepsWholeTextsAndEndingsWhole)
{
    // A share width below 5 still carries " Euro" whole: the column widens, the lines stay aligned.
    Listing l(4, {{0}});
    l.addRow(QString(), {Cell::title(QString(), QStringLiteral(" Euro"))});
    l.addRow(QStringLiteral("X"), {Cell::numbers({QStringLiteral("9,5")})});
    // A whole text widens its column where a title would be cut: these 14 characters set the
    // width, and each line ends at 4 + 2 + 14 = 20.
    l.addRow(QStringLiteral("Y"), {Cell::wholeText(QStringLiteral("SCADENZA LUNGA"))});
    EXPECT_EQ(l.lines(), (QStringList{QString(16, QLatin1Char(' ')) + QStringLiteral("Euro"),
                                      QStringLiteral("X") + QString(16, QLatin1Char(' ')) + QStringLiteral("9,5"),
                                      QStringLiteral("Y     SCADENZA LUNGA")}));
}

TEST(ListingFile, WritesWindows1252WithCrLfUnderItsFinalNameOnly)
{
    QTemporaryDir dir;
    // The folder "sub" does not exist yet; writing has to create it.
    const QString path = dir.filePath(QStringLiteral("sub/LISTA.TXT"));
    Listing l(0, {});
    l.addFree(QStringLiteral("Città € 5"));
    l.addFree(QString());
    l.addFree(QStringLiteral("D'ORO\tfine  "));  // the tab would break the columns: it becomes a blank
    ASSERT_FALSE(l.write(path));
    // In Windows-1252 "à" is the byte E0 and "€" the byte 80, a sign Latin-1 lacks. The empty line
    // keeps its CR LF and the trailing blanks stay.
    EXPECT_EQ(readBytes(path), QByteArray("Citt\xE0 \x80 5\r\n\r\nD'ORO fine  \r\n"));

    // Written again, the file is replaced and no temporary file stays beside it.
    Listing shorter(0, {});
    shorter.addFree(QStringLiteral("UNO"));
    ASSERT_FALSE(shorter.write(path));
    EXPECT_EQ(readBytes(path), QByteArray("UNO\r\n"));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("sub"))).entryList(QDir::Files), QStringList{QStringLiteral("LISTA.TXT")});
}

TEST(ListingFile, RefusesATextOutsideTheCodePageAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LISTA.TXT"));
    Listing old(0, {});
    old.addFree(QStringLiteral("PRIMA"));
    ASSERT_FALSE(old.write(path));

    Listing l(24, {{0}});
    // Windows-1252 has "Á" but not "Ő", so that one letter makes the whole listing refused.
    l.addRow(QStringLiteral("KOVÁCS ŐRS"), {Cell::numbers({QStringLiteral("1,00")})});
    const auto refusal = l.write(path);
    // Asserted, not expected, because the next line reads the message through it.
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message,
              QStringLiteral("Il testo \"KOVÁCS ŐRS\" contiene caratteri che il file di stampa non può contenere!"));
    EXPECT_EQ(readBytes(path), QByteArray("PRIMA\r\n"));
}

TEST(ListingFile, NamesFilesFromDescriptionsInsideTheFolder)
{
    const QString rip = QStringLiteral(" RIP PREVENTIVO.TXT");
    const struct {
        // Parts are joined by a blank even when one is empty, hence the two blanks in "VIA ROMA 10
        // 2020".
        QStringList parts;
        QString name;
    } cases[] = {
        {{QStringLiteral("VIA ROMA 10"), QString(), QStringLiteral("2020")}, QStringLiteral("VIA ROMA 10  2020 RIP PREVENTIVO.TXT")},
        {{QStringLiteral("CASA D'ORO"), QStringLiteral("SCALA A/B"), QStringLiteral("2020")},
         QStringLiteral("CASA DORO SCALA AB 2020 RIP PREVENTIVO.TXT")},
        {{QStringLiteral("../../etc"), QString(), QStringLiteral("x")}, QStringLiteral("etc  x RIP PREVENTIVO.TXT")},
        {{QStringLiteral("..\\..\\ALTRO"), QStringLiteral("A\nB\x01"), QStringLiteral("C:*?<>|\"")},
         QStringLiteral("ALTRO AB C RIP PREVENTIVO.TXT")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fileName(c.parts, rip), c.name) << c.parts.join(QLatin1Char('|')).toStdString();

    // A very long description is cut, the suffix kept, and the name stays within 255 bytes.
    const QString longName = fileName({QString(300, QChar(0x00E0)), QString(), QStringLiteral("2020")}, rip);
    EXPECT_TRUE(longName.endsWith(QStringLiteral(" 2020") + rip));
    EXPECT_LE(longName.toUtf8().size(), 255);
}

TEST(ListingFile, WritesIntoTheFolderBesideTheProgramCreatingIt)
{
    QTemporaryDir dir;
    // This setting outlives the test, so it is cleared at the end, when the temporary folder goes
    // away.
    setProgramFolder(dir.path());
    Listing l(0, {});
    l.addFree(QStringLiteral("RIGA"));
    EXPECT_FALSE(writeListing(l, Folder::Preventivi, {QStringLiteral("../ROSSI"), QString(), QStringLiteral("2024")},
                              QStringLiteral(" RATE PREVENTIVO.TXT")));
    EXPECT_FALSE(writeListing(l, Folder::Consuntivi, {QStringLiteral("ROSSI")}, QStringLiteral(" RIP CONSUNTIVO.TXT")));
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("PREVENTIVI/ROSSI  2024 RATE PREVENTIVO.TXT"))), QByteArray("RIGA\r\n"));
    EXPECT_TRUE(QFile::exists(filePath(Folder::Consuntivi, {QStringLiteral("ROSSI")}, QStringLiteral(" RIP CONSUNTIVO.TXT"))));
    // Had "../ROSSI" kept its dots and slash, the file would appear here beside the two folders.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("CONSUNTIVI"), QStringLiteral("PREVENTIVI")}));

    // A folder that cannot be made is said, not passed over.
    setProgramFolder(dir.filePath(QStringLiteral("PREVENTIVI/ROSSI  2024 RATE PREVENTIVO.TXT")));
    // The program folder is now an ordinary file, under which no folder can be made whatever the
    // user's rights.
    const auto refusal = writeListing(l, Folder::Preventivi, {QStringLiteral("X")}, QStringLiteral(".TXT"));
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->message.startsWith(QStringLiteral("Impossibile creare la cartella "))) << refusal->message.toStdString();
    setProgramFolder(QString());
}

TEST(ListingFile, FormatsNumbersWithADecimalComma)
{
    // There is no thousands separator here, unlike in the figures of ImportoInLettere.
    EXPECT_EQ(number(1234.5, 2), QStringLiteral("1234,50"));
    EXPECT_EQ(number(-3.5, 1), QStringLiteral("-3,5"));
    // 0.125 is exact in binary, so this is a true tie, and it goes to the even digit 2.
    EXPECT_EQ(number(0.125, 2), QStringLiteral("0,12"));
    // A negative amount that rounds to zero must lose its minus sign.
    EXPECT_EQ(number(-0.001, 2), QStringLiteral("0,00"));
    EXPECT_EQ(number(1000, 0), QStringLiteral("1000"));
}
