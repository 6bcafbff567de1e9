/*
 * Checks a table model laid over an open record set: captions, values, edits passed on to the
 * database, a write refused by a lock, and how few rows a grid makes it read. Each test fills its
 * own database, opens the record set and then builds the model on it; the model works through that
 * record set, so the record set is declared first and destroyed last.
 */
#include "platform/msgbox.h"
#include "platform/recordsetmodel.h"
#include "support/testdb.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

using platform::Database;
using platform::DbError;
using platform::Recordset;
using platform::RecordsetModel;
using platform::Transaction;

namespace {

// Code 002 goes in before 001 so that order can be told apart: a query sorted by code has Roma at
// row 0, while the unsorted one in the busy test has Milano there.
void makeCities(Database &db)
{
    db.execScript(QStringLiteral("CREATE TABLE ANCITTA (aci_codice TEXT COLLATE NOCASE, aci_nome TEXT COLLATE NOCASE,"
                                 " aci_cap TEXT);"
                                 "INSERT INTO ANCITTA VALUES ('002', 'Milano', '20100'), ('001', 'Roma', '00100');"));
}

// The first round of events lets the show and resize take effect, grab() then forces a paint that
// makes the view ask the model for its cells, and the second round handles what the painting
// queued.
void showAndPaint(QTableView &view)
{
    view.resize(500, 300);
    view.show();
    QApplication::processEvents();
    view.viewport()->grab();
    QApplication::processEvents();
}

}  // namespace

TEST(RecordsetModel, ShowsFieldsUnderTheirCaptions)
{
    TestDb t(false);
    makeCities(t.db());
    Recordset rs(t.db(), QStringLiteral("SELECT aci_codice, aci_nome, aci_cap FROM ANCITTA ORDER BY aci_codice"));
    RecordsetModel model(rs);
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("aci_nome"));
    model.setCaption(1, QStringLiteral("Città"));
    EXPECT_TRUE(model.setHeaderData(2, Qt::Horizontal, QStringLiteral("C.A.P.")));
    // Column 0 was given no caption, so it still answers with its field name.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("aci_codice"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Città"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("C.A.P."));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Roma"));
    EXPECT_EQ(model.data(model.index(1, 2), Qt::EditRole).toString(), QStringLiteral("20100"));
    EXPECT_FALSE(model.data(model.index(1, 2), Qt::DecorationRole).isValid());
}

TEST(RecordsetModel, EditsGoThroughTheRecordSetOnlyWhenAllowed)
{
    TestDb t(false);
    makeCities(t.db());
    Recordset rs(t.db(), QStringLiteral("SELECT aci_codice, aci_nome, upper(aci_nome) AS grande FROM ANCITTA "
                                        "ORDER BY aci_codice"));
    RecordsetModel model(rs);
    const QModelIndex name = model.index(1, 1);
    EXPECT_FALSE(model.flags(name) & Qt::ItemIsEditable);
    // The refusal has to come from setData itself, because code may call it without asking for the
    // flags first.
    EXPECT_FALSE(model.setData(name, QStringLiteral("Monza")));

    model.setEditable(true);
    EXPECT_TRUE(model.flags(name) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(1, 2)) & Qt::ItemIsEditable);  // an expression
    int changed = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    EXPECT_TRUE(model.setData(name, QStringLiteral("Monza")));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(model.data(name).toString(), QStringLiteral("Monza"));
    // Reading by SQL goes round the model and shows that the edit reached the table, not just the
    // model's copy.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT aci_nome FROM ANCITTA WHERE aci_codice = '002'")).toString(),
              QStringLiteral("Monza"));

    // A join is shown but never editable.
    Recordset join(t.db(), QStringLiteral("SELECT a.aci_nome, b.aci_cap FROM ANCITTA a JOIN ANCITTA b "
                                          "ON a.aci_codice = b.aci_codice"));
    RecordsetModel joined(join);
    joined.setEditable(true);
    EXPECT_FALSE(joined.flags(joined.index(0, 0)) & Qt::ItemIsEditable);
}

