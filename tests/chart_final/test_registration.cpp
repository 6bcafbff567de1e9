/*
 * Checks that the final-chart windows enter the shell's registry with the right opening rule, and
 * that the two lists can be opened on a given year through it. The registry is shared between
 * tests, so each test takes out the names it has put in.
 */
#include "finalfixture.h"

#include "chart_final/frmCOCOGRID.h"
#include "chart_final/frmCOSOGRID.h"
#include "chart_final/registration.h"

#include "shell/globals.h"
#include "shell/windows.h"

#include <memory>

TEST(FinalChartRegistration, RegistersEveryWindowWithItsRule)
{
    registerFinalChartWindows();
    const std::pair<const char *, OpenRule> expected[] = {
        {"frmCOCOGRID", OpenRule::Exclusive}, {"frmCOSOGRID", OpenRule::Exclusive}, {"frmCOGAUTOC", OpenRule::Modal},
        {"frmCOGAUTOS", OpenRule::Modal},     {"frmCOCOPCS", OpenRule::Modal},      {"frmSTPCC", OpenRule::Modal}};
    for (const auto &[name, rule] : expected) {
        EXPECT_EQ(windowRule(QString::fromLatin1(name)), rule) << name;
        unregisterWindow(QString::fromLatin1(name));
    }
}

TEST_F(FinalChartTest, MovementWindowsOpenTheListsOnTheirYear)
{
    addRow("0012", "01", "");
    addRow("0012", "01", "001");
    CondominioCorrente = QStringLiteral("ALFA");
    // The factories build on DbArchivio; here the test database stands in for it.
    registerWindow(QStringLiteral("frmCOCOGRID"), OpenRule::Exclusive,
                   [this](QWidget *) -> QWidget * { return new frmCOCOGRID(db()); });
    // The factories capture this, so both names must be unregistered before the fixture goes away.
    registerWindow(QStringLiteral("frmCOSOGRID"), OpenRule::Exclusive,
                   [this](QWidget *) -> QWidget * { return new frmCOSOGRID(db()); });
    // The year is passed by its description, 2026, and must be resolved to the code 0012 in
    // txtKeyG.
    std::unique_ptr<QWidget> accounts(openFinalListOnYear(QStringLiteral("frmCOCOGRID"), QStringLiteral("2026")));
    std::unique_ptr<QWidget> rows(openFinalListOnYear(QStringLiteral("frmCOSOGRID"), QStringLiteral("2026")));
    ASSERT_NE(accounts, nullptr);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(GestioneCorrente, "2026");
    EXPECT_EQ(static_cast<frmCOCOGRID *>(accounts.get())->txtKeyG, "0012");
    // The account row 01 and its sub-account 01/001.
    EXPECT_EQ(static_cast<frmCOSOGRID *>(rows.get())->TmpRS().recordCount(), 2);

    // Brought to the front again, an open list keeps its year.
    EXPECT_EQ(openFinalListOnYear(QStringLiteral("frmCOCOGRID"), QStringLiteral("2025")), accounts.get());
    // The request for 2025 returned the same widget, still on the code of 2026.
    EXPECT_EQ(static_cast<frmCOCOGRID *>(accounts.get())->txtKeyG, "0012");
    unregisterWindow(QStringLiteral("frmCOCOGRID"));
    unregisterWindow(QStringLiteral("frmCOSOGRID"));
}
