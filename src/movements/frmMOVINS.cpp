#include "frmMOVINS.h"

#include "amounttyping.h"
#include "movements.h"
#include "voucher.h"

#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/selectors.h"
#include "forms/windowstate.h"
#include "platform/clock.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/units.h"
#include "platform/waitcursor.h"
#include "shell/contatori.h"
#include "shell/funzioni.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"
#include "shell/typednumbers.h"
#include "shell/windows.h"

#include "condominiums/condominiums.h"
#include "condominiums/supercondominiums.h"
#include "years/years.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// What the window proposes again at its next opening while the program runs.
struct Remembered {
    QString causale, cashRate, vatRate, withholdingRate;
};
Remembered &remembered()
{
    static Remembered r;
    return r;
}

const QString kMovinsPosition = QStringLiteral("Movins");

QString codeOf(const QComboBox *box, int index)
{
    return index < 0 ? QString() : box->itemData(index).toString();
}

}  // namespace

frmMOVINS::frmMOVINS(platform::Database &db, QWidget *parent) : QWidget(parent), db_(db), steps_(this)
{
    setObjectName(QStringLiteral("frmMOVINS"));
    setWindowTitle(QStringLiteral("Inserimento movimenti contabili"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    step(objectName(), [this] { load(); });
}

QWidget *frmMOVINS::frame()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return sub;
    return this;
}

void frmMOVINS::step(const QString &source, const std::function<void()> &action) { steps_.step(source, action); }

void frmMOVINS::listStep(const std::function<void()> &action) { steps_.listStep(action); }

// ---------------------------------------------------------------------------------------------- build

QLineEdit *frmMOVINS::amountBox(int index, QWidget *parent, int maxLength)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("txtFields(%1)").arg(index));
    box->setAlignment(Qt::AlignRight);
    box->setMaxLength(maxLength);
    box->installEventFilter(this);
    installKeyFilter(box, SoloDecimaliSegno);
    fields_[index] = box;
    return box;
}

