#include "frmMILLGRID.h"

#include "milltables.h"

#include "condominiums/supercondominiums.h"
#include "forms/selectors.h"
#include "forms/windowstate.h"
#include "forms/guard.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/units.h"
#include "platform/waitcursor.h"
#include "forms/fieldwidgets.h"
#include "shell/fMDIMain.h"
#include "shell/funzioni.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kValueColumn = 5;
// Widths in twips until the user sets them: together they fit a screen 1280 pixels wide, value
// column included.
constexpr int kDefaultWidths[6] = {2400, 1500, 3200, 3200, 2800, 2200};
const QString kValuesWidthPrefix = QStringLiteral("MillgridCol");

// The value cell's editor: the keys of a signed decimal number, at most 14 characters.
class ValueDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setAlignment(Qt::AlignRight);
        installKeyFilter(edit, [edit](int key) {
            if (edit->text().length() >= 14 && !edit->hasSelectedText())
                return 0;  // full: every further key is dropped, Backspace included
            return SoloDecimaliSegno(key);
        });
        return edit;
    }
};

void valuesListError()
{
    platform::MsgBox(QStringLiteral("Selezionare Supercondominio o Condominio e tabella"));
}

}  // namespace

frmMILLGRID::frmMILLGRID(platform::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("frmMILLGRID"));
    setWindowTitle(QStringLiteral("Valori millesimali"));
    auto *layout = new QVBoxLayout(this);

    auto *select = new QGridLayout;
    const char *labels[] = {"Condominio", "Tabella millesimale", "Supercondominio", "Scala"};
    for (int i = 0; i < 4; ++i) {
        lists_[i] = new QComboBox(this);
        lists_[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
        lists_[i]->installEventFilter(this);
    }
    const int place[][2] = {{0, 0}, {1, 2}, {0, 2}, {1, 0}};
    QLabel *staircaseLabel = nullptr;
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(QString::fromUtf8(labels[i]), this);
        if (i == 3)
            staircaseLabel = label;
        select->addWidget(label, place[i][0], place[i][1]);
        select->addWidget(lists_[i], place[i][0], place[i][1] + 1);
    }
    const char *optionCaptions[] = {"Scala U.I", "Cognome", "Valore m/m", "Descrizione U.I."};
    auto *optionBar = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        options_[i] = new QRadioButton(QString::fromUtf8(optionCaptions[i]), this);
        options_[i]->setObjectName(QStringLiteral("OptionTBP(%1)").arg(i));
        optionBar->addWidget(options_[i]);
        connect(options_[i], &QRadioButton::clicked, this, [this, i] { chooseOrder(i); });
    }
    options_[0]->setChecked(true);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("Text1"));
    search_->setEnabled(false);
    seek_ = new QPushButton(this);
    seek_->setObjectName(QStringLiteral("Cmd_seek"));
    seek_->setEnabled(false);
    seek_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    seek_->setDefault(true);
    optionBar->addWidget(search_, 1);
    optionBar->addWidget(seek_);
    select->addLayout(optionBar, 2, 0, 1, 4);
    layout->addLayout(select);

    grid_ = new QTableWidget(0, 6, this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    grid_->setItemDelegateForColumn(kValueColumn, new ValueDelegate(grid_));
    grid_->setHorizontalHeaderLabels(
        {QStringLiteral("Scala"), QStringLiteral("U.I."), QStringLiteral("Descrizione U.I."), QStringLiteral("Cognome"),
         QStringLiteral("Nome"), QStringLiteral("Valore m/m")});
    loadColumnWidths(grid_, kValuesWidthPrefix, std::vector<int>(std::begin(kDefaultWidths), std::end(kDefaultWidths)));
    layout->addWidget(grid_, 1);

    auto *totalsBar = new QHBoxLayout;
    const char *totalCaptions[] = {"Totale calcolato", "Totale impostato"};
    for (int i = 0; i < 2; ++i) {
        totals_[i] = new QLabel(this);
        totals_[i]->setObjectName(QStringLiteral("Labeltot(%1)").arg(i));
        totals_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totalsBar->addWidget(new QLabel(QString::fromUtf8(totalCaptions[i]), this));
        totalsBar->addWidget(totals_[i], 1);
    }
    layout->addLayout(totalsBar);

    auto *buttons = new QHBoxLayout;
    auto *agg = new QPushButton(QStringLiteral("&Adegua tot. impostato"), this);
    agg->setObjectName(QStringLiteral("Cmd_agg"));
    agg->setToolTip(QStringLiteral("Adegua il totale impostato della tabella milessimale con il totale calcolato"));
    auto *exit = new QPushButton(QStringLiteral("&Esci"), this);
    exit->setObjectName(QStringLiteral("Cmd_esci"));
    exit->setToolTip(QStringLiteral("Esci dai valori millesimali"));
    for (QPushButton *b : {agg, exit}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(agg, &QPushButton::clicked, this, [this] { adegua(); });
    connect(exit, &QPushButton::clicked, this, [this] { esci(); });
    connect(seek_, &QPushButton::clicked, this, [this] { cerca(); });
    connect(search_, &QLineEdit::returnPressed, this, [this] { cerca(); });
    connect(grid_, &QTableWidget::cellClicked, this, [this] { search_->clear(); });
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!filling_ && item->column() == kValueColumn)
            valueEdited(item->row(), item->text());
    });
    connect(lists_[0], &QComboBox::activated, this, [this](int i) { chooseCondo(i); });
    connect(lists_[2], &QComboBox::activated, this, [this](int i) { chooseSuper(i); });
    connect(lists_[3], &QComboBox::activated, this, [this](int i) { chooseStaircase(i); });
    connect(lists_[1], &QComboBox::activated, this, [this](int i) { chooseTable(i); });

    // Opening.
    int current = -1;
    guarded(objectName(), [&] {
        fillCondos();
        current = lastEntryNamed(lists_[0], CondominioCorrente);
        fillSupers();
    });
    if (current >= 0)
        chooseCondo(current);

    if (ModoOlmeto) {
        options_[0]->setText(QStringLiteral("Comparto U.I."));
        grid_->horizontalHeaderItem(0)->setText(QStringLiteral("Comparto"));
        grid_->setColumnHidden(1, true);
        staircaseLabel->setText(QStringLiteral("Comparto"));
    } else {
        options_[2]->hide();
        options_[3]->hide();
    }
}

