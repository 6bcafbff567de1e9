#include "support/apptest.h"
#include "support/loopwatch.h"
#include "support/progressstages.h"

#include "forms/printstep.h"
#include "platform/printer.h"
#include "platform/progress.h"
#include "shell/contatori.h"

namespace {

constexpr int kUnits = 120;

// A long direct print that numbers its sheets: the numbers taken first, then a sheet a unit, each sheet
// writing a row, every unit counted.
class LongPrint : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        db().exec(QStringLiteral("CREATE TEMP TABLE FOGLI (N INTEGER)"));
        ScriviContatore(db(), QStringLiteral("NOV"), 41);
    }

    PrintOutcome print()
    {
        DirectPrint print;
        print.source = QStringLiteral("Stampa");
        print.title = QStringLiteral("Fogli");
        print.db = &db();
        print.stoppable = true;
        print.empty = [this] { ++emptied; };
        return printDirect(print, [this](platform::Printer &printer) -> std::optional<Refusal> {
            const int first = PrendiContatore(db(), QStringLiteral("NOV"), kUnits);
            PrintCount count(kUnits);
            for (int i = 0; i < kUnits; ++i) {
                count.step(i);
                db().exec(QStringLiteral("INSERT INTO FOGLI (N) VALUES (?)"), {first + i});
                if (i > 0)
                    printer.newPage();
                printer.printText(QString::number(first + i));
            }
            count.finish();
            return std::nullopt;
        });
    }

    int emptied = 0;
};

}  // namespace

// The print runs under its progress with "Annulla", counts every sheet to the end and keeps the window
// alive at every step; the job, its numbers and its rows are kept.
TEST_F(LongPrint, ALongPrintCountsItsUnitsWithTheWindowAlive)
{
    const platform::PrinterCapture printers;
    platform::ProgressCapture progress;
    const LoopWatch watch;
    EXPECT_EQ(print(), PrintOutcome::Printed);
    ASSERT_EQ(progress.runs().size(), 2u);
    EXPECT_EQ(progress.runs()[0].labels.value(0), QStringLiteral("Stampa in corso..."));
    EXPECT_TRUE(progress.runs()[0].cancellable);
    expectCountedToTheEnd(progress.runs()[1]);
    EXPECT_EQ(progress.runs()[1].total, kUnits);
    EXPECT_TRUE(progress.runs()[1].waitCursorThroughout);
    expectEveryStageTurned(progress, watch);
    EXPECT_GE(watch.turnsUnder(QStringLiteral("Stampa in corso...")), kUnits);

    ASSERT_EQ(printers.recordings().size(), 1u);
    EXPECT_EQ(printers.last()->documents, 1);
    EXPECT_EQ(printers.last()->pages, kUnits);
    EXPECT_EQ(printers.last()->jobName, QStringLiteral("Fogli"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM FOGLI"), kUnits);
    EXPECT_EQ(LeggiContatore(db(), QStringLiteral("NOV")), 41 + kUnits);
    EXPECT_EQ(emptied, 0);
    EXPECT_TRUE(boxes.shown().empty());
}

// "Annulla" at any step, the first, one half-way and the last, prints nothing, keeps no number and no row,
// shows nothing and empties the print's work tables.
TEST_F(LongPrint, AStopAtAnyStepPrintsNothingAndTakesNoNumber)
{
    for (const int at : {0, kUnits / 2, kUnits - 1}) {
        SCOPED_TRACE(at);
        emptied = 0;
        const platform::PrinterCapture printers;
        platform::ProgressCapture progress;
        progress.cancelAt(at);
        EXPECT_EQ(print(), PrintOutcome::Stopped);
        ASSERT_EQ(printers.recordings().size(), 1u);
        EXPECT_EQ(printers.last()->documents, 0);
        EXPECT_TRUE(printers.last()->texts.empty());
        EXPECT_EQ(count("SELECT COUNT(*) FROM FOGLI"), 0);
        EXPECT_EQ(LeggiContatore(db(), QStringLiteral("NOV")), 41);
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(emptied, 1);
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_EQ(progress.runs().back().labels.value(0), QStringLiteral("Chiusura della stampa in corso..."));
    }
}
