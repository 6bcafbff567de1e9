/*
 * Drives the deduction run window through its own boxes, lists and buttons, and compares what it
 * shows, the messages it raises, and the file and rows a run leaves. The fixture sets the clock,
 * program folder, estate and current condominium before it builds the window, because the opening
 * state depends on them. One test follows the year box and the lists, one the window's size, and
 * one goes from refused runs through a completed run to printing its file.
 */
#include "support/apptest.h"

#include "tax_deductions/frmRIPCONS36.h"

#include "platform/clock.h"
#include "platform/printer.h"
#include "shell/globals.h"
#include "shell/stampafiletesto.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <memory>

namespace {

// ROSSI of the standard estate with the deduction year "0009" LAVORI (and its ordinary years, which the
// window does not offer); 100,00 of GENERALI paid in 2025 by table PROPRIETA.
class DeductionWindowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        setProgramFolder(folder.path());
        // Fixed in May 2026, so the last year the window opens on is 2025, the year of the
        // movement below.
        platform::setClock(QDateTime(QDate(2026, 5, 10), QTime(9, 0)));
        estate().standard();
        estate()
            .year("0009", "001", "", "LAVORI", "2025-01-01", "2026-12-31", 0, {{"AGE_TIPINT", "R"}})
            .year("0004", "", "01", "2026 GRANDE", "2026-01-01", "2026-12-31", 0, {{"AGE_TIPINT", "R"}})
            .causeRow("C00001", "0009", "01", 0, "2026-03-31", "C")
            .finalRow("0009", "01", "", "GENERALI", "D", "0001")
            .finalRow("0009", "01", "001", "PULIZIA", "D")
            .movement("0009", "01", "001", {{"AMO_DTMOV", "2025-03-01"}, {"AMO_IMPORTO", 100.0}, {"AMO_DAAV", "D"},
                                            {"AMO_CODCON", "001"}});
        // Set before the window is built, which opens on this condominium: key 001 in the first
        // test.
        CondominioCorrente = "ROSSI";
        window = std::make_unique<frmRIPCONS36>(db());
    }

    // The window goes first, while the database it was built on is still there; the program folder
    // and clock are then put back before the base class finishes.
    void TearDown() override
    {
        window.reset();
        setProgramFolder({});
        platform::setClock({});
        AppTest::TearDown();
    }

    QStringList entries(int list) const
    {
        QStringList out;
        for (int i = 0; i < window->combo(list)->count(); ++i)
            out << window->combo(list)->itemText(i);
        return out;
    }

    QTemporaryDir folder;
    std::unique_ptr<frmRIPCONS36> window;
};

TEST_F(DeductionWindowTest, OpensOnTheCurrentCondominiumAndLastYear)
{
    EXPECT_EQ(window->windowTitle(), "Elaborazione e stampa riparto consuntivo detrazioni fiscali");
    EXPECT_EQ(window->lists().txtKeyC, "001");
    EXPECT_EQ(entries(3), QStringList({"LAVORI"}));  // deduction years only
    EXPECT_EQ(window->yearBox()->text(), "2025");
    EXPECT_EQ(window->dateField(0)->text(), "01/01/2025");
    EXPECT_EQ(window->dateField(1)->text(), "31/12/2025");
    EXPECT_TRUE(window->frame2012()->isHidden());
    EXPECT_EQ(window->findChild<QPushButton *>("Cmd_esci")->toolTip(),
              "Esci dalla maschera elaborazione e stampa riparto consuntivo");

    // Leaving the year box rewrites both dates and shows the 2012 periods, the first chosen.
    typeInto(window->dateField(0), "15/03/2025");
    typeInto(window->yearBox(), "2012");
    EXPECT_EQ(window->dateField(0)->text(), "01/01/2012");
    EXPECT_FALSE(window->frame2012()->isHidden());
    EXPECT_TRUE(window->findChild<QRadioButton *>("Option2012(0)")->isChecked());
    // Not a number, so the 2012 periods go, but there is no year to build dates from and those of
    // 2012 stay.
    typeInto(window->yearBox(), "20x3");
    EXPECT_TRUE(window->frame2012()->isHidden());
    EXPECT_EQ(window->dateField(0)->text(), "01/01/2012");

    // "&Annulla" sets last year again and leaves the dates.
    click(window.get(), "Cmd_annulla");
    EXPECT_EQ(window->yearBox()->text(), "2025");
    EXPECT_EQ(window->dateField(0)->text(), "01/01/2012");
    EXPECT_EQ(window->combo(0)->currentIndex(), -1);

    choose(window.get(), "Combokey(1)", 0);
    EXPECT_EQ(entries(3), QStringList({"2026 GRANDE"}));
    // "&Annulla" left the condominium list without a choice and a choice in list 1 does not fill
    // it, so this button stops at its check.
    click(window.get(), "Cmd_stanom");
    EXPECT_EQ(boxes.texts(), QStringList({"Selezionare condominio!"}));
}

