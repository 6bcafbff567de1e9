/*
 * Checks how a record set moves, searches, edits, adds, deletes and meets locks, against a small
 * SQLite database. The tests before the last start from the five rows of makePeople, so the
 * positions, counts and names they expect follow from that data; the last builds a larger table to
 * count the rows read. Navigation and search rules run once for each entry of kKinds through the
 * RecordsetKinds fixture, while the editing tests open their own database. Where two users are
 * needed, a second Database opens the same path with the same key. Writes are mostly confirmed by
 * a separate count on the table, not just by what the record set shows.
 */
#include "platform/msgbox.h"
#include "platform/recordset.h"
#include "support/testdb.h"

#include <QDate>

#include <gtest/gtest.h>

using platform::Database;
using platform::DbError;
using platform::Recordset;
using platform::Transaction;

namespace {

// Rows go in out of name order so that the record set's order differs from rowid order.
void makePeople(Database &db)
{
    // By name without regard to case the codes run 005, 004, 002, 001, 003: the underscore sorts
    // before the x, and "rossetti" before "Rossi". Each ape_importo is ten times the code's
    // number, so an amount identifies its row. Only codes 001 and 002 have a city, so a left join
    // keeps five rows where an inner join gives two.
    db.execScript(QStringLiteral(
        "CREATE TABLE ANPERS (ape_codice TEXT COLLATE NOCASE, ape_cognome TEXT COLLATE NOCASE,"
        " ape_importo REAL DEFAULT 0, ape_data TEXT, ape_note TEXT COLLATE NOCASE DEFAULT 'nuovo');"
        "CREATE TABLE ANCITTA (aci_codice TEXT COLLATE NOCASE, aci_nome TEXT COLLATE NOCASE);"
        "INSERT INTO ANPERS (ape_codice, ape_cognome, ape_importo) VALUES"
        " ('003', 'Verdi', 30), ('001', 'Rossi', 10), ('005', 'Neri_x', 50), ('002', 'rossetti', 20),"
        " ('004', 'Nerixy', 40);"
        "INSERT INTO ANCITTA VALUES ('001', 'Roma'), ('002', 'Milano');"
        "CREATE VIEW VPERS AS SELECT * FROM ANPERS;"));
}

const QString kByName = QStringLiteral("SELECT * FROM ANPERS ORDER BY ape_cognome");

QStringList names(Recordset &rs)
{
    QStringList out;
    // Starting with moveFirst makes the result independent of where the set stood. The set is left
    // past its last row, so a caller must move before reading a value again.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << rs.value(QStringLiteral("ape_cognome")).toString();
    return out;
}

qint64 countWhere(Database &db, const QString &where, const platform::Params &params = {})
{
    // The condition becomes part of the statement's text; values belong in params, which also
    // spares the caller from quoting them.
    return db.scalar(QStringLiteral("SELECT count(*) FROM ANPERS WHERE ") + where, params).toLongLong();
}

// The same navigation and search rules hold for every kind of record set.
struct RecordsetKind {
    const char *name;
    Recordset::Type type;
    const char *sql;  // over ANPERS (joined or not), ordered by ape_cognome, with a WHERE to fill
    bool editable;
};

// The join lists p.* first, so the ANPERS columns have the same indexes in the three kinds and the
// tests can read the surname as value(1). It is opened as a dynaset yet expected not to be
// editable, because its rows come from two tables.
const RecordsetKind kKinds[] = {
    {"dynaset", Recordset::Type::Dynaset, "SELECT * FROM ANPERS p WHERE %1 ORDER BY ape_cognome", true},
    {"snapshot", Recordset::Type::Snapshot, "SELECT * FROM ANPERS WHERE %1 ORDER BY ape_cognome", false},
    {"join", Recordset::Type::Dynaset,
     "SELECT p.*, c.aci_nome FROM ANPERS p LEFT JOIN ANCITTA c ON c.aci_codice = p.ape_codice WHERE %1 "
     "ORDER BY ape_cognome",
     false},
};

class RecordsetKinds : public ::testing::TestWithParam<RecordsetKind> {
protected:
    // GoogleTest builds a new fixture for each test and calls this first, so the changes of one
    // test cannot reach another.
    void SetUp() override { makePeople(t.db()); }
    Recordset open(const QString &where, const platform::Params &params = {})
    {
        // Just the condition replaces %1; its own values stay bound parameters, in the order of
        // their question marks.
        return Recordset(t.db(), QString::fromLatin1(GetParam().sql).arg(where), params, GetParam().type);
    }
    TestDb t{false};
};

}  // namespace

