/*
 * Collects a new movement, has it checked and saved, and prints its voucher on request. The lists
 * form a chain: an owner (condominium or supercondominium) fills the years and banks, and a year
 * fills the sub-accounts; a choice higher up empties the codes that depend on it. The supplier
 * sets TipoInserimento to 1 (no supplier), 2 (supplier without invoices) or 3 (invoice), which
 * decides the boxes enabled and whether the second tab shows. input() gathers the codes and the
 * typed boxes for MovementEntry. After a save the voucher is printed before the boxes are reset,
 * since it is made from them.
 */
#include "frmMOVINS.h"

#include "amounttyping.h"
#include "movements.h"
#include "voucher.h"

#include "forms/currencyframe.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/pages.h"
#include "forms/selectors.h"
#include "forms/windowstate.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/units.h"
#include "platform/waitcursor.h"
#include "shell/contatori.h"
#include "shell/funzioni.h"
#include "shell/globals.h"
#include "shell/typednumbers.h"
#include "shell/windows.h"

#include "condominiums/condominiums.h"
#include "condominiums/supercondominiums.h"
#include "years/years.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <cmath>

namespace {

// What the window proposes again at its next opening while the program runs.
struct Remembered {
    QString causale, cashRate, vatRate, withholdingRate;
};
// One record shared by all windows of this class and lost when the program ends: load() reads it,
// while chooseSupplier() and salva() use it for the rates.
Remembered &remembered()
{
    static Remembered r;
    return r;
}

const QString kMovinsPosition = QStringLiteral("Movins");

MovementForm::Options entryForm()
{
    MovementForm::Options options;
    options.entry = true;
    options.captions = 28;
    return options;
}

QString codeOf(const QComboBox *box, int index)
{
    // A list with nothing chosen reports -1, which gives an empty code here instead of a lookup.
    return index < 0 ? QString() : box->itemData(index).toString();
}

}  // namespace