void frmMILLGRID::fillCondos() { fillChoices(lists_[0], Condominiums::all(db_)); }

void frmMILLGRID::fillSupers() { fillChoices(lists_[2], Supercondominiums::all(db_)); }

bool frmMILLGRID::ownerChosen() const { return lists_[0]->currentIndex() >= 0 || lists_[2]->currentIndex() >= 0; }

int frmMILLGRID::currentRow() const { return grid_->currentRow(); }

void frmMILLGRID::clearGrid()
{
    rows_.clear();
    showRows();
    Totaleval = 0;
    Totaletab = 0;
    showTotals();
}

void frmMILLGRID::showTotals()
{
    totals_[0]->setText(MillValues::format(Totaleval));
    totals_[1]->setText(MillValues::format(Totaletab));
}

void frmMILLGRID::showRows()
{
    filling_ = true;
    grid_->clearContents();
    grid_->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const MillValueRow &row = rows_[static_cast<size_t>(r)];
        const QString texts[] = {row.scala, row.descb, row.descr, row.cognome, row.nome, MillValues::format(row.valore)};
        for (int c = 0; c < 6; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            if (c == kValueColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            else
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid_->setItem(r, c, item);
        }
    }
    if (!rows_.empty())
        grid_->setCurrentCell(0, 0);
    filling_ = false;
}

void frmMILLGRID::chooseCondo(int index)
{
    lists_[0]->setCurrentIndex(index);
    if (index < 0)
        return;
    try {
        txtKey = chosenCode(lists_[0]);
        fillChoices(lists_[3], Condominiums::staircases(db_, txtKey, ModoOlmeto));
        txtKeySc.clear();
        fillChoices(lists_[1], MillTables::choices(db_, {false, txtKey}));
        clearGrid();
    } catch (const platform::DbError &) {
        valuesListError();
    }
}

void frmMILLGRID::chooseSuper(int index)
{
    lists_[2]->setCurrentIndex(index);
    if (index < 0)
        return;
    try {
        txtKeyS = chosenCode(lists_[2]);
        fillChoices(lists_[1], MillTables::choices(db_, {true, txtKeyS}));
        clearGrid();
    } catch (const platform::DbError &) {
        valuesListError();
    }
}

void frmMILLGRID::chooseStaircase(int index)
{
    lists_[3]->setCurrentIndex(index);
    if (index < 0)
        return;
    txtKeySc = chosenCode(lists_[3]);
    if (lists_[1]->currentIndex() >= 0)
        chooseTable(lists_[1]->currentIndex());
}

void frmMILLGRID::chooseTable(int index)
{
    lists_[1]->setCurrentIndex(index);
    if (index < 0 || !ownerChosen())
        return;
    try {
        txtKey1 = chosenCode(lists_[1]);
        Totaletab = db_.scalar(QStringLiteral("select ATB_TOT from ANTBMILL where ATB_CODTBM = ?"), {txtKey1}, 0.0)
                        .toDouble();
        fillGrid(MillValues::Order::Scala);
        Totaleval = MillValues::total(db_, txtKey1, staircase());
        showTotals();
    } catch (const platform::DbError &) {
        valuesListError();
    }
}