TEST_F(DeductionWindowTest, TheWindowTakesBackItsSizeWhenThe2012PeriodsGo)
{
    // Visibility and laid-out sizes need a shown window, and events must be processed after each
    // change, or the size read could be the one before the layout.
    window->show();
    QApplication::processEvents();
    const QSize before = window->size();
    auto *year = window->findChild<QLineEdit *>("Text1");
    typeInto(year, "2012");
    QApplication::processEvents();
    EXPECT_TRUE(window->findChild<QGroupBox *>("Frame2012")->isVisible());
    EXPECT_GT(window->height(), before.height());
    typeInto(year, "2013");
    QApplication::processEvents();
    EXPECT_EQ(window->size(), before);
}

TEST_F(DeductionWindowTest, RunChecksAndEnd)
{
    typeInto(window->yearBox(), "");
    click(window.get(), "Cmd_rip");
    typeInto(window->yearBox(), "../x");
    click(window.get(), "Cmd_rip");
    typeInto(window->yearBox(), "2025");
    click(window.get(), "Cmd_rip");
    // The year is checked before the management year, which is not yet chosen in these three
    // clicks. The year becomes part of the file's name, so ../x is refused like an empty box.
    EXPECT_EQ(boxes.texts(), QStringList({"Selezionare anno!", "Selezionare anno!", "Selezionare gestione!"}));
    click(window.get(), "Cmd_sta");
    EXPECT_EQ(boxes.texts().last(), "Selezionare gestione!");

    choose(window.get(), "Combokey(3)", 0);
    // Before a run the tax year of the file's name is unknown.
    click(window.get(), "Cmd_sta");
    EXPECT_EQ(boxes.texts().last(), "File di stampa inesistente, effettuare riparto!");

    boxes.clear();
    click(window.get(), "Cmd_rip");
    EXPECT_EQ(boxes.texts(), QStringList({"Inseriti dati per la trasmissione all'Agenzia delle Entrate", "Fine riparto."}));
    EXPECT_EQ(window->sAnno, "2025");
    EXPECT_TRUE(QFileInfo::exists(folder.path() + "/CONSUNTIVI/2025 ROSSI  LAVORI RIP CONSUNTIVO 36% LIRE.TXT"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANDETRAZ WHERE AID_ANNO = '2025'"), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPKONS WHERE TTP_CODGES = '0009' AND TTP_CODCAU = 'C00001'"), 4);

    // The print finds the file: with no page layout in TBSTARIP the printing routine says so.
    db().exec("DELETE FROM TBSTARIP");
    boxes.clear();
    // In place before the click, so that what reaches the printer can be counted: the missing
    // layout must stop the print before a single text is sent.
    platform::PrinterCapture printers;
    click(window.get(), "Cmd_sta1");
    EXPECT_EQ(boxes.texts(), QStringList({widelisting::kNoLayout}));
    EXPECT_TRUE(printers.last()->texts.empty());
    // A box ticked after the run names a file no run wrote.
    window->check(0)->setChecked(true);
    click(window.get(), "Cmd_sta");
    EXPECT_EQ(boxes.texts().last(), "File di stampa inesistente, effettuare riparto!");
}

}  // namespace
