/*
 * Calls up one recorded movement by the number typed in field 14, shows it with only the permitted
 * controls enabled, and writes the change back. Modification::select reads the movement, load()
 * keeps it in selected_ and its kind in StatoMov, and one loader per group of kinds fills the
 * lists and decides what is enabled. The user's choices go through the choose methods into the Cod
 * members, from which input() builds what salva() checks and saves. State::None means that nothing
 * is selected, and emptyWindow() returns to it after a save or when a new number is typed. Stored
 * amounts are in euro and are converted only for display.
 */
#include "frmMOVMOD.h"

#include "amounttyping.h"
#include "movements.h"
#include "voucher.h"

#include "forms/currencyframe.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/pages.h"
#include "forms/windowstate.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "shell/funzioni.h"
#include "shell/globals.h"
#include "shell/typednumbers.h"
#include "shell/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

using Modification::State;

namespace {

// The first show restores the position under this key and the close saves it there, so both must
// use the same text.
const QString kMovmodPosition = QStringLiteral("Movmod");

// The pointers are used without a test, so every widget listed must exist in this form. A later
// call overrides an earlier one, which is why the loaders depend on the order of their calls.
void enable(std::initializer_list<QWidget *> widgets, bool on)
{
    for (QWidget *w : widgets)
        w->setEnabled(on);
}

// Called from the constructor's initializer list while the window is still being put together, so
// it must stay free of the window's members.
MovementForm::Options modificationForm()
{
    MovementForm::Options options;
    options.number = true;
    options.bankColumns = false;
    options.exemptCaption = QStringLiteral("Sp. es. parcella");
    options.captions = 21;
    return options;
}

// The causale of a withholding, payment or counter movement follows its invoice movement.
bool derivedCausale(const QString &causale)
{
    // The space belongs to the prefix: "RIT 12" matches, while "RITENUTA" gives "RITE" and does
    // not. A text shorter than the prefix is compared whole and fails. Upper and lower case count
    // as different.
    return causale.left(4) == QLatin1String("RIT ") || causale.left(4) == QLatin1String("PAG ") ||
           causale.left(7) == QLatin1String("CONTRO ");
}

}  // namespace

frmMOVMOD::frmMOVMOD(platform::Database &db, QWidget *parent)
    : QWidget(parent), db_(db), steps_(this), form_(this, this, modificationForm())
{
    setObjectName(QStringLiteral("frmMOVMOD"));
    setWindowTitle(QStringLiteral("Modifica movimenti contabili"));
    // Qt deletes the window once its close is accepted, so no pointer to it may be kept beyond
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    form_.tabs()->setTabVisible(1, false);
    // The currency handler is already connected by build(). If it runs here, field 14 is still
    // empty and switchCurrency() has nothing to show.
    form_.euro()->setChecked(true);
    emptyWindow();
}

// ---------------------------------------------------------------------------------------------- build

