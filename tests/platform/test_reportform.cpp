/*
 * Exercises form reports, where a template places each field and text at millimetre positions on a
 * sheet or label. The fixture fills a temporary table and writes a template file. Report::render
 * turns both into pages of positioned lines, which the tests check directly or pass to
 * Report::draw with a recording printer, to see what reaches the paper. Rendering reads the
 * database and the template afresh at each call, so a test can change rows or printer offsets
 * between two renders and compare the results.
 */
#include "platform/database.h"
#include "platform/printer.h"
#include "platform/report.h"
#include "support/testdb.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Setup runs again for each test, so a test may update or delete rows without affecting the
// others.
class ReportForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Row i holds "NOME i" and 1000.5 * i, so sorting by either column gives the same order.
        // NOTA is null in row 1 alone, which lets a filter on it leave exactly six rows.
        t.db().exec(QStringLiteral("CREATE TEMP TABLE TMPMODULO (NOME TEXT, IMPORTO REAL, NOTA TEXT)"));
        for (int i = 1; i <= 7; ++i)
            t.db().exec(QStringLiteral("INSERT INTO TMPMODULO VALUES (?, ?, ?)"),
                        {QStringLiteral("NOME %1").arg(i), 1000.5 * i, i == 1 ? QVariant() : QVariant("n")});
    }

    // Each call overwrites the same MODULO.RPT. A test that needs two templates at once has to
    // move the first aside before writing the second.
    QString write(const QString &text)
    {
        const QString path = dir.filePath(QStringLiteral("MODULO.RPT"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
        return path;
    }

    TestDb t{false};
    QTemporaryDir dir;
};

// Rendered and printed positions are in twips, while templates and expectations are in
// millimetres.
double mm(double v) { return v * Printer::kTwipsPerMm; }

}  // namespace

TEST_F(ReportForm, OneRecordPerSheetAtItsMillimetres)
{
    // The first margin is the top and the last the left: NOME at 20, 30 lands at x = 10 + 20 = 30
    // and y = 5 + 30 = 35.
    const QString path = write(QStringLiteral(
        "[report]\nsource = table TMPMODULO\nsort = IMPORTO\nmargins = 5, 0, 0, 10\n"
        "[form]\nfield = NOME | 20 | 30\nfield = IMPORTO | 100 | 30 | 40 | right | euro\n"
        "text = 20 | 40 | Pagato da {NOME}\n"));
    const RenderedReport r = Report::render(t.db(), path, QStringLiteral("Moduli"));

    ASSERT_EQ(r.pages.size(), 7u);
    // The second sheet holds the second record by amount: 1000.5 * 2 = 2001, shown as "2.001,00".
    const auto &lines = r.pages[1].lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].kind, ReportLine::Kind::FormField);
    EXPECT_EQ(lines[0].texts(), QStringList{"NOME 2"});
    EXPECT_NEAR(lines[0].cells[0].x, mm(30), 1e-6);  // left margin + x
    EXPECT_NEAR(lines[0].y, mm(35), 1e-6);
    EXPECT_EQ(lines[1].texts(), QStringList{"2.001,00"});
    EXPECT_EQ(lines[1].cells[0].align, Qt::AlignRight);
    EXPECT_NEAR(lines[1].cells[0].width, mm(40), 1e-6);
    EXPECT_EQ(lines[2].kind, ReportLine::Kind::FormText);
    EXPECT_EQ(lines[2].texts(), QStringList{"Pagato da NOME 2"});

    // Drawn where it was placed, the right-aligned amount ending at x + width.
    auto recording = std::make_shared<PrintRecording>();
    Printer printer = Printer::recording(recording);
    Report::draw(r, printer);
    // Recorded pages count from 1, so page 2 here is r.pages[1].
    const auto texts = recording->textsOnPage(2);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NEAR(texts[0].x, mm(30), 1e-6);
    EXPECT_NEAR(texts[0].y, mm(35), 1e-6);
    // The right edge is left margin 10 + x 100 + width 40 = 150 mm. The tolerance is one twip.
    EXPECT_NEAR(texts[1].x + printer.textWidth(QStringLiteral("2.001,00")), mm(150), 1);
}