frmMOVINS::frmMOVINS(platform::Database &db, QWidget *parent)
    : QWidget(parent), db_(db), steps_(this), form_(this, this, entryForm())
{
    setObjectName(QStringLiteral("frmMOVINS"));
    setWindowTitle(QStringLiteral("Inserimento movimenti contabili"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    step(objectName(), [this] { load(); });
}

void frmMOVINS::step(const QString &source, const std::function<void()> &action) { steps_.step(source, action); }

void frmMOVINS::listStep(const std::function<void()> &action) { steps_.listStep(action); }

// ---------------------------------------------------------------------------------------------- build

void frmMOVINS::build()
{
    connect(form_.date(1), &DateField::left, this,
            [this] { step(QStringLiteral("MaskEdFields"), [this] { movementDateLeft(); }); });

    form_.setHelp(14, 193);

    onCurrencyChanged(form_.euro(), form_.lire(), this,
                      [this](bool toEuro) { step(QStringLiteral("OptionEL"), [this, toEuro] { switchCurrency(toEuro); }); });

    QPushButton *salva = form_.command(QStringLiteral("&Salva"), QStringLiteral("Cmd_salva"),
                                       QStringLiteral("Salva il movimento appena inserito e continua l'inserimento"));
    QPushButton *esci =
        form_.command(QStringLiteral("&Esci"), QStringLiteral("Cmd_annulla"), QStringLiteral("Esci senza salvare"));
    esci->installEventFilter(this);
    connect(salva, &QPushButton::clicked, this, &frmMOVINS::salva);
    connect(esci, &QPushButton::clicked, this, &QWidget::close);

    connect(form_.supplierButton(), &QPushButton::clicked, this, [this] {
        step(QStringLiteral("Cmd_insforn"), [this] { openNeighbour(QStringLiteral("frmFORGRID")); });
    });
    for (auto [button, name] : {std::pair{form_.bankButton(), QStringLiteral("Cmd_insban")},
                                std::pair{form_.withholdingBankButton(), QStringLiteral("Cmd_insban1")}})
        connect(button, &QPushButton::clicked, this, [this, name] {
            step(name, [this] {
                // The owner's position is noted before the bank window opens: the condominium's if
                // one is chosen, otherwise the supercondominium's, or -1 with neither. activate()
                // uses it to choose the same owner again, which reloads the bank lists.
                IndiceRiscelta = form_.combo(0)->currentIndex() >= 0 ? form_.combo(0)->currentIndex()
                                                                     : form_.combo(1)->currentIndex();
                openNeighbour(QStringLiteral("frmTIPMOVGRID"));
            });
        });
    for (auto [button, list] : {std::pair{form_.accountButton(), QStringLiteral("frmCOCOGRID")},
                                std::pair{form_.subButton(), QStringLiteral("frmCOSOGRID")}})
        connect(button, &QPushButton::clicked, this, [this, list] {
            step(QStringLiteral("Cmd_inscon"), [this, list] {
                // ownerChosen() looks for this name among a condominium's years, so the year in
                // use is proposed again later.
                GestioneCorrente = form_.combo(2)->currentText();
                openNeighbour(list);
            });
        });

    // activated reports the user's choices and not setCurrentIndex(). Code that changes one of
    // these lists must therefore call the matching choose method, or set the codes, itself.
    connect(form_.combo(0), &QComboBox::activated, this,
            [this](int i) { listStep([=, this] { chooseCondominium(i); }); });
    connect(form_.combo(1), &QComboBox::activated, this,
            [this](int i) { listStep([=, this] { chooseSupercondominium(i); }); });
    connect(form_.combo(2), &QComboBox::activated, this, [this](int i) { listStep([=, this] { chooseYear(i); }); });
    connect(form_.combo(4), &QComboBox::activated, this, [this](int i) { listStep([=, this] { chooseBank(i); }); });
    connect(form_.combo(5), &QComboBox::activated, this,
            [this](int i) { listStep([=, this] { chooseSubAccount(i); }); });
    // These two lists have nothing depending on them, so their choice just stores the code as
    // listed, without the padding chooseBank() applies.
    connect(form_.combo(6), &QComboBox::activated, this, [this](int i) { CodBancaRit = codeOf(form_.combo(6), i); });
    connect(form_.combo(7), &QComboBox::activated, this, [this](int i) { CodBancaPag = codeOf(form_.combo(7), i); });
    // Unlike activated, this signal also follows changes made by code; refillSuppliers() blocks it
    // for that reason.
    connect(form_.supplierList(), &QComboBox::currentIndexChanged, this,
            [this] { step(QStringLiteral("DBComboFor"), [this] { chooseSupplier(); }); });
}

// ----------------------------------------------------------------------------------------------- load

void frmMOVINS::load()
{
    platform::WaitCursor wait;
    const Remembered &kept = remembered();
    fillChoices(form_.combo(0), Condominiums::all(db_));
    fillChoices(form_.combo(1), Supercondominiums::all(db_));
    // The condominium left chosen at the last closing is looked up by name, then taken through the
    // same chain as a user's choice, so that years, banks and sub-accounts are filled too.
    if (const int current = chooseNamed(form_.combo(0), CondominioCorrente); current >= 0)
        listStep([this, current] { chooseCondominium(current); });
    refillSuppliers();
    // Read once for the life of the window; chooseBank() consults it to decide on the value date.
    bankKinds_ = EntryLists::bankKinds(db_);
    const QString today = DataTesto(platform::today());
    for (int i = 0; i < 3; ++i)
        form_.date(i)->setText(today);
    form_.tabs()->setTabVisible(1, false);
    TipoInserimento = 1;
    form_.field(0)->setText(kept.causale);
    form_.field(2)->setText(form_.shown(0));
    form_.field(3)->setText(form_.shown(0));
    form_.field(5)->setText(kept.cashRate);
    form_.field(7)->setText(kept.vatRate);
    form_.field(9)->setText(kept.withholdingRate);
    form_.enableValueDate(false);
    form_.debit()->setChecked(true);
    form_.euro()->setChecked(true);
    // Besides setting up the currency, this call puts formatted zeros in the invoice amounts that
    // the lines above leave out, such as fields 6, 8 and 10.
    switchCurrency(true);
    CodFornitore.clear();
    // At load no supplier is chosen yet: the kind is the no-supplier entry.
    form_.lbl(4)->setEnabled(false);
    form_.date(0)->setEnabled(false);
    form_.lbl(13)->setEnabled(false);
    form_.field(2)->setEnabled(false);
}

void frmMOVINS::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!form_.firstShow())
        return;
    restorePosition(form_.frame(), kMovinsPosition, 1000, 1000);
    onComingBack(this, [this] { step(objectName(), [this] { activate(); }); });
    step(objectName(), [this] { activate(); });
}