TEST_P(RecordsetKinds, EmptySetIsAtBothEnds)
{
    Recordset rs = open(QStringLiteral("ape_codice = ?"), {QStringLiteral("999")});
    EXPECT_EQ(rs.isEditable(), GetParam().editable);
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_TRUE(rs.bof());
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.absolutePosition(), -1);
    // On an empty set, going to the first or last row is accepted and changes nothing, while a
    // single step either way throws, as does reading a value or taking a bookmark. A search is
    // allowed too and simply finds nothing.
    rs.moveFirst();
    rs.moveLast();
    EXPECT_TRUE(rs.bof() && rs.eof());
    EXPECT_THROW(rs.moveNext(), DbError);
    EXPECT_THROW(rs.movePrevious(), DbError);
    EXPECT_THROW(rs.value(0), DbError);
    EXPECT_THROW(rs.bookmark(), DbError);
    EXPECT_FALSE(rs.findFirst(QStringLiteral("1 = 1")));
    EXPECT_TRUE(rs.noMatch());
}

TEST_P(RecordsetKinds, OneRowSetWalksOffBothEnds)
{
    Recordset rs = open(QStringLiteral("ape_codice = ?"), {QStringLiteral("001")});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_FALSE(rs.bof());
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(rs.absolutePosition(), 0);

    // Past the last row eof is true but bof is not, unlike in an empty set, where both are. The
    // position becomes -1, and a second step in the same direction throws.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(rs.absolutePosition(), -1);
    EXPECT_THROW(rs.value(0), DbError);
    EXPECT_THROW(rs.moveNext(), DbError);

    // Stepping back from past the end lands on the last row, not the one before it. The field is
    // then read by an upper-case name, since field names ignore case.
    rs.movePrevious();
    EXPECT_EQ(rs.value(QStringLiteral("APE_COGNOME")).toString(), QStringLiteral("Rossi"));
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_FALSE(rs.eof());
    EXPECT_THROW(rs.movePrevious(), DbError);
    rs.moveNext();
    EXPECT_EQ(rs.absolutePosition(), 0);
}

TEST_P(RecordsetKinds, WalksInTheStatementOrderWithPositionsAndBookmarks)
{
    Recordset rs = open(QStringLiteral("1 = 1"));
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_EQ(names(rs), (QStringList{QStringLiteral("Neri_x"), QStringLiteral("Nerixy"), QStringLiteral("rossetti"),
                                      QStringLiteral("Rossi"), QStringLiteral("Verdi")}));
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("APE_IMPORTO")), 2);
    // An unknown name gives -1 from fieldIndex, but reading a value by that name throws.
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("nothing")), -1);
    EXPECT_THROW(rs.value(QStringLiteral("nothing")), DbError);

    rs.setAbsolutePosition(3);
    EXPECT_EQ(rs.value(1).toString(), QStringLiteral("Rossi"));
    const Recordset::Bookmark mark = rs.bookmark();
    rs.moveLast();
    EXPECT_EQ(rs.absolutePosition(), 4);
    rs.setBookmark(mark);
    EXPECT_EQ(rs.absolutePosition(), 3);
    EXPECT_EQ(rs.value(1).toString(), QStringLiteral("Rossi"));
    // With five rows the valid positions are 0 to 4. A refused position leaves the current row
    // alone, so the set still stands at 3.
    EXPECT_THROW(rs.setAbsolutePosition(5), DbError);
    EXPECT_THROW(rs.setAbsolutePosition(-1), DbError);
    EXPECT_EQ(rs.absolutePosition(), 3);
}

