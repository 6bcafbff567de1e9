// Every family of direct print goes through the one print step: a job that fails shows its message and
// leaves every counter and row as it was; a job accepted moves them once.
#include "support/apptest.h"

#include "closing_budget/frmRIPPRE.h"
#include "movements/movementform.h"
#include "notices/frmSTA4.h"
#include "payments/frmVERPROPST.h"
#include "slips_bank/frmSTBB.h"
#include "slips_postal/frmSTCC3.h"

#include "platform/cp1252.h"
#include "platform/printer.h"
#include "shell/frmPARSTAMPA.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <set>

using platform::Answer;
using platform::PrinterCapture;

namespace {

// ROSSI (001): BIANCHI ANNA owes 100 on unit 0001, NERI LUCA 50 on unit 0002; a NOV bank account (its
// slips are numbered), a notice text, the instalment listing of 2026 in PREVENTIVI.
class PrintFamilies : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        for (const char *code : {"00001", "00002", "00003", "00004", "00005"})
            db().exec(QStringLiteral("UPDATE ANPERS SET APE_NOMSTA1 = APE_COGNOME || ' ' || APE_NOME WHERE APE_CODPER = ?"),
                      {QString::fromLatin1(code)});
        estate().cause("R1", "0001", "001", 100);
        request("0001", "00001", 100);
        request("0002", "00002", 50);
        estate().row("ANTIPMOV", {{"ATI_TIPMOV", "100"}, {"ATI_DESCR", "BANCA NOVARA"}, {"ATI_CODBAN", "NOV"},
                                  {"ATI_CONTO", "12345678"}, {"ATI_DESCONT1", "CONDOMINIO ROSSI"}});
        estate().row("ANTIPCON", {{"ATC_TIPMOV", "100"}, {"ATC_CODCON", "001"}});
        estate().row("ANTESTI", {{"ATA_CODTES", "00001"}, {"ATA_CODCON", "001"}, {"ATA_CODSUP", "  "},
                                 {"ATA_DESCR", "Avviso"}, {"ATA_TESTO", "<p>Gentile condomino</p>"}});
        db().exec(QStringLiteral("UPDATE TBVERS SET TBV_CTVER = '41', TBV_CITTA = 'TORINO'"));
        db().exec(QStringLiteral("UPDATE TBCONTATORI SET CONT_NOV = 7"));
        CondominioCorrente = QStringLiteral("ROSSI");

        setProgramFolder(folder.path());
        QDir(folder.path()).mkdir(QStringLiteral("PREVENTIVI"));
        QFile listing(folder.filePath(QStringLiteral("PREVENTIVI/ROSSI  2026 RATE PREVENTIVO.TXT")));
        ASSERT_TRUE(listing.open(QIODevice::WriteOnly));
        for (int i = 1; i <= 20; ++i)
            listing.write(*platform::toCp1252(QStringLiteral("RATA %1").arg(i)) + "\r\n");
    }

    void TearDown() override
    {
        setProgramFolder(QString());
        AppTest::TearDown();
    }

    void request(const QString &unit, const QString &owner, double amount)
    {
        estate().row("ANRICH", {{"ARI_CODCON", "001"}, {"ARI_CODSUP", "01"}, {"ARI_CODGES", "0001"},
                                {"ARI_CODINT", unit}, {"ARI_CODPER", owner}, {"ARI_CODCAU", "R1"},
                                {"ARI_IMPORTO", amount}, {"ARI_DTSCAD", "2026-03-31"}});
    }

    // The counters and rows as the fixture left them.
    void restart()
    {
        db().exec(QStringLiteral("UPDATE TBVERS SET TBV_CTVER = '41', TBV_CITTA = 'TORINO', TBV_MEMO = NULL"));
        db().exec(QStringLiteral("UPDATE TBCONTATORI SET CONT_NOV = 7"));
    }

    // Every counter a print consumes and every row a print writes.
    QStringList state()
    {
        return rows(QStringLiteral("SELECT TBV_CTVER, TBV_CITTA, IFNULL(TBV_MEMO, '~') FROM TBVERS"))
               + rows(QStringLiteral("SELECT CONT_NOV, CONT_PAS, CONT_BRE FROM TBCONTATORI"));
    }

    QTemporaryDir folder;
};

struct Family {
    const char *name;
    QString source;         // named in the error box
    bool noPrinterAsError;  // the missing printer shown in the error box
    QString job;            // the name the job reaches the queue under; empty: any name
    std::function<void(platform::Database &, platform::MsgBoxScript &)> print;
    QStringList accepted;   // the state after one accepted print
    bool run = false;       // a run of many jobs, a letter for every owner
};

const QStringList kUntouched = {"41|TORINO|~", "7|0|0"};

