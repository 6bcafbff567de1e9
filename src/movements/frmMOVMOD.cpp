#include "frmMOVMOD.h"

#include "amounttyping.h"
#include "movements.h"
#include "voucher.h"

#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/windowstate.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "shell/funzioni.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"
#include "shell/typednumbers.h"
#include "shell/windows.h"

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
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

using Modification::State;

namespace {

const QString kMovmodPosition = QStringLiteral("Movmod");

void enable(std::initializer_list<QWidget *> widgets, bool on)
{
    for (QWidget *w : widgets)
        w->setEnabled(on);
}

QString maskOf(const QDate &date) { return date.isValid() ? DataTesto(date) : kEmptyDate; }

// The causale of a withholding, payment or counter movement follows its invoice movement.
bool derivedCausale(const QString &causale)
{
    return causale.left(4) == QLatin1String("RIT ") || causale.left(4) == QLatin1String("PAG ") ||
           causale.left(7) == QLatin1String("CONTRO ");
}

}  // namespace

frmMOVMOD::frmMOVMOD(platform::Database &db, QWidget *parent) : QWidget(parent), db_(db), steps_(this)
{
    setObjectName(QStringLiteral("frmMOVMOD"));
    setWindowTitle(QStringLiteral("Modifica movimenti contabili"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    tabs_->setTabVisible(1, false);
    euro_->setChecked(true);
    emptyWindow();
}

QWidget *frmMOVMOD::frame()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return sub;
    return this;
}

// ---------------------------------------------------------------------------------------------- build

QLineEdit *frmMOVMOD::amountBox(int index, QWidget *parent, int maxLength)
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

void frmMOVMOD::build()
{
    for (int i = 0; i < 21; ++i) {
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
    for (int i : {3, 6, 7})
        combos_[i]->hide();
    for (int i = 0; i < 3; ++i) {
        dates_[i] = makeDateField(this, QStringLiteral("MaskEdFields(%1)").arg(i));
        dates_[i]->installEventFilter(this);
    }

    print_ = new QCheckBox(QStringLiteral("Stampa pezza giustificativa"), this);
    print_->setObjectName(QStringLiteral("Check1"));
    labels_[7]->setText(print_->text());
    labels_[7]->hide();
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    tabs_->addTab(buildMovementTab(), QStringLiteral("Movimento"));
    tabs_->addTab(buildInvoiceTab(), QStringLiteral("&Soggetto a ritenuta"));
    tabs_->setProperty("helpContext", 127);
    connect(tabs_, &QTabWidget::currentChanged, this,
            [this](int tab) { tabs_->setProperty("helpContext", tab == 1 ? 195 : 127); });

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
    connect(euro_, &QRadioButton::clicked, this, [this] { steps_.step(QStringLiteral("OptionEL"), [this] { switchCurrency(true); }); });
    connect(lire_, &QRadioButton::clicked, this, [this] { steps_.step(QStringLiteral("OptionEL"), [this] { switchCurrency(false); }); });

    auto *sel = new QPushButton(QStringLiteral("Se&leziona"), this);
    sel->setObjectName(QStringLiteral("Cmd_sel"));
    sel->setToolTip(QStringLiteral("Seleziona i dati del movimento "));
    auto *salva = new QPushButton(QStringLiteral("&Salva"), this);
    salva->setObjectName(QStringLiteral("Cmd_salva"));
    salva->setToolTip(QStringLiteral("Salva il movimento"));
    auto *esci = new QPushButton(QStringLiteral("&Esci"), this);
    esci->setObjectName(QStringLiteral("Cmd_annulla"));
    esci->setToolTip(QStringLiteral("Esci dalla nodifica movimenti"));
    for (QPushButton *b : {sel, salva, esci})
        b->setAutoDefault(false);
    connect(sel, &QPushButton::clicked, this, &frmMOVMOD::seleziona);
    connect(salva, &QPushButton::clicked, this, &frmMOVMOD::salva);
    connect(esci, &QPushButton::clicked, this, &QWidget::close);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(print_);
    bottom->addWidget(currency);
    bottom->addStretch();
    bottom->addWidget(sel);
    bottom->addWidget(salva);
    bottom->addWidget(esci);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(bottom);

    connect(combos_[4], &QComboBox::activated, this, [this](int i) { steps_.listStep([=, this] { chooseBank(i); }); });
    connect(combos_[5], &QComboBox::activated, this, [this](int i) { steps_.listStep([=, this] { chooseSubAccount(i); }); });
    connect(suppliers_, &QComboBox::activated, this,
            [this] { steps_.step(QStringLiteral("DBComboFor"), [this] { chooseSupplier(); }); });
}

QWidget *frmMOVMOD::buildMovementTab()
{
    auto *page = new QWidget(this);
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
    const auto place = [&](int row, int side, int label, const QString &text, QWidget *field, QLayout *withIt) {
        grid->addWidget(caption(label, text, page), row, side * 2);
        if (withIt)
            grid->addLayout(withIt, row, side * 2 + 1);
        else
            grid->addWidget(field, row, side * 2 + 1);
    };

    auto *number = new QLineEdit(page);
    number->setObjectName(QStringLiteral("txtFields(14)"));
    number->setMaxLength(7);
    number->setAlignment(Qt::AlignRight);
    // Every key typed there empties the window, the ones the filter drops too: ours runs first.
    installKeyFilter(number, SoloNumeri);
    number->installEventFilter(this);
    fields_[14] = number;
    place(0, 0, 16, QStringLiteral("Movimento"), number, nullptr);

    for (int i : {0, 1, 2, 4, 5})
        combos_[i]->setParent(page);
    place(1, 0, 0, QStringLiteral("Condominio"), combos_[0], nullptr);
    place(1, 1, 1, QStringLiteral("Supercondominio"), combos_[1], nullptr);
    suppliers_ = new QComboBox(page);
    suppliers_->setObjectName(QStringLiteral("DBComboFor"));
    auto [supplierRow, supplierButton] = withButton(suppliers_, QStringLiteral("Cmd_insforn"), QStringLiteral("Anagrafica fornitori"));
    supplierButton->setEnabled(false);
    place(2, 0, 2, QStringLiteral("Gestione"), combos_[2], nullptr);
    place(2, 1, 3, QStringLiteral("Fornitore"), nullptr, supplierRow);

    auto *dates = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        dates_[i]->setParent(page);
        dates_[i]->setMaximumWidth(dates_[i]->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
        if (i > 0)
            dates->addWidget(caption(4 + i, i == 1 ? QStringLiteral("Data movimento") : QStringLiteral("Data valuta"), page));
        dates->addWidget(dates_[i]);
    }
    dates->addStretch();
    grid->addWidget(caption(4, QStringLiteral("Data fattura"), page), 3, 0);
    grid->addLayout(dates, 3, 1, 1, 3);

    auto [bankRow, bankButton] = withButton(combos_[4], QStringLiteral("Cmd_insban"), QStringLiteral("Cassa / Banche"));
    bankButton_ = bankButton;
    place(4, 0, 7, QStringLiteral("Banca/Cassa"), nullptr, bankRow);
    auto [subRow, subButton] = withButton(combos_[5], QStringLiteral("Cmd_inssot"), QStringLiteral("Sottoconti"));
    subButton_ = subButton;
    place(4, 1, 8, QStringLiteral("Sottoconto"), nullptr, subRow);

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
    grid->addWidget(sides, 5, 1);

    accountLabel_ = new QLabel(page);
    accountLabel_->setObjectName(QStringLiteral("LabelConto"));
    accountLabel_->setFrameShape(QFrame::StyledPanel);
    auto [accountRow, accountButton] = withButton(accountLabel_, QStringLiteral("Cmd_inscon"), QStringLiteral("Conti"));
    accountButton_ = accountButton;
    grid->addLayout(accountRow, 5, 3);

    auto *causale = new QLineEdit(page);
    causale->setObjectName(QStringLiteral("txtFields(0)"));
    causale->setMaxLength(40);
    fields_[0] = causale;
    grid->addWidget(caption(11, QStringLiteral("Causale"), page), 6, 0);
    grid->addWidget(causale, 6, 1, 1, 3);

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
    grid->addWidget(noteCaption, 7, 0);
    grid->addWidget(note_, 7, 1, 1, 3);

    auto *amounts = new QGroupBox(page);
    amounts->setObjectName(QStringLiteral("Frame2"));
    auto *a = new QGridLayout(amounts);
    a->addWidget(caption(13, QStringLiteral("Totale fattura"), amounts), 0, 0);
    a->addWidget(amountBox(2, amounts, 15), 0, 1);
    a->addWidget(caption(14, QStringLiteral("Importo movimento"), amounts), 0, 2);
    a->addWidget(amountBox(3, amounts, 15), 0, 3);
    labels_[1]->setParent(amounts);
    labels_[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labels_[1]->setFrameShape(QFrame::StyledPanel);
    a->addWidget(caption(15, QStringLiteral("Differenza"), amounts), 1, 0);
    a->addWidget(labels_[1], 1, 1);
    grid->addWidget(amounts, 8, 0, 1, 4);
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    QWidget *order[] = {number, combos_[0], combos_[1], combos_[2], suppliers_, dates_[0], dates_[1], dates_[2],
                        combos_[4], combos_[5], debit_, credit_, causale, note_, fields_[2], fields_[3]};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    connect(bankButton, &QPushButton::clicked, this,
            [this] { steps_.step(QStringLiteral("Cmd_insban"), [this] { openNeighbour(QStringLiteral("frmTIPMOVGRID")); }); });
    for (auto [button, list] : {std::pair{accountButton, QStringLiteral("frmCOCOGRID")},
                                std::pair{subButton, QStringLiteral("frmCOSOGRID")}})
        connect(button, &QPushButton::clicked, this, [this, list] {
            steps_.step(QStringLiteral("Cmd_inscon"), [this, list] {
                GestioneCorrente = combos_[2]->currentText();
                openNeighbour(list);
            });
        });
    return page;
}

QWidget *frmMOVMOD::buildInvoiceTab()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    const auto heading = [&](int row, int column, const QString &text, int label) {
        grid->addWidget(new QLabel(text, page), row, column * 2);
        labels_[label]->setParent(page);
        grid->addWidget(labels_[label], row, column * 2 + 1);
    };
    heading(0, 0, QStringLiteral("Condominio"), 8);
    heading(0, 1, QStringLiteral("Supercondominio"), 13);
    heading(1, 0, QStringLiteral("Gestione"), 9);
    heading(1, 1, QStringLiteral("Fornitore"), 14);
    heading(2, 0, QStringLiteral("Conto"), 10);
    heading(2, 1, QStringLiteral("Data movimento"), 15);
    heading(3, 0, QStringLiteral("Sottoconto"), 11);
    heading(3, 1, QStringLiteral("Causale"), 12);
    int row = 4;
    const auto line = [&](const QString &text, int rate, int rateWidth, int amount) {
        grid->addWidget(new QLabel(text, page), row, 0);
        if (rate >= 0)
            grid->addWidget(amountBox(rate, page, rateWidth), row, 1);
        grid->addWidget(amountBox(amount, page, 15), row, 2);
        ++row;
    };
    line(QStringLiteral("Imponibile"), -1, 0, 4);
    line(QStringLiteral("Cassa"), 5, 4, 6);
    line(QStringLiteral("IVA"), 7, 2, 16);
    line(QStringLiteral("Sp. es. parcella"), -1, 0, 8);
    line(QStringLiteral("Ritenuta"), 9, 2, 10);
    line(QStringLiteral("Interessi"), -1, 0, 15);
    line(QStringLiteral("Spese pag."), 11, 12, 13);
    line(QStringLiteral("Netto"), -1, 0, 12);
    grid->addWidget(new QLabel(QStringLiteral("Totale movimento"), page), row, 0);
    labels_[3]->setParent(page);
    labels_[3]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(labels_[3], row, 2);
    grid->setRowStretch(row + 1, 1);
    // The invoice's amounts are shown for reading: the modification never changes them.
    for (int i : {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16})
        fields_[i]->setReadOnly(true);
    fields_[11]->hide();
    fields_[15]->hide();
    return page;
}

// ------------------------------------------------------------------------------------------ life cycle

void frmMOVMOD::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    restorePosition(frame(), kMovmodPosition, 1000, 1000);
    fields_[14]->setFocus();
}

void frmMOVMOD::closeEvent(QCloseEvent *event)
{
    if (!frame()->isMinimized())
        guarded(objectName(), [this] { savePosition(frame(), kMovmodPosition); });
    QWidget::closeEvent(event);
}

void frmMOVMOD::openNeighbour(const QString &name)
{
    OpenHooks hooks;
    hooks.skipCountTest = true;
    openWindow(name, hooks);
}

bool frmMOVMOD::lire() const { return lire_->isChecked(); }

QString frmMOVMOD::shown(double euro) const
{
    return lire() ? FormatoIntero(Arrotonda(euro * kLireEuro, 0)) : FormatoImporto(euro);
}

void frmMOVMOD::lockAll()
{
    enable({lbl_[4], dates_[0], lbl_[5], dates_[1], lbl_[6], dates_[2], lbl_[7], combos_[4], bankButton_, lbl_[8],
            combos_[5], accountButton_, subButton_, debit_, credit_, lbl_[11], fields_[0], lbl_[12], note_, lbl_[13],
            fields_[2], lbl_[14], fields_[3], lbl_[15], labels_[1], lbl_[3], suppliers_},
           false);
    for (int i : {0, 1, 2})
        combos_[i]->setEnabled(false);
}

void frmMOVMOD::emptyWindow()
{
    StatoMov = State::None;
    for (QComboBox *c : combos_)
        c->clear();
    suppliers_->clear();
    supplierRows_.clear();
    CodFornitore.clear();
    for (QLineEdit *d : dates_)
        d->setText(kEmptyDate);
    for (int i = 0; i < 17; ++i)
        if (fields_[i] && i != 14)
            fields_[i]->clear();
    note_->clear();
    for (int i : {1, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15})
        labels_[i]->clear();
    accountLabel_->clear();
    print_->setEnabled(true);
    lockAll();
    tabs_->setTabVisible(1, false);
    lbl_[11]->setText(QStringLiteral("Causale"));
    lbl_[12]->setText(QStringLiteral("Descrizione per il rendiconto"));
}

// ------------------------------------------------------------------------------------------- selection

void frmMOVMOD::seleziona()
{
    Modification::Selection selection;
    if (!guarded(objectName(), [&] { selection = Modification::select(db_, fields_[14]->text()); }))
        return;
    if (selection.refusal) {
        showRefusal(*selection.refusal);
        fields_[14]->setFocus();
        return;
    }
    steps_.step(objectName(), [&] { load(selection); });
}

void frmMOVMOD::load(const Modification::Selection &selection)
{
    emptyWindow();
    selected_ = selection.movement;
    StatoMov = selected_.state;
    const Modification::Selected &m = selected_;

    if (!m.condominium.isEmpty()) {
        combos_[0]->addItem(m.condominium, m.text("AMO_CODCON"));
        combos_[0]->setCurrentIndex(0);
    } else if (!m.supercondominium.isEmpty()) {
        combos_[1]->addItem(m.supercondominium, m.text("AMO_CODSUP"));
        combos_[1]->setCurrentIndex(0);
    }
    combos_[2]->addItem(m.yearName, m.text("AMO_CODGES"));
    combos_[2]->setCurrentIndex(0);
    labels_[8]->setText(m.condominium);
    labels_[13]->setText(m.supercondominium);
    labels_[9]->setText(m.yearName);
    bankKinds_ = EntryLists::bankKinds(db_);
    CodBanca = m.text("AMO_TIPMOV");
    CodConto = m.text("AMO_CONTO");
    CodSotto = m.text("AMO_SOTTO");

    switch (StatoMov) {
    case State::Plain:
    case State::Supplier:
        loadPlain();
        break;
    case State::Invoice:
        loadInvoice();
        break;
    case State::Clearing:
        loadClearing();
        break;
    case State::Allocated:
    case State::InvoiceLine:
        loadLine();
        break;
    case State::Payment:
    case State::Split:
        loadPaymentOrSplit();
        break;
    case State::None:
        break;
    }

    if (derivedCausale(fields_[0]->text()))
        enable({lbl_[11], fields_[0], lbl_[12], note_}, false);
    for (const Refusal &warning : selection.warnings)
        showRefusal(warning);
}

void frmMOVMOD::loadPlain()
{
    const Modification::Selected &m = selected_;
    const bool supplier = StatoMov == State::Supplier;
    enable({lbl_[5], dates_[1]}, true);
    enable({lbl_[6], dates_[2], bankButton_}, false);
    enable({lbl_[7], combos_[4]}, m.text("AMO_TIPMOV") != Movements::kF24);
    enable({lbl_[8], combos_[5], accountButton_, subButton_, debit_, credit_, lbl_[11], fields_[0], lbl_[12], note_,
            lbl_[14], fields_[3]},
           true);
    enable({lbl_[4], dates_[0], lbl_[13], fields_[2], lbl_[15], labels_[1]}, supplier);

    dates_[0]->setText(maskOf(m.date("AMO_DDFATT")));
    dates_[1]->setText(maskOf(m.date("AMO_DTMOV")));
    dates_[2]->setText(maskOf(m.date("AMO_DTVAL")));
    fillBanks();
    fillSubAccounts(false);
    (m.text("AMO_DAAV") == QLatin1String("D") ? debit_ : credit_)->setChecked(true);
    fields_[0]->setText(m.text("AMO_CAUSALE"));
    note_->setPlainText(m.text("AMO_NOTE"));
    fields_[3]->setText(shown(m.amount("AMO_IMPORTO")));
    if (supplier) {
        fields_[2]->setText(shown(m.amount("AMO_TOTFAT")));
        const double difference = lire() ? Arrotonda(m.amount("AMO_IMPORTO") * kLireEuro, 0) -
                                               Arrotonda(m.amount("AMO_TOTFAT") * kLireEuro, 0)
                                         : m.amount("AMO_IMPORTO") - m.amount("AMO_TOTFAT");
        labels_[1]->setText(lire() ? FormatoIntero(difference) : FormatoImporto(difference));
    }
    enable({lbl_[3], suppliers_}, true);
    if (supplier)
        chooseOwnSupplier();
    else
        fillSuppliers();
}

void frmMOVMOD::showDates()
{
    const Modification::Selected &m = selected_;
    dates_[0]->setText(maskOf(m.date("AMO_DDFATT")));
    dates_[1]->setText(maskOf(m.date("AMO_DTMOV")));
    dates_[2]->setText(maskOf(m.date("AMO_DTVAL")));
}

void frmMOVMOD::chooseOwnSupplier()
{
    fillSuppliers();
    for (int i = 0; i < suppliers_->count(); ++i)
        if (supplierRows_[static_cast<size_t>(i)].code == selected_.text("AMO_CODFOR"))
            suppliers_->setCurrentIndex(i);
    chooseSupplier();
}

void frmMOVMOD::loadInvoice()
{
    const Modification::Selected &m = selected_;
    enable({lbl_[7], lbl_[4], dates_[0], lbl_[5], dates_[1], lbl_[8], combos_[5], accountButton_, subButton_, lbl_[11],
            fields_[0], lbl_[12], note_},
           true);
    tabs_->setTabVisible(1, true);
    dates_[0]->setText(maskOf(m.date("AMO_DDFATT")));
    dates_[1]->setText(maskOf(m.date("AMO_DTMOV")));
    fillBanks();
    // The clearing account is no choice of the user's, but the invoice stands on it.
    if (combos_[4]->currentIndex() < 0) {
        combos_[4]->addItem(Modification::bankName(db_, m.text("AMO_TIPMOV")), m.text("AMO_TIPMOV"));
        combos_[4]->setCurrentIndex(combos_[4]->count() - 1);
        chooseBank(combos_[4]->currentIndex());
    }
    enable({lbl_[6], dates_[2], combos_[4]}, false);
    fillSubAccounts(false);
    (m.text("AMO_DAAV") == QLatin1String("D") ? debit_ : credit_)->setChecked(true);
    labels_[14]->setText(m.supplierName);
    labels_[15]->setText(dates_[1]->displayText());
    fields_[0]->setText(m.text("AMO_CAUSALE"));
    labels_[12]->setText(m.text("AMO_CAUSALE"));
    note_->setPlainText(m.text("AMO_NOTE"));
    for (auto [index, column] : {std::pair{5, "AMO_ALCASSA"}, std::pair{7, "AMO_ALIVA"}, std::pair{9, "AMO_ALRITE"}})
        fields_[index]->setText(QString::number(m.amount(column)).replace(QLatin1Char('.'), QLatin1Char(',')));
    for (auto [index, column] : {std::pair{2, "AMO_TOTFAT"}, std::pair{4, "AMO_IMPONIB"}, std::pair{6, "AMO_CASSA"},
                                 std::pair{16, "AMO_IVA"}, std::pair{8, "AMO_SPESPA"}, std::pair{10, "AMO_RITE"},
                                 std::pair{15, "AMO_INTERESSI"}, std::pair{11, "AMO_SPPAG1"}, std::pair{13, "AMO_SPPAG2"},
                                 std::pair{12, "AMO_NETTO"}})
        fields_[index]->setText(shown(m.amount(column)));
    labels_[3]->setText(shown(m.amount("AMO_IMPORTO")));
    // The supplier is shown, not changed: an invoice stays its supplier's.
    chooseOwnSupplier();
    enable({lbl_[3], suppliers_, lbl_[13], fields_[2]}, false);
    enable({lbl_[4], dates_[0]}, true);
}

void frmMOVMOD::loadClearing()
{
    const Modification::Selected &m = selected_;
    showDates();
    fillBanks(false);
    CodBanca = m.text("AMO_TIPMOV");
    fillSubAccounts(true);
    (m.text("AMO_DAAV") == QLatin1String("D") ? debit_ : credit_)->setChecked(true);
    fields_[0]->setText(m.text("AMO_CAUSALE"));
    note_->setPlainText(m.text("AMO_NOTE"));
    fields_[3]->setText(shown(m.amount("AMO_IMPORTO")));
    lockAll();
    enable({lbl_[11], fields_[0], lbl_[12], note_}, true);
}

void frmMOVMOD::loadLine()
{
    const Modification::Selected &m = selected_;
    const bool allocated = StatoMov == State::Allocated;
    enable({lbl_[5], dates_[1], lbl_[11], lbl_[12]}, true);
    enable({lbl_[7], combos_[4]}, m.text("AMO_TIPMOV") != Movements::kF24);
    showDates();
    fillBanks();
    fillSubAccounts(true);
    (m.text("AMO_DAAV") == QLatin1String("D") ? debit_ : credit_)->setChecked(true);
    fields_[0]->setText(m.text("AMO_CAUSALE"));
    note_->setPlainText(m.text("AMO_NOTE"));
    fields_[3]->setText(shown(m.amount("AMO_IMPORTO")));
    enable({fields_[0], note_}, true);
    if (!m.text("AMO_CODFOR").isEmpty()) {
        enable({lbl_[3], suppliers_}, true);
        chooseOwnSupplier();
    }
    enable({lbl_[4], dates_[0]}, true);
    enable({lbl_[3], suppliers_, lbl_[8], combos_[5]}, allocated && !m.text("AMO_CODFOR").isEmpty());
    enable({lbl_[8], combos_[5]}, allocated);
    if (!allocated)
        enable({lbl_[13], fields_[2]}, false);
}

void frmMOVMOD::loadPaymentOrSplit()
{
    const Modification::Selected &m = selected_;
    const bool payment = StatoMov == State::Payment;
    print_->setEnabled(false);
    if (payment) {
        lbl_[11]->setText(QStringLiteral("Nominativo"));
        lbl_[12]->setText(QString());
    }
    combos_[5]->addItem(payment ? QStringLiteral("ZZ Versamenti proprietari") : QStringLiteral("% FRAZIONAMENTI"));
    combos_[5]->setCurrentIndex(0);
    enable({lbl_[5], dates_[1]}, true);
    enable({lbl_[7], combos_[4]}, m.text("AMO_TIPMOV") != Movements::kF24 && m.text("AMO_TIPMOV") != Movements::kInvoiceClearing);
    showDates();
    if (payment)
        dates_[0]->setText(kEmptyDate);
    fillBanks();
    (m.text("AMO_DAAV") == QLatin1String("D") ? debit_ : credit_)->setChecked(true);
    fields_[0]->setText(m.text("AMO_CAUSALE"));
    fields_[3]->setText(shown(m.amount("AMO_IMPORTO")));
    if (!payment) {
        note_->setPlainText(m.text("AMO_NOTE"));
        enable({lbl_[11], fields_[0], lbl_[12], note_}, true);
        if (!m.text("AMO_CODFOR").isEmpty())
            chooseOwnSupplier();
        enable({suppliers_, lbl_[4], dates_[0], lbl_[13], fields_[2]}, false);
    }
}

void frmMOVMOD::fillBanks(bool chooseOwn)
{
    const Modification::Selected &m = selected_;
    combos_[4]->clear();
    int own = -1;
    for (const Choice &b : EntryLists::banks(db_, m.text("AMO_CODCON"), m.text("AMO_CODSUP"))) {
        combos_[4]->addItem(b.descr, b.code);
        if (b.code == m.text("AMO_TIPMOV"))
            own = combos_[4]->count() - 1;
    }
    if (!chooseOwn)
        own = -1;
    combos_[4]->setCurrentIndex(own);
    CodBanca.clear();
    if (own >= 0)
        chooseBank(own);
}

void frmMOVMOD::fillSubAccounts(bool reservedToo)
{
    const Modification::Selected &m = selected_;
    chart_ = EntryLists::chart(db_, m.text("AMO_CODGES"));
    combos_[5]->clear();
    int own = -1;
    for (const EntryLists::ChartRow &row : chart_)
        if (reservedToo ? !row.subAccount.isEmpty() && row.account != QLatin1String("ZZ") && row.account != QLatin1String("ZY")
                        : EntryLists::offered(row)) {
            combos_[5]->addItem(row.account + QLatin1Char(' ') + row.subAccount + QLatin1Char(' ') + row.descr,
                                QStringList{row.account, row.subAccount});
            if (row.account == m.text("AMO_CONTO") && row.subAccount == m.text("AMO_SOTTO"))
                own = combos_[5]->count() - 1;
        }
    combos_[5]->setCurrentIndex(own);
    CodConto.clear();
    CodSotto.clear();
    if (own >= 0)
        chooseSubAccount(own);
}

void frmMOVMOD::fillSuppliers()
{
    supplierRows_ = EntryLists::suppliers(db_);
    const QSignalBlocker quiet(suppliers_);
    suppliers_->clear();
    for (const EntryLists::Supplier &s : supplierRows_)
        suppliers_->addItem(s.name, s.code);
    suppliers_->setCurrentIndex(-1);
}

void frmMOVMOD::chooseBank(int index)
{
    CodBanca = PadCodice(index < 0 ? QString() : combos_[4]->itemData(index).toString(), 3);
    bool bank = false;
    for (const Choice &k : bankKinds_)
        if (k.code == CodBanca)
            bank = k.descr == QLatin1String("B");
    enable({lbl_[6], dates_[2]}, bank);
}

void frmMOVMOD::chooseSubAccount(int index)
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
            enable({lbl_[12], note_}, detail);
        } else if (row.subAccount.isEmpty()) {
            accountDescr = row.descr;
            accountFound = true;
        }
    }
    accountLabel_->setText(accountFound ? CodConto + QLatin1Char(' ') + accountDescr : QString());
    labels_[10]->setText(accountLabel_->text());
    labels_[11]->setText(combos_[5]->itemText(index));
}