TEST_P(RecordsetKinds, FindWalksTheMatchesInOrderAndKeepsThePlaceWithoutOne)
{
    Recordset rs = open(QStringLiteral("1 = 1"));
    // An escaped underscore is a plain character: "Nerixy" must not match "Neri\_%".
    const QString like = QStringLiteral("ape_cognome LIKE ? ESCAPE '\\'");
    EXPECT_TRUE(rs.findFirst(like, {QStringLiteral("Neri\\_%")}));
    EXPECT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.value(1).toString(), QStringLiteral("Neri_x"));
    // findNext looks after the current row. No later surname matches, so it returns false, sets
    // noMatch and stays on "Neri_x" instead of running off the end.
    EXPECT_FALSE(rs.findNext(like, {QStringLiteral("Neri\\_%")}));
    EXPECT_TRUE(rs.noMatch());
    EXPECT_EQ(rs.value(1).toString(), QStringLiteral("Neri_x"));

    // Text compares without regard to case, on a copy as well as on the table.
    const QString eq = QStringLiteral("ape_cognome = ? OR ape_cognome = ?");
    const platform::Params both{QStringLiteral("ROSSI"), QStringLiteral("ROSSETTI")};
    // The two matches are "rossetti" at 2 and "Rossi" at 3. The set's order decides which comes
    // first, not the order of the parameters, which name ROSSI first.
    ASSERT_TRUE(rs.findFirst(eq, both));
    EXPECT_EQ(rs.absolutePosition(), 2);
    ASSERT_TRUE(rs.findNext(eq, both));
    EXPECT_EQ(rs.absolutePosition(), 3);
    EXPECT_FALSE(rs.findNext(eq, both));
    EXPECT_EQ(rs.absolutePosition(), 3);

    // The largest amount is 50, so nothing matches. A failed findFirst keeps the place as well,
    // although it searches from the top; a condition that is not valid SQL throws instead of
    // reporting no match.
    EXPECT_FALSE(rs.findFirst(QStringLiteral("ape_importo > ?"), {1000}));
    EXPECT_TRUE(rs.noMatch());
    EXPECT_EQ(rs.absolutePosition(), 3);
    EXPECT_THROW(rs.findFirst(QStringLiteral("no_such_field = 1")), DbError);
}

