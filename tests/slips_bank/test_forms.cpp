/*
 * Prints the bank payment slips on a recording printer and compares each drawn text, with its size
 * and place, with a golden list kept beside this source. Owners and account are made up by owner()
 * and context(), so that totals and dates can be computed by hand. Other tests cover what each
 * form does with few or too many detail rows, and the progressive numbers that NOV, PAS and BRE
 * take from a counter in the database. The last pair starts this same program twice, to show that
 * two processes printing at once never share a number.
 */
#include "support/apptest.h"
#include "support/testdb.h"

#include "slips_bank/bankslips.h"

#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "shell/contatori.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

#include <set>

#include <map>

namespace {

// Turns the whole-number places of the forms into the printer's twips: 30 becomes 1722.
constexpr double kTwipsPerFormMm = 57.4;

Dues::DovutoProprietario owner(int rows, const QString &name = QStringLiteral("ROSSI MARIO"))
{
    Dues::DovutoProprietario o;
    o.code = QStringLiteral("00001");
    o.name = name;
    o.addressB = QStringLiteral("PRESSO BIANCHI");
    o.addressA = QStringLiteral("VIA ROMA 1");
    o.postcode = QStringLiteral("00100");
    o.city = QStringLiteral("ROMA");
    o.province = QStringLiteral("RM");
    o.nation = QStringLiteral("FRANCIA");
    // Row i is due on the 15th of month i, back to January after twelve, and amounts to i * 100 +
    // 0,50. Seven rows make 2.803,50 and eight 3.604,00. Halves are exact in a double, so the
    // totals carry no rounding error.
    for (int i = 1; i <= rows; ++i) {
        const QString descr = i == 1 ? QStringLiteral("Rata 1 dell'anno") : QStringLiteral("Rata %1").arg(i);
        o.rows.push_back({descr, QDate(2026, (i - 1) % 12 + 1, 15), i * 100 + 0.5, 1});
        o.total += i * 100 + 0.5;
    }
    return o;
}

BankSlips::SlipContext context(const QString &codban)
{
    // The code picks the form; the other account data are the same for all of them. The values go
    // in by position, so their order must follow the fields of the account.
    BankSlips::SlipContext c;
    c.account = {codban,           QStringLiteral("BANCA"),         QStringLiteral("000012345678"),
                 QStringLiteral("K"), QStringLiteral("AG. 5"),      QStringLiteral("COND. VIA PO"),
                 QStringLiteral("AMMINISTRATORE"), QStringLiteral("TORINO"), QStringLiteral("01234"),
                 QStringLiteral("03069"), QStringLiteral("Testo libero"),
                 QStringLiteral("IT60K0306901234000012345678")};
    c.descr1 = QStringLiteral("CONDOMINIO VIA PO 1");
    c.descr2 = QStringLiteral("SCALA B");
    c.invitation = QStringLiteral("01/02/2026");
    c.payBy = QStringLiteral("__/__/____");
    return c;
}

// Golden and recorded items both pass through here and are compared as text. Two decimals for the
// places hide the tiny differences left by the multiplication.
QString itemLine(double size, double x, double y, const QString &text)
{
    return QStringLiteral("%1|%2|%3|%4").arg(size).arg(x, 0, 'f', 2).arg(y, 0, 'f', 2).arg(text);
}

// The golden lists in twips, their {rN:t} and {lN:t} spelled out.
std::map<QString, QStringList> golden()
{
    // The path comes from the place of this source file, so the source tree must be there when the
    // tests run.
    QFile f(QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("forms_golden.txt")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::map<QString, QStringList> out;
    QString section;
    // {r20:601,50} means the text filled with blanks on the left to 20 characters, {l30:...} on
    // the right to 30. This keeps padding readable in the golden file.
    static const QRegularExpression aligned(QStringLiteral("\\{([rl])(\\d+):([^}]*)\\}"));
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('#')) || line.isEmpty())
            continue;
        // A line such as [NOV 7] opens a section: the form's code and the number of detail rows
        // its owner has.
        if (line.startsWith(QLatin1Char('['))) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const QStringList parts = line.split(QLatin1Char('|'));
        // Size, x and y come first. What follows is text even if it holds a bar itself, so the
        // pieces are joined again.
        QString text = parts.mid(3).join(QLatin1Char('|'));
        QString expanded;
        qsizetype last = 0;
        // Copies the text between the markers as it is and puts each padded value in its place.
        // last marks the end of the part already copied.
        for (auto it = aligned.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            expanded += text.mid(last, m.capturedStart() - last);
            const int width = m.captured(2).toInt();
            expanded += m.captured(1) == QLatin1String("r") ? m.captured(3).rightJustified(width)
                                                             : m.captured(3).leftJustified(width);
            last = m.capturedEnd();
        }
        expanded += text.mid(last);
        out[section] << itemLine(parts[0].toDouble(), parts[1].toInt() * kTwipsPerFormMm,
                                 parts[2].toInt() * kTwipsPerFormMm, expanded);
    }
    return out;
}

