// Print jobs handed over to a real print system, a private CUPS server (support/cupsserver): a job reaches
// the queue only when it has been drawn to its end and nothing refused it, whole and under its print's title.
#include "support/apptest.h"
#include "support/cupsserver.h"

#include "slips_bank/frmSTBB.h"

#include "forms/printstep.h"
#include "platform/printer.h"
#include "platform/progress.h"
#include "platform/report.h"
#include "platform/reportpreview.h"
#include "shell/globals.h"

#include <QApplication>
#include <QComboBox>
#include <QProgressDialog>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include <sys/resource.h>

#include <csignal>

#include <gmock/gmock.h>

using platform::Printer;

namespace {

void drawPages(Printer &printer, int pages)
{
    for (int p = 1; p <= pages; ++p) {
        if (p > 1)
            printer.newPage();
        printer.printLine(QStringLiteral("Pagina %1").arg(p));
        printer.box(1440, 1440, 2880, 2880);
    }
}

class PrintQueue : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        CupsServer::requireRunning(server);
    }

    // A direct print that draws two pages and takes two slip numbers, then ends as END says.
    PrintOutcome printTwoPages(const std::function<std::optional<Refusal>()> &end)
    {
        DirectPrint print;
        print.source = QStringLiteral("Prova");
        print.db = &db();
        return printDirect(print, [&](Printer &printer) {
            drawPages(printer, 2);
            db().exec(QStringLiteral("UPDATE TBCONTATORI SET CONT_NOV = CONT_NOV + 2"));
            return end();
        });
    }

    // The counter of the bank slips' numbers.
    QString slipCounter() { return value(QStringLiteral("SELECT CONT_NOV FROM TBCONTATORI")).toString(); }

    CupsServer server;
};

// "queue:title" of each job, in the order given.
std::string titles(const std::vector<CupsServer::Job> &jobs)
{
    QStringList out;
    for (const CupsServer::Job &job : jobs)
        out << job.queue + QLatin1Char(':') + job.title;
    return out.join(QStringLiteral("; ")).toStdString();
}

}  // namespace

// Each document of a printer is a job of its own, with every page drawn and the title it was given.
TEST_F(PrintQueue, AFinishedJobArrivesWholeUnderItsTitle)
{
    {
        Printer printer = Printer::system();
        printer.setJobName(QStringLiteral("Stampa avvisi/solleciti"));
        drawPages(printer, 3);
        printer.endDoc();
        printer.setJobName(QStringLiteral("Stampa ricevuta versamento"));
        drawPages(printer, 1);
        printer.endDoc();
    }
    const std::vector<CupsServer::Job> jobs = server.jobs();
    EXPECT_EQ(titles(jobs), "Prova:Stampa avvisi/solleciti; Prova:Stampa ricevuta versamento");
    ASSERT_EQ(jobs.size(), 2u);
    for (const CupsServer::Job &job : jobs) {
        EXPECT_TRUE(job.completed);
        EXPECT_TRUE(job.data.startsWith("%PDF"));
    }
    EXPECT_EQ(jobs[0].pages(), 3);
    EXPECT_EQ(jobs[1].pages(), 1);
}

// Stopped by the work, failed in the database, or refused by a queue that stopped taking jobs while it was
// drawn: after pages drawn and numbers taken, nothing reaches the print system and the numbers stay.
TEST_F(PrintQueue, AJobStoppedOrFailingHalfWayNeverReachesTheQueue)
{
    const struct {
        const char *name;
        std::function<std::optional<Refusal>(platform::Database &, CupsServer &)> end;
        PrintOutcome outcome;
        QString message;
    } cases[] = {
        {"refused by the work", [](platform::Database &, CupsServer &) { return std::optional<Refusal>(Refusal{"Stampa interrotta"}); },
         PrintOutcome::Refused, "Stampa interrotta"},
        {"database failure",
         [](platform::Database &db, CupsServer &) -> std::optional<Refusal> {
             db.exec(QStringLiteral("UPDATE TABELLA_INESISTENTE SET X = 1"));
             return std::nullopt;
         },
         PrintOutcome::Failed, {}},
        // Last: the queue takes no more jobs after it.
        {"queue stops taking jobs",
         [](platform::Database &, CupsServer &server) -> std::optional<Refusal> {
             EXPECT_TRUE(server.rejectJobs(CupsServer::kKeeps));
             return std::nullopt;
         },
         PrintOutcome::Failed, "Prova La stampante \"Prova\" non accetta lavori di stampa."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        const PrintOutcome outcome = printTwoPages([&] { return c.end(db(), server); });
        EXPECT_EQ(outcome, c.outcome);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Critical);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(boxes.shown()[0].text, c.message);
        }
        EXPECT_EQ(slipCounter(), "0");
        EXPECT_EQ(titles(server.jobs()), "");
    }
}