void frmMOVINS::build()
{
    for (int i = 0; i < 28; ++i) {
        lbl_[i] = new QLabel(this);
        lbl_[i]->setObjectName(QStringLiteral("lbl(%1)").arg(i));
        lbl_[i]->hide();
    }
    for (int i = 1; i <= 15; ++i) {
        labels_[i] = new QLabel(this);
        labels_[i]->setObjectName(QStringLiteral("Label%1").arg(i));
    }
    for (int i = 0; i < 8; ++i) {
        combos_[i] = new QComboBox(this);
        combos_[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
        combos_[i]->setMinimumContentsLength(20);
        combos_[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    combos_[3]->hide();
    for (int i = 0; i < 5; ++i) {
        dates_[i] = makeDateField(this, QStringLiteral("MaskEdFields(%1)").arg(i));
        dates_[i]->installEventFilter(this);
        connect(dates_[i], &QLineEdit::textChanged, this, [this, i] { dateChanged(i); });
    }

    print_ = new QCheckBox(QStringLiteral("Stampa pezza giustificativa"), this);
    print_->setObjectName(QStringLiteral("Check1"));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    tabs_->addTab(buildMovementTab(), QStringLiteral("Movimento"));
    tabs_->addTab(buildInvoiceTab(), QStringLiteral("&Soggetto a ritenuta"));
    // The order of entry.
    QWidget *order[] = {fields_[4], fields_[5], fields_[6], fields_[7], fields_[16], fields_[8], fields_[9],
                        fields_[10], combos_[6], findChild<QPushButton *>(QStringLiteral("Cmd_insban1")), fields_[12], fields_[13], combos_[7], print_,
                        dates_[3], dates_[4]};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    tabs_->setProperty("helpContext", 14);
    connect(tabs_, &QTabWidget::currentChanged, this,
            [this](int tab) { tabs_->setProperty("helpContext", tab == 1 ? 193 : 14); });
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WidgetWithChildrenShortcut);
    connect(help, &QShortcut::activated, this, [this] { platform::Help::show(tabs_->property("helpContext").toInt()); });

    labels_[7]->setText(print_->text());
    labels_[7]->hide();

    auto *currency = new QGroupBox(this);
    currency->setObjectName(QStringLiteral("FrameEL"));
    euro_ = new QRadioButton(QStringLiteral("Euro"), currency);
    euro_->setObjectName(QStringLiteral("OptionEL(0)"));
    lire_ = new QRadioButton(QStringLiteral("Lire"), currency);
    lire_->setObjectName(QStringLiteral("OptionEL(1)"));
    euro_->setFocusPolicy(Qt::NoFocus);
    lire_->setFocusPolicy(Qt::NoFocus);
    auto *currencyRow = new QHBoxLayout(currency);
    currencyRow->addWidget(euro_);
    currencyRow->addWidget(lire_);
    connect(euro_, &QRadioButton::clicked, this, [this] { step(QStringLiteral("OptionEL"), [this] { switchCurrency(true); }); });
    connect(lire_, &QRadioButton::clicked, this, [this] { step(QStringLiteral("OptionEL"), [this] { switchCurrency(false); }); });

    auto *salva = new QPushButton(QStringLiteral("&Salva"), this);
    salva->setObjectName(QStringLiteral("Cmd_salva"));
    salva->setToolTip(QStringLiteral("Salva il movimento appena inserito e continua l'inserimento"));
    auto *esci = new QPushButton(QStringLiteral("&Esci"), this);
    esci->setObjectName(QStringLiteral("Cmd_annulla"));
    esci->setToolTip(QStringLiteral("Esci senza salvare"));
    esci->installEventFilter(this);
    for (QPushButton *b : {salva, esci})
        b->setAutoDefault(false);
    connect(salva, &QPushButton::clicked, this, &frmMOVINS::salva);
    connect(esci, &QPushButton::clicked, this, &QWidget::close);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(print_);
    bottom->addWidget(currency);
    bottom->addStretch();
    bottom->addWidget(salva);
    bottom->addWidget(esci);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(bottom);

    connect(combos_[0], &QComboBox::activated, this, [this](int i) { listStep([=, this] { chooseCondominium(i); }); });
    connect(combos_[1], &QComboBox::activated, this, [this](int i) { listStep([=, this] { chooseSupercondominium(i); }); });
    connect(combos_[2], &QComboBox::activated, this, [this](int i) { listStep([=, this] { chooseYear(i); }); });
    connect(combos_[4], &QComboBox::activated, this, [this](int i) { listStep([=, this] { chooseBank(i); }); });
    connect(combos_[5], &QComboBox::activated, this, [this](int i) { listStep([=, this] { chooseSubAccount(i); }); });
    connect(combos_[6], &QComboBox::activated, this, [this](int i) { CodBancaRit = codeOf(combos_[6], i); });
    connect(combos_[7], &QComboBox::activated, this, [this](int i) { CodBancaPag = codeOf(combos_[7], i); });
    combos_[1]->installEventFilter(this);
    connect(suppliers_, &QComboBox::currentIndexChanged, this,
            [this] { step(QStringLiteral("DBComboFor"), [this] { chooseSupplier(); }); });
}

QWidget *frmMOVINS::buildMovementTab()
{
    auto *page = new QWidget(this);  // in the window already, for the order of entry
    auto *grid = new QGridLayout(page);
    const auto caption = [&](int index, const QString &text, QWidget *parent) {
        QLabel *l = lbl_[index];
        l->setParent(parent);
        l->setText(text);
        l->show();
        return l;
    };
    const auto withButton = [&](QWidget *field, const QString &name, const QString &tip) {
        auto *button = new QPushButton(QStringLiteral("..."), page);
        button->setObjectName(name);
        button->setToolTip(tip);
        button->setAutoDefault(false);
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);
        auto *box = new QHBoxLayout;
        box->addWidget(field, 1);
        box->addWidget(button);
        return std::make_pair(box, button);
    };
    // Two choices a row: caption and field on the left, caption and field on the right.
    const auto place = [&](int row, int side, int label, const QString &text, QWidget *field, QLayout *withIt) {
        grid->addWidget(caption(label, text, page), row, side * 2);
        if (withIt)
            grid->addLayout(withIt, row, side * 2 + 1);
        else
            grid->addWidget(field, row, side * 2 + 1);
    };

    for (int i : {0, 1, 2, 4, 5})
        combos_[i]->setParent(page);
    place(0, 0, 0, QStringLiteral("Condominio"), combos_[0], nullptr);
    place(0, 1, 1, QStringLiteral("Supercondominio"), combos_[1], nullptr);
    suppliers_ = new QComboBox(page);
    suppliers_->setObjectName(QStringLiteral("DBComboFor"));
    auto [supplierRow, supplierButton] = withButton(suppliers_, QStringLiteral("Cmd_insforn"), QStringLiteral("Anagrafica fornitori"));
    place(1, 0, 2, QStringLiteral("Gestione"), combos_[2], nullptr);
    place(1, 1, 3, QStringLiteral("Fornitore"), nullptr, supplierRow);
    connect(supplierButton, &QPushButton::clicked, this, [this] {
        step(QStringLiteral("Cmd_insforn"), [this] { openNeighbour(QStringLiteral("frmFORGRID")); });
    });

    auto *dates = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        dates_[i]->setParent(page);
        dates_[i]->setMaximumWidth(dates_[i]->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
        if (i > 0)
            dates->addWidget(caption(4 + i, i == 1 ? QStringLiteral("Data movimento") : QStringLiteral("Data valuta"), page));
        dates->addWidget(dates_[i]);
    }
    dates->addStretch();
    grid->addWidget(caption(4, QStringLiteral("Data fattura"), page), 2, 0);
    grid->addLayout(dates, 2, 1, 1, 3);

    auto [bankRow, bankButton] = withButton(combos_[4], QStringLiteral("Cmd_insban"), QStringLiteral("Cassa / Banche"));
    bankButton_ = bankButton;
    place(3, 0, 7, QStringLiteral("Banca/Cassa"), nullptr, bankRow);
    auto [subRow, subButton] = withButton(combos_[5], QStringLiteral("Cmd_inssot"), QStringLiteral("Sottoconti"));
    place(3, 1, 8, QStringLiteral("Sottoconto"), nullptr, subRow);

    auto *sides = new QGroupBox(page);
    sides->setObjectName(QStringLiteral("Frame1"));
    debit_ = new QRadioButton(QStringLiteral("Dare"), sides);
    debit_->setObjectName(QStringLiteral("Option1"));
    credit_ = new QRadioButton(QStringLiteral("Avere"), sides);
    credit_->setObjectName(QStringLiteral("Option2"));
    auto *sidesRow = new QHBoxLayout(sides);
    sidesRow->setContentsMargins(6, 2, 6, 2);
    sidesRow->addWidget(debit_);
    sidesRow->addWidget(credit_);
    sidesRow->addStretch();
    grid->addWidget(sides, 4, 1);

    accountLabel_ = new QLabel(page);
    accountLabel_->setObjectName(QStringLiteral("LabelConto"));
    accountLabel_->setFrameShape(QFrame::StyledPanel);
    auto [accountRow, accountButton] = withButton(accountLabel_, QStringLiteral("Cmd_inscon"), QStringLiteral("Conti"));
    grid->addLayout(accountRow, 4, 3);

    auto *causale = new QLineEdit(page);
    causale->setObjectName(QStringLiteral("txtFields(0)"));
    causale->setMaxLength(40);
    causale->installEventFilter(this);
    fields_[0] = causale;
    grid->addWidget(caption(11, QStringLiteral("Causale"), page), 5, 0);
    grid->addWidget(causale, 5, 1, 1, 3);
    connect(causale, &QLineEdit::textChanged, this, [this](const QString &text) { labels_[12]->setText(text); });

    note_ = new QTextEdit(page);
    note_->setObjectName(QStringLiteral("txtFields(1)"));
    note_->setAcceptRichText(false);
    note_->setTabChangesFocus(true);
    note_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    note_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    note_->setFixedHeight(note_->fontMetrics().lineSpacing() * 3 + 12);
    note_->installEventFilter(this);
    QLabel *noteCaption = caption(12, QStringLiteral("Descrizione per il rendiconto"), page);
    noteCaption->setWordWrap(true);
    grid->addWidget(noteCaption, 6, 0);
    grid->addWidget(note_, 6, 1, 1, 3);

    auto *amounts = new QGroupBox(page);
    amounts->setObjectName(QStringLiteral("Frame2"));
    auto *a = new QGridLayout(amounts);
    const auto amountAt = [&](int label, const QString &text, QWidget *field, int r, int c) {
        a->addWidget(caption(label, text, amounts), r, c * 2);
        a->addWidget(field, r, c * 2 + 1);
    };
    amountAt(13, QStringLiteral("Totale fattura"), amountBox(2, amounts, 15), 0, 0);
    amountAt(14, QStringLiteral("Importo movimento"), amountBox(3, amounts, 15), 0, 1);
    for (int i : {1, 2}) {
        labels_[i]->setParent(amounts);
        labels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        labels_[i]->setFrameShape(QFrame::StyledPanel);
    }
    amountAt(15, QStringLiteral("Differenza"), labels_[1], 1, 0);
    amountAt(16, QStringLiteral("Movimento"), labels_[2], 1, 1);
    grid->addWidget(amounts, 7, 0, 1, 4);
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // The order of entry down the tab.
    QWidget *order[] = {combos_[0], combos_[1], combos_[2], suppliers_, supplierButton, dates_[0], dates_[1],
                        dates_[2], combos_[4], bankButton, combos_[5], subButton, accountButton, debit_, credit_,
                        causale, note_, fields_[2], fields_[3]};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    connect(bankButton, &QPushButton::clicked, this, [this] {
        step(QStringLiteral("Cmd_insban"), [this] {
            IndiceRiscelta = combos_[0]->currentIndex() >= 0 ? combos_[0]->currentIndex() : combos_[1]->currentIndex();
            openNeighbour(QStringLiteral("frmTIPMOVGRID"));
        });
    });
    for (auto [button, list] : {std::pair{accountButton, QStringLiteral("frmCOCOGRID")},
                                std::pair{subButton, QStringLiteral("frmCOSOGRID")}})
        connect(button, &QPushButton::clicked, this, [this, list] {
            step(QStringLiteral("Cmd_inscon"), [this, list] {
                GestioneCorrente = combos_[2]->currentText();
                openNeighbour(list);
            });
        });
    return page;
}

QWidget *frmMOVINS::buildInvoiceTab()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    auto *choices = new QGridLayout;
    const std::pair<const char *, int> heads[] = {{"Condominio", 8},  {"Supercondominio", 13}, {"Gestione", 9},
                                                  {"Fornitore", 14},  {"Conto", 10},           {"Data movimento", 15},
                                                  {"Sottoconto", 11}, {"Causale", 12}};
    int r = 0;
    int c = 0;
    for (const auto &[text, label] : heads) {
        labels_[label]->setParent(page);
        labels_[label]->setFrameShape(QFrame::StyledPanel);
        choices->addWidget(new QLabel(QString::fromUtf8(text), page), r, c);
        choices->addWidget(labels_[label], r, c + 1);
        c = c == 0 ? 2 : 0;
        if (c == 0)
            ++r;
    }
    choices->setColumnStretch(1, 1);
    choices->setColumnStretch(3, 1);
    layout->addLayout(choices);

    auto *amounts = new QGridLayout;
    r = 0;
    const auto line = [&](const QString &caption, QWidget *rate, QWidget *amount) {
        amounts->addWidget(new QLabel(caption, page), r, 0);
        if (rate)
            amounts->addWidget(rate, r, 1);
        amounts->addWidget(amount, r++, 2);
    };
    line(QStringLiteral("Imponibile"), nullptr, amountBox(4, page, 15));
    line(QStringLiteral("Cassa"), amountBox(5, page, 4), amountBox(6, page, 15));
    line(QStringLiteral("IVA"), amountBox(7, page, 2), amountBox(16, page, 15));
    line(QStringLiteral("Spese esenti"), nullptr, amountBox(8, page, 15));
    line(QStringLiteral("Ritenuta"), amountBox(9, page, 2), amountBox(10, page, 15));
    amountBox(15, page, 15)->hide();  // interest and the withholding's charges are never shown
    amountBox(11, page, 15)->hide();
    for (int i : {5, 7, 9})
        fields_[i]->setMaximumWidth(fields_[i]->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);

    for (int i : {6, 7})
        combos_[i]->setParent(page);
    for (int i : {3, 4})
        dates_[i]->setParent(page);
    for (int i : {3, 4, 5, 6}) {
        labels_[i]->setParent(page);
        labels_[i]->setFrameShape(QFrame::StyledPanel);
        labels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    auto *bankButton = new QPushButton(QStringLiteral("..."), page);
    bankButton->setObjectName(QStringLiteral("Cmd_insban1"));
    bankButton->setToolTip(QStringLiteral("Cassa / Banche"));
    bankButton->setAutoDefault(false);
    bankButton->setFixedWidth(bankButton->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);
    connect(bankButton, &QPushButton::clicked, this, [this] {
        step(QStringLiteral("Cmd_insban1"), [this] {
            IndiceRiscelta = combos_[0]->currentIndex() >= 0 ? combos_[0]->currentIndex() : combos_[1]->currentIndex();
            openNeighbour(QStringLiteral("frmTIPMOVGRID"));
        });
    });

    for (auto [index, text] : {std::pair{27, "Banca/Cassa"}, std::pair{10, "Data movimento"}, std::pair{26, "Movimento"}}) {
        lbl_[index]->setParent(page);
        lbl_[index]->setText(QString::fromUtf8(text));
        lbl_[index]->show();
    }
    // Headings over the withholding movement's row (the "Ritenuta" line), then the payment's row.
    amounts->addWidget(lbl_[27], r - 2, 3);
    amounts->addWidget(lbl_[10], r - 2, 4);
    amounts->addWidget(lbl_[26], r - 2, 5);
    auto *withholdingBank = new QHBoxLayout;
    withholdingBank->addWidget(combos_[6], 1);
    withholdingBank->addWidget(bankButton);
    amounts->addLayout(withholdingBank, r - 1, 3);
    amounts->addWidget(dates_[3], r - 1, 4);
    amounts->addWidget(labels_[4], r - 1, 5);
    line(QStringLiteral("Netto"), nullptr, amountBox(12, page, 15));
    line(QStringLiteral("Spese pag."), nullptr, amountBox(13, page, 15));
    amounts->addWidget(combos_[7], r - 1, 3);
    amounts->addWidget(dates_[4], r - 1, 4);
    amounts->addWidget(labels_[5], r - 1, 5);
    amounts->addWidget(new QLabel(QStringLiteral("Totale movimento"), page), r, 0);
    amounts->addWidget(labels_[3], r, 2);
    amounts->addWidget(labels_[6], r++, 5);
    layout->addLayout(amounts);
    layout->addStretch();

    return page;
}

// ----------------------------------------------------------------------------------------------- load

void frmMOVINS::load()
{
    platform::WaitCursor wait;
    const Remembered &kept = remembered();
    fillChoices(combos_[0], Condominiums::all(db_));
    fillChoices(combos_[1], Supercondominiums::all(db_));
    if (const int current = chooseNamed(combos_[0], CondominioCorrente); current >= 0)
        listStep([this, current] { chooseCondominium(current); });
    refillSuppliers();
    bankKinds_ = EntryLists::bankKinds(db_);
    const QString today = DataTesto(platform::today());
    for (int i = 0; i < 3; ++i)
        dates_[i]->setText(today);
    tabs_->setTabVisible(1, false);
    TipoInserimento = 1;
    fields_[0]->setText(kept.causale);
    fields_[2]->setText(shown(0));
    fields_[3]->setText(shown(0));
    fields_[5]->setText(kept.cashRate);
    fields_[7]->setText(kept.vatRate);
    fields_[9]->setText(kept.withholdingRate);
    lbl_[6]->setEnabled(false);
    dates_[2]->setEnabled(false);
    debit_->setChecked(true);
    euro_->setChecked(true);
    switchCurrency(true);
    CodFornitore.clear();
    // At load no supplier is chosen yet: the kind is the no-supplier entry.
    lbl_[4]->setEnabled(false);
    dates_[0]->setEnabled(false);
    lbl_[13]->setEnabled(false);
    fields_[2]->setEnabled(false);
}

void frmMOVINS::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    restorePosition(frame(), kMovinsPosition, 1000, 1000);
    onComingBack(this, [this] { step(objectName(), [this] { activate(); }); });
    step(objectName(), [this] { activate(); });
}