TEST_F(ReportForm, LabelsFillTheSheetAcrossThenDownAndTextsWithoutAWidthAreNeverCut)
{
    // Three labels across and two down make room for six. A label's origin is the margin plus its
    // column * 70 and row * 40: NOME 6, in column 1 of row 1, stands at x = 5 + 70 + 2 = 77 and y
    // = 10 + 40 + 3 = 53.
    const QString path = write(QStringLiteral(
        "[report]\nsource = table TMPMODULO\nfilter = NOTA IS NOT NULL\nsort = NOME\nmargins = 10, 0, 0, 5\n"
        "[form]\nsize = 70, 40\nacross = 3\ndown = 2\nfield = NOME | 2 | 3\n"));
    const RenderedReport r = Report::render(t.db(), path, QStringLiteral("Etichette"));

    // Six records fill the first sheet, the seventh's row was filtered: one sheet.
    ASSERT_EQ(r.pages.size(), 1u);
    const auto &lines = r.pages[0].lines;
    ASSERT_EQ(lines.size(), 6u);
    const struct {
        const char *text;
        double x, y;
    } expected[] = {{"NOME 2", 7, 13}, {"NOME 3", 77, 13}, {"NOME 4", 147, 13},
                    {"NOME 5", 7, 53}, {"NOME 6", 77, 53}, {"NOME 7", 147, 53}};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].texts(), QStringList{expected[i].text});
        EXPECT_NEAR(lines[i].cells[0].x, mm(expected[i].x), 1e-6);
        EXPECT_NEAR(lines[i].y, mm(expected[i].y), 1e-6);
    }

    // An empty source still gives one blank sheet to preview.
    t.db().exec(QStringLiteral("DELETE FROM TMPMODULO"));
    const RenderedReport empty = Report::render(t.db(), path, QStringLiteral("Etichette"));
    ASSERT_EQ(empty.pages.size(), 1u);
    EXPECT_TRUE(empty.pages[0].lines.empty());
}

TEST_F(ReportForm, AFieldLongerThanItsPlaceIsDrawnWholeAndSmaller)
{
    // Row 1 needs a note too, since its sheet is the one examined.
    t.db().exec(QStringLiteral("UPDATE TMPMODULO SET NOTA = '20100'"));
    // A postcode a hair too wide for the place before the town, a name for its width.
    const QString path = write(QStringLiteral(
        "[report]\nsource = table TMPMODULO\nsort = IMPORTO\nfont = Courier New, 10\nmargins = 0, 0, 0, 0\n"
        "[form]\nfield = NOME | 0 | 0 | 10 | left | text\nfield = IMPORTO | 20 | 0 | 5 | right | euro\n"
        "field = NOTA | 0 | 10\ntext = 11 | 10 | MILANO\n"));
    const RenderedReport r = Report::render(t.db(), path, QStringLiteral("Moduli"));
    auto recording = std::make_shared<PrintRecording>();
    {
        Printer printer = Printer::recording(recording);
        Report::draw(r, printer);
    }
    // Measuring on a separate printer leaves the recorded output alone.
    Printer measure = Printer::recording(std::make_shared<PrintRecording>());
    const auto texts = recording->textsOnPage(1);
    ASSERT_EQ(texts.size(), 4u);
    // Sets the font of measure as a side effect, so later measurements use the font of the last
    // text passed.
    const auto right = [&](const PrintedText &d) {
        measure.setFont({d.fontName, d.fontSize, d.bold, d.italic});
        return d.x + measure.textWidth(d.text);
    };
    EXPECT_EQ(texts[0].text, "NOME 1");
    EXPECT_LT(texts[0].fontSize, 10);
    EXPECT_LE(right(texts[0]), mm(10) + 1);
    EXPECT_EQ(texts[2].text, "20100");
    EXPECT_LT(texts[2].fontSize, 10);
    // This must stay the last call to right() before the height check below, which relies on
    // measure still having the reduced font of texts[2].
    EXPECT_LT(right(texts[2]), texts[3].x);
    // Smaller, it stands on the line as the others do.
    EXPECT_NEAR(texts[2].y + measure.textHeight(), texts[3].y + r.lineHeight, 1);
    EXPECT_EQ(texts[3].text, "MILANO");
    EXPECT_DOUBLE_EQ(texts[3].fontSize, 10);
}