void frmMOVINS::closeEvent(QCloseEvent *event)
{
    // The condominium's name is kept for the next opening, or an empty text when none is chosen.
    // With the window minimized, both it and the position keep their earlier values.
    if (!form_.frame()->isMinimized())
        guarded(objectName(), [this] {
            savePosition(form_.frame(), kMovinsPosition);
            CondominioCorrente = form_.combo(0)->currentIndex() >= 0 ? form_.combo(0)->currentText() : QString();
        });
    QWidget::closeEvent(event);
}

// Runs at the first show and each time the window comes back, since the windows opened from here
// may have changed the lists. Reloading the sub-accounts also drops the one chosen, so it has to
// be chosen again.
void frmMOVINS::activate()
{
    refillSuppliers();
    if (!CodGestione.isEmpty())
        fillSubAccounts();
    if (IndiceRiscelta != -1) {
        // The position is reset before the choice runs, so one trip to the bank window causes one
        // reload and later returns leave the banks alone.
        const int index = IndiceRiscelta;
        IndiceRiscelta = -1;
        if (form_.combo(0)->currentIndex() >= 0) {
            form_.combo(0)->setCurrentIndex(index);
            listStep([this, index] { chooseCondominium(index); });
        } else if (index >= 0) {
            form_.combo(1)->setCurrentIndex(index);
            listStep([this, index] { chooseSupercondominium(index); });
        }
    }
}

void frmMOVINS::refillSuppliers()
{
    // The supplier is remembered by code, because its position can change when the list is read
    // again. It is read from supplierRows_ before that is replaced, while rows and list entries
    // still match.
    const QString chosen = form_.supplierList()->currentIndex() >= 0
                               ? supplierRows_[form_.supplierList()->currentIndex()].code
                               : QString();
    supplierRows_ = EntryLists::suppliers(db_);
    // Emptying the list, adding its first entry and setting the index all change the current
    // entry. Unblocked, they would run chooseSupplier() and reset the kind of entry and the rates.
    const QSignalBlocker quiet(form_.supplierList());
    form_.supplierList()->clear();
    int keep = -1;
    for (const EntryLists::Supplier &s : supplierRows_) {
        form_.supplierList()->addItem(s.name, s.code);
        if (!chosen.isEmpty() && s.code == chosen)
            keep = form_.supplierList()->count() - 1;
    }
    // The supplier chosen stays chosen; the kind of entry stays as its choice set it.
    form_.supplierList()->setCurrentIndex(keep);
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
    form_.combo(5)->clear();
    // The codes go with the list, so that a save cannot use a sub-account that is no longer
    // offered.
    CodConto.clear();
    CodSotto.clear();
}

void frmMOVINS::emptyBelowOwner()
{
    form_.combo(2)->clear();
    CodGestione.clear();
    // With null dates movementDateLeft() makes no check until a year is chosen.
    InizioGestione = FineGestione = QDate();
    emptySubAccounts();
}

void frmMOVINS::chooseCondominium(int index)
{
    // An entry has one owner, so choosing here drops the other list's choice. setCurrentIndex()
    // does not run that list's handler, hence the codes cleared by hand.
    if (form_.combo(1)->currentIndex() >= 0) {
        form_.combo(1)->setCurrentIndex(-1);
        CodSupercondominio.clear();
        emptySubAccounts();
    }
    CodCondominio = PadCodice(codeOf(form_.combo(0), index), 3);
    CodSupercondominio.clear();
    // Both owner codes must be settled before this call, which tells the two cases apart by
    // whether CodCondominio is empty.
    ownerChosen();
    form_.label(8)->setText(form_.combo(0)->itemText(index));
    form_.label(13)->clear();
}

