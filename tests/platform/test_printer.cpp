/*
 * Exercises the printer class through each way it can be built: on a recording, a PDF file, a
 * print device, a painter, and the system printer under a capture. Most tests draw on a recording
 * that the test and the printer share, then read back the texts, lines and document count it
 * holds. Positions and widths are in twips, 1440 to the inch. A job opens with the first thing
 * drawn and closes with endDoc, with abort or with the end of the printer's life, and several
 * tests turn on which of these came first.
 */
#include "platform/printer.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct RecordingPrinter {
    std::shared_ptr<PrintRecording> rec = std::make_shared<PrintRecording>();
    // Built from rec, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    Printer printer = Printer::recording(rec);
};

}  // namespace

TEST(Printer, PrintLineAdvancesByALineAndLineBreaksStartAtTheLeftEdge)
{
    RecordingPrinter p;
    Printer &printer = p.printer;
    ASSERT_TRUE(printer.setFont({QStringLiteral("Courier New"), 12, true, false}));
    const double lh = printer.textHeight();
    EXPECT_GT(lh, 12 * kTwipsPerPoint);  // a line is taller than the em
    // Height counts lines, so a text with one break measures two.
    EXPECT_DOUBLE_EQ(printer.textHeight(QStringLiteral("a\nb")), 2 * lh);

    printer.moveTo(1000, 500);
    // The pair \r\n counts as one break. "uno" goes at (1000, 500), "due" at (0, 500 + lh), and
    // the position ends at (0, 500 + 2 lh): only the first line keeps the x set by moveTo.
    printer.printLine(QStringLiteral("uno\r\ndue"));
    EXPECT_DOUBLE_EQ(printer.currentX(), 0);
    EXPECT_DOUBLE_EQ(printer.currentY(), 500 + 2 * lh);

    printer.setCurrentX(300);
    // Unlike printLine, printText stays on its line and moves x past the text, so "quattro" has to
    // start where "tre" ended.
    printer.printText(QStringLiteral("tre"));
    EXPECT_DOUBLE_EQ(printer.currentX(), 300 + printer.textWidth(QStringLiteral("tre")));
    EXPECT_DOUBLE_EQ(printer.currentY(), 500 + 2 * lh);
    printer.printText(QStringLiteral("quattro"));

    // The four texts are "uno", "due", "tre" and "quattro", since each line of a broken text is
    // recorded by itself. The assertion stops the test here before the indexes below could run
    // past the end.
    ASSERT_EQ(p.rec->texts.size(), 4u);
    const PrintedText &first = p.rec->texts[0];
    EXPECT_EQ(first.text, "uno");
    EXPECT_DOUBLE_EQ(first.x, 1000);
    EXPECT_DOUBLE_EQ(first.y, 500);
    EXPECT_EQ(first.fontName, "Courier New");
    EXPECT_DOUBLE_EQ(first.fontSize, 12);
    EXPECT_TRUE(first.bold);
    EXPECT_DOUBLE_EQ(p.rec->texts[1].x, 0);
    EXPECT_DOUBLE_EQ(p.rec->texts[1].y, 500 + lh);
    EXPECT_DOUBLE_EQ(p.rec->texts[3].x, 300 + printer.textWidth(QStringLiteral("tre")));
}

TEST(Printer, CourierIsFixedPitch)
{
    RecordingPrinter p;
    p.printer.setFontSize(10);
    const double one = p.printer.textWidth(QStringLiteral("i"));
    EXPECT_GT(one, 0);
    EXPECT_NEAR(p.printer.textWidth(QStringLiteral("iiiiiiiiii")), 10 * one, 1.0);
    EXPECT_NEAR(p.printer.textWidth(QStringLiteral("WWWWWWWWWW")), 10 * one, 1.0);
    // The width of a text with breaks is that of its longest line, here the four characters of
    // "abcd".
    EXPECT_NEAR(p.printer.textWidth(QStringLiteral("ab\nabcd\nc")), 4 * one, 1.0);
}