void frmMOVINS::closeEvent(QCloseEvent *event)
{
    if (!frame()->isMinimized())
        guarded(objectName(), [this] {
            savePosition(frame(), kMovinsPosition);
            CondominioCorrente = combos_[0]->currentIndex() >= 0 ? combos_[0]->currentText() : QString();
        });
    QWidget::closeEvent(event);
}

void frmMOVINS::activate()
{
    refillSuppliers();
    if (!CodGestione.isEmpty())
        fillSubAccounts();
    if (IndiceRiscelta != -1) {
        const int index = IndiceRiscelta;
        IndiceRiscelta = -1;
        if (combos_[0]->currentIndex() >= 0) {
            combos_[0]->setCurrentIndex(index);
            listStep([this, index] { chooseCondominium(index); });
        } else if (index >= 0) {
            combos_[1]->setCurrentIndex(index);
            listStep([this, index] { chooseSupercondominium(index); });
        }
    }
}

void frmMOVINS::refillSuppliers()
{
    const QString chosen = suppliers_->currentIndex() >= 0 ? supplierRows_[suppliers_->currentIndex()].code : QString();
    supplierRows_ = EntryLists::suppliers(db_);
    const QSignalBlocker quiet(suppliers_);
    suppliers_->clear();
    int keep = -1;
    for (const EntryLists::Supplier &s : supplierRows_) {
        suppliers_->addItem(s.name, s.code);
        if (!chosen.isEmpty() && s.code == chosen)
            keep = suppliers_->count() - 1;
    }
    // The supplier chosen stays chosen; the kind of entry stays as its choice set it.
    suppliers_->setCurrentIndex(keep);
}