void frmMOVINS::chooseSupercondominium(int index)
{
    if (form_.combo(0)->currentIndex() >= 0)
        form_.combo(0)->setCurrentIndex(-1);
    CodCondominio.clear();
    CodSupercondominio = PadCodice(codeOf(form_.combo(1), index), 2);
    ownerChosen();
    form_.label(8)->clear();
    form_.label(13)->setText(form_.combo(1)->itemText(index));
}

void frmMOVINS::ownerChosen()
{
    // Years and sub-accounts of the previous owner go first; the year chosen again below then
    // fills them anew.
    emptyBelowOwner();
    const bool condo = !CodCondominio.isEmpty();
    fillChoices(form_.combo(2), Years::ofOwner(db_, {condo, condo ? CodCondominio : CodSupercondominio}));
    // Only a condominium's years take the last year used again.
    if (const int again = condo ? chooseNamed(form_.combo(2), GestioneCorrente) : -1; again >= 0)
        chooseYear(again);

    for (int i : {4, 6, 7})
        form_.combo(i)->clear();
    CodBanca.clear();
    CodBancaRit.clear();
    CodBancaPag.clear();
    PosBancaRit = PosBancaPag = -1;
    // The three lists receive the same banks in the same order, so a position counted in list 4
    // holds for lists 6 and 7. If the withholdings entry is the third added, the count is 3 and
    // PosBancaRit becomes 2.
    for (const Choice &b : EntryLists::banks(db_, CodCondominio, CodSupercondominio)) {
        for (int i : {4, 6, 7})
            form_.combo(i)->addItem(b.descr, b.code);
        if (b.code == Movements::kWithholdings)
            PosBancaRit = form_.combo(4)->count() - 1;
        else if (b.code == Movements::kPaymentsDue)
            PosBancaPag = form_.combo(4)->count() - 1;
    }
    // Adding the first item to an empty list selects it, so the choice is removed. Lists 6 and 7
    // then get their presets, while list 4 waits for the user.
    for (int i : {4, 6, 7})
        form_.combo(i)->setCurrentIndex(-1);
    if (PosBancaRit != -1) {
        form_.combo(6)->setCurrentIndex(PosBancaRit);
        // The code is stored here because setting the index by code does not run the handler that
        // would do it.
        CodBancaRit = codeOf(form_.combo(6), PosBancaRit);
    }
    if (PosBancaPag != -1) {
        form_.combo(7)->setCurrentIndex(PosBancaPag);
        CodBancaPag = codeOf(form_.combo(7), PosBancaPag);
    }
    form_.accountLabel()->clear();
}

void frmMOVINS::chooseYear(int index)
{
    if (CodCondominio.isEmpty() && CodSupercondominio.isEmpty())
        return;
    CodGestione = PadCodice(codeOf(form_.combo(2), index), 4);
    const std::optional<EntryLists::Year> year = EntryLists::year(db_, CodGestione);
    // A listed year that is not found ends the choice here, before the dates, the sub-accounts or
    // the label change.
    if (!year)
        throw platform::DbError(platform::DbError::Kind::NotFound, QStringLiteral("Gestione non trovata"));
    InizioGestione = year->start;
    FineGestione = year->end;
    // Forgetting the date already warned about lets the same date be checked against the new year.
    warnedOutOfYear_ = QDate();
    fillSubAccounts();
    form_.label(9)->setText(form_.combo(2)->itemText(index));
    // A closed year is announced after everything is filled, and the choice stands.
    if (year->closed)
        platform::MsgBox(QStringLiteral("GESTIONE CHIUSA!"), platform::Buttons::Ok, platform::Icon::Information);
}

void frmMOVINS::fillSubAccounts()
{
    // The whole chart is kept, including rows not offered in the list, because chooseSubAccount()
    // searches it for both the account and the sub-account.
    chart_ = EntryLists::chart(db_, CodGestione);
    emptySubAccounts();
    for (const EntryLists::ChartRow &row : chart_)
        if (EntryLists::offered(row))
            form_.combo(5)->addItem(row.account + QLatin1Char(' ') + row.subAccount + QLatin1Char(' ') + row.descr,
                                QStringList{row.account, row.subAccount});
    form_.combo(5)->setCurrentIndex(-1);
}