TEST_F(ReportForm, BadFormTemplatesAreRefused)
{
    // Each template breaks one rule, and message is only a fragment of the expected error, so the
    // surrounding wording may change.
    const struct {
        const char *name;
        const char *text;
        const char *message;
    } cases[] = {
        {"columns in a form", "[report]\nsource = table TMPMODULO\n[columns]\ncolumn = NOME | N | 20 | left | text\n"
                              "[form]\nfield = NOME | 1 | 1\n", "un modulo non ha colonne"},
        {"short field", "[report]\nsource = table TMPMODULO\n[form]\nfield = NOME | 1\n", "il campo è"},
        {"bad size", "[report]\nsource = table TMPMODULO\n[form]\nsize = 0, 10\n", "la misura del modulo"},
        {"bad across", "[report]\nsource = table TMPMODULO\n[form]\nacross = 0\n", "\"across\" è un numero"},
        {"missing field", "[report]\nsource = table TMPMODULO\n[form]\nfield = ALTRO | 1 | 1\n",
         "il campo ALTRO non è nella sorgente"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Report::render(t.db(), write(QString::fromUtf8(c.text)), QStringLiteral("x"));
            // Reached only when render accepts the template, which makes a missing error a
            // failure.
            ADD_FAILURE() << "no error";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
}

TEST_F(ReportForm, PrinterOffsetsMoveEveryItemOfAPreprintedFormOnly)
{
    // %1 becomes either nothing or the preprinted line, so the two templates differ in that
    // setting alone.
    const QString form = QStringLiteral("[report]\nsource = table TMPMODULO\nsort = NOME\n"
                                        "[form]\n%1size = 100, 50\nacross = 2\ndown = 2\n"
                                        "field = NOME | 20 | 30\ntext = 5 | 6 | Pagato da {NOME}\n");
    const QString plainPath = dir.filePath(QStringLiteral("BIANCO.RPT"));
    QFile::rename(write(form.arg(QString())), plainPath);
    const QString preprinted = write(form.arg(QStringLiteral("preprinted = yes\n")));
    // Rendered before the offsets are set, as the baseline for both later renders.
    const RenderedReport still = Report::render(t.db(), preprinted, QStringLiteral("Moduli"));

    // The offsets outlive the test, so the destructor clears them even when a failed ASSERT
    // returns early.
    struct Restore {
        ~Restore() { setFormOffsets({}); }
    } restore;
    // The values are hundredths of a millimetre, and a negative second one moves up because y
    // grows downwards.
    setFormOffsets({150, -40});  // 1,5 mm right, 0,4 mm up
    const RenderedReport moved = Report::render(t.db(), preprinted, QStringLiteral("Moduli"));
    const RenderedReport plain = Report::render(t.db(), plainPath, QStringLiteral("Moduli"));
    ASSERT_EQ(moved.pages.size(), still.pages.size());
    size_t items = 0;
    for (size_t p = 0; p < still.pages.size(); ++p)
        for (size_t i = 0; i < still.pages[p].lines.size(); ++i, ++items) {
            const ReportLine before = still.pages[p].lines[i];
            // Half a twip of tolerance accepts an offset rounded to whole twips.
            EXPECT_NEAR(moved.pages[p].lines[i].cells[0].x - before.cells[0].x, mm(1.5), 0.5);
            EXPECT_NEAR(moved.pages[p].lines[i].y - before.y, mm(-0.4), 0.5);
            EXPECT_EQ(moved.pages[p].lines[i].texts(), before.texts());
            // Without the preprinted setting the positions must match the baseline, offsets or
            // not.
            EXPECT_DOUBLE_EQ(plain.pages[p].lines[i].cells[0].x, before.cells[0].x);
            EXPECT_DOUBLE_EQ(plain.pages[p].lines[i].y, before.y);
        }
    // Seven records with one field and one text each give 14 items, four records on the first
    // sheet and three on the second. The count also proves the loop compared something.
    EXPECT_EQ(items, 14u);
}