void frmMOVMOD::build()
{
    // Nothing here opens the supplier list.
    form_.supplierButton()->setEnabled(false);
    // The invoice's amounts are shown for reading: the modification never changes them.
    for (int i : {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16})
        form_.field(i)->setReadOnly(true);

    form_.setHelp(127, 195);
    onCurrencyChanged(form_.euro(), form_.lire(), this, [this](bool toEuro) {
        steps_.step(QStringLiteral("OptionEL"), [this, toEuro] { switchCurrency(toEuro); });
    });

    QPushButton *sel = form_.command(QStringLiteral("Se&leziona"), QStringLiteral("Cmd_sel"),
                                     QStringLiteral("Seleziona i dati del movimento "));
    QPushButton *salva =
        form_.command(QStringLiteral("&Salva"), QStringLiteral("Cmd_salva"), QStringLiteral("Salva il movimento"));
    QPushButton *esci = form_.command(QStringLiteral("&Esci"), QStringLiteral("Cmd_annulla"),
                                      QStringLiteral("Esci dalla nodifica movimenti"));
    // These two slots are connected without steps_ because they run their own database work inside
    // guarded().
    connect(sel, &QPushButton::clicked, this, &frmMOVMOD::seleziona);
    connect(salva, &QPushButton::clicked, this, &frmMOVMOD::salva);
    connect(esci, &QPushButton::clicked, this, &QWidget::close);

    connect(form_.bankButton(), &QPushButton::clicked, this, [this] {
        steps_.step(QStringLiteral("Cmd_insban"), [this] { openNeighbour(QStringLiteral("frmTIPMOVGRID")); });
    });
    // The list name is copied into both lambdas, since the loop's variables are gone by the time a
    // button is clicked.
    for (auto [button, list] : {std::pair{form_.accountButton(), QStringLiteral("frmCOCOGRID")},
                                std::pair{form_.subButton(), QStringLiteral("frmCOSOGRID")}})
        connect(button, &QPushButton::clicked, this, [this, list] {
            steps_.step(QStringLiteral("Cmd_inscon"), [this, list] {
                // Set before the list opens, so that a window reading the global while it opens
                // finds the year of this movement.
                GestioneCorrente = form_.combo(2)->currentText();
                openNeighbour(list);
            });
        });
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex(). The
    // loaders therefore call chooseBank(), chooseSubAccount() and chooseSupplier() themselves
    // after setting an index.
    connect(form_.combo(4), &QComboBox::activated, this,
            [this](int i) { steps_.listStep([=, this] { chooseBank(i); }); });
    connect(form_.combo(5), &QComboBox::activated, this,
            [this](int i) { steps_.listStep([=, this] { chooseSubAccount(i); }); });
    connect(form_.supplierList(), &QComboBox::activated, this,
            [this] { steps_.step(QStringLiteral("DBComboFor"), [this] { chooseSupplier(); }); });
}

// ------------------------------------------------------------------------------------------ life cycle

void frmMOVMOD::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Position and focus are set at the first show only; later shows leave the window where the
    // user put it.
    if (!form_.firstShow())
        return;
    restorePosition(form_.frame(), kMovmodPosition, 1000, 1000);
    form_.field(14)->setFocus();
}

void frmMOVMOD::closeEvent(QCloseEvent *event)
{
    // A minimized frame has no useful position to keep. The result of guarded() is not looked at,
    // so the window closes even when saving the position fails.
    if (!form_.frame()->isMinimized())
        guarded(objectName(), [this] { savePosition(form_.frame(), kMovmodPosition); });
    QWidget::closeEvent(event);
}

void frmMOVMOD::openNeighbour(const QString &name)
{
    OpenHooks hooks;
    hooks.skipCountTest = true;
    openWindow(name, hooks);
}

QString frmMOVMOD::shown(double euro) const
{
    // Lire have no decimals, so the converted amount is rounded to a whole number. At the official
    // rate of 1936.27, 10 euro give 19362.7 and show as 19363.
    return form_.inLire() ? FormatoIntero(Arrotonda(euro * kLireEuro, 0)) : FormatoImporto(euro);
}

void frmMOVMOD::lockAll()
{
    // The starting point of every kind: the loaders enable from here only what their kind allows.
    // The number field and the command buttons are left out, so another movement can be selected
    // at any time.
    enable({form_.lbl(4),   form_.date(0),         form_.lbl(5),      form_.date(1),      form_.lbl(6),
            form_.date(2),  form_.lbl(7),          form_.combo(4),    form_.bankButton(), form_.lbl(8),
            form_.combo(5), form_.accountButton(), form_.subButton(), form_.debit(),      form_.credit(),
            form_.lbl(11),  form_.field(0),        form_.lbl(12),     form_.note(),       form_.lbl(13),
            form_.field(2), form_.lbl(14),         form_.field(3),    form_.lbl(15),      form_.label(1),
            form_.lbl(3),   form_.supplierList()},
           false);
    // No loader enables these three again: the owner and the year of a recorded movement are shown
    // but cannot be changed.
    for (int i : {0, 1, 2})
        form_.combo(i)->setEnabled(false);
}

void frmMOVMOD::emptyWindow()
{
    // With State::None salva() refuses to go on. That matters because selected_ and the bank and
    // account codes keep their old values until the next load().
    StatoMov = State::None;
    form_.clear();
    form_.supplierList()->clear();
    supplierRows_.clear();
    CodFornitore.clear();
    // Print, the second tab and the two captions are put back because loadPaymentOrSplit() and
    // loadInvoice() change them; otherwise the next movement would inherit those settings.
    form_.print()->setEnabled(true);
    lockAll();
    form_.tabs()->setTabVisible(1, false);
    form_.lbl(11)->setText(QStringLiteral("Causale"));
    form_.lbl(12)->setText(QStringLiteral("Descrizione per il rendiconto"));
}