TEST(Printer, PagesDocumentsLinesAndOffsets)
{
    RecordingPrinter p;
    Printer &printer = p.printer;
    printer.printLine(QStringLiteral("pagina 1"));
    printer.line(0, 100, 2000, 100);
    printer.newPage();
    EXPECT_EQ(printer.page(), 2);
    EXPECT_DOUBLE_EQ(printer.currentY(), 0);
    // Offsets are in hundredths of a millimetre and move what is drawn from here on, texts and
    // boxes alike: the box asked for at x 10 is recorded at 10 plus 1 mm.
    printer.setOffsets(100, 200);  // 1 mm right, 2 mm down
    printer.printLine(QStringLiteral("pagina 2"));
    printer.box(10, 20, 30, 40, true);
    printer.endDoc();
    printer.endDoc();  // nothing open: no empty document
    printer.printLine(QStringLiteral("secondo documento"));
    printer.endDoc();

    EXPECT_EQ(p.rec->documents, 2);
    EXPECT_EQ(p.rec->textOf(1), QStringList{"pagina 1"});
    EXPECT_EQ(p.rec->textOf(2), QStringList{"pagina 2"});
    // The second argument picks the document, counted from 0 and the first when left out. Page
    // numbers start again at 1 in each document, which is why textOf(1) above gives "pagina 1"
    // alone.
    EXPECT_EQ(p.rec->textOf(1, 1), QStringList{"secondo documento"});
    const PrintedText moved = p.rec->textsOnPage(2)[0];
    EXPECT_NEAR(moved.x, Printer::kTwipsPerMm, 0.5);
    EXPECT_NEAR(moved.y, 2 * Printer::kTwipsPerMm, 0.5);

    ASSERT_EQ(p.rec->lines.size(), 2u);
    EXPECT_FALSE(p.rec->lines[0].box);
    EXPECT_EQ(p.rec->lines[0].page, 1);
    EXPECT_TRUE(p.rec->lines[1].box);
    EXPECT_TRUE(p.rec->lines[1].filled);
    EXPECT_NEAR(p.rec->lines[1].x1, 10 + Printer::kTwipsPerMm, 0.5);
}

TEST(Printer, PaperOrientationAndRefusedSettings)
{
    RecordingPrinter p;
    p.rec->refusedPapers.insert(PaperSize::A3);
    Printer &printer = p.printer;
    EXPECT_NEAR(printer.pageWidth(), 210 * Printer::kTwipsPerMm, 1);
    EXPECT_NEAR(printer.pageHeight(), 297 * Printer::kTwipsPerMm, 1);
    ASSERT_TRUE(printer.setOrientation(Orientation::Landscape));
    EXPECT_NEAR(printer.pageWidth(), 297 * Printer::kTwipsPerMm, 1);

    // A refused setting returns false and leaves the former value in force: the paper stays A4
    // here, and the font size stays 10 after the two refusals below.
    EXPECT_FALSE(printer.setPaperSize(PaperSize::A3));
    EXPECT_EQ(printer.paperSize(), PaperSize::A4);
    EXPECT_FALSE(printer.setFontSize(0));
    EXPECT_FALSE(printer.setFontName(QString()));
    EXPECT_DOUBLE_EQ(printer.font().size, 10);

    p.rec->refuseLandscape = true;
    // Refused even though the printer is already in landscape from the call above, so the answer
    // does not come from comparing with the current orientation.
    EXPECT_FALSE(printer.setOrientation(Orientation::Landscape));

    EXPECT_EQ(paperSizeFromCode(8), PaperSize::A3);
    EXPECT_EQ(paperSizeFromCode(9), PaperSize::A4);
    // An unknown code gives no paper at all rather than a default one, so a caller has to deal
    // with the empty result.
    EXPECT_EQ(paperSizeFromCode(77), std::nullopt);
    EXPECT_EQ(paperSizeFromName(QStringLiteral("a3")), PaperSize::A3);
}

