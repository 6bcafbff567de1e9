/*
 * Shows the cadastral rows of a staircase in a grid, sorted and searched by a chosen order, and
 * opens the record window to change a row or copy it into a new one. Choosing a staircase or an
 * order updates a member and calls read, which rebuilds the grid and, beside it, the list of row
 * and owner codes. The search, the editing and the insertion find their row through that list, so
 * the two must stay in step. After the record window closes, the grid is read again on the row
 * concerned. Column widths are loaded on construction and stored on closing.
 */
#include "frmCATGRID.h"

#include "cadastre.h"
#include "frmCAT.h"
#include "olmeto.h"

#include "condominiums/condominiums.h"
#include "condominiums/supercondominiums.h"
#include "forms/buttonbar.h"
#include "forms/guard.h"
#include "forms/likesearch.h"
#include "forms/selectors.h"
#include "forms/windowstate.h"
#include "millesimal/milltables.h"
#include "platform/settings.h"
#include "platform/units.h"
#include "platform/waitcursor.h"
#include "shell/fMDIMain.h"
#include "shell/funzioni.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kColumnCount = 16;
// Must stay the position of AMI_VALORE in kColumns, as it decides the number format and the
// alignment of that column.
constexpr int kValueColumn = 13;

// The field is a name that Cadastre::listField turns into a position in the rows read.
struct CadastreColumn {
    const char *caption;
    const char *field;
};

// The position in this table is the column number. cellText relies on it for columns 6, 7 and 13,
// and the stored widths are keyed by it, so a column added in the middle shifts all of these.
const CadastreColumn kColumns[kColumnCount] = {
    {"Comparto", "ASC_DESCR"},        {"Descrizione U.I.", "AIN_DESCR"}, {"Particella", "ACT_PARTICELLA"},
    {"Sub", "ACT_SUB"},               {"Categoria", "ACT_CATEGORIA"},    {"Classe", "ACT_CLASSE"},
    {"Consistenza", "ACT_CONSISTENZA"}, {"Vani (si/no)", "ACT_VANIMQ"},  {"Via", "ACT_VIA"},
    {"Num.", "ACT_NUM"},              {"Piano", "ACT_PIANO"},            {"Interno", "ACT_INTERNO"},
    {"Note", "ACT_NOTE"},             {"Valore m/m", "AMI_VALORE"},      {"Cognome", "APE_COGNOME"},
    {"Nome", "APE_NOME"},
};

QString widthKey(int column) { return bareColumnWidthKey(QStringLiteral("CatgridCol"), column); }

QString cellText(int column, const QVariant &v)
{
    // A null gives an empty cell; going on would show it as 0 or "No".
    if (v.isNull())
        return {};
    switch (column) {
    case 6:
        // The Italian format brings the decimal comma but also dots between thousands, which are
        // removed: 12345.5 becomes "12.345,5" and then "12345,5".
        return QLocale(QLocale::Italian).toString(v.toDouble(), 'g', 15).remove(QLatin1Char('.'));
    case 7:
        return v.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    case kValueColumn:
        // Always six decimals with a comma, so that the values line up: 12.5 is shown as
        // "12,500000".
        return QString::number(Arrotonda(v.toDouble(), 6), 'f', 6).replace(QLatin1Char('.'), QLatin1Char(','));
    default:
        return v.toString();
    }
}

}  // namespace