// ------------------------------------------------------------------------------------------- selection

void frmMOVMOD::seleziona()
{
    // Filled inside guarded() and used only if that succeeds. After a failure or a refusal load()
    // is not reached, so the movement shown before stays as it was.
    Modification::Selection selection;
    if (!guarded(objectName(), [&] { selection = Modification::select(db_, form_.field(14)->text()); }))
        return;
    if (selection.refusal) {
        refuseValue(*selection.refusal, form_.field(14));
        return;
    }
    steps_.step(objectName(), [&] { load(selection); });
}

void frmMOVMOD::load(const Modification::Selection &selection)
{
    // Must come before StatoMov is set, since it resets the state to None.
    emptyWindow();
    selected_ = selection.movement;
    StatoMov = selected_.state;
    const Modification::Selected &m = selected_;

    // One owner at most is listed: the supercondominium is shown only when the movement has no
    // condominium name.
    if (!m.condominium.isEmpty()) {
        form_.combo(0)->addItem(m.condominium, m.text("AMO_CODCON"));
        form_.combo(0)->setCurrentIndex(0);
    } else if (!m.supercondominium.isEmpty()) {
        form_.combo(1)->addItem(m.supercondominium, m.text("AMO_CODSUP"));
        form_.combo(1)->setCurrentIndex(0);
    }
    form_.combo(2)->addItem(m.yearName, m.text("AMO_CODGES"));
    form_.combo(2)->setCurrentIndex(0);
    form_.label(8)->setText(m.condominium);
    form_.label(13)->setText(m.supercondominium);
    form_.label(9)->setText(m.yearName);
    // Needed before any loader runs, because chooseBank() looks the account up here to decide
    // whether the value date is enabled.
    bankKinds_ = EntryLists::bankKinds(db_);
    // fillBanks() and fillSubAccounts() set these again from the lists. For payments and split
    // movements fillSubAccounts() is not called, so the account and sub-account set here are the
    // ones input() hands to the save.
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

    // Comes after the loaders, which may have enabled these controls, so that a derived causale is
    // locked whatever the kind.
    if (derivedCausale(form_.field(0)->text()))
        enable({form_.lbl(11), form_.field(0), form_.lbl(12), form_.note()}, false);
    for (const Refusal &warning : selection.warnings)
        showRefusal(warning);
}

void frmMOVMOD::loadPlain()
{
    const Modification::Selected &m = selected_;
    const bool supplier = StatoMov == State::Supplier;
    enable({form_.lbl(5), form_.date(1)}, true);
    // The value date is locked first; fillBanks() below enables it again through chooseBank() when
    // the movement's account is a bank.
    enable({form_.lbl(6), form_.date(2), form_.bankButton()}, false);
    // A movement on the kF24 account keeps that account.
    enable({form_.lbl(7), form_.combo(4)}, m.text("AMO_TIPMOV") != Movements::kF24);
    enable({form_.lbl(8), form_.combo(5), form_.accountButton(), form_.subButton(), form_.debit(), form_.credit(),
            form_.lbl(11), form_.field(0), form_.lbl(12), form_.note(), form_.lbl(14), form_.field(3)},
           true);
    enable({form_.lbl(4), form_.date(0), form_.lbl(13), form_.field(2), form_.lbl(15), form_.label(1)}, supplier);

    showDates();
    fillBanks();
    // Runs after the description was enabled, because chooseSubAccount() locks it again when the
    // sub-account's detail is "N".
    fillSubAccounts(false);
    (m.text("AMO_DAAV") == QLatin1String("D") ? form_.debit() : form_.credit())->setChecked(true);
    form_.field(0)->setText(m.text("AMO_CAUSALE"));
    form_.note()->setPlainText(m.text("AMO_NOTE"));
    form_.field(3)->setText(shown(m.amount("AMO_IMPORTO")));
    if (supplier) {
        form_.field(2)->setText(shown(m.amount("AMO_TOTFAT")));
        // In lire both amounts are rounded before subtracting, so the difference agrees with the
        // two figures on screen. For 20 and 10 euro these are 38725 and 19363, difference 19362;
        // converting the 10 euro left over would give 19363.
        const double difference = form_.inLire() ? Arrotonda(m.amount("AMO_IMPORTO") * kLireEuro, 0) -
                                               Arrotonda(m.amount("AMO_TOTFAT") * kLireEuro, 0)
                                         : m.amount("AMO_IMPORTO") - m.amount("AMO_TOTFAT");
        form_.label(1)->setText(form_.inLire() ? FormatoIntero(difference) : FormatoImporto(difference));
    }
    // A movement without a supplier gets the full list with nothing chosen. Choosing one enables
    // the invoice date and total through chooseSupplier().
    enable({form_.lbl(3), form_.supplierList()}, true);
    if (supplier)
        chooseOwnSupplier();
    else
        fillSuppliers();
}