void frmMOVINS::openNeighbour(const QString &name)
{
    OpenHooks hooks;
    hooks.skipCountTest = true;
    openWindow(name, hooks);
}

// ------------------------------------------------------------------------------------ chain of choices

void frmMOVINS::emptySubAccounts()
{
    combos_[5]->clear();
    CodConto.clear();
    CodSotto.clear();
}

void frmMOVINS::emptyBelowOwner()
{
    combos_[2]->clear();
    CodGestione.clear();
    InizioGestione = FineGestione = QDate();
    emptySubAccounts();
}

void frmMOVINS::chooseCondominium(int index)
{
    if (combos_[1]->currentIndex() >= 0) {
        combos_[1]->setCurrentIndex(-1);
        CodSupercondominio.clear();
        emptySubAccounts();
    }
    CodCondominio = PadCodice(codeOf(combos_[0], index), 3);
    CodSupercondominio.clear();
    ownerChosen();
    labels_[8]->setText(combos_[0]->itemText(index));
    labels_[13]->clear();
}

void frmMOVINS::chooseSupercondominium(int index)
{
    if (combos_[0]->currentIndex() >= 0)
        combos_[0]->setCurrentIndex(-1);
    CodCondominio.clear();
    CodSupercondominio = PadCodice(codeOf(combos_[1], index), 2);
    ownerChosen();
    labels_[8]->clear();
    labels_[13]->setText(combos_[1]->itemText(index));
}