class FormsTest : public AppTest {
protected:
    std::shared_ptr<platform::PrintRecording> print(const QString &codban,
                                                    const std::vector<Dues::DovutoProprietario> &owners)
    {
        auto recording = std::make_shared<platform::PrintRecording>();
        platform::Printer printer = platform::Printer::recording(recording);
        BankSlips::printLayout(db(), printer, owners, context(codban));
        return recording;
    }

    // Items keep the order in which they were drawn, so a form that draws the same texts in
    // another order fails. The font name is checked on each of them, letter case included.
    static QStringList items(const platform::PrintRecording &r, int page = 1)
    {
        QStringList out;
        for (const platform::PrintedText &t : r.textsOnPage(page)) {
            EXPECT_EQ(t.fontName, QStringLiteral("Courier new"));
            out << itemLine(t.fontSize, t.x, t.y, t.text);
        }
        return out;
    }

    // The items of a form without the detail rows: those at the places of its row texts.
    static QStringList withoutRows(const QStringList &golden, const QStringList &rowTexts)
    {
        // Rows are recognised by their whole text, blanks included, so rowTexts must hold each
        // padded variant that a form draws.
        QStringList out;
        for (const QString &line : golden)
            if (!rowTexts.contains(line.section(QLatin1Char('|'), 3)))
                out << line;
        return out;
    }
};

}  // namespace

TEST_F(FormsTest, EachFormDrawsItsGoldenItems)
{
    const auto lists = golden();
    // These three forms print a progressive number, so the counter needs a fixed start for the
    // golden lists to match. Each slip moves it on by one: a second section for one of these codes
    // would start at 42.
    ScriviContatore(db(), QStringLiteral("NOV"), 41);
    ScriviContatore(db(), QStringLiteral("PAS"), 41);
    ScriviContatore(db(), QStringLiteral("BRE"), 41);
    for (const auto &[name, expected] : lists) {
        SCOPED_TRACE(name.toStdString());
        const QString code = name.section(QLatin1Char(' '), 0, 0);
        const int rows = name.section(QLatin1Char(' '), 1).toInt();
        const auto recording = print(code, {owner(rows)});
        EXPECT_EQ(items(*recording), expected);
        EXPECT_EQ(recording->documents, 1);
        EXPECT_EQ(recording->pages, 1);
    }
}