// The print system's answer to the job handed over is the user's answer: a refusal, or no answer at all, is
// said in Italian and not taken for a print, and the numbers the job took stay as they were.
TEST_F(PrintQueue, WhatThePrintSystemSaysOfTheJobHandedOverIsSaid)
{
    const struct {
        const char *name;
        QString queue;
        bool stopServer;  // while the job is drawn
        std::string message;
    } cases[] = {
        {"driver refuses the data", CupsServer::kWantsRaster, false,
         "Prova La stampante \"Raster\" non ha accettato il lavoro di stampa: "
         "la stampante non sa stampare i documenti PDF che il programma le invia."},
        // Last: no server after it.
        {"print system gone", CupsServer::kKeeps, true, "Prova La stampante \"Prova\" non ha accettato il lavoro di stampa: "
         "il sistema di stampa non è raggiungibile."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        ASSERT_TRUE(server.makeDefault(c.queue));
        const PrintOutcome outcome = printTwoPages([&] {
            if (c.stopServer)
                server.stop();
            return std::optional<Refusal>();
        });
        EXPECT_EQ(outcome, PrintOutcome::Failed);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text.toStdString(), c.message);
        EXPECT_EQ(slipCounter(), "0");
        // The print system keeps the record of a job it refused, with nothing printed.
        for (const CupsServer::Job &job : server.jobs()) {
            EXPECT_FALSE(job.completed);
            EXPECT_TRUE(job.data.isEmpty());
        }
    }
}

// A preview's print goes as one job of every page under the preview's title; "Annulla" half-way sends none,
// and a printer taking no jobs is named before the first page.
TEST_F(PrintQueue, APreviewsPrintSendsOneWholeJobAndNoneWhenStopped)
{
    platform::RenderedReport report;
    report.font = {QStringLiteral("Arial"), 10};
    for (int p = 1; p <= 4; ++p) {
        platform::ReportLine line;
        line.y = 1440;
        line.label = QStringLiteral("Riga della pagina %1").arg(p);
        report.pages.addPage();
        report.pages.addLine(line);
    }
    platform::ReportPreview preview(report);
    preview.setWindowTitle(QStringLiteral("Bilancio preventivo"));
    const auto print = [&] {
        onNextModal([](QWidget *dialog) { static_cast<QDialog *>(dialog)->accept(); });
        preview.findChild<QPushButton *>(QStringLiteral("Cmd_stampa"))->click();
    };
    {
        platform::ProgressCapture progress;
        progress.cancelAt(2);
        print();
    }
    EXPECT_EQ(titles(server.jobs()), "");
    print();
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join(QLatin1Char('\n')).toStdString();
    const std::vector<CupsServer::Job> jobs = server.jobs();
    ASSERT_EQ(titles(jobs), "Prova:Bilancio preventivo");
    EXPECT_TRUE(jobs[0].completed);
    EXPECT_EQ(jobs[0].pages(), 4);

    ASSERT_TRUE(server.makeDefault(CupsServer::kRefuses));
    print();
    EXPECT_EQ(boxes.texts(), QStringList{"La stampante \"Rifiuta\" non accetta lavori di stampa."});
    EXPECT_EQ(boxes.shown().back().title, "Bilancio preventivo");
    EXPECT_EQ(server.jobs().size(), 1u);
}