frmCATGRID::frmCATGRID(platform::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("frmCATGRID"));
    setWindowTitle(QStringLiteral("Catasto"));
    platform::WaitCursor busy;

    auto *select = new QWidget(this);
    select->setObjectName(QStringLiteral("picSelect"));
    auto *grid = new QGridLayout(select);
    // The order here fixes the meaning of each Combokey index: 0 condominium, 1 table, 2
    // supercondominium, 3 staircase. It differs from the order on screen, which the two position
    // arrays below give.
    const char *captions[4] = {"Condominio", "Tabella millesimale", "Supercondominio", "Comparto"};
    lists_.resize(4);
    for (int i = 0; i < 4; ++i) {
        lists_[static_cast<size_t>(i)] = new QComboBox(select);
        lists_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
        // The boxes are sized for 14 characters instead of their longest entry, so that a long
        // name does not widen the window.
        lists_[static_cast<size_t>(i)]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        lists_[static_cast<size_t>(i)]->setMinimumContentsLength(14);
    }
    // Condominium, staircase and table one under the other; the supercondominiums at their right.
    const int rowOf[4] = {0, 2, 0, 1};
    // The column of the label; the box goes into the next one. For index 2 the label is in column
    // 2 and the box in column 3.
    const int columnOf[4] = {0, 0, 2, 0};
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(QString::fromUtf8(captions[i]), select);
        label->setObjectName(QStringLiteral("lbl(%1)").arg(i));
        grid->addWidget(label, rowOf[i], columnOf[i]);
        grid->addWidget(Combokey(i), rowOf[i], columnOf[i] + 1);
    }
    // The activated signal comes only from a choice by the user, so filling or setting a box from
    // code does not start a read.
    connect(Combokey(3), QOverload<int>::of(&QComboBox::activated), this, &frmCATGRID::chooseStaircase);
    // A condominium chosen offers the supercondominiums anew, none chosen, and empties the tables; a
    // supercondominium chosen offers the condominiums anew. Neither changes the list, and passing through
    // a box with the keys changes nothing.
    connect(Combokey(0), QOverload<int>::of(&QComboBox::activated), this, [this] {
        fillSupers();
        Combokey(1)->clear();
    });
    connect(Combokey(2), QOverload<int>::of(&QComboBox::activated), this, [this] { fillCondos(); });

    const char *orders[5] = {"Comparto U.I.", "Descrizione U.I.", "Cognome e nome", "Particella", "Indirizzo"};
    auto *orderBox = new QVBoxLayout;
    for (int i = 0; i < 5; ++i) {
        auto *option = new QRadioButton(QString::fromUtf8(orders[i]), select);
        option->setObjectName(QStringLiteral("OptionTBP(%1)").arg(i));
        // The clicked signal is not emitted by setChecked, so chooseOrder can check the button
        // itself without being called again.
        connect(option, &QRadioButton::clicked, this, [this, i] { chooseOrder(i); });
        options_.push_back(option);
        orderBox->addWidget(option);
    }
    // Together with the disabled search field and button below, this is the state that
    // chooseOrder(0) leaves: the order by staircase has no search.
    options_[0]->setChecked(true);
    grid->addLayout(orderBox, 0, 4, 3, 1);
    search_ = new QLineEdit(select);
    search_->setObjectName(QStringLiteral("Text1"));
    search_->setMaxLength(30);
    search_->setEnabled(false);
    seek_ = new QPushButton(select);
    seek_->setObjectName(QStringLiteral("Cmd_seek"));
    seek_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    seek_->setEnabled(false);
    connect(seek_, &QPushButton::clicked, this, &frmCATGRID::cerca);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(search_);
    searchRow->addWidget(seek_);
    grid->addLayout(searchRow, 1, 5);
    // Column 6 holds nothing and takes the spare width, so the boxes keep together at the left.
    grid->setColumnStretch(6, 1);
    search_->setMinimumWidth(search_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 10);

    grid_ = new QTableWidget(0, kColumnCount, this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    QStringList headers;
    for (const CadastreColumn &c : kColumns)
        headers << QString::fromUtf8(c.caption);
    grid_->setHorizontalHeaderLabels(headers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    // These are the keys that closeEvent writes.
    for (int c = 0; c < kColumnCount; ++c)
        grid_->setColumnWidth(c, storedWidth(widthKey(c), 3200));
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { modifica(); });

    auto *total = new QWidget(this);
    total->setObjectName(QStringLiteral("picTotal"));
    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("picButtons"));
    auto *bar = new QHBoxLayout(buttons);
    auto *ins = new QPushButton(QStringLiteral("&Inserimento"), buttons);
    ins->setObjectName(QStringLiteral("Cmd_ins"));
    auto *mod = new QPushButton(QStringLiteral("&Modifica"), buttons);
    mod->setObjectName(QStringLiteral("Cmd_mod"));
    auto *exit = new QPushButton(QStringLiteral("&Esci"), buttons);
    exit->setObjectName(QStringLiteral("Cmd_esci"));
    connect(ins, &QPushButton::clicked, this, &frmCATGRID::inserimento);
    connect(mod, &QPushButton::clicked, this, &frmCATGRID::modifica);
    connect(exit, &QPushButton::clicked, this, &frmCATGRID::esci);
    bar->addWidget(ins);
    bar->addWidget(mod);
    bar->addStretch();
    bar->addWidget(exit);
    // Enter (in the search field too: it does not search) presses "&Modifica", Esc "&Esci".
    pressOnEnterAndEsc(this, mod, exit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(select);
    layout->addWidget(grid_, 1);
    layout->addWidget(total);
    layout->addWidget(buttons);

    // Each call puts the second widget after the first, so the chain has to be built from its
    // start. The boxes are visited as 0, 2, 3, 1, with the tables last, then come the orders, the
    // search and the buttons.
    setTabOrder(grid_, Combokey(0));
    setTabOrder(Combokey(0), Combokey(2));
    setTabOrder(Combokey(2), Combokey(3));
    setTabOrder(Combokey(3), Combokey(1));
    QWidget *previous = Combokey(1);
    for (QRadioButton *o : options_) {
        setTabOrder(previous, o);
        previous = o;
    }
    setTabOrder(previous, search_);
    setTabOrder(search_, seek_);
    setTabOrder(seek_, ins);
    setTabOrder(ins, mod);
    setTabOrder(mod, exit);

    // The record window is run through a function member, so both buttons share one way of opening
    // it. exec returns once the window is closed, and the code is read while the window still
    // exists. It is empty after a modification or a cancelled insertion.
    runRecord = [this](bool insertion, const QString &codcat, const QString &codper) {
        frmCAT record(db_, insertion, codcat, codper, this);
        record.exec();
        return record.insertedCode();
    };

    fillCondos();
    fillSupers();
    // The boxes must be filled before an entry can be chosen. The staircases and tables below are
    // those of Olmeto::kCondominium, whatever entry is chosen here.
    chooseQuietly(Combokey(0), lastEntryNamed(Combokey(0), Olmeto::kCommunion));
    fillChoices(Combokey(3), Condominiums::staircases(db_, Olmeto::kCondominium, true));
    Choices tables;
    for (const MillTable &t : MillTables::ofOwner(db_, Olmeto::kCondominium, QString()))
        tables.push_back({t.descr, t.code});
    fillChoices(Combokey(1), tables);
    const int cubature = lastEntryNamed(Combokey(1), Olmeto::kVolumeTableName);
    // The table with the volume name is preferred, otherwise the first one is taken. With three
    // tables and none of that name the index is 0; with no tables it is -1, nothing chosen.
    chooseQuietly(Combokey(1), cubature >= 0 ? cubature : (tables.empty() ? -1 : 0));
    read();
}