// The kind's name becomes the suffix of the test's name. GoogleTest accepts only letters, digits
// and underscores there and needs the names to be unique, which a new entry in kKinds must
// respect.
INSTANTIATE_TEST_SUITE_P(Recordset, RecordsetKinds, ::testing::ValuesIn(kKinds),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Recordset, OnlyAPlainSelectOfOneTableIsEditable)
{
    TestDb t(false);
    makePeople(t.db());
    struct Case {
        const char *sql;
        bool editable;
    };
    // Aliases, a calculated column, a schema prefix, LIMIT, ORDER BY and a closing semicolon leave
    // a select editable. A join in either notation, grouping, an aggregate, DISTINCT, a subquery,
    // a view or a UNION does not, since a result row then no longer stands for one row of one
    // named table.
    const Case cases[] = {
        {"SELECT * FROM ANPERS", true},
        {"select ape_codice AS c, ape_importo * 2 AS doppio FROM ANPERS AS p WHERE p.ape_importo > ? ORDER BY 1;",
         true},
        {"SELECT * FROM main.ANPERS LIMIT 2", true},
        {"SELECT p.*, c.aci_nome FROM ANPERS p, ANCITTA c WHERE c.aci_codice = p.ape_codice", false},
        {"SELECT p.* FROM ANPERS p INNER JOIN ANCITTA c ON c.aci_codice = p.ape_codice", false},
        {"SELECT ape_codice, count(*) FROM ANPERS GROUP BY ape_codice", false},
        {"SELECT count(*) FROM ANPERS", false},
        {"SELECT DISTINCT ape_cognome FROM ANPERS", false},
        {"SELECT * FROM (SELECT * FROM ANPERS)", false},
        {"SELECT * FROM VPERS", false},
        {"SELECT ape_codice FROM ANPERS UNION SELECT aci_codice FROM ANCITTA", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        const QString sql = QString::fromLatin1(c.sql);
        // The one statement with a question mark gets 0, which the five amounts exceed, so it
        // returns rows like the others.
        Recordset rs(t.db(), sql, sql.contains(QLatin1Char('?')) ? platform::Params{0} : platform::Params{});
        EXPECT_EQ(rs.isEditable(), c.editable);
        EXPECT_GT(rs.recordCount(), 0);
        if (!c.editable) {
            // The refusal comes when the change is started, before any value is set. The count
            // after the loop confirms that the refused deletes removed nothing.
            EXPECT_THROW(rs.edit(), DbError);
            EXPECT_THROW(rs.addNew(), DbError);
            EXPECT_THROW(rs.deleteCurrent(), DbError);
        }
    }
    Recordset snapshot(t.db(), QStringLiteral("SELECT * FROM ANPERS"), {}, Recordset::Type::Snapshot);
    EXPECT_FALSE(snapshot.isEditable());
    EXPECT_THROW(snapshot.edit(), DbError);
    EXPECT_EQ(countWhere(t.db(), QStringLiteral("1 = 1")), 5);
}

TEST(Recordset, EditWritesTheChangedFieldsAsBoundValues)
{
    TestDb t(false);
    makePeople(t.db());
    Recordset rs(t.db(), QStringLiteral("SELECT ape_codice, ape_cognome AS cognome, ape_importo * 2 AS doppio, "
                                        "ape_data FROM ANPERS WHERE ape_importo >= ? ORDER BY ape_codice"),
                 {20});
    ASSERT_TRUE(rs.isEditable());
    EXPECT_EQ(rs.tableName(), QStringLiteral("ANPERS"));
    // A renamed column can still be written, under its alias; a calculated one has no column to
    // write to.
    EXPECT_TRUE(rs.isFieldUpdatable(1));
    EXPECT_FALSE(rs.isFieldUpdatable(2));
    EXPECT_THROW(rs.setValue(0, QStringLiteral("x")), DbError);  // not editing

    ASSERT_EQ(rs.value(0).toString(), QStringLiteral("002"));
    rs.edit();
    // The refused field does not end the edit: the values set next are accepted and saved.
    EXPECT_THROW(rs.setValue(QStringLiteral("doppio"), 1), DbError);
    // A quote in the value and a date: both go through as parameters.
    rs.setValue(QStringLiteral("COGNOME"), QStringLiteral("D'Amico"));
    rs.setValue(QStringLiteral("ape_data"), QDate(2024, 2, 29));
    EXPECT_EQ(rs.value(1).toString(), QStringLiteral("D'Amico"));  // the edit buffer
    rs.update();
    EXPECT_EQ(rs.editMode(), Recordset::EditMode::None);
    EXPECT_EQ(rs.value(1).toString(), QStringLiteral("D'Amico"));
    EXPECT_EQ(rs.value(3).toString(), QStringLiteral("2024-02-29"));
    // The stored amount must still be 20: the row shows 40 as doppio, and that calculated value
    // must not find its way into the table.
    EXPECT_EQ(countWhere(t.db(), QStringLiteral("ape_codice = '002' AND ape_cognome = ? AND ape_importo = 20"),
                         {QStringLiteral("D'Amico")}),
              1);

    // Cancelled or left by moving: nothing is written.
    rs.edit();
    rs.setValue(1, QStringLiteral("Annullato"));
    rs.cancelUpdate();
    EXPECT_EQ(rs.value(1).toString(), QStringLiteral("D'Amico"));
    rs.edit();
    rs.setValue(1, QStringLiteral("Lasciato"));
    // Moving off a row in edit drops the buffer without an error, so a caller who wants the
    // changes must call update first.
    rs.moveNext();
    EXPECT_EQ(rs.editMode(), Recordset::EditMode::None);
    EXPECT_EQ(countWhere(t.db(), QStringLiteral("ape_cognome IN ('Annullato', 'Lasciato')")), 0);

    // The set stood on its second row; requery goes back to the first. That is still code 002,
    // because the order is by code and the new surname does not move it.
    rs.requery();
    EXPECT_EQ(rs.absolutePosition(), 0);
    EXPECT_EQ(rs.value(1).toString(), QStringLiteral("D'Amico"));
    // The row last written is still named after requery, though others were visited since.
    ASSERT_TRUE(rs.lastModified().has_value());
    // Going to the last row first makes sure that the bookmark, and not the place left by requery,
    // leads back to 002.
    rs.moveLast();
    rs.setBookmark(*rs.lastModified());
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("002"));
}