TEST(Printer, PdfFileIsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prova.pdf"));
    {
        Printer printer = Printer::pdf(path);
        ASSERT_TRUE(printer.setPaperSize(PaperSize::A4));
        EXPECT_NEAR(printer.pageWidth(), 210 * Printer::kTwipsPerMm, 10);
        printer.printLine(QStringLiteral("Prima pagina € àèìòù"));
        printer.box(1440, 1440, 2880, 2880);
        printer.newPage();
        printer.printLine(QStringLiteral("Seconda pagina"));
        printer.endDoc();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    EXPECT_TRUE(data.startsWith("%PDF"));
    EXPECT_GT(data.size(), 1000);
}

// A print dialog's printer that prints to a file gets the whole document at the end of the job, and none of
// a job dropped half-way.
TEST(Printer, APrintDialogsFileGetsTheWholeDocumentOnlyAtTheJobsEnd)
{
    QTemporaryDir dir;
    for (const bool ended : {true, false}) {
        const QString path = dir.filePath(ended ? QStringLiteral("finita.pdf") : QStringLiteral("interrotta.pdf"));
        QPrinter device(QPrinter::HighResolution);
        // The file name is set before the printer is built on the device and before anything is
        // drawn.
        device.setOutputFileName(path);
        Printer printer = Printer::onDevice(&device);
        printer.printLine(QStringLiteral("Prima pagina"));
        printer.newPage();
        printer.printLine(QStringLiteral("Seconda pagina"));
        // Two pages are already drawn at this point, yet nothing may show under the final name.
        EXPECT_FALSE(QFile::exists(path));
        if (!ended) {
            printer.abort();
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        printer.endDoc();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Latin-1 turns each byte into one character, so the binary parts of the PDF cannot upset
        // the search.
        const QString data = QString::fromLatin1(file.readAll());
        EXPECT_TRUE(data.startsWith(QLatin1String("%PDF")));
        // Counts page objects. The lookahead leaves out "/Type /Pages", the node of the page tree,
        // which would otherwise raise the count to 3 or more.
        EXPECT_EQ(data.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"))), 2);
    }
}

TEST(Printer, CaptureStandsInForTheSystemPrinter)
{
    // Has to exist before Printer::system() is called, and outlive that printer, for its job to be
    // caught and read here.
    PrinterCapture capture;
    capture.refusePaper(PaperSize::A3);
    EXPECT_EQ(Printer::installedPrinterCount(), 1);
    {
        Printer printer = Printer::system();
        EXPECT_FALSE(printer.setPaperSize(PaperSize::A3));
        printer.printLine(QStringLiteral("ricevuta"));
    }  // the document ends with the printer
    ASSERT_EQ(capture.recordings().size(), 1u);
    EXPECT_EQ(capture.last()->documents, 1);
    EXPECT_EQ(capture.last()->textOf(1), QStringList{"ricevuta"});
}

// No printer, a device that does not start, a job refused when handed over: the caller gets a PrintError
// it cannot miss and nothing is left printed; a refused start is refused again at the next item.
TEST(Printer, EveryFailureOfAJobIsAPrintErrorAndPrintsNothing)
{
    const struct {
        const char *name;
        int installed;
        bool failToStart, refuseJobs;
        PrintError::Kind kind;
        QString description;
    } cases[] = {
        {"no printer", 0, false, false, PrintError::Kind::NoPrinter, "Nessuna stampante definita nel sistema!"},
        {"device fails", 1, true, false, PrintError::Kind::DeviceFailed,
         "Impossibile avviare la stampa sulla stampante di prova."},
        {"job refused", 1, false, true, PrintError::Kind::Refused,
         "La stampante di prova ha rifiutato il lavoro di stampa."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PrinterCapture capture(c.installed);
        capture.failToStart(c.failToStart).refuseJobs(c.refuseJobs);
        // Stays outside the try: even with no printer installed, building one must not throw, and
        // the error comes from the drawing or from endDoc.
        Printer printer = Printer::system();
        std::optional<PrintError> error;
        // Whichever call fails first skips the rest. The error is kept in an optional so that a
        // job that wrongly succeeds is caught by the assertion after the block.
        try {
            printer.printLine(QStringLiteral("riga"));
            printer.box(0, 0, 100, 100);
            printer.newPage();
            printer.printLine(QStringLiteral("seconda"));
            printer.endDoc();
        } catch (const PrintError &e) {
            error = e;
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), c.kind);
        EXPECT_EQ(error->description(), c.description);
        EXPECT_FALSE(printer.started());
        // The refusal of a job comes at its hand-over, not at its start, so drawing again is
        // expected to throw only in the other two cases.
        if (c.kind != PrintError::Kind::Refused) {
            EXPECT_THROW(printer.printLine(QStringLiteral("ancora")), PrintError);
        }
        const PrintRecording &rec = *capture.last();
        EXPECT_EQ(rec.documents, 0);
        EXPECT_TRUE(rec.texts.empty());
        EXPECT_TRUE(rec.lines.empty());
    }
}

TEST(Printer, AJobDroppedOrBrokenOffPrintsNothingButEarlierDocumentsStay)
{
    auto rec = std::make_shared<PrintRecording>();
    Printer printer = Printer::recording(rec);
    printer.printLine(QStringLiteral("primo"));
    printer.endDoc();
    printer.printLine(QStringLiteral("lasciato"));
    printer.abort();
    EXPECT_FALSE(printer.started());
    try {
        // Destroyed while the exception unwinds the stack, and its open job must be dropped. The
        // same destruction at the normal end of a block, as for the printer below, completes the
        // document instead.
        Printer broken = Printer::recording(rec);
        broken.printLine(QStringLiteral("spezzato"));
        throw std::runtime_error("guasto a metà stampa");
    } catch (const std::runtime_error &) {
    }
    {
        Printer ended = Printer::recording(rec);
        ended.printLine(QStringLiteral("finito"));
    }  // ends with its printer
    // "primo" and "finito": abort drops only the open job, not the document ended before it on the
    // same printer.
    EXPECT_EQ(rec->documents, 2);
    QStringList texts;
    for (const PrintedText &t : rec->texts)
        texts << t.text;
    EXPECT_EQ(texts, QStringList({"primo", "finito"}));
}

// The fixed-position prints are laid out on Courier New's metrics: 0,6 em a character.
TEST(Printer, CourierNewKeepsItsMetricsWhereItIsNotInstalled)
{
    RecordingPrinter p;
    p.printer.setFont({QStringLiteral("Courier new"), 10, false, false});
    // 100 characters of 0.6 em at 10 points make 600 points, which is 12000 twips, give or take
    // 10.
    EXPECT_NEAR(p.printer.textWidth(QString(100, QLatin1Char('x'))), 100 * 0.6 * 10 * kTwipsPerPoint, 10);
}

TEST(Printer, PdfThatCannotBeWrittenIsAPrintError)
{
    Printer printer = Printer::pdf(QStringLiteral("/cartella/inesistente/prova.pdf"));
    // The missing folder is reported at the first item drawn, not when the printer is built.
    EXPECT_THROW(printer.printLine(QStringLiteral("x")), PrintError);
}

// A text ends where it was measured to end on a sheet of any resolution: a preview's few dots a millimetre
// would otherwise round every advance, and a line measured to end at a table's rule run millimetres past it.
TEST(Printer, ATextEndsWhereItWasMeasuredToEndAtAnyResolution)
{
    const QString text = QStringLiteral("certifica di aver corrisposto nell'anno 2016 a IDRAULICA BIANCHI SNC - Codice fiscale "
                                        "RSSMRA70A01F205X - Partita IVA 99999999999");
    for (const PrinterFont &font : {PrinterFont{QStringLiteral("Courier New"), 8, true, false},
                                    PrinterFont{QStringLiteral("Arial"), 7.3, false, false}}) {
        RecordingPrinter measure;
        measure.printer.setFont(font);
        // The end expected on every sheet below, measured once on a recording, so it does not
        // depend on a sheet's resolution.
        const double end = measure.printer.textWidth(text);
        for (const int dpi : {72, 96, 110, 150}) {
            SCOPED_TRACE(QStringLiteral("%1 %2 at %3 dpi").arg(font.name).arg(font.size).arg(dpi).toStdString());
            // The sheet is 100 dots wider than the measured text, so that ink running past the end
            // is seen instead of cut off. An end of 7200 twips at 96 dpi gives 480 + 100 dots.
            QImage sheet(int(end / kTwipsPerInch * dpi) + 100, 40, QImage::Format_RGB32);
            // The image takes its resolution in dots per metre: 96 dpi becomes 3780.
            sheet.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
            sheet.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
            sheet.fill(Qt::white);
            {
                QPainter painter(&sheet);
                // Declared after the painter and so destroyed before it. Both are gone when the
                // pixels are read.
                Printer printer = Printer::onPainter(&painter, PaperSize::A3, Orientation::Landscape);
                printer.setFont(font);
                printer.printText(text);
            }
            // Becomes the number of columns up to the rightmost dark dot, hence x + 1. Greys of
            // 128 and above, such as the faint edge of a smoothed letter, do not count. Turned
            // back into twips, 480 columns at 96 dpi are 7200.
            int inked = 0;
            for (int y = 0; y < sheet.height(); ++y)
                for (int x = 0; x < sheet.width(); ++x)
                    if (qGray(sheet.pixel(x, y)) < 128)
                        inked = std::max(inked, x + 1);
            // The last letter's ink ends within its own advance.
            EXPECT_NEAR(inked * kTwipsPerInch / dpi, end, measure.printer.textWidth(QStringLiteral("W")));
        }
    }
}