// Every stored date shows, whatever the kind lets the user change.
void frmMOVMOD::showDates()
{
    const Modification::Selected &m = selected_;
    form_.date(0)->showDate(m.row.value(QStringLiteral("AMO_DDFATT")));
    form_.date(1)->showDate(m.row.value(QStringLiteral("AMO_DTMOV")));
    form_.date(2)->showDate(m.row.value(QStringLiteral("AMO_DTVAL")));
}

void frmMOVMOD::chooseOwnSupplier()
{
    // List and supplierRows_ are filled together in the same order, so one index serves both. If
    // the movement's supplier is not found, the index stays -1, chooseSupplier() returns at once
    // and CodFornitore stays empty.
    fillSuppliers();
    for (int i = 0; i < form_.supplierList()->count(); ++i)
        if (supplierRows_[static_cast<size_t>(i)].code == selected_.text("AMO_CODFOR"))
            form_.supplierList()->setCurrentIndex(i);
    chooseSupplier();
}

void frmMOVMOD::loadInvoice()
{
    const Modification::Selected &m = selected_;
    enable({form_.lbl(7), form_.lbl(4), form_.date(0), form_.lbl(5), form_.date(1), form_.lbl(8), form_.combo(5),
            form_.accountButton(), form_.subButton(), form_.lbl(11), form_.field(0), form_.lbl(12), form_.note()},
           true);
    form_.tabs()->setTabVisible(1, true);
    showDates();
    fillBanks();
    // The clearing account is no choice of the user's, but the invoice stands on it.
    if (form_.combo(4)->currentIndex() < 0) {
        // Without this item the list would have no selection, and input() would hand over an empty
        // bank code for the invoice.
        form_.combo(4)->addItem(Modification::bankName(db_, m.text("AMO_TIPMOV")), m.text("AMO_TIPMOV"));
        form_.combo(4)->setCurrentIndex(form_.combo(4)->count() - 1);
        chooseBank(form_.combo(4)->currentIndex());
    }
    // Placed after the account is chosen, because chooseBank() may have enabled the value date.
    enable({form_.lbl(6), form_.date(2), form_.combo(4)}, false);
    fillSubAccounts(false);
    (m.text("AMO_DAAV") == QLatin1String("D") ? form_.debit() : form_.credit())->setChecked(true);
    form_.label(14)->setText(m.supplierName);
    form_.label(15)->setText(form_.date(1)->displayText());
    form_.field(0)->setText(m.text("AMO_CAUSALE"));
    form_.label(12)->setText(m.text("AMO_CAUSALE"));
    form_.note()->setPlainText(m.text("AMO_NOTE"));
    // These three are not amounts of money, so they bypass shown() and stay the same in lire. Only
    // the decimal sign changes: 4.5 shows as 4,5.
    for (auto [index, column] : {std::pair{5, "AMO_ALCASSA"}, std::pair{7, "AMO_ALIVA"}, std::pair{9, "AMO_ALRITE"}})
        form_.field(index)->setText(QString::number(m.amount(column)).replace(QLatin1Char('.'), QLatin1Char(',')));
    for (auto [index, column] :
         {std::pair{2, "AMO_TOTFAT"}, std::pair{4, "AMO_IMPONIB"}, std::pair{6, "AMO_CASSA"}, std::pair{16, "AMO_IVA"},
          std::pair{8, "AMO_SPESPA"}, std::pair{10, "AMO_RITE"}, std::pair{15, "AMO_INTERESSI"},
          std::pair{11, "AMO_SPPAG1"}, std::pair{13, "AMO_SPPAG2"}, std::pair{12, "AMO_NETTO"}})
        form_.field(index)->setText(shown(m.amount(column)));
    form_.label(3)->setText(shown(m.amount("AMO_IMPORTO")));
    // The supplier is shown, not changed: an invoice stays its supplier's.
    chooseOwnSupplier();
    // chooseSupplier() has just enabled the total for a real supplier, so the lock has to follow
    // it. The invoice date is then enabled whichever supplier was found.
    enable({form_.lbl(3), form_.supplierList(), form_.lbl(13), form_.field(2)}, false);
    enable({form_.lbl(4), form_.date(0)}, true);
}

