#include "support/apptest.h"
#include "support/datecases.h"

#include "registry/frmFORN.h"
#include "years/frmGEST.h"

#include <QLineEdit>

#include <functional>

namespace {

// A window that writes a date, driven as the user does it: the date typed into its box and the save
// pressed from inside the box, so that only the save's own check stands between the text and the row.
struct DateSave {
    const char *window;
    QString badMessage;    // what a date that is none is told
    QString emptyMessage;  // what an empty box is told; none: an empty box is stored as no date
    QString stored;        // the date the window writes
    std::function<void(const QString &typed)> save;
};

class DateSavesTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate().row("ANFORN", {{"AFO_CODFOR", "00001"}, {"AFO_COGNOME", "IDRAULICA SRL"}, {"AFO_TIPFAT", "NO"},
                                {"AFO_NATOIL", "1960-03-09"}});
    }

    std::vector<DateSave> saves()
    {
        return {
            {"frmGEST", "Data inizio non valida !", "Inserire data inizio!",
             "SELECT AGE_DTINI FROM ANGEST WHERE AGE_CODGES = '0001'",
             [this](const QString &typed) {
                 frmGEST w(db(), YearRecordContext{false, false, YearOwner{true, "001"}, "0001"});
                 w.findChild<QLineEdit *>("MaskEdFields(0)")->setText(typed);
                 click(&w, "Cmd_salva");
             }},
            {"frmFORN", kBadDate, {}, "SELECT AFO_NATOIL FROM ANFORN WHERE AFO_CODFOR = '00001'",
             [this](const QString &typed) {
                 frmFORN w(db(), false, "00001");
                 static_cast<QLineEdit *>(w.field("AFO_NATOIL"))->setText(typed);
                 click(&w, "Cmd_salva");
             }},
        };
    }
};

}  // namespace

// Every date of the table meets every window's save: a date that is none is refused with the window's
// message before anything is written; a date is written as typed, a two-digit year completed.
TEST_F(DateSavesTest, EveryWindowThatWritesADateRefusesOneThatIsNone)
{
    for (const DateSave &s : saves()) {
        for (const DateCase &c : dateCases()) {
            SCOPED_TRACE(std::string(s.window) + " " + c.typed.toStdString());
            const QVariant before = value(s.stored);
            boxes.clear();
            s.save(c.typed);
            if (c.kind == DateCase::Valid || (c.kind == DateCase::Empty && s.emptyMessage.isEmpty())) {
                EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
                EXPECT_EQ(value(s.stored).toDate(), c.date);
            } else {
                EXPECT_EQ(boxes.texts(), QStringList{c.kind == DateCase::Bad ? s.badMessage : s.emptyMessage});
                EXPECT_EQ(value(s.stored), before);
            }
        }
    }
}