void frmMOVMOD::chooseSupplier()
{
    const int index = suppliers_->currentIndex();
    if (index < 0 || index >= static_cast<int>(supplierRows_.size()))
        return;
    CodFornitore = supplierRows_[static_cast<size_t>(index)].code;
    const bool none = CodFornitore == QLatin1String("00000");
    enable({dates_[0], lbl_[4], lbl_[13], fields_[2]}, !none);
    if (none || fields_[2]->text().isEmpty())
        fields_[2]->setText(QStringLiteral("0"));
    labels_[14]->setText(suppliers_->currentText());
}

// ---------------------------------------------------------------------------------- dates and amounts

void frmMOVMOD::leaveAmount(int index)
{
    QLineEdit *box = fields_[index];
    const std::optional<double> v = parseDecimal(box->text().trimmed());
    if (v)
        box->setText(lire() ? FormatoIntero(*v) : FormatoImporto(*v));
    if (index != 3 || !fields_[2]->isEnabled())
        return;
    const std::optional<double> amount = parseDecimal(fields_[3]->text().trimmed());
    const std::optional<double> total = parseDecimal(fields_[2]->text().trimmed());
    // A text that is no number leaves the difference as it was: the save refuses it.
    if (amount && total)
        labels_[1]->setText(lire() ? FormatoIntero(*amount - *total) : FormatoImporto(*amount - *total));
}