void frmCATGRID::fillCondos() { fillChoices(Combokey(0), Condominiums::all(db_)); }

void frmCATGRID::fillSupers() { fillChoices(Combokey(2), Supercondominiums::all(db_)); }

// Rebuilds the grid and places the cursor on the row with the code CURRENT, or on the first row
// when the code is empty or no longer listed.
void frmCATGRID::read(const QString &current)
{
    guarded(objectName(), [&] {
        platform::WaitCursor busy;
        platform::Params params;
        // The call also fills params for the statement it returns, so it must come before the
        // query is run.
        const QString sql = Cadastre::listStatement(staircase_, order_, params);
        // The rows are fetched before the grid is emptied. If the query fails, the former grid and
        // lines_ are still there and still match.
        const auto rows = db_.rows(sql, params);
        // The field positions are looked up once here and not again for every cell.
        std::vector<int> fieldOf;
        for (const CadastreColumn &c : kColumns)
            fieldOf.push_back(Cadastre::listField(QString::fromLatin1(c.field)));
        const int codcat = Cadastre::listField(QStringLiteral("ACT_CODCAT"));
        const int codper = Cadastre::listField(QStringLiteral("APE_CODPER"));
        // Going through zero discards the old items and the current cell, so nothing of the former
        // list remains.
        grid_->setRowCount(0);
        grid_->setRowCount(static_cast<int>(rows.size()));
        lines_.clear();
        int currentRow = rows.empty() ? -1 : 0;
        bool found = false;
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            const QVariantList &v = rows[static_cast<size_t>(r)];
            for (int c = 0; c < kColumnCount; ++c) {
                auto *item = new QTableWidgetItem(cellText(c, v.value(fieldOf[static_cast<size_t>(c)])));
                if (c == kValueColumn || c == 6)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grid_->setItem(r, c, item);
            }
            // One entry is added per grid row, in the same order: lines_[r] belongs to row r.
            lines_.push_back({v.value(codcat).toString(), v.value(codper).toString()});
            // Only the first match counts. The same cadastral code can stand on more than one
            // line, and without found the last of them would win.
            if (!found && !current.isEmpty() && lines_.back().codcat == current) {
                currentRow = r;
                found = true;
            }
        }
        if (currentRow >= 0)
            grid_->setCurrentCell(currentRow, 0);
    });
}

QString frmCATGRID::currentCode() const
{
    const int r = grid_->currentRow();
    // With no current row, currentRow is -1 and the answer is an empty code.
    return r >= 0 && r < static_cast<int>(lines_.size()) ? lines_[static_cast<size_t>(r)].codcat : QString();
}

