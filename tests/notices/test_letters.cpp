/*
 * Checks the text of payment letters without paper: the letters are drawn into a recording, and
 * their lines are rebuilt from it and compared with literal expected lines. The fixture stores one
 * letter text in the database and prepares a heading, and its owner() builds a debtor with as many
 * instalments as a case needs. A print test passes these to Letters::StModA4 with a recording
 * printer and then reads texts, pages and documents from the recording. The volume test compares
 * returned lines instead, and the body test works on plain strings.
 */
#include "support/apptest.h"

#include "notices/letters.h"
#include "notices/texts.h"

#include "platform/printer.h"

#include <QTextDocument>

#include <cmath>

namespace {

// The printed lines of one recorded document, rebuilt from the positions of the texts: a line with
// nothing drawn is an empty line. Pages follow one another.
QStringList printedLines(const platform::PrintRecording &rec)
{
    // The recording keeps positions and not line numbers, so the height of a line is measured on a
    // second printer set to the same font as the letters. If the letters changed font or size, the
    // division below would give wrong line numbers.
    double lineHeight = 0;
    {
        platform::Printer probe = platform::Printer::recording(std::make_shared<platform::PrintRecording>());
        probe.setFontName(QStringLiteral("Courier new"));
        probe.setFontSize(10);
        lineHeight = probe.textHeight();
    }
    QStringList out;
    int pageStart = 0;
    int page = 1;
    for (const platform::PrintedText &t : rec.texts) {
        // Needs the texts in page order. A new page starts right after the last line used: if page
        // 1 ends at index 40, a text at y 0 of page 2 gets index 41. Blank space at the foot of a
        // page is not counted.
        if (t.page != page) {
            pageStart = int(out.size());
            page = t.page;
        }
        // Rounding to the nearest line absorbs small fractions in y.
        const int index = pageStart + int(std::lround(t.y / lineHeight));
        while (out.size() <= index)
            out << QString();
        // Texts on the same line are joined in drawing order and their x is ignored, so an indent
        // shows up only if it is printed as blanks.
        out[index] += t.text;
    }
    return out;
}

TEST(CorpoLettera, IndentsEveryLineOfTheBodyTheEditorSaved)
{
    const QString m(8, QLatin1Char(' '));
    const struct {
        const char *html;  // as the editor stores it; empty: nothing stored
        QString body;
    } cases[] = {
        {"", m},
        {"<p>Gentile condomino,</p>", m + "Gentile condomino,"},
        {"<p>Uno</p><p>Due</p><p>Tre</p><p></p>", m + "Uno\n" + m + "Due\n" + m + "Tre\n" + m},
        {"<p><b>Caro</b> <span style=\"font-size:20pt; color:#ff0000\">Rossi</span></p>", m + "Caro Rossi"},
        {"<p>L'assemblea</p>", m + "L'assemblea"},
    };
    for (const auto &c : cases) {
        QTextDocument doc;
        doc.setHtml(QString::fromUtf8(c.html));
        // toHtml() of an empty document still returns a whole HTML skeleton, so the case with
        // nothing stored has to pass a null string by hand.
        const QString stored = QString::fromUtf8(c.html).isEmpty() ? QString() : doc.toHtml();
        EXPECT_EQ(Texts::CorpoLettera(Texts::plainText(stored)), c.body) << c.html;
    }
    // A Windows line end counts as one break: no carriage return stays behind and no extra
    // indented line appears.
    EXPECT_EQ(Texts::CorpoLettera(QStringLiteral("a\r\nb")), m + "a\n" + m + "b");
}

class NoticePrintTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        db().exec(QStringLiteral("INSERT INTO ANTESTI (ATA_CODTES, ATA_CODCON, ATA_CODSUP, ATA_DESCR, ATA_TESTO) "
                                 "VALUES ('00001', '001', '  ', 'Sollecito', ?)"),
                  {QStringLiteral("Vi ricordiamo le rate.")});
        heading.lines[0] = QStringLiteral("AMMINISTRAZIONE L'ARCO");
        heading.lines[1] = QStringLiteral("VIA ROMA 1");
        heading.postcode = QStringLiteral("10121");
        // The blanks around the city are deliberate: the printed line is expected as "10121 TORINO
        // TO".
        heading.city = QStringLiteral(" TORINO ");
        heading.province = QStringLiteral("TO");
    }

    // The total grows with the rows, so 15 rows of 1234.5 make 18517.5 and 16 make 19752.
    static Dues::DovutoProprietario owner(int rows, double amount = 1234.5)
    {
        Dues::DovutoProprietario o;
        o.code = QStringLiteral("00001");
        o.title = QStringLiteral("Sig.");
        o.name = QStringLiteral("BIANCHI ANNA");
        o.addressB = QStringLiteral("C/O VERDI");
        o.addressA = QStringLiteral("VIA PO 3");
        o.postcode = QStringLiteral("10100");
        o.city = QStringLiteral("TORINO");
        o.province = QStringLiteral("TO");
        o.nation = QStringLiteral("ITALIA");
        for (int i = 0; i < rows; ++i) {
            // Longer than its column: the letter prints only the first 27 characters, up to
            // "DELL'ESERC", which keeps date and amount aligned.
            o.rows.push_back({QStringLiteral("RATA %1 ORDINARIA DELL'ESERCIZIO").arg(i + 1), QDate(2026, 3, 31), amount, 1});
            o.total += amount;
        }
        return o;
    }

    Texts::Heading heading;
};