namespace {

// Pages as full as a condominium's statement: sixty rows of seven columns each.
platform::RenderedReport statementPages(int pages)
{
    platform::RenderedReport report;
    report.font = {QStringLiteral("Courier New"), 8};
    report.lineHeight = 160;
    const double widths[] = {1066, 1928, 2024, 2120, 1253, 1253, 1066};
    const QStringList texts = {"31/03/2016", "APPARTAMENTO 12", "ORDINARIA 2016", "2^ RATA RISCALDAMENTO", "1.234,56",
                               "987,65", "15/04/2016"};
    for (int p = 1; p <= pages; ++p) {
        report.pages.addPage();
        for (int row = 0; row < 60; ++row) {
            platform::ReportLine line;
            line.y = 1000 + row * report.lineHeight;
            double x = 567;
            for (int c = 0; c < 7; ++c) {
                line.cells.push_back({c == 1 ? texts[c] + QStringLiteral(" / %1").arg(p * 60 + row) : texts[c], x, widths[c],
                                      c == 4 || c == 5 ? Qt::AlignRight : Qt::AlignLeft});
                x += widths[c];
            }
            report.pages.addLine(line);
        }
    }
    return report;
}

// The preview's print of REPORT, its print dialog accepted.
void printPreview(platform::ReportPreview &preview)
{
    onNextModal([](QWidget *dialog) { static_cast<QDialog *>(dialog)->accept(); });
    preview.findChild<QPushButton *>(QStringLiteral("Cmd_stampa"))->click();
}

}  // namespace

// A print that names no paper goes out on the paper the queue is loaded with, asked for by name and as the sheet
// of its document, so that a form wider than A4 reaches the printer whole; a print that names its paper, a
// direct one or a preview's, keeps it on any queue.
TEST_F(PrintQueue, APrintTakesThePaperOfItsQueueUnlessItNamesOne)
{
    platform::RenderedReport a4;  // as a template naming A4 lays it out
    platform::ReportLine line;
    line.y = 1440;
    line.label = QStringLiteral("Movimenti");
    a4.pages.addPage();
    a4.pages.addLine(line);
    platform::ReportPreview preview(a4);
    preview.setWindowTitle(QStringLiteral("Stampa movimenti"));
    // A print that names no paper, as the postal and bank slips and the vouchers are.
    const auto forms = [] {
        Printer p = Printer::system();
        p.setJobName("Moduli");
        drawPages(p, 1);
    };
    const struct Case {
        const char *loaded;  // the queue's paper; empty: as the print system installs a queue
        const char *title;
        std::function<void()> print;
        const char *media;
        QSizeF sheet;
    } cases[] = {
        {"", "Moduli", forms, "A4", {210, 297}},
        // The paper named each way the print system takes it: a driver's name, a PWG or a legacy one, in any case.
        {"A3", "Moduli", forms, "A3", {297, 420}},
        {"a3", "Moduli", forms, "A3", {297, 420}},
        {"iso_a3_297x420mm", "Moduli", forms, "A3", {297, 420}},
        {"Letter", "Moduli", forms, "Letter", {215.9, 279.4}},
        {"letter", "Moduli", forms, "Letter", {215.9, 279.4}},
        {"LETTER", "Moduli", forms, "Letter", {215.9, 279.4}},
        {"na_letter_8.5x11in", "Moduli", forms, "Letter", {215.9, 279.4}},
        {"na-letter", "Moduli", forms, "Letter", {215.9, 279.4}},
        {"iso_a5_148x210mm", "Moduli", forms, "A5", {148, 210}},
        // A name the program does not know keeps the driver's default.
        {"carta_della_casa", "Moduli", forms, "A4", {210, 297}},
        {"A3", "Lettera",
         [] {
             Printer p = Printer::system();
             p.setJobName("Lettera");
             EXPECT_TRUE(p.setPaperSize(platform::PaperSize::A4));
             drawPages(p, 1);
         },
         "A4", {210, 297}},
        {"A3", "Stampa movimenti", [&] { printPreview(preview); }, "A4", {210, 297}},
    };
    size_t seen = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.loaded) + " " + c.title);
        if (*c.loaded) {
            ASSERT_TRUE(server.setDefaultMedia(CupsServer::kKeeps, QString::fromLatin1(c.loaded)));
        }
        c.print();
        EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join(QLatin1Char('\n')).toStdString();
        const std::vector<CupsServer::Job> jobs = server.jobs();
        ASSERT_EQ(jobs.size(), seen + 1);
        const CupsServer::Job &job = jobs.back();
        seen = jobs.size();
        EXPECT_EQ(job.title, QString::fromLatin1(c.title));
        EXPECT_EQ(job.media, QString::fromLatin1(c.media));
        EXPECT_NEAR(job.firstSheetMm().width(), c.sheet.width(), 1);
        EXPECT_NEAR(job.firstSheetMm().height(), c.sheet.height(), 1);
    }
}