TEST(RecordsetModel, BusyWriteIsReportedNotWritten)
{
    TestDb t(false);
    makeCities(t.db());
    platform::MsgBoxScript boxes;  // the busy prompt
    // A short timeout lets the refused write below fail soon.
    t->setBusyTimeout(50);
    Recordset rs(t.db(), QStringLiteral("SELECT * FROM ANCITTA"));
    RecordsetModel model(rs);
    model.setEditable(true);
    std::vector<DbError::Kind> reported;
    QObject::connect(&model, &RecordsetModel::databaseError,
                     [&](const DbError &e) { reported.push_back(e.kind()); });
    Database other;
    other.open(t.path(), TestDb::kKey);
    // An immediate transaction takes the write lock at once, on a second connection, and holds it
    // until the rollback below.
    Transaction hold(other, Transaction::Mode::Immediate);
    other.exec(QStringLiteral("UPDATE ANCITTA SET aci_cap = ''"));
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("Torino")));
    EXPECT_EQ(reported, std::vector<DbError::Kind>{DbError::Kind::Busy});
    // A refused write must not leave an edit open with "Torino" pending in the record set.
    EXPECT_EQ(rs.editMode(), Recordset::EditMode::None);
    hold.rollback();
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Milano"));
}

TEST(RecordsetModel, RefreshShowsRowsWrittenSinceOpening)
{
    TestDb t(false);
    makeCities(t.db());
    Recordset rs(t.db(), QStringLiteral("SELECT * FROM ANCITTA ORDER BY aci_nome"));
    RecordsetModel model(rs);
    int reset = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++reset; });
    t->exec(QStringLiteral("INSERT INTO ANCITTA VALUES ('003', 'Ancona', '60100')"));
    // The insert went round the record set, which still counts the two rows it was opened on.
    EXPECT_EQ(model.rowCount(), 2);
    model.refresh();
    EXPECT_EQ(reset, 1);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Ancona"));

    // Rows added through the record set show after reload, without reading the table again.
    rs.addNew();
    rs.setValue(QStringLiteral("aci_nome"), QStringLiteral("Bari"));
    rs.update();
    // Bari would sort second by name, after Ancona; it stands last, at row 3, because the query is
    // not run again.
    model.reload();
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.data(model.index(3, 1)).toString(), QStringLiteral("Bari"));
}

TEST(RecordsetModel, GridOverAHundredThousandRowsReadsOnlyWhatItShows)
{
    TestDb t(false);
    t->exec(QStringLiteral("CREATE TABLE ANMOV (amo_codmov TEXT COLLATE NOCASE, amo_importo REAL)"));
    {
        Transaction tr(t.db());
        // Blanks pad the number to seven characters, so text order is number order; unpadded, "10"
        // would sort before "2". The single transaction spares a commit for each row.
        for (int i = 0; i < 100000; ++i)
            t->exec(QStringLiteral("INSERT INTO ANMOV VALUES (?, ?)"), {QString::number(i).rightJustified(7), i});
        tr.commit();
    }
    Recordset rs(t.db(), QStringLiteral("SELECT amo_codmov, amo_importo FROM ANMOV ORDER BY amo_codmov"));
    RecordsetModel model(rs);
    QTableView view;
    view.setModel(&model);
    showAndPaint(view);

    EXPECT_EQ(model.rowCount(), 100000);
    // Without this lower bound the limit of 128 would also pass if nothing had been painted.
    EXPECT_GT(rs.rowsRead(), 0);
    EXPECT_LE(rs.rowsRead(), 128);

    // Subtracting this count leaves just the rows read for the jump to the bottom.
    const qint64 before = rs.rowsRead();
    view.scrollToBottom();
    showAndPaint(view);
    const QModelIndex last = view.indexAt(QPoint(5, view.viewport()->height() - 5));
    EXPECT_EQ(last.row(), 99999);
    EXPECT_EQ(model.data(model.index(99999, 0)).toString(), QStringLiteral("  99999"));
    EXPECT_LE(rs.rowsRead() - before, 128);
}