TEST_F(NoticePrintTest, PlacesHeadingAddressBodyRowsAndTotalAsTheEditionSays)
{
    const QString b8(8, QLatin1Char(' '));
    const QString b52(52, QLatin1Char(' '));
    const QString row = b8 + "RATA 1 ORDINARIA DELL'ESERC 31/03/2026           1.234,50";
    // The total in lire adds up the rounded rows: 16 times 2.390.325 is 38.245.200, while
    // converting 19.752,00 at 1936,27 would give 38.245.205. In the olmeto layout the rows lose
    // the date and the blank before it, 11 characters, so the gap after TOTALE shrinks from 33 to
    // 22.
    const struct {
        const char *name;
        QVariant side;  // Null: never set
        QString nation;
        int rows;
        bool noLire;
        bool olmeto;
        int headingIndent;
        QString nationLine;
        QString firstRow;  // empty: no row line
        QString total;
    } cases[] = {
        {"standard, lire off", QVariant(), "ITALIA", 1, true, false, 8, b52, row,
         b8 + "TOTALE" + QString(33, ' ') + "          1.234,50"},
        {"lire on", "S", "Italia", 1, false, false, 8, b52 + "Italia", row + "          2.390.325",
         b8 + "TOTALE" + QString(33, ' ') + "          1.234,50          2.390.325"},
        {"lower-case side", "s", "FRANCIA", 15, true, false, 52, b52 + "FRANCIA", row,
         b8 + "TOTALE" + QString(33, ' ') + "         18.517,50"},
        {"empty side, 16 rows", "", "ITALIA", 16, false, false, 52, b52, QString(),
         b8 + "TOTALE" + QString(33, ' ') + "         19.752,00         38.245.200"},
        {"olmeto", "S", "ITALIA", 1, false, true, 8, b52,
         b8 + "RATA 1 ORDINARIA DELL'ESERC           1.234,50          2.390.325",
         b8 + "TOTALE" + QString(22, ' ') + "          1.234,50          2.390.325"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Texts::Heading h = heading;
        // Only a capital "S" puts the heading at column 8; "s" and an empty string both move it to
        // 52. A null side stands for the default, an empty one does not.
        h.side = c.side.isNull() ? QStringLiteral("S") : c.side.toString();
        Dues::DovutoProprietario o = owner(c.rows);
        o.nation = c.nation;
        auto rec = std::make_shared<platform::PrintRecording>();
        platform::Printer printer = platform::Printer::recording(rec);
        Letters::StModA4(db(), printer, h, QStringLiteral("00001"), {o}, c.noLire, c.olmeto);
        // printedLines() looks at pages and not at documents, so the line checks make sense only
        // for a single document.
        ASSERT_EQ(rec->documents, 1);
        const QStringList lines = printedLines(*rec);
        const QString hi(c.headingIndent, QLatin1Char(' '));
        EXPECT_EQ(lines[4], QString());
        EXPECT_EQ(lines[5], hi + "AMMINISTRAZIONE L'ARCO");
        EXPECT_EQ(lines[8], hi + "10121 TORINO TO");
        EXPECT_EQ(lines[14], b52 + "Sig.");
        EXPECT_EQ(lines[15], b52 + "BIANCHI ANNA");
        EXPECT_EQ(lines[16], b52 + "C/O VERDI");
        EXPECT_EQ(lines[17], b52 + "VIA PO 3");
        EXPECT_EQ(lines[18], b52 + "10100 TORINO TO");
        // The nation is left out only when it is exactly "ITALIA"; "Italia" is printed. The line
        // itself stays, as 52 blanks, so nothing below it moves up.
        EXPECT_EQ(lines[19], c.nationLine);
        const int bodyAt = c.olmeto ? 23 : 21;
        EXPECT_EQ(lines[bodyAt], b8 + "Vi ricordiamo le rate.");
        EXPECT_EQ(lines[bodyAt + 1], QString());
        // Above 15 instalments the letter drops all the row lines and keeps the total.
        const int rowsShown = c.rows > 15 ? 0 : c.rows;
        if (rowsShown > 0) {
            EXPECT_EQ(lines[bodyAt + 2], c.firstRow);
        }
        EXPECT_EQ(lines[bodyAt + 2 + rowsShown], QString());
        EXPECT_EQ(lines[bodyAt + 3 + rowsShown], c.total);
        // The total is the last line. With one row in the standard layout the body is at 21, the
        // row at 23, a blank at 24 and the total at 25, which makes 26 lines.
        EXPECT_EQ(lines.size(), bodyAt + 4 + rowsShown);
    }
}

TEST_F(NoticePrintTest, EveryLetterIsAJobOfItsOwnAndALongOneRunsOnANewSheet)
{
    {
        auto rec = std::make_shared<platform::PrintRecording>();
        platform::Printer printer = platform::Printer::recording(rec);
        Letters::StModA4(db(), printer, heading, QStringLiteral("00001"), std::vector(10, owner(1)), true, false);
        EXPECT_EQ(rec->documents, 10);
        // The tenth letter must match the first, so no position or page number may carry over from
        // one letter to the next.
        EXPECT_EQ(rec->textOf(1, 9), rec->textOf(1, 0));
    }
    QString longBody;
    for (int i = 0; i < 120; ++i)
        longBody += QStringLiteral("riga %1\n").arg(i);
    db().exec(QStringLiteral("UPDATE ANTESTI SET ATA_TESTO = ?"), {longBody});
    auto recording = std::make_shared<platform::PrintRecording>();
    platform::Printer printer = platform::Printer::recording(recording);
    Letters::StModA4(db(), printer, heading, QStringLiteral("00001"), {owner(1)}, true, false);
    const auto &rec = *recording;
    EXPECT_EQ(rec.documents, 1);
    EXPECT_GE(rec.pages, 2);
    platform::Printer probe = platform::Printer::recording(std::make_shared<platform::PrintRecording>());
    // Without a page break the 120 lines would run on past the foot of the sheet.
    for (const platform::PrintedText &t : rec.texts)
        EXPECT_LE(t.y, probe.pageHeight());
}

TEST_F(NoticePrintTest, OlmetoVolumeLinesSumThePrincipalUnitsOfTheTable)
{
    estate().standard();
    // Person 00001 holds unit 0001 as principal; give him 0002 too, as secondary owner (not counted).
    estate().ownership("0002", "00001", "S");
    for (const auto &[unit, value] : {std::pair{"0001", 120.5}, {"0002", 80.0}})
        estate().row("ANMILL", {{"AMI_CODCON", "001"}, {"AMI_CODTBM", "0029"}, {"AMI_CODSCA", "001"},
                                {"AMI_CODINT", unit}, {"AMI_VALORE", value}});
    db().exec(QStringLiteral("UPDATE ANINTER SET AIN_DESCR = 'APPARTAMENTO PRIMO PIANO' WHERE AIN_CODINT = '0001'"));
    const QString b8(8, QLatin1Char(' '));
    // Counting unit 0002 as well would give 200,50. The unit's line takes its label from
    // AIN_DESCR.
    EXPECT_EQ(Letters::noticeVolume(db(), QStringLiteral("00001")),
              QStringList({b8 + "Volume convenzionale totale         " + "  120,50 mc",
                           b8 + "APPARTAMENTO PRIMO PIANO            " + "  120,50 mc"}));
    // Here the list is empty, without even a total line, unlike the zero value below.
    EXPECT_EQ(Letters::noticeVolume(db(), QStringLiteral("00003")), QStringList());
    // A value of 0 gives the total and no unit line.
    estate().row("ANMILL", {{"AMI_CODCON", "001"}, {"AMI_CODTBM", "0023"}, {"AMI_CODSCA", "001"},
                            {"AMI_CODINT", "0002"}, {"AMI_VALORE", 0.0}});
    // The values stored above under table 0029 do not enter the circular's total, which stays at
    // 0,00.
    EXPECT_EQ(Letters::circularVolume(db(), QStringLiteral("00002")),
              QStringList({b8 + "Volume convenzionale MC        0,00"}));
}

}  // namespace