void frmMOVINS::chooseBank(int index)
{
    CodBanca = PadCodice(codeOf(form_.combo(4), index), 3);
    // The value date can be typed only for entries that bankKinds_ counts as banks; choosing
    // another entry disables it again.
    form_.enableValueDate(EntryLists::isBank(bankKinds_, CodBanca));
}

void frmMOVINS::chooseSubAccount(int index)
{
    // Each item carries its account and sub-account as a pair. An index without an item gives an
    // empty list, and the codes then stay as they are.
    const QStringList codes = form_.combo(5)->itemData(index).toStringList();
    if (codes.size() != 2)
        return;
    CodConto = codes[0];
    CodSotto = codes[1];
    const EntryLists::ChartChoice chosen = EntryLists::find(chart_, CodConto, CodSotto);
    if (chosen.subAccount) {
        // A detail of "N" disables the note and its caption. The side preselects debit for "D" and
        // credit otherwise.
        const bool detail = chosen.subAccount->detail != QLatin1String("N");
        form_.lbl(12)->setEnabled(detail);
        form_.note()->setEnabled(detail);
        (chosen.subAccount->side == QLatin1String("D") ? form_.debit() : form_.credit())->setChecked(true);
    }
    // FlagRip becomes "S" when the account has no table and "Z" when it has one; input() passes it
    // on with the codes.
    if (chosen.account)
        FlagRip = chosen.account->table.isEmpty() ? QStringLiteral("S") : QStringLiteral("Z");
    form_.showAccount(chosen.accountLine(), index);
}

void frmMOVINS::setKind(int kind)
{
    TipoInserimento = kind;
    form_.tabs()->setTabVisible(1, kind == 3);
    // For an invoice the first tab's amount, difference and number are disabled: the amounts
    // belong to the second tab, and salva() writes three numbers there instead of one here.
    const bool single = kind != 3;
    for (QWidget *w : std::initializer_list<QWidget *>{form_.lbl(14), form_.field(3), form_.lbl(15), form_.label(1),
                                                       form_.lbl(16), form_.label(2)})
        w->setEnabled(single);
}

void frmMOVINS::chooseSupplier()
{
    const int index = form_.supplierList()->currentIndex();
    // An index of -1 means nothing is chosen; the kind and the boxes then stay as the last choice
    // left them.
    if (index < 0 || index >= static_cast<int>(supplierRows_.size()))
        return;
    const EntryLists::Supplier &s = supplierRows_[static_cast<size_t>(index)];
    CodFornitore = s.code;
    int kind = 1;
    // This entry stands for no supplier. Its code is emptied so that input() passes none, and the
    // invoice date and total are disabled.
    if (CodFornitore == QLatin1String("00000")) {
        CodFornitore.clear();
        for (QWidget *w : std::initializer_list<QWidget *>{form_.lbl(4), form_.date(0), form_.lbl(13), form_.field(2)})
            w->setEnabled(false);
        form_.enableValueDate(false);
        for (QWidget *w : std::initializer_list<QWidget *>{form_.lbl(7), form_.combo(4), form_.bankButton()})
            w->setEnabled(true);
    } else if (!s.invoices) {
        kind = 2;
        for (QWidget *w : std::initializer_list<QWidget *>{form_.lbl(7), form_.combo(4), form_.bankButton(),
                                                           form_.lbl(4), form_.date(0), form_.lbl(13), form_.field(2)})
            w->setEnabled(true);
        // The value date starts disabled in all three kinds; for the two that use list 4,
        // chooseBank() may enable it afterwards.
        form_.enableValueDate(false);
    } else {
        kind = 3;
        Remembered &kept = remembered();
        // The rates are read before presetRates() because it works from the values in the shared
        // record.
        LeggiPercentualiMov(db_, kept.cashRate, kept.vatRate, kept.withholdingRate);
        form_.presetRates(s.professional, kept.cashRate, kept.vatRate);
        form_.lbl(4)->setEnabled(true);
        form_.date(0)->setEnabled(true);
        // An invoice leaves list 4 disabled and takes its banks from lists 6 and 7, which
        // ownerChosen() presets.
        for (QWidget *w : std::initializer_list<QWidget *>{form_.lbl(7), form_.combo(4), form_.bankButton(),
                                                           form_.lbl(13), form_.field(2)})
            w->setEnabled(false);
        form_.enableValueDate(false);
    }
    setKind(kind);
    form_.label(14)->setText(form_.supplierList()->currentText());
}