// A long print's job is written whole, as compact as its preview's pages, before the print system has any of
// it: "Annulla" at its last page sends nothing; the hand-over that follows is stepped and offers no "Annulla".
TEST_F(PrintQueue, ALongPrintIsStoppableToItsLastPageAndHandedOverCompactAndStepped)
{
    constexpr int kPages = 120;
    platform::ReportPreview preview(statementPages(kPages));
    preview.setWindowTitle(QStringLiteral("Estratto conto"));
    {
        platform::ProgressCapture progress;
        progress.cancelAt(kPages - 1);
        printPreview(preview);
    }
    EXPECT_EQ(titles(server.jobs()), "");

    platform::ProgressCapture progress;
    printPreview(preview);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join(QLatin1Char('\n')).toStdString();
    const std::vector<CupsServer::Job> jobs = server.jobs();
    ASSERT_EQ(titles(jobs), "Prova:Estratto conto");
    EXPECT_TRUE(jobs[0].completed);
    EXPECT_EQ(jobs[0].pages(), kPages);
    EXPECT_LE(jobs[0].data.size(), kPages * 11 * 1024);
    const auto handOver = std::find_if(progress.runs().begin(), progress.runs().end(), [](const auto &run) {
        return run.labels.value(0).startsWith(QStringLiteral("Invio della stampa"));
    });
    ASSERT_NE(handOver, progress.runs().end());
    EXPECT_FALSE(handOver->cancellable);
    ASSERT_FALSE(handOver->steps.empty());
    EXPECT_EQ(handOver->steps.back(), jobs[0].data.size());
}

// One of many jobs is handed over under the progress of the work that makes them, its "Annulla" kept: a stop
// asked before a job's hand-over keeps that job back, and the jobs before it print.
TEST_F(PrintQueue, OneOfManyJobsGoesUnderTheWorksProgressAndAStopKeepsTheNextBack)
{
    platform::ProgressCapture capture;
    platform::Progress work(QStringLiteral("Stampa in corso..."), 2, platform::Progress::Cancel::Allowed);
    Printer printer = Printer::system();
    printer.setManyJobs(true);
    printer.setJobName(QStringLiteral("Stampa avvisi/solleciti"));
    work.step(0);
    drawPages(printer, 1);
    printer.endDoc();
    work.step(1);
    drawPages(printer, 1);
    auto *dialog = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto *annulla = dialog->findChild<QPushButton *>();
    ASSERT_NE(annulla, nullptr);
    EXPECT_EQ(annulla->text(), "&Annulla");
    annulla->click();
    EXPECT_THROW(printer.endDoc(), platform::WorkStopped);
    EXPECT_EQ(titles(server.jobs()), "Prova:Stampa avvisi/solleciti");
    ASSERT_EQ(capture.runs().size(), 1u);  // no progress of the hand-over's own
    EXPECT_GE(capture.runs()[0].pulses, 1);
}

namespace {

// A slow printer whose print system holds one job at a time.
class AQueueOfOneJob : public AppTest {
protected:
    AQueueOfOneJob() : server({1, 0.2}) {}
    void SetUp() override
    {
        AppTest::SetUp();
        CupsServer::requireRunning(server);
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(server.makeDefault(CupsServer::kSlow));
    }

    PrintOutcome printOnePage()
    {
        DirectPrint print;
        print.source = QStringLiteral("Prova");
        return printDirect(print, [](Printer &printer) {
            drawPages(printer, 1);
            return std::optional<Refusal>();
        });
    }