TEST(Recordset, EditStartsFromTheRowAsItIsNow)
{
    TestDb t(false);
    makePeople(t.db());
    Recordset rs(t.db(), kByName);
    // Position 3 by name is Rossi, code 001. Reading the amount here, before the other connection
    // changes it, gives the set an old value of 10 that edit has to replace.
    rs.setAbsolutePosition(3);
    ASSERT_EQ(rs.value(QStringLiteral("ape_importo")).toDouble(), 10.0);
    Database other;
    other.open(t.path(), TestDb::kKey);
    other.exec(QStringLiteral("UPDATE ANPERS SET ape_importo = 11 WHERE ape_codice = '001'"));
    // edit reads the row again, so the buffer starts from 11. Saving just the note must then leave
    // the other user's 11 in place.
    rs.edit();
    EXPECT_EQ(rs.value(QStringLiteral("ape_importo")).toDouble(), 11.0);
    rs.setValue(QStringLiteral("ape_note"), QStringLiteral("visto"));
    rs.update();
    EXPECT_EQ(countWhere(t.db(), QStringLiteral("ape_codice = '001' AND ape_importo = 11 AND ape_note = 'visto'")),
              1);

    // A row deleted elsewhere cannot be edited or read.
    other.exec(QStringLiteral("DELETE FROM ANPERS WHERE ape_codice = '001'"));
    // A failed edit leaves the mode at None, so there is no half-started edit to cancel.
    EXPECT_THROW(rs.edit(), DbError);
    EXPECT_EQ(rs.editMode(), Recordset::EditMode::None);
}

TEST(Recordset, AddNewMakesTheSavedRowCurrent)
{
    TestDb t(false);
    makePeople(t.db());
    Recordset rs(t.db(), kByName);
    EXPECT_FALSE(rs.lastModified().has_value());
    rs.setAbsolutePosition(1);
    rs.addNew();
    EXPECT_EQ(rs.editMode(), Recordset::EditMode::AddNew);
    rs.setValue(QStringLiteral("ape_codice"), QStringLiteral("006"));
    rs.setValue(QStringLiteral("ape_cognome"), QStringLiteral("Aldi"));
    // Until update the new row exists in the buffer alone, and the table does not have it.
    EXPECT_EQ(countWhere(t.db(), QStringLiteral("ape_codice = '006'")), 0);
    rs.update();

    EXPECT_EQ(rs.recordCount(), 6);
    EXPECT_EQ(rs.absolutePosition(), 5);  // added at the end until requery
    EXPECT_EQ(rs.value(QStringLiteral("ape_codice")).toString(), QStringLiteral("006"));
    // Fields not set take the table's defaults.
    EXPECT_EQ(rs.value(QStringLiteral("ape_note")).toString(), QStringLiteral("nuovo"));
    const Recordset::Bookmark mark = rs.bookmark();
    EXPECT_EQ(rs.lastModified(), mark);
    rs.requery();
    EXPECT_EQ(rs.value(QStringLiteral("ape_cognome")).toString(), QStringLiteral("Aldi"));  // now first by name
    rs.moveLast();
    // The bookmark was taken when the row stood at 5. After requery it stands at 0, so a bookmark
    // names the row and not its position.
    rs.setBookmark(mark);
    EXPECT_EQ(rs.absolutePosition(), 0);

    // A new row with no field set is still a row.
    rs.addNew();
    rs.update();
    // Five rows, Aldi and the empty one make seven. ape_codice has no default, so it is NULL in
    // the empty row.
    EXPECT_EQ(rs.recordCount(), 7);
    EXPECT_EQ(countWhere(t.db(), QStringLiteral("ape_codice IS NULL")), 1);
}

