#include "frmSALGRID.h"

#include "condominiums/condominiums.h"
#include "condominiums/supercondominiums.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/selectors.h"
#include "forms/windowstate.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "shell/fMDIMain.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"
#include "years/years.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kAmountColumn = 5;
const QString kSalgridWidthPrefix = QStringLiteral("SalgridCol");

// The amount cell's editor: the keys of a signed decimal number, at most 14 characters.
class AmountDelegate : public QStyledItemDelegate {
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

// "0.00": two decimals, decimal comma, no thousands separator.
QString amountText(double value)
{
    QLocale locale(QLocale::Italian, QLocale::Italy);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 2);
}

void refuse(const QString &text) { platform::MsgBox(text, platform::Buttons::Ok, platform::Icon::Critical); }

}  // namespace

frmSALGRID::frmSALGRID(platform::Database &db, QWidget *parent)
    : QWidget(parent), db_(db), closed_(TipoSaldi == QLatin1String("C"))
{
    setObjectName(QStringLiteral("frmSALGRID"));
    auto *layout = new QVBoxLayout(this);

    auto *select = new QGridLayout;
    const char *labels[] = {"Condominio", "Gestione", "Supercondominio", "Rata"};
    const int place[][2] = {{0, 0}, {1, 0}, {0, 2}, {1, 2}};
    for (int i = 0; i < 4; ++i) {
        lists_[i] = new QComboBox(this);
        lists_[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
        lists_[i]->installEventFilter(this);
        select->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), place[i][0], place[i][1]);
        select->addWidget(lists_[i], place[i][0], place[i][1] + 1);
    }
    auto *optionBar = new QHBoxLayout;
    const char *optionCaptions[] = {"Scala U.I", "Cognome"};
    for (int i = 0; i < 2; ++i) {
        options_[i] = new QRadioButton(QString::fromUtf8(optionCaptions[i]), this);
        options_[i]->setObjectName(QStringLiteral("OptionTBP(%1)").arg(i));
        optionBar->addWidget(options_[i]);
        connect(options_[i], &QRadioButton::clicked, this, [this, i] { chooseOrder(i); });
    }
    options_[0]->setChecked(true);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("Text1"));
    search_->setMaxLength(30);
    search_->setEnabled(false);
    seek_ = new QPushButton(this);
    seek_->setObjectName(QStringLiteral("Cmd_seek"));
    seek_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    seek_->setEnabled(false);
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
    grid_->setItemDelegateForColumn(kAmountColumn, new AmountDelegate(grid_));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Scala"), QStringLiteral("U.I."), QStringLiteral("Descrizione U.I."),
                                      QStringLiteral("Cognome"), QStringLiteral("Nome"), QStringLiteral("Saldo")});
    loadColumnWidths(grid_, kSalgridWidthPrefix, 6);
    layout->addWidget(grid_, 1);

    auto *totalBar = new QHBoxLayout;
    auto *totalLabel = new QLabel(QStringLiteral("Totale rata"), this);
    totalLabel->setObjectName(QStringLiteral("lbl(3)"));
    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("Labeltot(0)"));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalBar->addStretch(1);
    totalBar->addWidget(totalLabel);
    totalBar->addWidget(total_);
    layout->addLayout(totalBar);

    auto *buttons = new QHBoxLayout;
    auto *ini = new QPushButton(QStringLiteral("&Inizializza"), this);
    ini->setObjectName(QStringLiteral("Cmd_ini"));
    ini->setToolTip(QStringLiteral("Inizializza l'archivio richieste per un nuova rata di gestione chiusa"));
    auto *exit = new QPushButton(QStringLiteral("&Esci"), this);
    exit->setObjectName(QStringLiteral("Cmd_esci"));
    for (QPushButton *b : {ini, exit}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(ini, &QPushButton::clicked, this, [this] { inizializza(); });
    connect(exit, &QPushButton::clicked, this, [this] { esci(); });
    connect(seek_, &QPushButton::clicked, this, [this] { cerca(); });
    connect(search_, &QLineEdit::returnPressed, this, [this] { cerca(); });
    connect(grid_, &QTableWidget::cellClicked, this, [this] { search_->clear(); });
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!filling_ && item->column() == kAmountColumn)
            amountEdited(item->row(), item->text());
    });
    connect(lists_[0], &QComboBox::activated, this, [this](int i) { chooseCondo(i); });
    connect(lists_[2], &QComboBox::activated, this, [this](int i) { chooseSuper(i); });
    connect(lists_[1], &QComboBox::activated, this, [this](int i) { chooseYear(i); });
    connect(lists_[3], &QComboBox::activated, this, [this](int i) { chooseCause(i); });

    // Opening.
    int current = -1;
    guarded(objectName(), [&] {
        fillCondos();
        current = lastEntryNamed(lists_[0], CondominioCorrente);
        fillSupers();
    });
    if (current >= 0)
        chooseCondo(current);

    setWindowTitle(closed_ ? QStringLiteral("Saldi gestione chiusa") : QStringLiteral("Modifica importi rate"));
    lists_[3]->setEnabled(!closed_);
}