void frmMOVMOD::loadClearing()
{
    const Modification::Selected &m = selected_;
    showDates();
    // No account is selected in the list, and fillBanks() empties CodBanca, so the next line puts
    // the movement's own code back. input() then passes an empty bank, and salva() falls back on
    // CodBanca for its check of the account.
    fillBanks(false);
    CodBanca = m.text("AMO_TIPMOV");
    fillSubAccounts(true);
    (m.text("AMO_DAAV") == QLatin1String("D") ? form_.debit() : form_.credit())->setChecked(true);
    form_.field(0)->setText(m.text("AMO_CAUSALE"));
    form_.note()->setPlainText(m.text("AMO_NOTE"));
    form_.field(3)->setText(shown(m.amount("AMO_IMPORTO")));
    // Locks whatever the fill methods enabled on the way; only the causale and the description are
    // opened again.
    lockAll();
    enable({form_.lbl(11), form_.field(0), form_.lbl(12), form_.note()}, true);
}

void frmMOVMOD::loadLine()
{
    const Modification::Selected &m = selected_;
    const bool allocated = StatoMov == State::Allocated;
    enable({form_.lbl(5), form_.date(1), form_.lbl(11), form_.lbl(12)}, true);
    enable({form_.lbl(7), form_.combo(4)}, m.text("AMO_TIPMOV") != Movements::kF24);
    showDates();
    fillBanks();
    fillSubAccounts(true);
    (m.text("AMO_DAAV") == QLatin1String("D") ? form_.debit() : form_.credit())->setChecked(true);
    form_.field(0)->setText(m.text("AMO_CAUSALE"));
    form_.note()->setPlainText(m.text("AMO_NOTE"));
    form_.field(3)->setText(shown(m.amount("AMO_IMPORTO")));
    // Repeated after fillSubAccounts(), which may have locked the description for a sub-account
    // with detail "N". The amount in field 3 stays locked: it is only shown.
    enable({form_.field(0), form_.note()}, true);
    if (!m.text("AMO_CODFOR").isEmpty()) {
        enable({form_.lbl(3), form_.supplierList()}, true);
        chooseOwnSupplier();
    }
    enable({form_.lbl(4), form_.date(0)}, true);
    // The last call on a control decides: the supplier list is open only for an allocated movement
    // that has a supplier, while the next call opens the sub-accounts for every allocated
    // movement.
    enable({form_.lbl(3), form_.supplierList(), form_.lbl(8), form_.combo(5)},
           allocated && !m.text("AMO_CODFOR").isEmpty());
    enable({form_.lbl(8), form_.combo(5)}, allocated);
    if (!allocated)
        enable({form_.lbl(13), form_.field(2)}, false);
}

void frmMOVMOD::loadPaymentOrSplit()
{
    const Modification::Selected &m = selected_;
    const bool payment = StatoMov == State::Payment;
    form_.print()->setEnabled(false);
    if (payment) {
        form_.lbl(11)->setText(QStringLiteral("Nominativo"));
        form_.lbl(12)->setText(QString());
    }
    // The item carries no codes, so chooseSubAccount() would ignore it. Being selected, it makes
    // input() pass on the CodConto and CodSotto that load() took from the movement.
    form_.combo(5)->addItem(payment ? QStringLiteral("ZZ Versamenti proprietari") : QStringLiteral("% FRAZIONAMENTI"));
    form_.combo(5)->setCurrentIndex(0);
    enable({form_.lbl(5), form_.date(1)}, true);
    enable({form_.lbl(7), form_.combo(4)},
           m.text("AMO_TIPMOV") != Movements::kF24 && m.text("AMO_TIPMOV") != Movements::kInvoiceClearing);
    showDates();
    // The full list is used, so accounts that the owner's own list does not offer can also be
    // found and shown.
    fillBanks(true, true);
    (m.text("AMO_DAAV") == QLatin1String("D") ? form_.debit() : form_.credit())->setChecked(true);
    form_.field(0)->setText(m.text("AMO_CAUSALE"));
    form_.field(3)->setText(shown(m.amount("AMO_IMPORTO")));
    if (!payment) {
        form_.note()->setPlainText(m.text("AMO_NOTE"));
        enable({form_.lbl(11), form_.field(0), form_.lbl(12), form_.note()}, true);
        if (!m.text("AMO_CODFOR").isEmpty())
            chooseOwnSupplier();
        // Follows chooseOwnSupplier(), which enables the invoice date and total for a real
        // supplier; in a split movement they are for reading only.
        enable({form_.supplierList(), form_.lbl(4), form_.date(0), form_.lbl(13), form_.field(2)}, false);
    }
}