TEST(Recordset, DeleteLeavesAGapBetweenItsNeighbours)
{
    TestDb t(false);
    makePeople(t.db());
    Recordset rs(t.db(), kByName);
    rs.setAbsolutePosition(2);  // rossetti
    const Recordset::Bookmark gone = rs.bookmark();
    // The count drops at once, but no neighbour becomes current: the set stands in the gap, where
    // reading throws and the deleted row's bookmark is refused.
    rs.deleteCurrent();
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(countWhere(t.db(), QStringLiteral("ape_cognome = 'rossetti'")), 0);
    EXPECT_FALSE(rs.hasCurrent());
    EXPECT_THROW(rs.value(0), DbError);
    EXPECT_THROW(rs.setBookmark(gone), DbError);
    rs.moveNext();
    EXPECT_EQ(rs.value(QStringLiteral("ape_cognome")).toString(), QStringLiteral("Rossi"));

    rs.deleteCurrent();
    // Rossi is deleted from the place next to the earlier gap, so stepping back must pass over
    // rossetti as well and reach Nerixy.
    rs.movePrevious();
    EXPECT_EQ(rs.value(QStringLiteral("ape_cognome")).toString(), QStringLiteral("Nerixy"));

    // Deleting every row from the top, the usual loop, empties the set.
    rs.moveFirst();
    // moveNext after each delete skips no row, because deleting does not itself advance. After the
    // last delete it reaches eof instead of throwing.
    while (!rs.eof()) {
        rs.deleteCurrent();
        rs.moveNext();
    }
    EXPECT_TRUE(rs.bof() && rs.eof());
    EXPECT_EQ(countWhere(t.db(), QStringLiteral("1 = 1")), 0);
}

TEST(Recordset, FindSeesTheRowsItChanged)
{
    TestDb t(false);
    makePeople(t.db());
    Recordset rs(t.db(), kByName);
    const QString cond = QStringLiteral("ape_importo >= ?");
    ASSERT_TRUE(rs.findFirst(cond, {40}));
    EXPECT_EQ(rs.value(QStringLiteral("ape_cognome")).toString(), QStringLiteral("Neri_x"));
    rs.edit();
    rs.setValue(QStringLiteral("ape_importo"), 1);
    rs.update();
    rs.moveFirst();
    // Amounts of 40 or more were Neri_x with 50 and Nerixy with 40. Neri_x now has 1 and is still
    // first by name, so the search after it finds Nerixy and then nothing.
    ASSERT_TRUE(rs.findNext(cond, {40}));
    EXPECT_EQ(rs.value(QStringLiteral("ape_cognome")).toString(), QStringLiteral("Nerixy"));
    EXPECT_FALSE(rs.findNext(cond, {40}));
    // A table column left out of the select list can still be searched on.
    Recordset few(t.db(), QStringLiteral("SELECT ape_cognome FROM ANPERS ORDER BY ape_cognome"));
    ASSERT_TRUE(few.findFirst(QStringLiteral("ape_codice = ?"), {QStringLiteral("003")}));
    EXPECT_EQ(few.value(0).toString(), QStringLiteral("Verdi"));
}

TEST(Recordset, WriteMeetingALockIsBusyAndCanBeRetried)
{
    TestDb t(false);
    makePeople(t.db());
    platform::MsgBoxScript boxes;  // the busy prompt
    Database other;
    other.open(t.path(), TestDb::kKey);
    t->setBusyTimeout(50);
    Recordset rs(t.db(), kByName);
    // Without setLockEdits, edit holds no lock, so the other connection can still begin its
    // transaction below.
    rs.edit();
    rs.setValue(QStringLiteral("ape_importo"), 99);
    {
        // SQLite locks the whole database for writing, so a transaction that changes ANCITTA also
        // blocks the update of ANPERS.
        Transaction hold(other, Transaction::Mode::Immediate);
        other.exec(QStringLiteral("UPDATE ANCITTA SET aci_nome = 'x'"));
        try {
            rs.update();
            FAIL() << "write went through a held lock";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Busy);
        }
        // The failed write keeps the edit and its buffer. Once the lock is released, update alone
        // can be repeated and saves 99 without setting it again.
        EXPECT_EQ(rs.editMode(), Recordset::EditMode::Edit);
        hold.commit();
    }
    rs.update();
    EXPECT_EQ(countWhere(t.db(), QStringLiteral("ape_importo = 99")), 1);
}