TEST_F(FormsTest, MoreRowsThanTheFormTakesLeaveTheTotalAlone)
{
    const auto lists = golden();
    for (const QString &code : {QStringLiteral("NOV"), QStringLiteral("PAS"), QStringLiteral("BRE")})
        ScriviContatore(db(), code, 41);
    // The golden owner with one row more than the form holds: no row text anywhere (CIT keeps its
    // first seven), the total of every row in its place.
    const struct {
        const char *golden;
        int rows;
        const char *before, *after;  // the total of the golden owner and of the owner with one row more
    } cases[] = {{"NOV 7", 8, "2.803,50", "3.604,00"}, {"COM 7", 8, "2.803,50", "3.604,00"},
                 {"PAS 5", 6, "1.502,50", "2.103,00"}, {"DEU 7", 8, "2.803,50", "3.604,00"},
                 {"SIE 6", 7, "2.103,00", "2.803,50"}, {"CHI 6", 7, "2.103,00", "2.803,50"},
                 {"CAR 7", 8, "2.803,50", "3.604,00"}, {"ROM 7", 8, "2.803,50", "3.604,00"},
                 {"AGR 3", 4, "601,50", "1.002,00"},   {"BRE 7", 8, "2.803,50", "3.604,00"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        const QString code = QString::fromLatin1(c.golden).left(3);
        const auto full = owner(c.rows);
        QStringList rowTexts;
        // The owner's rows include those of the golden one. Each is listed as plain description,
        // description filled to 30, date, and amount at 20. Amounts stay under 1000 here, so they
        // need no thousands dot.
        for (const auto &r : full.rows)
            rowTexts << r.descr << r.descr.leftJustified(30) << r.due.toString(QStringLiteral("dd/MM/yyyy"))
                     << QString::number(r.amount, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')).rightJustified(20);
        QStringList expected;
        // The totals are replaced together with their padding, since their length can change: for
        // AGR "601,50" becomes "1.002,00" and still has to end in the same column.
        for (QString line : withoutRows(lists.at(QString::fromLatin1(c.golden)), rowTexts))
            expected << line.replace(QString::fromLatin1(c.before).rightJustified(20),
                                     QString::fromLatin1(c.after).rightJustified(20));
        EXPECT_EQ(items(*print(code, {full})), expected);
    }
}

TEST_F(FormsTest, DetailRowsFollowEachFormsOwnRule)
{
    // An empty list means that nothing was drawn at that place, which differs from a drawn blank.
    // Places are compared with a tolerance because they are products of doubles.
    const auto textsAt = [](const platform::PrintRecording &r, int xMm, int yMm) {
        QStringList out;
        for (const auto &t : r.textsOnPage(1))
            if (qAbs(t.x - xMm * kTwipsPerFormMm) < 1e-6 && qAbs(t.y - yMm * kTwipsPerFormMm) < 1e-6)
                out << t.text;
        return out;
    };
    // CRG: two rows go to the lower block, eight leave both blocks blank but the lower one drawn.
    {
        const auto two = print(QStringLiteral("CRG"), {owner(2)});
        EXPECT_EQ(textsAt(*two, 1, 30), QStringList());
        EXPECT_EQ(textsAt(*two, 1, 127), QStringList{QStringLiteral("Rata 2               15/02/2026")});
        EXPECT_EQ(textsAt(*two, 82, 127), QStringList{QStringLiteral("      200,50")});
        const auto eight = print(QStringLiteral("CRG"), {owner(8)});
        EXPECT_EQ(textsAt(*eight, 1, 30), QStringList());
        EXPECT_EQ(textsAt(*eight, 1, 123), QStringList{QStringLiteral(" ")});
        EXPECT_EQ(textsAt(*eight, 82, 123), QStringList());
        EXPECT_EQ(textsAt(*eight, 155, 100), QStringList{QStringLiteral("3.604,00")});
    }
    // CIT: nine rows keep the first seven, the combined line too; the total has all nine.
    {
        // The joined descriptions take 16 + 6 * 7 = 58 characters and are cut at 50, in the middle
        // of "Rata 6". The total is 4.500 + 9 * 0,50 = 4.504,50.
        const auto nine = print(QStringLiteral("CIT"), {owner(9)});
        EXPECT_EQ(textsAt(*nine, 1, 101), QStringList{QStringLiteral("Rata 7")});
        EXPECT_EQ(textsAt(*nine, 133, 101), QStringList{QStringLiteral("700,50").rightJustified(20)});
        EXPECT_EQ(textsAt(*nine, 95, 67),
                  QStringList{QStringLiteral("Rata 1 dell'anno Rata 2 Rata 3 Rata 4 Rata 5 Rata 6 Rata 7").left(50)});
        EXPECT_EQ(textsAt(*nine, 3, 67), QStringList{QStringLiteral("4.504,50").rightJustified(20)});
        const auto one = print(QStringLiteral("CIT"), {owner(1)});
        // The line always joins seven places, so the six empty ones still leave their separating
        // blanks.
        EXPECT_EQ(textsAt(*one, 95, 67), QStringList{QStringLiteral("Rata 1 dell'anno") + QString(6, QLatin1Char(' '))});
    }
    // CHI: three rows, 1 and 2 side by side, 3 on the left of the second line.
    {
        const auto three = print(QStringLiteral("CHI"), {owner(3)});
        EXPECT_EQ(textsAt(*three, 111, 55), QStringList{QStringLiteral("Rata 2")});
        EXPECT_EQ(textsAt(*three, 2, 63), QStringList{QStringLiteral("Rata 3")});
        EXPECT_EQ(textsAt(*three, 111, 63), QStringList());
        EXPECT_EQ(textsAt(*three, 2, 71), QStringList());
    }
    // PAO: twenty rows make the same form, the total of all.
    {
        const auto many = print(QStringLiteral("PAO"), {owner(20)});
        // 100 * 210 + 20 * 0,50 = 21.010,00. The number of texts shows that no detail row was
        // added to the form.
        EXPECT_EQ(textsAt(*many, 143, 31), QStringList{QStringLiteral("21.010,00")});
        EXPECT_EQ(many->textsOnPage(1).size(), 11u);
    }
    // CVA: eight rows print seven lines of four blanks.
    {
        const auto eight = print(QStringLiteral("CVA"), {owner(8)});
        // From 230 to 260 in steps of 5: seven places, one for each line of the block.
        for (int y = 230; y <= 260; y += 5)
            EXPECT_EQ(textsAt(*eight, 1, y), QStringList{QString(4, QLatin1Char(' '))}) << y;
    }
}

TEST_F(FormsTest, PagesAndProgressiveNumbers)
{
    // Nobody to print: no page, no document, the counter as it was.
    ScriviContatore(db(), QStringLiteral("NOV"), 41);
    const auto none = print(QStringLiteral("NOV"), {});
    EXPECT_TRUE(none->texts.empty());
    EXPECT_EQ(none->documents, 0);
    EXPECT_EQ(LeggiContatore(db(), QStringLiteral("NOV")), 41);

    // Two owners: two pages numbered 41 and 42, 43 stored; the second page starts in the form's size.
    for (const QString &code : {QStringLiteral("NOV"), QStringLiteral("PAS"), QStringLiteral("BRE")}) {
        SCOPED_TRACE(code.toStdString());
        // The counter holds the next number to use: the first slip takes 41 itself, and what is
        // stored afterwards is the last number plus one. The number is the first text drawn on
        // each of these forms.
        ScriviContatore(db(), code, 41);
        const auto two = print(code, {owner(1), owner(2, QStringLiteral("VERDI LUCA"))});
        EXPECT_EQ(two->pages, 2);
        EXPECT_EQ(two->documents, 1);
        EXPECT_EQ(two->textOf(1).first(), QStringLiteral("41"));
        EXPECT_EQ(two->textOf(2).first(), QStringLiteral("42"));
        EXPECT_EQ(two->textsOnPage(2).front().fontSize, 8.0);
        EXPECT_EQ(LeggiContatore(db(), code), 43);
    }
}

// Run by TwoWorkstationsPrintDisjointNumbers in a process of its own: ten runs of three numbered slips,
// each slip's number written out.
TEST(BankSlipCounters, DISABLED_PrintAsAnotherWorkstation)
{
    // Database and output file come through the environment, as a test has no arguments. The
    // DISABLED_ prefix keeps it out of normal runs, where these variables are not set.
    const auto env = QProcessEnvironment::systemEnvironment();
    platform::MsgBoxScript script;  // a long wait must not open a real box
    platform::Database db;
    db.open(env.value(QStringLiteral("TESSARO_SLIPS_DB")), TestDb::kKey);
    const QString outName = env.value(QStringLiteral("TESSARO_SLIPS_OUT"));
    // Signals that this process has its database open. The start-up time then stays out of the
    // race, and both processes begin numbering together when the file "go" appears. The wait ends
    // after about 30 seconds in any case.
    QFile(outName + QStringLiteral(".ready")).open(QIODevice::WriteOnly);
    for (int i = 0; i < 3000 && !QFile::exists(QFileInfo(outName).path() + QStringLiteral("/go")); ++i)
        QThread::msleep(10);
    QFile out(outName);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Text));
    for (int run = 0; run < 10; ++run) {
        // A new recording for each run, so its pages are just the three slips of that run. Thirty
        // numbers are written in all.
        auto recording = std::make_shared<platform::PrintRecording>();
        platform::Printer printer = platform::Printer::recording(recording);
        BankSlips::printLayout(db, printer, {owner(1), owner(2), owner(3)}, context(QStringLiteral("BRE")));
        for (int page = 1; page <= recording->pages; ++page)
            out.write(recording->textOf(page).first().toLatin1() + '\n');
    }
}

