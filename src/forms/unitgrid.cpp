/*
 * Gives the shared behaviour of windows that show the data of one condominium or supercondominium
 * in a grid. A derived window first adds its lists and makes its grid, then connects and fills
 * them; the other methods index lists_ and use grid_ without testing them. UnitGridWindow adds the
 * order options, a search and one editable column. It leaves to the derived class what a row's
 * search key is, how typed text is stored and what the cell then shows.
 */
#include "unitgrid.h"

#include "buttonbar.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/windowstate.h"
#include "platform/celltyping.h"
#include "shell/fMDIMain.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

namespace {

// The editable cell's editor: the keys of a signed decimal number, at most 14 characters.
class SignedDecimalDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The filter reads the length from the editor itself, so the lambda captures it; the view owns
    // the editor through its parent.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setAlignment(Qt::AlignRight);
        installKeyFilter(edit, [edit](int key) { return withinLength(SoloDecimaliSegno(key), edit, 14); });
        return edit;
    }
};

}  // namespace

OwnerGridWindow::OwnerGridWindow(platform::Database &db, std::function<Choices(platform::Database &)> condominiums,
                                 std::function<Choices(platform::Database &)> supercondominiums, int superList,
                                 const QString &widthPrefix, QWidget *parent)
    : QWidget(parent),
      db_(db),
      condominiums_(std::move(condominiums)),
      supercondominiums_(std::move(supercondominiums)),
      superList_(superList),
      widthPrefix_(widthPrefix)
{
}

QLabel *OwnerGridWindow::addList(QGridLayout *select, const char *caption, int row, int column)
{
    auto *list = new QComboBox(this);
    // The name takes the number of lists added so far, before this one is stored: the first call
    // makes Combokey(0), which must be the condominium list, and the call order must agree with
    // superList_.
    list->setObjectName(QStringLiteral("Combokey(%1)").arg(lists_.size()));
    lists_.push_back(list);
    auto *label = new QLabel(QString::fromUtf8(caption), this);
    select->addWidget(label, row, column);
    select->addWidget(list, row, column + 1);
    return label;
}

void OwnerGridWindow::refillOtherOnChoice()
{
    // Qt runs slots in the order they were connected, so a derived window has to connect its own
    // handlers after calling this for them to find the other list already refilled.
    connect(lists_[0], &QComboBox::activated, this, [this] {
        guarded(objectName(), [this] { fillSupers(); });
        condosChosen();
    });
    connect(lists_[static_cast<size_t>(superList_)], &QComboBox::activated, this,
            [this] { guarded(objectName(), [this] { fillCondos(); }); });
}

QTableWidget *OwnerGridWindow::makeGrid(const QStringList &headers, const std::vector<int> &defaultTwips)
{
    grid_ = new QTableWidget(0, static_cast<int>(headers.size()), this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setHorizontalHeaderLabels(headers);
    // The count of defaults decides how many columns get a width, so defaultTwips needs one entry
    // for each header.
    loadColumnWidths(grid_, widthPrefix_, defaultTwips);
    return grid_;
}

void OwnerGridWindow::fillCondos() { fillChoices(lists_[0], condominiums_(db_)); }

void OwnerGridWindow::fillSupers() { fillChoices(lists_[static_cast<size_t>(superList_)], supercondominiums_(db_)); }

bool OwnerGridWindow::ownerChosen() const
{
    return lists_[0]->currentIndex() >= 0 || lists_[static_cast<size_t>(superList_)]->currentIndex() >= 0;
}

void OwnerGridWindow::openOnCurrentCondo()
{
    int current = -1;
    // The index is noted before the supercondominiums are read, and the choice waits until both
    // lists have been dealt with. If the condominiums cannot be read, current stays -1 and nothing
    // is chosen.
    guarded(objectName(), [&] {
        fillCondos();
        current = lastEntryNamed(lists_[0], CondominioCorrente);
        fillSupers();
    });
    if (current >= 0)
        chooseCondo(current);
}

void OwnerGridWindow::leave()
{
    // Read before closing, while the list still shows the choice. With a supercondominium chosen
    // instead, the current condominium becomes empty.
    CondominioCorrente = lists_[0]->currentIndex() >= 0 ? lists_[0]->currentText() : QString();
    close();
    if (fMDIMain *main = fMDIMain::instance())
        main->stmpform = nullptr;
}

void OwnerGridWindow::closeEvent(QCloseEvent *event)
{
    // Runs for every way of closing, not just leave(), and needs makeGrid() to have been called.
    saveColumnWidths(grid_, widthPrefix_, grid_->columnCount());
    QWidget::closeEvent(event);
}

void OwnerGridWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Later shows, such as after being hidden, stop here, so opened() runs once per window. The
    // timer is bound to this window and is dropped if the window is destroyed first.
    if (!showFirstTimeMaximized(this, shownOnce_))
        return;
    // Once showing, maximising and activating the child window are over.
    QTimer::singleShot(0, this, [this] { opened(); });
}