void frmMOVMOD::fillBanks(bool chooseOwn, bool every)
{
    const Modification::Selected &m = selected_;
    form_.combo(4)->clear();
    int own = -1;
    for (const Choice &b : every ? EntryLists::everyBank(db_)
                                 : EntryLists::banks(db_, m.text("AMO_CODCON"), m.text("AMO_CODSUP"))) {
        form_.combo(4)->addItem(b.descr, b.code);
        if (b.code == m.text("AMO_TIPMOV"))
            own = form_.combo(4)->count() - 1;
    }
    if (!chooseOwn)
        own = -1;
    form_.combo(4)->setCurrentIndex(own);
    // When the movement's account is not offered, or must not be chosen, the code stays empty
    // together with the selection, so the two cannot disagree.
    CodBanca.clear();
    if (own >= 0)
        chooseBank(own);
}

void frmMOVMOD::fillSubAccounts(bool reservedToo)
{
    const Modification::Selected &m = selected_;
    chart_ = EntryLists::chart(db_, m.text("AMO_CODGES"));
    form_.combo(5)->clear();
    int own = -1;
    // With reservedToo every row that has a sub-account is listed except accounts ZZ and ZY;
    // otherwise EntryLists::offered() decides. The wider list lets a movement already on a
    // reserved sub-account find its own row.
    for (const EntryLists::ChartRow &row : chart_)
        if (reservedToo
                ? !row.subAccount.isEmpty() && row.account != QLatin1String("ZZ") && row.account != QLatin1String("ZY")
                : EntryLists::offered(row)) {
            // The two codes travel as item data, so they need not be cut out of the text shown,
            // where the description may contain spaces too.
            form_.combo(5)->addItem(row.account + QLatin1Char(' ') + row.subAccount + QLatin1Char(' ') + row.descr,
                                QStringList{row.account, row.subAccount});
            if (row.account == m.text("AMO_CONTO") && row.subAccount == m.text("AMO_SOTTO"))
                own = form_.combo(5)->count() - 1;
        }
    form_.combo(5)->setCurrentIndex(own);
    CodConto.clear();
    CodSotto.clear();
    if (own >= 0)
        chooseSubAccount(own);
}

void frmMOVMOD::fillSuppliers()
{
    supplierRows_ = EntryLists::suppliers(db_);
    const QSignalBlocker quiet(form_.supplierList());
    form_.supplierList()->clear();
    for (const EntryLists::Supplier &s : supplierRows_)
        form_.supplierList()->addItem(s.name, s.code);
    // Qt selects the first item added to an empty list, so the selection is removed explicitly;
    // otherwise the first supplier would look chosen.
    form_.supplierList()->setCurrentIndex(-1);
}

void frmMOVMOD::chooseBank(int index)
{
    CodBanca = PadCodice(index < 0 ? QString() : form_.combo(4)->itemData(index).toString(), 3);
    // The value date belongs to bank accounts only. A loader that wants it locked in any case must
    // disable it after this call.
    enable({form_.lbl(6), form_.date(2)}, EntryLists::isBank(bankKinds_, CodBanca));
}