void frmMOVINS::ownerChosen()
{
    emptyBelowOwner();
    const bool condo = !CodCondominio.isEmpty();
    fillChoices(combos_[2], Years::ofOwner(db_, {condo, condo ? CodCondominio : CodSupercondominio}));
    // Only a condominium's years take the last year used again.
    if (const int again = condo ? chooseNamed(combos_[2], GestioneCorrente) : -1; again >= 0)
        chooseYear(again);

    for (int i : {4, 6, 7})
        combos_[i]->clear();
    CodBanca.clear();
    CodBancaRit.clear();
    CodBancaPag.clear();
    PosBancaRit = PosBancaPag = -1;
    for (const Choice &b : EntryLists::banks(db_, CodCondominio, CodSupercondominio)) {
        for (int i : {4, 6, 7})
            combos_[i]->addItem(b.descr, b.code);
        if (b.code == Movements::kWithholdings)
            PosBancaRit = combos_[4]->count() - 1;
        else if (b.code == Movements::kPaymentsDue)
            PosBancaPag = combos_[4]->count() - 1;
    }
    for (int i : {4, 6, 7})
        combos_[i]->setCurrentIndex(-1);
    if (PosBancaRit != -1) {
        combos_[6]->setCurrentIndex(PosBancaRit);
        CodBancaRit = codeOf(combos_[6], PosBancaRit);
    }
    if (PosBancaPag != -1) {
        combos_[7]->setCurrentIndex(PosBancaPag);
        CodBancaPag = codeOf(combos_[7], PosBancaPag);
    }
    accountLabel_->clear();
}

void frmMOVINS::chooseYear(int index)
{
    if (CodCondominio.isEmpty() && CodSupercondominio.isEmpty())
        return;
    CodGestione = PadCodice(codeOf(combos_[2], index), 4);
    const std::optional<EntryLists::Year> year = EntryLists::year(db_, CodGestione);
    if (!year)
        throw platform::DbError(platform::DbError::Kind::NotFound, QStringLiteral("Gestione non trovata"));
    InizioGestione = year->start;
    FineGestione = year->end;
    fillSubAccounts();
    labels_[9]->setText(combos_[2]->itemText(index));
    if (year->closed)
        platform::MsgBox(QStringLiteral("GESTIONE CHIUSA!"), platform::Buttons::Ok, platform::Icon::Information);
}

void frmMOVINS::fillSubAccounts()
{
    chart_ = EntryLists::chart(db_, CodGestione);
    emptySubAccounts();
    for (const EntryLists::ChartRow &row : chart_)
        if (EntryLists::offered(row))
            combos_[5]->addItem(row.account + QLatin1Char(' ') + row.subAccount + QLatin1Char(' ') + row.descr,
                                QStringList{row.account, row.subAccount});
    combos_[5]->setCurrentIndex(-1);
}

void frmMOVINS::chooseBank(int index)
{
    CodBanca = PadCodice(codeOf(combos_[4], index), 3);
    bool bank = false;
    for (const Choice &k : bankKinds_)
        if (k.code == CodBanca)
            bank = k.descr == QLatin1String("B");
    lbl_[6]->setEnabled(bank);
    dates_[2]->setEnabled(bank);
}

void frmMOVINS::chooseSubAccount(int index)
{
    const QStringList codes = combos_[5]->itemData(index).toStringList();
    if (codes.size() != 2)
        return;
    CodConto = codes[0];
    CodSotto = codes[1];
    QString accountDescr;
    bool accountFound = false;
    for (const EntryLists::ChartRow &row : chart_) {
        if (row.account != CodConto)
            continue;
        if (row.subAccount == CodSotto) {
            const bool detail = row.detail != QLatin1String("N");
            lbl_[12]->setEnabled(detail);
            note_->setEnabled(detail);
            (row.side == QLatin1String("D") ? debit_ : credit_)->setChecked(true);
        } else if (row.subAccount.isEmpty()) {
            FlagRip = row.table.isEmpty() ? QStringLiteral("S") : QStringLiteral("Z");
            accountDescr = row.descr;
            accountFound = true;
        }
    }
    accountLabel_->setText(accountFound ? CodConto + QLatin1Char(' ') + accountDescr : QString());
    labels_[10]->setText(accountLabel_->text());
    labels_[11]->setText(combos_[5]->itemText(index));
}