// ---------------------------------------------------------------------------------- dates and amounts

void frmMOVINS::movementDateLeft()
{
    if (!InizioGestione.isValid() || !FineGestione.isValid())
        return;
    const QDate d = form_.date(1)->date();
    // Both end days belong to the year. For a year from 1 January to 31 December, the next 1
    // January is warned about once; leaving the box again with that date passes, while a different
    // date outside the year is warned about anew. An incomplete or invalid date is not judged
    // here.
    if (!d.isValid() || (d >= InizioGestione && d <= FineGestione) || d == warnedOutOfYear_)
        return;
    // The box keeps the focus, so that the date is typed again; left again as it is, it goes on unwarned.
    warnedOutOfYear_ = d;
    refuseDate(form_.date(1), QStringLiteral("Data fuori gestione!"), platform::Icon::Critical);
}

void frmMOVINS::switchCurrency(bool toEuro)
{
    const auto convert = [toEuro](double v) {
        // Euro are rounded to cents and lire to whole units, so switching back and forth is not
        // exact. At the official rate of 1936.27, 100000 lire become 51.65 euro, and 51.65 euro
        // become 100008 lire.
        return toEuro ? Arrotonda(v / kLireEuro, 2) : Arrotonda(v * kLireEuro, 0);
    };
    // Stays 0 when the amount is empty or "0", so the difference below is still computed, as minus
    // the invoice total.
    double a = 0.0;
    const QString amount = form_.field(3)->text();
    if (!amount.isEmpty() && amount != QLatin1String("0")) {
        a = convert(form_.valueOf(3));
        form_.field(3)->setText(form_.shown(a));
    }
    if (!form_.field(2)->text().isEmpty() && form_.field(2)->isEnabled()) {
        const double t = convert(form_.valueOf(2));
        form_.field(2)->setText(form_.shown(t));
        // Both values are rounded to the places on show before subtracting, so the label matches
        // the two boxes: 51.65 less 60.00 gives -8.35.
        form_.label(1)->setText(form_.shown(Arrotonda(a, form_.places()) - Arrotonda(t, form_.places())));
    }
    const QString taxable = form_.field(4)->text();
    if (!taxable.isEmpty() && taxable != QLatin1String("0")) {
        const double v = form_.valueOf(4);
        // Going to euro, the taxable amount is first rounded to whole lire and then divided.
        form_.field(4)->setText(form_.shown(toEuro ? convert(Arrotonda(v, 0)) : convert(v)));
    }
    // These invoice amounts are set back to zero, not converted. The rates in fields 5, 7 and 9
    // are percentages and stay, as they do not depend on the currency.
    for (int i : {6, 16, 8, 10, 12, 15, 11, 13})
        form_.field(i)->setText(form_.shown(0));
    form_.label(3)->setText(form_.shown(0));
}

// ---------------------------------------------------------------------------------------------- events

bool frmMOVINS::focusNextPrevChild(bool next) { return focusNextInPages(this, next) || QWidget::focusNextPrevChild(next); }

bool frmMOVINS::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Leaving the exit button brings the first tab forward; returning false lets the button still
    // handle its own loss of focus.
    if (type == QEvent::FocusOut && watched->objectName() == QLatin1String("Cmd_annulla")) {
        form_.tabs()->setCurrentIndex(0);
        return false;
    }
    bool drop = false;
    // A true result means the form dealt with the event, and drop then tells whether the widget
    // still receives it.
    if (form_.entryEvent(watched, event, steps_, drop))
        return drop;
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------------------------ save