void frmMOVMOD::chooseSubAccount(int index)
{
    const QStringList codes = form_.combo(5)->itemData(index).toStringList();
    // An index of -1 or an item without codes gives no pair, and the codes chosen before are kept.
    if (codes.size() != 2)
        return;
    CodConto = codes[0];
    CodSotto = codes[1];
    const EntryLists::ChartChoice chosen = EntryLists::find(chart_, CodConto, CodSotto);
    // A pair that is not in chart_ leaves the description as it is; detail "N" locks it.
    if (chosen.subAccount)
        enable({form_.lbl(12), form_.note()}, chosen.subAccount->detail != QLatin1String("N"));
    form_.showAccount(chosen.accountLine(), index);
}

void frmMOVMOD::chooseSupplier()
{
    const int index = form_.supplierList()->currentIndex();
    if (index < 0 || index >= static_cast<int>(supplierRows_.size()))
        return;
    CodFornitore = supplierRows_[static_cast<size_t>(index)].code;
    // Code 00000 stands for no supplier: invoice date and total are locked and the total becomes
    // zero. For a real supplier a total already shown is kept and only an empty one becomes zero,
    // so loaders that show a stored total fill it before choosing the supplier.
    const bool none = CodFornitore == QLatin1String("00000");
    enable({form_.date(0), form_.lbl(4), form_.lbl(13), form_.field(2)}, !none);
    if (none || form_.field(2)->text().isEmpty())
        form_.field(2)->setText(form_.shown(0));
    form_.label(14)->setText(form_.supplierList()->currentText());
}

// ---------------------------------------------------------------------------------- dates and amounts

void frmMOVMOD::leaveAmount(int index)
{
    QLineEdit *box = form_.field(index);
    const std::optional<double> v = parseDecimal(box->text().trimmed());
    // A valid number is rewritten in the format of the currency shown; any other text stays as
    // typed.
    if (v)
        box->setText(form_.inLire() ? FormatoIntero(*v) : FormatoImporto(*v));
    // The difference is worked out when the amount is left, and only while the invoice total can
    // be edited. An amount of 120 with a total of 100 gives 20.
    if (index != 3 || !form_.field(2)->isEnabled())
        return;
    const std::optional<double> amount = parseDecimal(form_.field(3)->text().trimmed());
    const std::optional<double> total = parseDecimal(form_.field(2)->text().trimmed());
    // A text that is no number leaves the difference as it was: the save refuses it.
    if (amount && total)
        form_.label(1)->setText(form_.inLire() ? FormatoIntero(*amount - *total) : FormatoImporto(*amount - *total));
}

void frmMOVMOD::switchCurrency(bool toEuro)
{
    // The flag is not needed: the loaders ask the form for the currency while showing. Each switch
    // converts the stored euro amounts afresh, so repeated switching adds no rounding.
    Q_UNUSED(toEuro);
    // The movement is shown anew in the chosen currency; what was changed and not saved is dropped.
    if (!form_.field(14)->text().isEmpty())
        seleziona();
}

// The window's own order through the pages is tried first; Qt's usual one is used when that finds
// no next control.
bool frmMOVMOD::focusNextPrevChild(bool next) { return focusNextInPages(this, next) || QWidget::focusNextPrevChild(next); }