void frmCATGRID::chooseStaircase(int index)
{
    const QString code = chosenCode(Combokey(3));
    if (index < 0 || code.isEmpty())
        return;
    // The code is padded to three digits: "7" becomes "007". A longer code is left as it is,
    // because rightJustified does not truncate by default.
    staircase_ = code.rightJustified(3, QLatin1Char('0'));
    read();
}

void frmCATGRID::chooseOrder(int order)
{
    // A text typed for one order would be looked for in another field after the change, so it is
    // dropped.
    search_->clear();
    order_ = order;
    // This has no effect after a click, but keeps the buttons right when the order is set from
    // code.
    options_[static_cast<size_t>(order)]->setChecked(true);
    search_->setEnabled(order != 0);
    seek_->setEnabled(order != 0);
    read();
}

void frmCATGRID::cerca()
{
    if (lines_.empty())
        return;
    // The search starts by going back to the first line, and the cursor stays there when the text
    // is empty or nothing matches.
    grid_->setCurrentCell(0, 0);
    const QString text = search_->text().trimmed();
    const QString field = Cadastre::searchField(order_);
    if (text.isEmpty() || field.isEmpty())
        return;
    guarded(objectName(), [&] {
        // The list's own statement narrowed to the lines that match: the first of them in the list's
        // order is the one to reach.
        platform::Params params;
        QString sql = Cadastre::listStatement(staircase_, order_, params);
        // The last " ORDER BY " is the one of the whole statement, even if an inner select has its
        // own. The condition goes in before it and begins with AND, so the statement must already
        // have a WHERE clause there.
        const int orderAt = static_cast<int>(sql.lastIndexOf(QStringLiteral(" ORDER BY ")));
        sql.insert(orderAt, QStringLiteral(" AND ") + likeCondition(field));
        // Parameters are bound by position. The pattern goes to the end because the new condition
        // comes after the others in the statement.
        params.push_back(likePrefixPattern(text));
        const auto rows = db_.rows(sql, params);
        if (rows.empty())
            return;
        const QVariantList &first = rows.front();
        const QString codcat = first.value(Cadastre::listField(QStringLiteral("ACT_CODCAT"))).toString();
        const QString codper = first.value(Cadastre::listField(QStringLiteral("APE_CODPER"))).toString();
        for (int r = 0; r < static_cast<int>(lines_.size()); ++r)
            if (lines_[static_cast<size_t>(r)].codcat == codcat && lines_[static_cast<size_t>(r)].codper == codper) {
                grid_->setCurrentCell(r, grid_->currentColumn() < 0 ? 0 : grid_->currentColumn());
                return;
            }
    });
}

void frmCATGRID::modifica()
{
    const int r = grid_->currentRow();
    if (r < 0 || r >= static_cast<int>(lines_.size()))
        return;
    // A copy, not a reference: read clears lines_, and a reference into it would dangle while its
    // code is still being used.
    const Line line = lines_[static_cast<size_t>(r)];
    runRecord(false, line.codcat, line.codper);
    // The list is read again even after a cancelled change, because the result of the window is
    // not looked at.
    read(line.codcat);
}

void frmCATGRID::inserimento()
{
    // An insertion needs a current row too, since the new row starts as a copy of it. With an
    // empty list nothing happens.
    const int r = grid_->currentRow();
    if (r < 0 || r >= static_cast<int>(lines_.size()))
        return;
    const Line line = lines_[static_cast<size_t>(r)];
    const QString inserted = runRecord(true, line.codcat, line.codper);
    // A cancelled insertion leaves the list and the cursor untouched.
    if (inserted.isEmpty())
        return;
    read(inserted);
}

void frmCATGRID::esci()
{
    close();
    // The main window may be absent, hence the test. Clearing stmpform keeps it from pointing to a
    // window that has been closed.
    if (fMDIMain *main = fMDIMain::instance())
        main->stmpform = nullptr;
}

void frmCATGRID::closeEvent(QCloseEvent *event)
{
    // A hidden column has width 0. Skipping it keeps the width stored earlier, so the column does
    // not come back invisible next time.
    for (int c = 0; c < kColumnCount; ++c)
        if (grid_->columnWidth(c) > 0)
            storeWidth(widthKey(c), grid_->columnWidth(c));
    QWidget::closeEvent(event);
}

void frmCATGRID::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The flag shownOnce_ is handed to the helper so that later show events can be told from the
    // first. The focus moves to the grid only when the helper answers true.
    if (showFirstTimeMaximized(this, shownOnce_))
        grid_->setFocus();
}