QHBoxLayout *UnitGridWindow::makeSearchBar(const std::vector<const char *> &captions)
{
    auto *bar = new QHBoxLayout;
    for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
        auto *option = new QRadioButton(QString::fromUtf8(captions[static_cast<size_t>(i)]), this);
        option->setObjectName(QStringLiteral("OptionTBP(%1)").arg(i));
        bar->addWidget(option);
        connect(option, &QRadioButton::clicked, this, [this, i] { chooseOrder(i); });
        options_.push_back(option);
    }
    // setChecked() does not emit clicked, so chooseOrder() is not called while the window is being
    // built. At least one caption is needed for options_[0] to exist.
    options_[0]->setChecked(true);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("Text1"));
    search_->setEnabled(false);
    seek_ = new QPushButton(this);
    seek_->setObjectName(QStringLiteral("Cmd_seek"));
    seek_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    seek_->setEnabled(false);
    bar->addWidget(search_, 1);
    bar->addWidget(seek_);
    connect(seek_, &QPushButton::clicked, this, [this] { cerca(); });
    pressOnEnterAndEsc(this, seek_, nullptr);
    return bar;
}

QTableWidget *UnitGridWindow::makeUnitGrid(const QStringList &headers, int editable,
                                           const std::vector<int> &defaultTwips)
{
    editable_ = editable;
    makeGrid(headers, defaultTwips);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    // A view does not take ownership of its delegates, so the grid is made the parent to have it
    // deleted along with it.
    grid_->setItemDelegateForColumn(editable, new SignedDecimalDelegate(grid_));
    connect(grid_, &QTableWidget::cellClicked, this, [this] { search_->clear(); });
    // The order matters: cellEdited() stores or refuses the text first, then storedText() reads
    // what is now held, so a refused entry gives way to the earlier value.
    platform::showStoredWhenTyped(grid_, editable, [this](int row, const QString &typed) {
        cellEdited(row, typed);
        return storedText(row);
    });
    return grid_;
}

void UnitGridWindow::showRowTexts(const std::vector<QStringList> &rows)
{
    // Keeps the grid's own signals, such as cellChanged and currentCellChanged, from reaching the
    // window while rows are filled in. The model is a separate object and still announces its new
    // rows.
    const QSignalBlocker filling(grid_);
    grid_->clearContents();
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const QStringList &texts = rows[static_cast<size_t>(r)];
        for (int c = 0; c < grid_->columnCount(); ++c) {
            // value() gives an empty string when a row has fewer texts than the grid has columns,
            // so each cell gets an item with its flags set.
            auto *item = new QTableWidgetItem(texts.value(c));
            if (c == editable_)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            else
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid_->setItem(r, c, item);
        }
    }
    if (!rows.empty())
        grid_->setCurrentCell(0, 0);
}

void UnitGridWindow::setSearching(bool searching)
{
    for (QComboBox *list : lists_)
        list->setEnabled(!searching);
    search_->setEnabled(searching);
    seek_->setEnabled(searching);
}

void UnitGridWindow::cerca()
{
    const int rows = grid_->rowCount();
    if (rows == 0)
        return;
    // Going to the first row beforehand settles the outcome for an empty text and for no match:
    // both end there. The text "ab" finds the first key starting with "AB" or "ab", and an empty
    // key never matches because the text is not empty by then.
    grid_->setCurrentCell(0, 0);
    const QString text = search_->text().trimmed();
    if (text.isEmpty())
        return;
    for (int r = 0; r < rows; ++r)
        if (searchKey(r).startsWith(text, Qt::CaseInsensitive)) {
            grid_->setCurrentCell(r, 0);
            return;
        }
}