TEST(Recordset, LockedEditKeepsOthersOutUntilUpdate)
{
    TestDb t(false);
    makePeople(t.db());
    platform::MsgBoxScript boxes;  // the busy prompt
    Database other;
    other.open(t.path(), TestDb::kKey);
    other.setBusyTimeout(50);
    t->setBusyTimeout(50);
    Recordset rs(t.db(), QStringLiteral("SELECT * FROM ANPERS WHERE ape_codice = '001'"));
    rs.setLockEdits(true);
    // With setLockEdits the write lock is taken here and not at update, so the other connection's
    // write fails while the row is being edited.
    rs.edit();
    EXPECT_THROW(other.exec(QStringLiteral("UPDATE ANPERS SET ape_importo = 0")), DbError);
    rs.setValue(QStringLiteral("ape_importo"), rs.value(QStringLiteral("ape_importo")).toDouble() + 1);
    rs.update();
    // update must also end the transaction that edit opened, or the others would stay locked out.
    // The other connection then reads 10 + 1 = 11.
    EXPECT_FALSE(t->inTransaction());
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT ape_importo FROM ANPERS WHERE ape_codice = '001'")).toDouble(), 11.0);

    // The other way round: edit cannot take the lock.
    Transaction hold(other, Transaction::Mode::Immediate);
    try {
        rs.edit();
        FAIL() << "edit took a held lock";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isBusy());
    }
    EXPECT_EQ(rs.editMode(), Recordset::EditMode::None);
}

TEST(Recordset, ParametersOfTheSelectListAndTheWhereStayApart)
{
    TestDb t(false);
    makePeople(t.db());
    // Parameters are bound in the order they appear: "T" to the select list, "003" to the WHERE,
    // which leaves codes 004 and 005. The search below brings two more of its own, and may name
    // the alias tag.
    Recordset rs(t.db(), QStringLiteral("SELECT ? AS tag, ape_codice FROM ANPERS WHERE ape_codice > ? ORDER BY 2"),
                 {QStringLiteral("T"), QStringLiteral("003")});
    ASSERT_TRUE(rs.isEditable());
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("T"));
    EXPECT_EQ(rs.value(1).toString(), QStringLiteral("004"));
    EXPECT_TRUE(rs.findFirst(QStringLiteral("tag = ? AND ape_codice = ?"), {QStringLiteral("T"), QStringLiteral("005")}));
    EXPECT_EQ(rs.absolutePosition(), 1);
}

TEST(Recordset, DynasetReadsOnlyThePagesItVisits)
{
    TestDb t(false);
    t->exec(QStringLiteral("CREATE TABLE BIG (n INTEGER, s TEXT)"));
    {
        // One transaction around the inserts saves a commit for each of the 1000 rows.
        Transaction tr(t.db());
        for (int i = 0; i < 1000; ++i)
            t->exec(QStringLiteral("INSERT INTO BIG VALUES (?, ?)"), {i, QString::number(i)});
        tr.commit();
    }
    Recordset rs(t.db(), QStringLiteral("SELECT n, s FROM BIG ORDER BY n DESC"));
    // The count is known before any row has been read.
    EXPECT_EQ(rs.recordCount(), 1000);
    EXPECT_EQ(rs.rowsRead(), 0);
    EXPECT_EQ(rs.value(0).toInt(), 999);
    rs.moveLast();
    EXPECT_EQ(rs.value(0).toInt(), 0);
    // The order is descending, so position p holds 999 - p. Visiting both ends may read 128 rows
    // at most, not the ones between.
    EXPECT_LE(rs.rowsRead(), 128);
    ASSERT_TRUE(rs.findFirst(QStringLiteral("s = ?"), {QStringLiteral("500")}));
    // The value 500 stands at 999 - 500 = 499. Finding it may add a further 64 rows to the limit,
    // far fewer than the 499 before it, so the search must not read its way down through the set.
    EXPECT_EQ(rs.absolutePosition(), 499);
    EXPECT_LE(rs.rowsRead(), 192);
}