void frmMOVMOD::switchCurrency(bool toEuro)
{
    Q_UNUSED(toEuro);
    // The movement is shown anew in the chosen currency; what was changed and not saved is dropped.
    if (!fields_[14]->text().isEmpty())
        seleziona();
}

bool frmMOVMOD::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == fields_[14] && type == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Any key typed into the number leaves the movement shown.
        const bool moving = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (!moving && !key->text().isEmpty() && !(key->modifiers() & Qt::ControlModifier))
            steps_.step(QStringLiteral("txtFields"), [this] { emptyWindow(); });
        return false;
    }
    for (QLineEdit *d : dates_) {
        if (watched != d)
            continue;
        if (type == QEvent::FocusIn)
            QTimer::singleShot(0, d, [d] { d->selectAll(); });
        else if (type == QEvent::FocusOut && d->isEnabled())
            steps_.step(QStringLiteral("MaskEdFields"), [d] { checkDateField(d); });
        return false;
    }
    if (watched == note_ && type == QEvent::FocusIn) {
        if (note_->toPlainText().isEmpty())
            note_->setPlainText(fields_[0]->text());
        return false;
    }
    for (int i = 2; i < 17; ++i) {
        if (!fields_[i] || watched != fields_[i] || i == 14)
            continue;
        if (type == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (!key->text().isEmpty() && !(key->modifiers() & Qt::ControlModifier)) {
                bool dropped = false;
                steps_.step(QStringLiteral("txtFields"), [&] { dropped = typedInAmount(fields_[i], key->text()); });
                return dropped;
            }
        } else if (type == QEvent::FocusIn && i != 6 && i != 10 && i != 12) {
            QTimer::singleShot(0, fields_[i], [box = fields_[i]] { box->selectAll(); });
        } else if (type == QEvent::FocusOut && (i == 2 || i == 3)) {
            steps_.step(QStringLiteral("txtFields"), [this, i] { leaveAmount(i); });
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------------------------ save

Modification::Input frmMOVMOD::input() const
{
    Modification::Input in;
    in.bank = combos_[4]->currentIndex() >= 0 ? CodBanca : QString();
    in.account = combos_[5]->currentIndex() >= 0 ? CodConto : QString();
    in.subAccount = combos_[5]->currentIndex() >= 0 ? CodSotto : QString();
    in.supplier = suppliers_->currentIndex() >= 0 ? CodFornitore : QString();
    in.causale = fields_[0]->text();
    in.note = note_->toPlainText();
    in.debit = debit_->isChecked();
    in.euro = !lire();
    in.invoiceDate = dates_[0]->displayText();
    in.movementDate = dates_[1]->displayText();
    in.valueDate = dates_[2]->displayText();
    in.invoiceTotal = fields_[2]->text();
    in.amount = fields_[3]->text();
    return in;
}

void frmMOVMOD::salva()
{
    if (StatoMov == State::None) {
        platform::MsgBox(QStringLiteral("Selezionare un movimento !"), platform::Buttons::Ok, platform::Icon::Information);
        fields_[14]->setFocus();
        return;
    }
    const Modification::Input in = input();
    std::optional<Refusal> refusal;
    bool ask = false;
    if (!guarded(objectName(), [&] {
            if (auto closed = Modification::closedYear(db_, selected_))
                showRefusal(*closed);
            refusal = Modification::check(db_, selected_, in);
            ask = !refusal && Modification::asksAllocation(db_, selected_, in);
        }))
        return;
    if (refusal) {
        showRefusal(*refusal);
        return;
    }
    if (ask && platform::MsgBox(QStringLiteral("Confermi l'eliminazione della ripartizione del movimento ?"),
                                platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    Modification::Saved saved;
    if (!guarded(objectName(), [&] {
            if (auto checked = Modification::verified(db_, in.bank.isEmpty() ? CodBanca : in.bank, in.movementDate))
                showRefusal(*checked);
            saved = Modification::save(db_, selected_, in, ask);
        }))
        return;
    if (saved.refusal) {
        showRefusal(*saved.refusal);
        fields_[14]->setText(selected_.number.trimmed());
        seleziona();
        return;
    }
    if (StatoMov == State::Plain) {
        const QSignalBlocker quiet(suppliers_);
        suppliers_->setCurrentIndex(-1);
    }
    platform::MsgBox(saved.message, platform::Buttons::Ok, platform::Icon::Information);
    StampaPezza();
    fields_[14]->setFocus();
    fields_[14]->clear();
    emptyWindow();
}

void frmMOVMOD::StampaPezza()
{
    if (!print_->isChecked())
        return;
    Voucher v;
    v.condominium = combos_[0]->currentIndex() >= 0;
    v.owner = v.condominium ? combos_[0]->currentText() : combos_[1]->currentText();
    v.year = combos_[2]->currentText();
    v.hasSupplier = suppliers_->currentIndex() >= 0;
    v.supplier = suppliers_->currentText();
    v.invoiceDate = dates_[0]->displayText();
    v.movementDate = dates_[1]->displayText();
    v.valueDate = dates_[2]->displayText();
    v.number = selected_.number;
    v.bank = combos_[4]->currentText();
    v.account = combos_[5]->currentText();
    v.debit = debit_->isChecked();
    v.causale = fields_[0]->text();
    v.lire = lire();
    // Only an invoice movement has the invoice's amounts to print.
    v.invoice = StatoMov == State::Invoice;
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
    }
}