void frmMOVINS::setKind(int kind)
{
    TipoInserimento = kind;
    tabs_->setTabVisible(1, kind == 3);
    const bool single = kind != 3;
    for (QWidget *w : std::initializer_list<QWidget *>{lbl_[14], fields_[3], lbl_[15], labels_[1], lbl_[16], labels_[2]})
        w->setEnabled(single);
}

void frmMOVINS::chooseSupplier()
{
    const int index = suppliers_->currentIndex();
    if (index < 0 || index >= static_cast<int>(supplierRows_.size()))
        return;
    const EntryLists::Supplier &s = supplierRows_[static_cast<size_t>(index)];
    CodFornitore = s.code;
    int kind = 1;
    if (CodFornitore == QLatin1String("00000")) {
        CodFornitore.clear();
        for (QWidget *w : std::initializer_list<QWidget *>{lbl_[4], dates_[0], lbl_[13], fields_[2], lbl_[6], dates_[2]})
            w->setEnabled(false);
        for (QWidget *w : std::initializer_list<QWidget *>{lbl_[7], combos_[4], bankButton_})
            w->setEnabled(true);
    } else if (!s.invoices) {
        kind = 2;
        for (QWidget *w : std::initializer_list<QWidget *>{lbl_[7], combos_[4], bankButton_, lbl_[4], dates_[0], lbl_[13], fields_[2]})
            w->setEnabled(true);
        lbl_[6]->setEnabled(false);
        dates_[2]->setEnabled(false);
    } else {
        kind = 3;
        Remembered &kept = remembered();
        LeggiPercentualiMov(db_, kept.cashRate, kept.vatRate, kept.withholdingRate);
        fields_[7]->setText(kept.vatRate);
        if (s.professional) {
            fields_[5]->setText(kept.cashRate);
            fields_[5]->show();
            fields_[6]->show();
            fields_[9]->setText(QStringLiteral("20"));
        } else {
            fields_[5]->setText(QStringLiteral("0"));
            fields_[6]->setText(QStringLiteral("0"));
            fields_[5]->hide();
            fields_[6]->hide();
            fields_[9]->setText(QStringLiteral("4"));
        }
        lbl_[4]->setEnabled(true);
        dates_[0]->setEnabled(true);
        for (QWidget *w : std::initializer_list<QWidget *>{lbl_[7], combos_[4], bankButton_, lbl_[6], dates_[2], lbl_[13], fields_[2]})
            w->setEnabled(false);
    }
    setKind(kind);
    labels_[14]->setText(suppliers_->currentText());
}

// ---------------------------------------------------------------------------------- dates and amounts

void frmMOVINS::dateChanged(int index)
{
    const auto copy = [](QLineEdit *target, const QString &text) {
        // A text the mask cannot hold leaves the box as it was.
        if (text.size() == 10)
            target->setText(text);
    };
    const QString text = dates_[index]->displayText();
    if (index == 0 && !noDateTyped(text)) {
        copy(dates_[1], text);
        copy(dates_[2], text);
    } else if (index == 1) {
        copy(dates_[2], text);
        labels_[15]->setText(text);
        const QString sixteenth = SediciMeseDopo(text);
        if (DataValida(sixteenth) && parseTypedDate(sixteenth).isValid())
            copy(dates_[3], sixteenth);
        copy(dates_[4], text);
    }
}

bool frmMOVINS::leaveDate(int index)
{
    if (!checkDateField(dates_[index]))
        return false;
    if (index == 1 && InizioGestione.isValid() && FineGestione.isValid()) {
        const QDate d = parseTypedDate(dates_[1]->displayText());
        if (d.isValid() && (d < InizioGestione || d > FineGestione))
            platform::MsgBox(QStringLiteral("Data fuori gestione!"), platform::Buttons::Ok, platform::Icon::Critical);
    }
    return true;
}

bool frmMOVINS::lire() const { return lire_->isChecked(); }

double frmMOVINS::rounded(double value) const { return Arrotonda(value, lire() ? 0 : 2); }

QString frmMOVINS::shown(double value) const { return lire() ? FormatoIntero(value) : FormatoImporto(value); }

double frmMOVINS::valueOf(int index)
{
    QLineEdit *box = fields_[index];
    const QString text = box->text().trimmed();
    if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String(","))
        return 0.0;
    if (const std::optional<double> v = parseDecimal(text))
        return *v;
    // Pasted or half-typed text is never read in part.
    platform::MsgBox(QStringLiteral("Errore nella digitazione!"), platform::Buttons::Ok, platform::Icon::Critical);
    box->setText(QStringLiteral("0"));
    return 0.0;
}

void frmMOVINS::showAmount(int index) { fields_[index]->setText(shown(valueOf(index))); }

void frmMOVINS::riCalcolaN()
{
    for (int i : {4, 6, 16, 8, 10})
        if (fields_[i]->text().isEmpty())
            fields_[i]->setText(QStringLiteral("0"));
    const double net = rounded(valueOf(4)) + rounded(valueOf(6)) + rounded(valueOf(16)) + rounded(valueOf(8)) -
                       rounded(valueOf(10));
    fields_[12]->setText(shown(net));
}

void frmMOVINS::riCalcolaT()
{
    for (int i : {10, 15, 11, 12, 13})
        if (fields_[i]->text().isEmpty())
            fields_[i]->setText(QStringLiteral("0"));
    const double total = rounded(valueOf(10)) + rounded(valueOf(15)) + rounded(valueOf(11)) + rounded(valueOf(12)) +
                         rounded(valueOf(13));
    labels_[3]->setText(shown(total));
}