void frmSALGRID::fillCondos() { fillChoices(lists_[0], Condominiums::all(db_)); }

void frmSALGRID::fillSupers() { fillChoices(lists_[2], Supercondominiums::all(db_)); }

bool frmSALGRID::ownerChosen() const { return lists_[0]->currentIndex() >= 0 || lists_[2]->currentIndex() >= 0; }

InstalmentGrid::Scope frmSALGRID::scope() const
{
    InstalmentGrid::Scope s;
    s.super = Consup == QLatin1String("S");
    s.codcon = txtKey;
    s.codsup = txtKeyS;
    s.codges = txtKeyG;
    s.codcau = txtKey1;
    s.dtscad = txtDate;
    s.closedMode = closed_;
    return s;
}

void frmSALGRID::showTotal() { total_->setText(amountText(Totaleval)); }

void frmSALGRID::clearGrid()
{
    rows_.clear();
    showRows();
    Totaleval = 0;
}

void frmSALGRID::showRows()
{
    filling_ = true;
    grid_->clearContents();
    grid_->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const InstalmentGrid::Row &row = rows_[static_cast<size_t>(r)];
        const QString texts[] = {row.scala, row.descb, row.descr, row.cognome, row.nome, amountText(row.importo)};
        for (int c = 0; c < 6; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            if (c == kAmountColumn)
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

void frmSALGRID::showAmount(int row)
{
    filling_ = true;
    grid_->item(row, kAmountColumn)->setText(amountText(rows_[static_cast<size_t>(row)].importo));
    filling_ = false;
}

void frmSALGRID::chooseCondo(int index)
{
    lists_[0]->setCurrentIndex(index);
    if (index < 0)
        return;
    chooseQuietly(lists_[2], -1);
    Consup = QStringLiteral("C");
    txtKey = chosenCode(lists_[0]);
    guarded(objectName(), [this] { fillChoices(lists_[1], Years::ofOwner(db_, {true, txtKey})); });
    lists_[3]->clear();
    clearGrid();
    showTotal();
}

void frmSALGRID::chooseSuper(int index)
{
    lists_[2]->setCurrentIndex(index);
    if (index < 0)
        return;
    chooseQuietly(lists_[0], -1);
    Consup = QStringLiteral("S");
    txtKeyS = chosenCode(lists_[2]);
    guarded(objectName(), [this] { fillChoices(lists_[1], Years::ofOwner(db_, {false, txtKeyS})); });
    lists_[3]->clear();
    clearGrid();
    showTotal();
}

void frmSALGRID::chooseYear(int index)
{
    lists_[1]->setCurrentIndex(index);
    if (index < 0)
        return;
    txtKeyG = chosenCode(lists_[1]);
    guarded(objectName(), [this] { fillChoices(lists_[3], InstalmentGrid::causes(db_, txtKeyG, closed_)); });
    clearGrid();
    // The adjustment causal is the closed year's only cause: it is chosen at once.
    if (closed_ && lists_[3]->count() > 0)
        chooseCause(0);
    showTotal();
}

void frmSALGRID::chooseCause(int index)
{
    lists_[3]->setCurrentIndex(index);
    if (index < 0 || !ownerChosen())
        return;
    Totaleval = 0;
    txtKey1 = chosenCode(lists_[3]);
    guarded(objectName(), [this] {
        txtDate = InstalmentGrid::dueDate(db_, txtKey1);
        loadRows(InstalmentGrid::Order::Scala, true);
    });
    showTotal();
}

void frmSALGRID::loadRows(InstalmentGrid::Order order, bool withTotal)
{
    order_ = order;
    rows_ = InstalmentGrid::load(db_, scope(), order);
    if (withTotal)
        Totaleval = InstalmentGrid::total(rows_);
    showRows();
}

void frmSALGRID::chooseOrder(int option)
{
    options_[option]->setChecked(true);
    if (rows_.empty())
        return;
    search_->clear();
    platform::WaitCursor wait;
    const bool byStaircase = option == 0;
    lists_[0]->setEnabled(byStaircase);
    lists_[1]->setEnabled(byStaircase);
    lists_[2]->setEnabled(byStaircase);
    lists_[3]->setEnabled(byStaircase && !closed_);
    search_->setEnabled(!byStaircase);
    seek_->setEnabled(!byStaircase);
    guarded(objectName(), [&] {
        loadRows(byStaircase ? InstalmentGrid::Order::Scala : InstalmentGrid::Order::Cognome, false);
    });
}

void frmSALGRID::cerca()
{
    if (rows_.empty())
        return;
    grid_->setCurrentCell(0, 0);
    const QString text = search_->text().trimmed();
    if (text.isEmpty())
        return;
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r)
        if (rows_[static_cast<size_t>(r)].cognome.startsWith(text, Qt::CaseInsensitive)) {
            grid_->setCurrentCell(r, 0);
            return;
        }
}

void frmSALGRID::amountEdited(int row, const QString &text)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    const std::optional<double> amount = InstalmentGrid::parseAmount(text);
    if (!amount) {
        refuse(InstalmentGrid::kInvalidValue);
        showAmount(row);
        return;
    }
    InstalmentGrid::Row &r = rows_[static_cast<size_t>(row)];
    std::optional<Refusal> refusal;
    InstalmentGrid::Saved saved;
    const bool ok = guarded(objectName(), [&] { refusal = InstalmentGrid::saveAmount(db_, scope(), r, *amount, saved); });
    if (ok && !refusal) {
        r.importo = *amount;
        Totaleval = saved.total;
        showTotal();
    } else if (refusal) {
        showRefusal(*refusal);
    }
    showAmount(row);
}

