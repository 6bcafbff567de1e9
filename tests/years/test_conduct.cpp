#include "yearsfixture.h"

#include "years/frmCAUSGRID.h"
#include "years/frmGEST.h"
#include "years/frmTIPMOV.h"

#include "shell/globals.h"
#include "support/windowfocus.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

class YearsConductTest : public YearsTest {
protected:
    void SetUp() override
    {
        YearsTest::SetUp();
        addCondo("001", "ROSSI");
        addYear("0001", "001", "  ", "GESTIONE 2024", "2024-01-01", 2);
    }
};

// A blank typed at once goes into the first field, not onto a button that would close the window.
TEST_F(YearsConductTest, RecordWindowsOpenOnTheirFirstField)
{
    frmGEST insert(db(), YearRecordContext{true, false, YearOwner{true, "001"}, {}});
    EXPECT_EQ(focusNameOnceShown(&insert), "txtFields(0)");
    insert.close();

    frmGEST modify(db(), YearRecordContext{false, false, YearOwner{true, "001"}, "0001"});
    EXPECT_EQ(focusNameOnceShown(&modify), "txtFields(0)");
    modify.close();

    frmTIPMOV bank(db(), true, QString(), QString());
    EXPECT_EQ(focusNameOnceShown(&bank), bank.txtFields(0)->objectName().toStdString());
    bank.close();
}

// The remembered condominium is chosen at opening as a click would choose it: its years are listed.
TEST_F(YearsConductTest, CausesWindowOpensOnTheRememberedCondominiumWithItsYears)
{
    CondominioCorrente = "ROSSI";
    frmCAUSGRID w(db());
    EXPECT_EQ(w.Combokey(0)->currentText().toStdString(), "ROSSI");
    EXPECT_EQ(w.Combokey(2)->count(), 1);
    focusOnceShown(&w);
    EXPECT_EQ(w.Combokey(2)->count(), 1);
    EXPECT_EQ(w.Combokey(2)->itemText(0).toStdString(), "GESTIONE 2024");
}

// Opened as a child window, as the menu opens it: maximised, and the focus moves of its opening do
// not empty the years that the remembered condominium listed.
TEST_F(YearsConductTest, CausesWindowOpensMaximisedWithItsYearsAsAChildWindow)
{
    CondominioCorrente = "ROSSI";
    QMdiArea area;
    area.resize(1000, 700);
    focusOnceShown(&area);
    auto *w = new frmCAUSGRID(db());
    QMdiSubWindow *sub = area.addSubWindow(w);
    sub->show();
    w->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(w->Combokey(2)->count(), 1);

    // Nor does the user's own passing through the supercondominium list.
    QFocusEvent click(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(w->Combokey(1), &click);
    EXPECT_EQ(w->Combokey(2)->count(), 1);
}