bool frmMOVMOD::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == form_.field(14) && type == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter selects the movement typed, as in the cancellation window.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            seleziona();
            return true;
        }
        // Any key typed into the number leaves the movement shown.
        const bool moving = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        // Keys without text, such as arrows and Shift, and Ctrl combinations keep the movement on
        // screen. Tab carries a text in Qt and needs its own test. The key is not swallowed, so it
        // still reaches the field.
        if (!moving && !key->text().isEmpty() && !(key->modifiers() & Qt::ControlModifier))
            steps_.step(QStringLiteral("txtFields"), [this] { emptyWindow(); });
        return false;
    }
    if (watched == form_.note() && type == QEvent::FocusIn) {
        // An empty description starts as a copy of the causale when the user enters it; a text
        // already there is not touched.
        if (form_.note()->toPlainText().isEmpty())
            form_.note()->setPlainText(form_.field(0)->text());
        return false;
    }
    for (int i = 2; i < 17; ++i) {
        // The form may lack a field for some index, and the movement number was dealt with above.
        if (!form_.field(i) || watched != form_.field(i) || i == 14)
            continue;
        if (type == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (!key->text().isEmpty() && !(key->modifiers() & Qt::ControlModifier)) {
                // typedInAmount() decides whether the key is swallowed. If the step fails, the
                // flag stays false and the key goes on to the field.
                bool dropped = false;
                steps_.step(QStringLiteral("txtFields"), [&] { dropped = typedInAmount(form_.field(i), key->text(), form_.zeroIn(i)); });
                return dropped;
            }
        } else if (focusLeftByUser(event) && (i == 2 || i == 3)) {
            // Only fields 2 and 3 are reformatted on leaving; the other amounts are read-only.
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
    // A list without a selection gives an empty code even if the member still holds one, so what
    // is saved follows what the user sees.
    in.bank = form_.combo(4)->currentIndex() >= 0 ? CodBanca : QString();
    in.account = form_.combo(5)->currentIndex() >= 0 ? CodConto : QString();
    in.subAccount = form_.combo(5)->currentIndex() >= 0 ? CodSotto : QString();
    in.supplier = form_.supplierList()->currentIndex() >= 0 ? CodFornitore : QString();
    in.causale = form_.field(0)->text();
    in.note = form_.note()->toPlainText();
    in.debit = form_.debit()->isChecked();
    // Amounts are passed as the text on screen, so the currency in use has to go with them.
    in.euro = !form_.inLire();
    in.invoiceDate = form_.date(0)->displayText();
    in.movementDate = form_.date(1)->displayText();
    in.valueDate = form_.date(2)->displayText();
    in.invoiceTotal = form_.field(2)->text();
    in.amount = form_.field(3)->text();
    return in;
}

void frmMOVMOD::salva()
{
    if (StatoMov == State::None) {
        // The number typed is no movement selected: the user types it again, or selects it.
        refuseValue(QStringLiteral("Selezionare un movimento !"), form_.field(14), platform::Icon::Information);
        return;
    }
    const Modification::Input in = input();
    std::optional<Refusal> refusal;
    bool ask = false;
    // Everything that reads the database before the question runs in one guarded block; a failure
    // ends the save with nothing written.
    if (!guarded(objectName(), [&] {
            // A closed year is only reported; the checks go on.
            if (auto closed = Modification::closedYear(db_, selected_))
                showRefusal(*closed);
            refusal = Modification::check(db_, selected_, in);
            // Asked only when the input was accepted, so a refused entry does not lead to a
            // question about its allocation.
            ask = !refusal && Modification::asksAllocation(db_, selected_, in);
        }))
        return;
    if (refusal) {
        refuseValue(*refusal, form_.box(refusal->field));
        return;
    }
    // Any answer but Yes ends here with the window unchanged. After a Yes, ask is still true and
    // tells save() that the allocation may go.
    if (ask && platform::MsgBox(QStringLiteral("Confermi l'eliminazione della ripartizione del movimento ?"),
                                platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    Modification::Saved saved;
    if (!guarded(objectName(), [&] {
            // Also only a message: the save follows whatever it says. CodBanca stands in where no
            // account is selected in the list, as for clearing movements.
            if (auto checked = Modification::verified(db_, in.bank.isEmpty() ? CodBanca : in.bank, in.movementDate))
                showRefusal(*checked);
            saved = Modification::save(db_, selected_, in, ask);
        }))
        return;
    if (saved.refusal) {
        showRefusal(*saved.refusal);
        // After a refusal by save() the movement is selected again by its own number, so the
        // window shows what is stored now and not the rejected input.
        form_.field(14)->setText(selected_.number.trimmed());
        seleziona();
        return;
    }
    // Done before StampaPezza() takes the voucher from the form, with the list's signals held
    // back.
    if (StatoMov == State::Plain) {
        const QSignalBlocker quiet(form_.supplierList());
        form_.supplierList()->setCurrentIndex(-1);
    }
    platform::MsgBox(saved.message, platform::Buttons::Ok, platform::Icon::Information);
    // Must come before emptyWindow(), which clears the form and sets StatoMov to None, both of
    // which the voucher still needs.
    StampaPezza();
    form_.field(14)->setFocus();
    form_.field(14)->clear();
    emptyWindow();
}

void frmMOVMOD::StampaPezza()
{
    if (!form_.print()->isChecked())
        return;
    Voucher v = form_.voucher();
    // The number comes from the movement loaded and not from the text in field 14.
    v.number = selected_.number;
    // Only an invoice movement has the invoice's amounts to print.
    v.invoice = StatoMov == State::Invoice;
    MovementForm::printed(v);
}