MovementEntry::Input frmMOVINS::input() const
{
    MovementEntry::Input in;
    // The cast needs the values of MovementEntry::Kind to match the 1, 2 and 3 that
    // chooseSupplier() sets.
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
    in.euro = form_.euro()->isChecked();
    // Assigns just the Typed base part of the input, in one go; the codes set above belong to
    // Input itself and are kept.
    static_cast<MovementEntry::Typed &>(in) = form_.typed();
    return in;
}

void frmMOVINS::salva()
{
    // The boxes are read once, here. A later change to a box does not reach the save unless it is
    // made in this copy too.
    MovementEntry::Input in = input();
    std::optional<Refusal> refusal;
    if (!guarded(objectName(), [&] { refusal = MovementEntry::check(db_, in, showRefusal); }))
        return;
    if (refusal) {
        // A box on the invoice tab brings it forward as it takes the focus.
        refuseValue(*refusal, form_.box(refusal->field));
        return;
    }
    if (in.kind == MovementEntry::Kind::Invoice) {
        // An invoice carries no value date. It is emptied in the box and in the copy, which was
        // taken before this point.
        form_.date(2)->setText(kEmptyDate);
        in.valueDate = kEmptyDate;
    }
    if (platform::MsgBox(QStringLiteral("Confermi inserimento ?"), platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    // These checks wait for the user's yes; a refusal still returns to the box before anything is
    // saved.
    if (const auto late = MovementEntry::checkConfirmed(in)) {
        refuseValue(*late, form_.box(late->field));
        return;
    }
    if (in.kind == MovementEntry::Kind::Invoice)
        form_.tabs()->setCurrentIndex(1);
    MovementEntry::Saved saved;
    // A failed save returns with the boxes as typed and the remembered values unchanged, so the
    // user can try again.
    if (!guarded(objectName(), [&] { saved = MovementEntry::save(db_, in); }))
        return;
    Remembered &kept = remembered();
    kept.causale = saved.causale;
    kept.cashRate = saved.cashRate;
    kept.vatRate = saved.vatRate;
    kept.withholdingRate = saved.withholdingRate;
    saved_ = saved.numbers;
    // save() has to return either one number or at least three: anything but a single number is
    // read as three, for the labels of the second tab.
    if (saved.numbers.size() == 1) {
        form_.label(2)->setText(saved.numbers[0]);
    } else {
        form_.label(4)->setText(saved.numbers[0]);
        form_.label(5)->setText(saved.numbers[1]);
        form_.label(6)->setText(saved.numbers[2]);
    }
    platform::MsgBox(saved.message, platform::Buttons::Ok, platform::Icon::Information);
    // The voucher is made from the boxes, so it must come before readyForNext() empties them.
    // Printing can also ask the window to close, and the reset is then skipped.
    StampaPezza();
    if (!steps_.closing())
        readyForNext();
}

// Prepares another entry with the same context: owner, year, banks, supplier, dates, description
// and rates remain, while amounts, numbers and the note are emptied.
void frmMOVINS::readyForNext()
{
    form_.tabs()->setCurrentIndex(0);
    form_.supplierList()->setFocus();
    for (int i : {1, 2, 4, 5, 6})
        form_.label(i)->clear();
    form_.note()->clear();
    for (int i : {2, 3, 4, 6, 16, 8, 10, 12, 15, 11, 13})
        form_.field(i)->setText(form_.shown(0));
    form_.debit()->setChecked(true);
}

void frmMOVINS::StampaPezza()
{
    // Nothing is printed unless the box is ticked and a save has left its numbers in saved_.
    if (!form_.print()->isChecked() || saved_.isEmpty())
        return;
    Voucher v = form_.voucher();
    // A movement without supplier has no invoice: its date box only keeps the last one typed.
    if (TipoInserimento == 1)
        v.invoiceDate = kEmptyDate;
    // An invoice saves several movements, and the voucher bears the first one's number.
    v.number = Movements::storedNumber(saved_.front());
    // List 4 is disabled for an invoice, so the bank printed is the one chosen for the payment.
    if (TipoInserimento == 3)
        v.bank = form_.combo(7)->currentText();
    v.invoice = TipoInserimento == 3;
    // When printed() returns false the window is closed through steps_, which salva() asks about
    // before resetting the boxes.
    if (!MovementForm::printed(v))
        steps_.close();
}