void frmMOVINS::enterAmount(int index)
{
    // Rates are percentages: the currency never rounds them.
    const double taxable = rounded(valueOf(4));
    if (index == 6)
        fields_[6]->setText(shown(taxable * valueOf(5) / 100));
    else if (index == 10)
        fields_[10]->setText(shown(taxable * valueOf(9) / 100));
    else if (index == 16)
        fields_[16]->setText(shown((taxable + rounded(valueOf(6))) * valueOf(7) / 100));
    else if (index == 12)
        riCalcolaN();
    QTimer::singleShot(0, fields_[index], [box = fields_[index]] { box->selectAll(); });
}

void frmMOVINS::leaveAmount(int index)
{
    switch (index) {
    case 2: {
        showAmount(2);
        const QString amount = fields_[3]->text();
        if (amount.isEmpty() || amount == QLatin1String("0,00") || amount == QLatin1String("0"))
            fields_[3]->setText(fields_[2]->text());
        break;
    }
    case 3:
        showAmount(3);
        if (fields_[2]->isEnabled())
            labels_[1]->setText(shown(rounded(valueOf(3)) - rounded(valueOf(2))));
        break;
    case 5:
    case 7:
    case 9:
        if (fields_[index]->text().isEmpty()) {
            platform::MsgBox(QStringLiteral("Inserire percentuale!"), platform::Buttons::Ok, platform::Icon::Critical);
            QTimer::singleShot(0, fields_[index], [box = fields_[index]] { box->setFocus(); });
            return;
        }
        riCalcolaN();
        riCalcolaT();
        break;
    default:
        riCalcolaN();
        riCalcolaT();
        showAmount(index);
        break;
    }
}

void frmMOVINS::switchCurrency(bool toEuro)
{
    const auto convert = [toEuro](double v) {
        return toEuro ? Arrotonda(v / kLireEuro, 2) : Arrotonda(v * kLireEuro, 0);
    };
    double a = 0.0;
    const QString amount = fields_[3]->text();
    if (!amount.isEmpty() && amount != QLatin1String("0")) {
        a = convert(valueOf(3));
        fields_[3]->setText(shown(a));
    }
    if (!fields_[2]->text().isEmpty() && fields_[2]->isEnabled()) {
        const double t = convert(valueOf(2));
        fields_[2]->setText(shown(t));
        labels_[1]->setText(shown(rounded(a) - rounded(t)));
    }
    const QString taxable = fields_[4]->text();
    if (!taxable.isEmpty() && taxable != QLatin1String("0")) {
        const double v = valueOf(4);
        fields_[4]->setText(shown(toEuro ? convert(Arrotonda(v, 0)) : convert(v)));
    }
    for (int i : {6, 16, 8, 10, 12, 15, 11, 13})
        fields_[i]->setText(QStringLiteral("0"));
    labels_[3]->setText(QStringLiteral("0"));
}

// ---------------------------------------------------------------------------------------------- events

