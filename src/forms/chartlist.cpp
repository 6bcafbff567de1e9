#include "chartlist.h"

#include "guard.h"
#include "likesearch.h"
#include "listwindow.h"
#include "windowstate.h"

#include "platform/msgbox.h"
#include "platform/recordsetmodel.h"
#include "platform/settings.h"
#include "platform/units.h"
#include "shell/fMDIMain.h"
#include "shell/funzioni.h"
#include "shell/globals.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The grid's view of the chart rows: amounts in the Italian format, one column open to typing.
class ChartModel : public platform::RecordsetModel {
public:
    ChartModel(platform::Recordset &rs, QSet<int> amountFields, int editableField,
               std::function<void(int row, const QString &text)> edited)
        : platform::RecordsetModel(rs), amounts_(std::move(amountFields)), editable_(editableField),
          edited_(std::move(edited))
    {
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (amounts_.contains(index.column())) {
            if (role == Qt::TextAlignmentRole)
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            if (role == Qt::DisplayRole) {
                const QVariant v = platform::RecordsetModel::data(index, Qt::EditRole);
                return v.isNull() ? QVariant(QString()) : QVariant(FormatoImporto(v.toDouble()));
            }
        }
        return platform::RecordsetModel::data(index, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() == editable_)
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || index.column() != editable_)
            return false;
        edited_(index.row(), value.toString());
        return true;
    }

private:
    QSet<int> amounts_;
    int editable_;
    std::function<void(int, const QString &)> edited_;
};

class LimitedDelegate : public QStyledItemDelegate {
public:
    LimitedDelegate(int maxLength, QObject *parent) : QStyledItemDelegate(parent), max_(maxLength) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setMaxLength(max_);
        return editor;
    }

private:
    int max_;
};

ModalHook &modalHook()
{
    static ModalHook hook;
    return hook;
}

}  // namespace

void setModalHook(ModalHook hook) { modalHook() = std::move(hook); }

void runModal(QDialog &dialog)
{
    if (modalHook())
        modalHook()(dialog);
    else
        dialog.exec();
}

ChartListWindow::ChartListWindow(platform::Database &db, ChartListParams params, QWidget *parent)
    : QWidget(parent), db_(db), params_(std::move(params))
{
    setObjectName(params_.name);
    setWindowTitle(params_.caption);

    layout_ = new QVBoxLayout(this);
    auto *picSelect = new QWidget(this);
    picSelect->setObjectName(QStringLiteral("picSelect"));
    auto *sel = new QGridLayout(picSelect);
    const char *labels[3] = {"Condominio", "Supercondominio", "Gestione"};
    const int rows[3] = {0, 0, 1};
    const int cols[3] = {0, 2, 0};
    for (int i = 0; i < 3; ++i) {
        combos_[i] = new QComboBox(picSelect);
        combos_[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
        combos_[i]->setMinimumWidth(platform::twipsToPixels(2295));
        sel->addWidget(new QLabel(QString::fromUtf8(labels[i]), picSelect), rows[i], cols[i]);
        sel->addWidget(combos_[i], rows[i], cols[i] + 1);
    }
    sel->setColumnStretch(4, 1);
    layout_->addWidget(picSelect);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setStyleSheet(QStringLiteral("QTableView { background-color: rgb(255, 255, 0); }"));
    grid_->setEditTriggers(params_.editableField.isEmpty()
                               ? QAbstractItemView::NoEditTriggers
                               : QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                                     | QAbstractItemView::EditKeyPressed);
    grid_->setItemDelegate(new LimitedDelegate(params_.editableMaxLength, grid_));
    grid_->installEventFilter(this);
    layout_->addWidget(grid_, 1);
    buttons_ = new QHBoxLayout;
    layout_->addLayout(buttons_);

    selection_ = new OwnerSelection(db_, params_.owners, combos_[0], combos_[1], combos_[2], this);
    connect(selection_, &OwnerSelection::ownerChosen, this, &ChartListWindow::ownerChosen);
    connect(selection_, &OwnerSelection::yearPicked, this, &ChartListWindow::yearChosen);

    openRows(QVariant());  // the empty placeholder until a year is chosen
    for (int c = 0; c < static_cast<int>(params_.columns.size()); ++c) {
        const int f = rs_->fieldIndex(params_.columns[static_cast<size_t>(c)].field);
        int width = storedColumnWidth(params_.widthKeyPrefix, c, params_.columns[static_cast<size_t>(c)].defaultWidth);
        // Until the user sets a width, no heading is cut.
        if (!hasColumnWidth(params_.widthKeyPrefix, c))
            width = std::max(width, grid_->horizontalHeader()->sectionSizeHint(f));
        grid_->setColumnWidth(f, width);
    }
    selection_->load();
}

ChartListWindow::~ChartListWindow()
{
    grid_->setModel(nullptr);
    delete model_;
}

QPushButton *ChartListWindow::addButton(const QString &objectName, const QString &caption, const QString &tip)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    button->setToolTip(tip);
    button->setAutoDefault(false);
    buttons_->addWidget(button);
    return button;
}

QString ChartListWindow::widthKey(int column) const
{
    return columnWidthKey(params_.widthKeyPrefix, column);
}