void frmSALGRID::inizializza()
{
    if (!ownerChosen())
        return refuse(QStringLiteral("Selezionare un condominio o un supercondominio !"));
    if (lists_[3]->currentIndex() < 0)
        return refuse(QStringLiteral("Selezionare una rata!"));
    platform::WaitCursor wait;
    std::optional<Refusal> refusal;
    guarded(objectName(), [&] {
        refusal = InstalmentGrid::initialize(db_, scope());
        if (refusal)
            return;
        Totaleval = 0;
        loadRows(InstalmentGrid::Order::Scala, true);
        showTotal();
    });
    if (refusal) {
        wait.restore();
        showRefusal(*refusal);
    }
}

void frmSALGRID::esci()
{
    CondominioCorrente = lists_[0]->currentIndex() >= 0 ? lists_[0]->currentText() : QString();
    close();
    if (fMDIMain *main = fMDIMain::instance())
        main->stmpform = nullptr;
}

void frmSALGRID::closeEvent(QCloseEvent *event)
{
    saveColumnWidths(grid_, kSalgridWidthPrefix, 6);
    QWidget::closeEvent(event);
}

void frmSALGRID::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!showFirstTimeMaximized(this, shownOnce_))
        return;
    QTimer::singleShot(0, this, [this] {
        prima_ = false;
        bool present = true;
        guarded(objectName(), [&] { present = db_.columnExists(QStringLiteral("ANGEST"), QStringLiteral("AGE_MOVSGC")); });
        if (!present) {
            platform::MsgBox(QStringLiteral("Prima di usare questa funzione effettuare aggiornamento struttura dati!"),
                             platform::Buttons::Ok, platform::Icon::Information);
            close();
        }
    });
}

bool frmSALGRID::eventFilter(QObject *watched, QEvent *event)
{
    if (!prima_ && focusGivenByUser(event)) {
        if (watched == lists_[0] && lists_[0]->isEnabled())
            guarded(objectName(), [this] { fillSupers(); });
        else if (watched == lists_[2] && lists_[2]->isEnabled())
            guarded(objectName(), [this] { fillCondos(); });
    }
    return QWidget::eventFilter(watched, event);
}