const Family kFamilies[] = {
    {"voucher", "StampaPezza", true, {}, [](platform::Database &, platform::MsgBoxScript &) { MovementForm::printed(Voucher{}); },
     kUntouched},
    {"receipt", "Cmd_sta_Click", false, "Stampa ricevuta versamento",
     [](platform::Database &db, platform::MsgBoxScript &) {
         ReceiptInput in;
         in.owner = "00001";
         in.paymentDate = "15/03/2026";
         in.total = "100,00";
         frmVERPROPST w(db, in);
         click(&w, "Cmd_sta");
     },
     {"42|TORINO|", "7|0|0"}},
    {"bank slip", "frmSTBB", false, "Moduli di versamenti bancari",
     [](platform::Database &db, platform::MsgBoxScript &) {
         frmSTBB w(db);
         choose(&w, "Combokey(2)", w.accounts()->findText("BANCA NOVARA"));
         click(&w, "Cmd_sta");
     },
     {"41|TORINO|~", "9|0|0"}},
    {"postal slip", "frmSTCC3", false, "Moduli di versamento postali (modulo continuo)",
     [](platform::Database &db, platform::MsgBoxScript &) {
         frmSTCC3 w(db);
         click(&w, "Cmd_sta");
     },
     kUntouched},
    {"letter", "frmSTA4", false, "Stampa avvisi/solleciti",
     [](platform::Database &db, platform::MsgBoxScript &boxes) {
         frmSTA4 w(db);
         choose(&w, "Combokey(2)", 0);
         boxes.answer(Answer::Yes);
         click(&w, "Cmd_sta");
     },
     kUntouched, true},
    {"allocation print", "frmRIPPRE", false, "Elaborazione e stampa riparto preventivo",
     [](platform::Database &db, platform::MsgBoxScript &) {
         frmRIPPRE w(db);
         choose(&w, "Combokey(3)", 0);
         click(&w, "Cmd_sta1");
     },
     kUntouched},
};

}  // namespace

TEST_F(PrintFamilies, AFailedJobSaysSoAndConsumesNothingAnAcceptedOneMovesTheCountersOnce)
{
    const struct {
        const char *name;
        int installed;
        bool failToStart, refuseJobs, rejectJobs;
        QString description;
    } failures[] = {
        {"no printer", 0, false, false, false, platform::PrintError::kNoPrinter},
        {"device fails", 1, true, false, false, "Impossibile avviare la stampa sulla stampante di prova."},
        {"job refused", 1, false, true, false, "La stampante di prova ha rifiutato il lavoro di stampa."},
        {"queue takes no jobs", 1, false, false, true, "La stampante di prova non accetta lavori di stampa."},
    };
    for (const Family &family : kFamilies) {
        for (const auto &failure : failures) {
            SCOPED_TRACE(std::string(family.name) + ", " + failure.name);
            PrinterCapture printers(failure.installed);
            printers.failToStart(failure.failToStart).refuseJobs(failure.refuseJobs).rejectJobs(failure.rejectJobs);
            boxes.clear();
            family.print(db(), boxes);
            // A printer missing, or taking no jobs, is told before the work, as the print's own message.
            const bool alone = (failure.installed == 0 || failure.rejectJobs) && !family.noPrinterAsError;
            ASSERT_FALSE(boxes.shown().empty());
            const QString told = boxes.shown().back().text;
            if (alone) {
                EXPECT_EQ(told, failure.description);
            } else if (family.run) {
                // A run of letters tells where it stopped, under no internal name of the window.
                EXPECT_TRUE(told.startsWith(QStringLiteral("Stampa interrotta. ") + failure.description
                                            + QStringLiteral("\nNon è stata stampata nessuna lettera su ")))
                    << told.toStdString();
            } else {
                EXPECT_EQ(told, family.source + " " + failure.description);
            }
            EXPECT_EQ(boxes.shown().back().icon, platform::Icon::Critical);
            EXPECT_EQ(state(), kUntouched);
            for (const auto &rec : printers.recordings()) {
                EXPECT_EQ(rec->documents, 0);
                EXPECT_TRUE(rec->texts.empty());
            }
        }
        SCOPED_TRACE(family.name);
        PrinterCapture printers;
        boxes.clear();
        family.print(db(), boxes);
        for (const platform::ShownMessage &shown : boxes.shown())
            EXPECT_NE(shown.icon, platform::Icon::Critical) << shown.text.toStdString();
        ASSERT_FALSE(printers.recordings().empty());
        EXPECT_GE(printers.last()->documents, 1);
        // Every job is named, so that a shared queue tells a slip from a letter.
        EXPECT_FALSE(printers.last()->jobName.isEmpty());
        if (!family.job.isEmpty()) {
            EXPECT_EQ(printers.last()->jobName, family.job);
        }
        EXPECT_EQ(state(), family.accepted);
        restart();
    }
}

// The user's printer offsets move every item of the pre-printed forms by the same amount, and nothing else.
TEST_F(PrintFamilies, PrinterOffsetsMoveThePreprintedFormsOnly)
{
    const std::set<std::string> preprinted = {"bank slip", "postal slip"};
    for (const Family &family : kFamilies) {
        SCOPED_TRACE(family.name);
        std::shared_ptr<platform::PrintRecording> at[2];
        for (int i = 0; i < 2; ++i) {
            setPrinterOffsets(i == 0 ? 0 : 150, i == 0 ? 0 : -40);  // 1,5 mm right, 0,4 mm up
            PrinterCapture printers;
            boxes.clear();
            family.print(db(), boxes);
            ASSERT_FALSE(printers.recordings().empty());
            at[i] = printers.last();
            restart();
        }
        setPrinterOffsets(0, 0);
        const bool moves = preprinted.count(family.name) > 0;
        ASSERT_FALSE(at[0]->texts.empty());
        ASSERT_EQ(at[1]->texts.size(), at[0]->texts.size());
        for (size_t k = 0; k < at[0]->texts.size(); ++k) {
            EXPECT_EQ(at[1]->texts[k].text, at[0]->texts[k].text);
            EXPECT_NEAR(at[1]->texts[k].x - at[0]->texts[k].x, moves ? 1.5 * platform::Printer::kTwipsPerMm : 0, 0.5);
            EXPECT_NEAR(at[1]->texts[k].y - at[0]->texts[k].y, moves ? -0.4 * platform::Printer::kTwipsPerMm : 0, 0.5);
        }
    }
}