bool frmMOVINS::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == combos_[1] && type == QEvent::FocusIn) {
        emptyBelowOwner();
        combos_[4]->clear();
        CodBanca.clear();
        return false;
    }
    if (type == QEvent::FocusOut && watched->objectName() == QLatin1String("Cmd_annulla")) {
        tabs_->setCurrentIndex(0);
        return false;
    }
    for (int i = 0; i < 5; ++i) {
        if (watched != dates_[i])
            continue;
        if (type == QEvent::FocusIn)
            QTimer::singleShot(0, dates_[i], [d = dates_[i]] { d->selectAll(); });
        else if (type == QEvent::FocusOut && dates_[i]->isEnabled())
            step(QStringLiteral("MaskEdFields"), [this, i] { leaveDate(i); });
        return false;
    }
    if (watched == fields_[0]) {
        if (type == QEvent::FocusIn)
            QTimer::singleShot(0, fields_[0], [f = fields_[0]] { f->selectAll(); });
        if (type == QEvent::FocusOut) {
            if (note_->toPlainText().isEmpty())
                note_->setPlainText(fields_[0]->text());
            labels_[12]->setText(fields_[0]->text());
            if (tabs_->isTabVisible(1) && !note_->isEnabled()) {
                tabs_->setCurrentIndex(1);
                fields_[4]->setFocus();
            }
            fields_[0]->setCursorPosition(0);
        }
        return false;
    }
    if (watched == note_ && type == QEvent::FocusOut && tabs_->isTabVisible(1)) {
        tabs_->setCurrentIndex(1);
        fields_[4]->setFocus();
        return false;
    }
    for (int i = 2; i < 17; ++i) {
        if (watched != fields_[i])
            continue;
        if (type == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (!key->text().isEmpty() && !(key->modifiers() & Qt::ControlModifier)) {
                bool dropped = false;
                step(QStringLiteral("txtFields"), [&] { dropped = typedInAmount(fields_[i], key->text()); });
                return dropped;
            }
        } else if (type == QEvent::FocusIn) {
            step(QStringLiteral("txtFields"), [this, i] { enterAmount(i); });
        } else if (type == QEvent::FocusOut) {
            step(QStringLiteral("txtFields"), [this, i] { leaveAmount(i); });
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------------------------ save

MovementEntry::Input frmMOVINS::input() const
{
    MovementEntry::Input in;
    in.kind = static_cast<MovementEntry::Kind>(TipoInserimento);
    in.codcon = CodCondominio;
    in.codsup = CodSupercondominio;
    in.codges = CodGestione;
    in.codfor = CodFornitore;
    in.bank = CodBanca;
    in.withholdingBank = CodBancaRit;
    in.paymentBank = CodBancaPag;
    in.account = CodConto;
    in.subAccount = CodSotto;
    in.flagRip = FlagRip;
    in.causale = fields_[0]->text();
    in.note = note_->toPlainText();
    in.debit = debit_->isChecked();
    in.credit = credit_->isChecked();
    in.euro = euro_->isChecked();
    in.invoiceDate = dates_[0]->displayText();
    in.movementDate = dates_[1]->displayText();
    in.valueDate = dates_[2]->displayText();
    in.withholdingDate = dates_[3]->displayText();
    in.paymentDate = dates_[4]->displayText();
    in.invoiceTotal = fields_[2]->text();
    in.amount = fields_[3]->text();
    in.taxable = fields_[4]->text();
    in.cashRate = fields_[5]->text();
    in.cashFund = fields_[6]->text();
    in.vatRate = fields_[7]->text();
    in.vat = fields_[16]->text();
    in.exempt = fields_[8]->text();
    in.withholdingRate = fields_[9]->text();
    in.withholding = fields_[10]->text();
    in.interest = fields_[15]->text();
    in.withholdingCharges = fields_[11]->text();
    in.net = fields_[12]->text();
    in.paymentCharges = fields_[13]->text();
    return in;
}

void frmMOVINS::salva()
{
    MovementEntry::Input in = input();
    std::optional<Refusal> refusal;
    if (!guarded(objectName(), [&] { refusal = MovementEntry::check(db_, in, showRefusal); }))
        return;
    if (refusal) {
        showRefusal(*refusal);
        if (refusal->field >= 0)
            dates_[refusal->field]->setFocus();
        return;
    }
    if (in.kind == MovementEntry::Kind::Invoice) {
        dates_[2]->setText(kEmptyDate);
        in.valueDate = kEmptyDate;
    }
    if (platform::MsgBox(QStringLiteral("Confermi inserimento ?"), platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    if (const auto late = MovementEntry::checkConfirmed(in)) {
        showRefusal(*late);
        return;
    }
    if (in.kind == MovementEntry::Kind::Invoice)
        tabs_->setCurrentIndex(1);
    MovementEntry::Saved saved;
    if (!guarded(objectName(), [&] { saved = MovementEntry::save(db_, in); }))
        return;
    Remembered &kept = remembered();
    kept.causale = saved.causale;
    kept.cashRate = saved.cashRate;
    kept.vatRate = saved.vatRate;
    kept.withholdingRate = saved.withholdingRate;
    saved_ = saved.numbers;
    if (saved.numbers.size() == 1) {
        labels_[2]->setText(saved.numbers[0]);
    } else {
        labels_[4]->setText(saved.numbers[0]);
        labels_[5]->setText(saved.numbers[1]);
        labels_[6]->setText(saved.numbers[2]);
    }
    platform::MsgBox(saved.message, platform::Buttons::Ok, platform::Icon::Information);
    StampaPezza();
    if (!steps_.closing())
        readyForNext();
}

void frmMOVINS::readyForNext()
{
    tabs_->setCurrentIndex(0);
    suppliers_->setFocus();
    for (int i : {1, 2, 4, 5, 6})
        labels_[i]->clear();
    note_->clear();
    for (int i : {2, 3, 4, 6, 16, 8, 10, 12, 15, 11, 13})
        fields_[i]->setText(QStringLiteral("0"));
    debit_->setChecked(true);
}

void frmMOVINS::StampaPezza()
{
    if (!print_->isChecked() || saved_.isEmpty())
        return;
    Voucher v;
    v.condominium = combos_[0]->currentIndex() >= 0;
    v.owner = v.condominium ? combos_[0]->currentText() : combos_[1]->currentText();
    v.year = combos_[2]->currentText();
    v.hasSupplier = suppliers_->currentIndex() >= 0;
    v.supplier = suppliers_->currentText();
    // A movement without supplier has no invoice: its date box only keeps the last one typed.
    v.invoiceDate = TipoInserimento == 1 ? kEmptyDate : dates_[0]->displayText();
    v.movementDate = dates_[1]->displayText();
    v.valueDate = dates_[2]->displayText();
    v.number = Movements::storedNumber(saved_.front());
    v.bank = TipoInserimento == 3 ? combos_[7]->currentText() : combos_[4]->currentText();
    v.account = combos_[5]->currentText();
    v.debit = debit_->isChecked();
    v.causale = fields_[0]->text();
    v.lire = lire();
    v.invoice = TipoInserimento == 3;
    v.invoiceTotal = fields_[2]->text();
    v.amount = fields_[3]->text();
    v.difference = labels_[1]->text();
    v.taxable = fields_[4]->text();
    v.cashRate = fields_[5]->text();
    v.cashFund = fields_[6]->text();
    v.vatRate = fields_[7]->text();
    v.vat = fields_[16]->text();
    v.exempt = fields_[8]->text();
    v.withholdingRate = fields_[9]->text();
    v.withholding = fields_[10]->text();
    v.interest = fields_[15]->text();
    v.withholdingCharges = fields_[11]->text();
    v.net = fields_[12]->text();
    v.paymentCharges = fields_[13]->text();
    v.total = labels_[3]->text();
    try {
        platform::Printer printer = platform::Printer::system();
        printVoucher(printer, v);
    } catch (const std::exception &e) {
        platform::MsgBox(QStringLiteral("StampaPezza ") + QString::fromUtf8(e.what()), platform::Buttons::Ok,
                         platform::Icon::Critical);
        steps_.close();
    }
}