TEST(BankSlipCounters, TwoWorkstationsPrintDisjointNumbers)
{
    TestDb t;
    // Declared after t and so destroyed before it. If a check below ends the test early, QProcess
    // kills a child still running before the database goes away.
    QProcess workstations[2];
    for (int i = 0; i < 2; ++i) {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TESSARO_SLIPS_DB"), t.path());
        env.insert(QStringLiteral("TESSARO_SLIPS_OUT"), t.folder() + QStringLiteral("/slips%1.txt").arg(i));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        workstations[i].setProcessEnvironment(env);
        // Starts this same executable again, limited to the disabled test. The offscreen platform
        // lets it run without a display.
        workstations[i].start(QCoreApplication::applicationFilePath(),
                              {QStringLiteral("--gtest_filter=BankSlipCounters.DISABLED_PrintAsAnotherWorkstation"),
                               QStringLiteral("--gtest_also_run_disabled_tests")});
    }
    for (int i = 0; i < 2; ++i) {
        const QString ready = t.folder() + QStringLiteral("/slips%1.txt.ready").arg(i);
        for (int wait = 0; wait < 3000 && !QFile::exists(ready); ++wait)
            QThread::msleep(10);
    }
    // Only the existence of the file counts, so it stays empty. It is created after waiting for
    // both children, to make their runs overlap.
    QFile(t.folder() + QStringLiteral("/go")).open(QIODevice::WriteOnly);
    for (auto &w : workstations) {
        // While the first is waited for, the second goes on working, so the order of the waits
        // does not matter.
        ASSERT_TRUE(w.waitForFinished(120000));
        ASSERT_EQ(w.exitCode(), 0) << w.readAll().toStdString();
    }
    // The set drops repeated numbers and the list keeps them, so a difference in size means that a
    // number was printed twice; the list then appears in the message.
    std::set<int> numbers;
    QStringList all;
    for (int i = 0; i < 2; ++i) {
        QFile in(t.folder() + QStringLiteral("/slips%1.txt").arg(i));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly | QIODevice::Text));
        for (const QByteArray &line : in.readAll().split('\n'))
            if (!line.isEmpty()) {
                numbers.insert(line.toInt());
                all << QString::fromLatin1(line);
            }
    }
    // Sixty slips, sixty numbers from 0 to 59, none printed twice; the next slip gets 60.
    EXPECT_EQ(numbers.size(), std::size_t(all.size())) << all.join(' ').toStdString();
    EXPECT_EQ(numbers.size(), 60u);
    // Sixty different numbers with 59 as the highest leave no gap from 0 on, so no number was
    // skipped either.
    EXPECT_EQ(*numbers.rbegin(), 59);
    EXPECT_EQ(LeggiContatore(t.db(), QStringLiteral("BRE")), 60);
}