    CupsServer server;
};

}  // namespace

// A single print that finds the queue full, its printer busy on a job or stopped, waits saying why, with no count
// of its own and "Annulla" live, and prints once the printer goes on.
TEST_F(AQueueOfOneJob, ASinglePrintWaitsForTheQueueSayingWhyTheQueueHasNoRoom)
{
    const struct {
        const char *name;
        bool stopped;
        QString said;
    } cases[] = {
        {"the printer busy", false, "La coda della stampante \"Lenta\" è piena: la stampa riprende appena accetta altri lavori..."},
        {"the printer stopped", true, "La stampante \"Lenta\" è ferma: la stampa riprende appena viene riavviata..."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = server.kept().size();
        ASSERT_TRUE(c.stopped ? server.pause(CupsServer::kSlow) : server.holdPrinting(true));
        ASSERT_EQ(printOnePage(), PrintOutcome::Printed);  // the one job the queue holds
        platform::ProgressCapture capture;
        QTimer user;
        user.setInterval(0);
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (!platform::Progress::currentLabel().startsWith(QStringLiteral("La ")))
                return;
            user.stop();
            EXPECT_TRUE(server.holdPrinting(false));
            EXPECT_TRUE(server.resume(CupsServer::kSlow));
        });
        user.start();
        EXPECT_EQ(printOnePage(), PrintOutcome::Printed);
        EXPECT_FALSE(user.isActive());
        const auto wait = std::find_if(capture.runs().begin(), capture.runs().end(), [](const auto &run) {
            return run.labels.value(0).startsWith(QStringLiteral("La "));
        });
        ASSERT_NE(wait, capture.runs().end());
        EXPECT_EQ(wait->labels.value(0).toStdString(), c.said.toStdString());
        EXPECT_EQ(wait->total, 0);
        EXPECT_TRUE(wait->cancellable);
        EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(server.kept().size(), before + 2);
    }
}

namespace {

// While alive, no file of this process grows past BYTES, as in a temporary folder that has run out of room.
class FileRoom {
public:
    explicit FileRoom(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit room = saved_;
        room.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &room);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past it fails instead of ending the process
    }
    ~FileRoom()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, signal_);
    }
    FileRoom(const FileRoom &) = delete;
    FileRoom &operator=(const FileRoom &) = delete;

private:
    rlimit saved_{};
    void (*signal_)(int) = nullptr;
};

}  // namespace

// A job the temporary folder has no room for stops while it is drawn, with its message: nothing reaches the
// print system and the numbers it took stay as they were. The message reads the same from a direct print
// and from a preview: the sentence alone, under the print's title.
TEST_F(PrintQueue, AJobWithoutRoomInTheTemporaryFolderIsToldAndPrintsNothing)
{
    const QString noRoom = QStringLiteral("Spazio insufficiente nella cartella temporanea %1 per preparare la stampa: "
                                          "non è stato stampato nulla.")
                               .arg(QDir::toNativeSeparators(QDir::tempPath()));
    platform::ReportPreview preview(statementPages(300));
    preview.setWindowTitle(QStringLiteral("Estratto conto"));
    const struct {
        const char *name;
        std::function<void()> print;
        QString title;
    } paths[] = {
        {"direct print",
         [&] {
             DirectPrint print;
             print.source = QStringLiteral("frmSTCC3");
             print.title = QStringLiteral("Moduli di versamento postali (modulo continuo)");
             print.db = &db();
             const PrintOutcome outcome = printDirect(print, [&](Printer &printer) {
                 db().exec(QStringLiteral("UPDATE TBCONTATORI SET CONT_NOV = CONT_NOV + 1"));
                 for (int page = 1; page <= 300; ++page) {
                     if (page > 1)
                         printer.newPage();
                     for (int row = 0; row < 60; ++row)
                         printer.printLine(QString::number(qint64(page) * 7919 * (row + 1)).repeated(12));
                 }
                 return std::optional<Refusal>();
             });
             EXPECT_EQ(outcome, PrintOutcome::Failed);
         },
         QStringLiteral("Moduli di versamento postali (modulo continuo)")},
        {"preview", [&] { printPreview(preview); }, QStringLiteral("Estratto conto")},
    };
    for (const auto &path : paths) {
        SCOPED_TRACE(path.name);
        boxes.clear();
        {
            // Room for the database as it is, not for a long job besides.
            const FileRoom room(rlim_t(QFileInfo(db().path()).size()) + 128 * 1024);
            path.print();
        }
        ASSERT_EQ(boxes.shown().size(), 1u) << boxes.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(boxes.shown()[0].text.toStdString(), noRoom.toStdString());
        EXPECT_EQ(boxes.shown()[0].title, path.title);
        EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Critical);
        EXPECT_EQ(slipCounter(), "0");
        EXPECT_EQ(titles(server.jobs()), "");
    }
}

