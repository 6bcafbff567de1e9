/*
 * Tests the front page of the 770 return from its stored query to the printed sheet. The fixture
 * prepares agents with a valid administrator, a missing one and a different kind of agent. The
 * query is set for one agent, stored under a fixed name in the database, and read back by that
 * name, which is also how the report template gets its data. The first test reads the rows
 * directly; the second goes through the window with captured printer and reports.
 */
#include "support/apptest.h"

#include "tax_returns/frm770SX.h"
#include "tax_returns/returnfront.h"

#include "platform/printer.h"
#include "platform/report.h"
#include "shell/globals.h"

#include <QComboBox>

namespace {

// ROSSI (001) is administered by 00009; VERDI (002) names an administrator that does not exist;
// GRANDE (01) is administered by 00009 too.
class FrontPageTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        // The apostrophe in the surname also shows that such a name passes through the query
        // intact.
        estate().supplier(QStringLiteral("00009"), QStringLiteral("D'AMICO"),
                          {{"AFO_NOME", "LUCA"}, {"AFO_CODFISC", "DMCLCU60C05L219K"},
                           {"AFO_NATOIL", QDate(1960, 3, 5)}, {"AFO_TEL1", "011 123456"}});
        db().exec(QStringLiteral("UPDATE ANCONDO SET ACO_CODAMM = '00009', ACO_CITTADF = 'MILANO', "
                                 "ACO_DESCRDF = 'VIA ROMA 2' WHERE ACO_CODCON = '001'"));
        db().exec(QStringLiteral("UPDATE ANCONDO SET ACO_CODAMM = '00077' WHERE ACO_CODCON = '002'"));
        db().exec(QStringLiteral("UPDATE ANSUPER SET ASU_CODAMM = '00009' WHERE ASU_CODSUP = '01'"));
    }

    // The query must be set before it is opened by name, since opening uses whatever agent was
    // stored last. Each row becomes one text, with nulls written as "<null>" to tell them from
    // empty strings.
    QStringList frontPage(bool super, const QString &code)
    {
        ReturnFront::setQuery(db(), super, code);
        QStringList out;
        platform::Query q = db().openNamedQuery(QStringLiteral("QST770SX"));
        while (q.next()) {
            QStringList values;
            for (const char *column : {"DESCR1", "CITTA", "AFO_COGNOME", "AFO_NOME", "AFO_NATOIL", "AFO_TEL1",
                                       "CITTADF", "DESCRDF"})
                values << (q.value(QLatin1String(column)).isNull() ? QStringLiteral("<null>")
                                                                   : q.value(QLatin1String(column)).toString());
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }
};

}  // namespace

TEST_F(FrontPageTest, OneRowForTheAgentWithItsAdministratorWhenThereIsOne)
{
    EXPECT_EQ(frontPage(false, "001"),
              QStringList{"CONDOMINIO ROSSI|TORINO|D'AMICO|LUCA|1960-03-05|011 123456|MILANO|VIA ROMA 2"});
    // No administrator record: the agent's row all the same, the administrator's columns empty.
    EXPECT_EQ(frontPage(false, "002"),
              QStringList{"CONDOMINIO VERDI|TORINO|<null>|<null>|<null>|<null>|<null>|<null>"});
    // A supercondominium has no fiscal domicile of its own.
    EXPECT_EQ(frontPage(true, "01"),
              QStringList{"SUPERCONDOMINIO GRANDE|TORINO|D'AMICO|LUCA|1960-03-05|011 123456||"});
    // Codes match as full text: "1" does not find supercondominium "01". An unknown agent gives 0
    // rows rather than an error.
    const struct {
        bool super;
        const char *code;
        int rows;
    } counts[] = {{false, "001", 1}, {false, "002", 1}, {true, "01", 1}, {false, "099", 0}, {true, "1", 0}};
    for (const auto &c : counts)
        EXPECT_EQ(ReturnFront::count(db(), c.super, c.code), c.rows) << c.code;
}

TEST_F(FrontPageTest, WindowPrintsTheChosenAgentWithoutAYear)
{
    // The current condominium is set before the window is built, so the first print needs no
    // choice in the window.
    CondominioCorrente = QStringLiteral("ROSSI");
    frm770SX w(db());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Modello 770 Frontespizio"));
    EXPECT_EQ(w.Text1(), nullptr);
    EXPECT_EQ(w.Check1(), nullptr);
    platform::PrinterCapture printer;
    platform::ReportCapture reports;
    // One Yes is queued for each of the two prints, as each asks for confirmation.
    boxes.answer(platform::Answer::Yes).answer(platform::Answer::Yes);
    w.stampa();
    // The entry is looked up by its name, so the test does not depend on the order of the list.
    w.chooseSupercondominium(w.Combokey(1)->findText(QStringLiteral("GRANDE")));
    w.stampa();
    EXPECT_EQ(boxes.texts(), (QStringList{"Confermi lancio stampa?", "Confermi lancio stampa?"}));
    ASSERT_EQ(reports.shown().size(), 2u);
    // Index 1 is the second print, the one for GRANDE.
    EXPECT_TRUE(reports.shown()[1].templatePath.endsWith(QStringLiteral("stampe/st770sx.RPT")));
    EXPECT_EQ(reports.shown()[1].title, QStringLiteral("Stampa modello 770 Quadro SX"));
    // The query left behind is the last agent's, and the template reads it: one sheet with its name.
    EXPECT_EQ(db().namedQuery(QStringLiteral("QST770SX")).params, platform::Params{QStringLiteral("01")});
    QStringList fields;
    for (const platform::ReportLine &line : reports.shown()[1].report.linesOf(platform::ReportLine::Kind::FormField))
        fields << line.texts();
    EXPECT_TRUE(fields.contains(QStringLiteral("SUPERCONDOMINIO GRANDE"))) << fields.join(QLatin1Char('|')).toStdString();
    // The birth date read as 1960-03-05 from the query is printed day first by the template.
    EXPECT_TRUE(fields.contains(QStringLiteral("05/03/1960")));
    EXPECT_EQ(reports.shown()[1].report.pages.size(), 1u);
}