void ChartListWindow::openRows(const QVariant &year)
{
    std::vector<int> widths;
    if (model_)
        for (int f = 0; f < model_->columnCount(); ++f)
            widths.push_back(grid_->columnWidth(f));
    auto rs = std::make_unique<platform::Recordset>(db_, params_.rowsSql, platform::Params{year});
    QSet<int> amounts;
    for (const ChartColumn &c : params_.columns)
        if (c.amount)
            amounts.insert(rs->fieldIndex(c.field));
    const int editable = params_.editableField.isEmpty() ? -1 : rs->fieldIndex(params_.editableField);
    auto *model = new ChartModel(*rs, amounts, editable, [this](int row, const QString &text) {
        guarded(params_.name, [&] {
            rs_->setAbsolutePosition(row);
            const QVariantMap before = currentValues();
            descriptionEdited(before, text);
            // The grid is still closing its editor: show the written row once it is done.
            QMetaObject::invokeMethod(this, [this, row] { reread(row); }, Qt::QueuedConnection);
        });
    });
    QItemSelectionModel *oldSelection = grid_->selectionModel();
    grid_->setModel(model);
    delete oldSelection;
    delete model_;
    model_ = model;
    rs_ = std::move(rs);

    QHeaderView *header = grid_->horizontalHeader();
    for (int f = 0; f < rs_->fieldCount(); ++f)
        grid_->setColumnHidden(f, true);
    for (int c = 0; c < static_cast<int>(params_.columns.size()); ++c) {
        const ChartColumn &column = params_.columns[static_cast<size_t>(c)];
        const int f = rs_->fieldIndex(column.field);
        model_->setCaption(f, column.caption);
        grid_->setColumnHidden(f, false);
        header->moveSection(header->visualIndex(f), c);
    }
    for (int f = 0; f < static_cast<int>(widths.size()); ++f)
        grid_->setColumnWidth(f, widths[static_cast<size_t>(f)]);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &i) {
        if (!syncing_ && i.isValid() && i.row() < rs_->recordCount())
            rs_->setAbsolutePosition(i.row());
    });
    showCurrent();
}

void ChartListWindow::showCurrent()
{
    syncing_ = true;
    QItemSelectionModel *selection = grid_->selectionModel();
    if (rs_->hasCurrent()) {
        const int column = grid_->currentIndex().isValid() ? grid_->currentIndex().column()
                                                            : grid_->horizontalHeader()->logicalIndex(0);
        const QModelIndex index = model_->index(rs_->absolutePosition(), column);
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        grid_->scrollTo(index);
    } else {
        selection->clear();
    }
    syncing_ = false;
}

QVariantMap ChartListWindow::currentValues() const
{
    QVariantMap values;
    if (!rs_->hasCurrent())
        return values;
    const QStringList names = rs_->fieldNames();
    for (int f = 0; f < names.size(); ++f)
        values.insert(names.at(f).toUpper(), rs_->value(f));
    return values;
}

void ChartListWindow::reread(int position)
{
    syncing_ = true;
    model_->refresh();
    syncing_ = false;
    if (rs_->recordCount() > 0)
        rs_->setAbsolutePosition(position >= 0 && position < rs_->recordCount() ? position : 0);
    showCurrent();
}

void ChartListWindow::ownerChosen()
{
    txtKeyC = selection_->codcon();
    txtKeyS = selection_->codsup();
    try {
        openRows(QVariant());
    } catch (const platform::DbError &) {
        platform::MsgBox(selection_->failureMessage);
    }
}

void ChartListWindow::yearChosen()
{
    txtKeyG = selection_->codges();
    try {
        openRows(txtKeyG);
        yearRead();
        showCurrent();
    } catch (const platform::DbError &) {
        platform::MsgBox(selection_->failureMessage);
    }
}

void ChartListWindow::search(const QString &text, bool keepOnMiss)
{
    if (rs_->recordCount() == 0)
        return;
    rs_->findFirst(likeCondition(params_.searchField), {likePrefixPattern(text)});
    if (rs_->noMatch() && keepOnMiss)
        search_.chop(1);
}

bool ChartListWindow::handleKey(int keyCode)
{
    switch (keyCode) {
    case 8:
        if (!search_.isEmpty()) {
            search_.chop(1);
            search(search_, false);
        } else if (rs_->recordCount() > 0) {
            rs_->moveFirst();
        }
        showCurrent();
        return true;
    case 13:
        modifica();
        return true;
    case 27:
        search_.clear();
        if (rs_->recordCount() > 0)
            rs_->moveFirst();
        showCurrent();
        grid_->viewport()->update();
        return true;
    case 45:
        inserimento();
        return true;
    case 46:
        elimina();
        return true;
    case -1:
    case 33:
    case 34:
    case 38:
    case 39:
    case 40:
        return false;
    default:
        search_ += QChar(keyCode);
        search(search_, true);
        showCurrent();
        return true;
    }
}

bool ChartListWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (params_.searchOnlyInFirstColumn && grid_->currentIndex().isValid()
            && grid_->horizontalHeader()->visualIndex(grid_->currentIndex().column()) != 0)
            return false;
        return handleKey(gridKeyCode(key->key(), key->modifiers()));
    }
    return QWidget::eventFilter(watched, event);
}

void ChartListWindow::esci()
{
    CondominioCorrente = selection_->condominiumText();
    close();
    if (fMDIMain *main = fMDIMain::instance())
        main->stmpform = nullptr;
}

void ChartListWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!showFirstTimeMaximized(this, shownOnce_))
        return;
    grid_->setFocus();
    QTimer::singleShot(0, this, [this] { opened_ = true; });
}

void ChartListWindow::closeEvent(QCloseEvent *event)
{
    for (int c = 0; c < static_cast<int>(params_.columns.size()); ++c) {
        const int f = rs_->fieldIndex(params_.columns[static_cast<size_t>(c)].field);
        storeColumnWidth(params_.widthKeyPrefix, c, grid_->columnWidth(f));
    }
    QWidget::closeEvent(event);
}