namespace {

// ROSSI (001): BIANCHI ANNA owes 100 on unit 0001, NERI LUCA 50 on unit 0002, to the NOV bank account, whose
// slips are numbered from 8.
class BankSlipQueue : public PrintQueue {
protected:
    void SetUp() override
    {
        PrintQueue::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        estate().standard();
        db().exec(QStringLiteral("UPDATE ANPERS SET APE_NOMSTA1 = APE_COGNOME || ' ' || APE_NOME"));
        estate().cause("R1", "0001", "001", 100);
        const struct {
            const char *unit, *owner;
            double amount;
        } requests[] = {{"0001", "00001", 100}, {"0002", "00002", 50}};
        for (const auto &r : requests)
            estate().row("ANRICH", {{"ARI_CODCON", "001"}, {"ARI_CODSUP", "01"}, {"ARI_CODGES", "0001"},
                                    {"ARI_CODINT", r.unit}, {"ARI_CODPER", r.owner}, {"ARI_CODCAU", "R1"},
                                    {"ARI_IMPORTO", r.amount}, {"ARI_DTSCAD", "2026-03-31"}});
        estate().row("ANTIPMOV", {{"ATI_TIPMOV", "100"}, {"ATI_DESCR", "BANCA NOVARA"}, {"ATI_CODBAN", "NOV"},
                                  {"ATI_CONTO", "12345678"}, {"ATI_DESCONT1", "CONDOMINIO ROSSI"}});
        estate().row("ANTIPCON", {{"ATC_TIPMOV", "100"}, {"ATC_CODCON", "001"}});
        db().exec(QStringLiteral("UPDATE TBCONTATORI SET CONT_NOV = 7"));
        CondominioCorrente = QStringLiteral("ROSSI");
    }

    void printSlips()
    {
        frmSTBB w(db());
        choose(&w, "Combokey(2)", w.accounts()->findText("BANCA NOVARA"));
        click(&w, "Cmd_sta");
    }
};

}  // namespace

TEST_F(BankSlipQueue, SlipsArriveWholeUnderTheirTitleAndAreNumbered)
{
    int drawn = 0;
    {
        platform::PrinterCapture capture;
        printSlips();
        ASSERT_EQ(capture.recordings().size(), 1u);
        drawn = capture.last()->pages;
    }
    db().exec(QStringLiteral("UPDATE TBCONTATORI SET CONT_NOV = 7"));
    printSlips();
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join(QLatin1Char('\n')).toStdString();
    const std::vector<CupsServer::Job> jobs = server.jobs();
    ASSERT_EQ(titles(jobs), "Prova:Moduli di versamenti bancari");
    EXPECT_TRUE(jobs[0].completed);
    EXPECT_EQ(jobs[0].pages(), drawn);
    EXPECT_EQ(slipCounter(), "9");
}

// The user hears of it before any slip is gathered or numbered, and the print system gets nothing.
TEST_F(BankSlipQueue, AQueueTakingNoJobsIsToldBeforeTheWork)
{
    ASSERT_TRUE(server.makeDefault(CupsServer::kRefuses));
    printSlips();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "La stampante \"Rifiuta\" non accetta lavori di stampa.");
    EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Critical);
    EXPECT_EQ(slipCounter(), "7");
    EXPECT_EQ(titles(server.jobs()), "");
}