QString frmMILLGRID::staircase() const { return lists_[3]->currentIndex() >= 0 ? txtKeySc : QString(); }

void frmMILLGRID::fillGrid(MillValues::Order order)
{
    rows_ = MillValues::fill(db_, txtKey1, staircase(), order);
    showRows();
}

void frmMILLGRID::chooseOrder(int option)
{
    options_[option]->setChecked(true);
    search_->clear();
    platform::WaitCursor wait;
    const bool byStaircase = option == 0;
    for (QComboBox *list : lists_)
        list->setEnabled(byStaircase);
    search_->setEnabled(!byStaircase);
    seek_->setEnabled(!byStaircase);
    order_ = static_cast<MillValues::Order>(option);
    guarded(objectName(), [this] { fillGrid(order_); });
}

void frmMILLGRID::cerca()
{
    if (rows_.empty())
        return;
    grid_->setCurrentCell(0, 0);
    const QString text = search_->text().trimmed();
    if (text.isEmpty())
        return;
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const MillValueRow &row = rows_[static_cast<size_t>(r)];
        QString candidate;
        switch (order_) {
        case MillValues::Order::Cognome: candidate = row.cognome; break;
        case MillValues::Order::Valore: candidate = MillValues::searchText(row.valore); break;
        case MillValues::Order::Descrizione: candidate = row.descr; break;
        case MillValues::Order::Scala: return;
        }
        if (candidate.startsWith(text, Qt::CaseInsensitive)) {
            grid_->setCurrentCell(r, 0);
            return;
        }
    }
}

void frmMILLGRID::valueEdited(int row, const QString &text)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    const std::optional<double> value = MillValues::parseValue(text);
    if (!value) {
        platform::MsgBox(QStringLiteral("Valore non valido!"), platform::Buttons::Ok, platform::Icon::Critical);
        return;
    }
    guarded(objectName(), [&] {
        MillValueRow &r = rows_[static_cast<size_t>(row)];
        MillValues::setValue(db_, r, *value);
        r.valore = *value;
        Totaleval = MillValues::total(db_, txtKey1, staircase());
        totals_[0]->setText(MillValues::format(Totaleval));
    });
}

void frmMILLGRID::adegua()
{
    auto refuse = [](const QString &text) {
        platform::MsgBox(text, platform::Buttons::Ok, platform::Icon::Critical);
    };
    if (!ownerChosen())
        return refuse(QStringLiteral("Selezionare un condominio o un supercondominio !"));
    if (lists_[3]->currentIndex() >= 0)
        return refuse(ModoOlmeto ? QStringLiteral("Non selezionare il comparto!")
                                 : QStringLiteral("Non selezionare la scala!"));
    if (lists_[1]->currentIndex() < 0)
        return refuse(QStringLiteral("Selezionare una tabella millesimale !"));
    if (rows_.empty())
        return refuse(QStringLiteral("Valori millesimali non presenti, funzione non disponibile !"));
    const int r = std::max(0, currentRow());
    guarded(objectName(), [&] {
        MillValues::adjust(db_, rows_[static_cast<size_t>(r)].codtbm, Totaleval);
        totals_[1]->setText(MillValues::format(Totaleval));
    });
}

void frmMILLGRID::esci()
{
    if (!IsVuoto(txtKey1)) {
        QString question;
        guarded(objectName(), [&] { question = MillValues::exitQuestion(db_, txtKey1); });
        if (!question.isEmpty()
            && platform::MsgBox(question, platform::Buttons::YesNo, platform::Icon::Question, platform::kHelpIndex)
                   == platform::Answer::Yes)
            adegua();
    }
    CondominioCorrente = lists_[0]->currentIndex() >= 0 ? lists_[0]->currentText() : QString();
    close();
    if (fMDIMain *main = fMDIMain::instance())
        main->stmpform = nullptr;
}

void frmMILLGRID::closeEvent(QCloseEvent *event)
{
    saveColumnWidths(grid_, kValuesWidthPrefix, 6);
    QWidget::closeEvent(event);
}

void frmMILLGRID::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!showFirstTimeMaximized(this, shownOnce_))
        return;
    // The focus that the opening moves through the lists (showing, maximising, activating the child
    // window, with any reason) is its first: it empties nothing.
    QTimer::singleShot(0, this, [this] { prima_ = false; });
}

bool frmMILLGRID::eventFilter(QObject *watched, QEvent *event)
{
    if (!prima_ && focusGivenByUser(event) && lists_[0]->isEnabled()) {
        if (watched == lists_[0]) {
            guarded(objectName(), [this] { fillSupers(); });
            lists_[1]->clear();
            lists_[1]->setCurrentIndex(-1);
        } else if (watched == lists_[2]) {
            guarded(objectName(), [this] { fillCondos(); });
        }
    }
    return QWidget::eventFilter(watched, event);
}
