/*
 * Enters the bill of a utility supply in a dialog built around a movement form. seleziona() looks
 * up the supply code, empties the form and presets its lists, dates and amounts. Setting a list's
 * index runs the same choose method as a user's choice, and those methods store codes in state_
 * and switch controls on or off. salva() joins state_ and the typed boxes through input(), then
 * checks, confirms, posts, prints and resets. The steps of seleziona() depend on their order,
 * since a later reaction reads or undoes what an earlier one set.
 */
#include "frmENELFATT.h"

#include "supplies.h"

#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/pages.h"
#include "movements/entrylists.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "shell/contatori.h"
#include "shell/funzioni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <initializer_list>

// Runs before seleziona() even reads the code box, so a code that is empty or unknown leaves
// codUtenza and the holder's codes blank rather than those of the supply chosen before.
void BillState::beginSelection()
{
    codSuper.clear();
    codCondo.clear();
    codGestione.clear();
    codUtenza.clear();
    codBanca.clear();
    codConto.clear();
    codSotto.clear();
    codFornitore.clear();
    fornRitenuta = false;
}

// The flags stand in the order description, accountLabel, disable, supplyCode. With all four
// false, reset() still empties the lists, amounts and labels it clears unconditionally, but keeps
// the typed note and leaves the controls as enabled as they were.
const BillReset frmENELFATT::kOnSelect{false, false, false, false};
// Keeps the supply code the user is about to change and the note, but clears the account line and
// disables the bill's controls.
const BillReset frmENELFATT::kOnCodeClick{false, true, true, false};
// Goes furthest: the note and the supply code are emptied too, so the next bill starts from the
// code box.
const BillReset frmENELFATT::kAfterSave{true, true, true, true};

namespace {

MovementForm::Options billForm()
{
    MovementForm::Options options;
    options.entry = true;
    options.captions = 28;
    options.chargeLines = true;
    options.totalCopiedAlways = true;
    return options;
}

void enable(std::initializer_list<QWidget *> widgets, bool on)
{
    for (QWidget *w : widgets)
        w->setEnabled(on);
}

void message(const QString &text, platform::Icon icon)
{
    platform::MsgBox(text, platform::Buttons::Ok, icon);
}

}  // namespace

frmENELFATT::frmENELFATT(platform::Database &db, QWidget *parent)
    : QDialog(parent), db_(db), steps_(this), form_(this, this, billForm())
{
    setObjectName(QStringLiteral("frmENELFATT"));
    setWindowTitle(QStringLiteral("Inserimento fattura"));
    build();
    step(objectName(), [this] {
        codes_->addItems(Supplies::codes(db_));
        // Adding items to an empty QComboBox selects the first one, so the index is put back to
        // -1; otherwise the window would open with a supply already named.
        codes_->setCurrentIndex(-1);
        codes_->setEditText(QString());
    });
    form_.tabs()->setTabVisible(1, false);
    reset(kOnCodeClick);
    // The window opens on the supply code, the first of its fields.
    codes_->setFocus();
}

void frmENELFATT::build()
{
    // The bill is in euro and its lists are kept elsewhere: the entry's currency and "..." buttons go.
    if (auto *currency = findChild<QGroupBox *>(QStringLiteral("FrameEL")))
        currency->hide();
    form_.euro()->setChecked(true);
    for (QPushButton *b : {form_.supplierButton(), form_.bankButton(), form_.subButton(), form_.accountButton(),
                           form_.withholdingBankButton()})
        if (b)
            b->hide();
    // The supplier, condominium and supercondominium come from the supply: seleziona() fills these
    // lists and the user can read them but not change them.
    form_.supplierList()->setEnabled(false);
    form_.combo(0)->setEnabled(false);
    form_.combo(1)->setEnabled(false);

    auto *top = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("Codice utenza"), this);
    caption->setObjectName(QStringLiteral("lbl(9)"));
    codes_ = new QComboBox(this);
    codes_->setObjectName(QStringLiteral("DBComboCU"));
    codes_->setEditable(true);
    // Without this, Enter in the editable box would add the typed text to the list as if it were
    // an existing supply code.
    codes_->setInsertPolicy(QComboBox::NoInsert);
    codes_->lineEdit()->setMaxLength(11);
    codes_->setMinimumContentsLength(14);
    // In an editable combo box a press on the text reaches the line edit and a press on the arrow
    // reaches the combo box, so eventFilter() has to watch both.
    codes_->installEventFilter(this);
    codes_->lineEdit()->installEventFilter(this);
    // A code typed and left for Seleziona is no click: it would empty the window Seleziona has just filled.
    onListChoice(codes_, this, [this](int) { codeClicked(); });
    select_ = new QPushButton(QStringLiteral("Se&leziona"), this);
    select_->setObjectName(QStringLiteral("Cmd_sel"));
    select_->setToolTip(QStringLiteral("Seleziona i dati del codice ENEL"));
    // Push buttons in a QDialog are auto-default, so Enter in a box could press one of them; it is
    // turned off here and on the two command buttons below.
    select_->setAutoDefault(false);
    connect(select_, &QPushButton::clicked, this, [this] { seleziona(); });
    top->addWidget(caption);
    top->addWidget(codes_);
    top->addWidget(select_);
    top->addStretch();
    // The cast is unchecked: it needs form_, constructed before build() runs, to have given the
    // dialog a QVBoxLayout. Index 0 puts the code row above everything the form laid out.
    static_cast<QVBoxLayout *>(layout())->insertLayout(0, top);

    QPushButton *salva = form_.command(QStringLiteral("&Salva"), QStringLiteral("Cmd_salva"),
                                       QStringLiteral("Salva la fattura"));
    QPushButton *esci =
        form_.command(QStringLiteral("&Esci"), QStringLiteral("Cmd_annulla"), QStringLiteral("Esci senza salvare"));
    salva->setAutoDefault(false);
    esci->setAutoDefault(false);
    connect(salva, &QPushButton::clicked, this, [this] { this->salva(); });
    connect(esci, &QPushButton::clicked, this, &QDialog::reject);

    // Presetting a list runs the same reaction as the user's choice.
    connect(form_.combo(4), &QComboBox::currentIndexChanged, this, [this](int i) { chooseBank(i); });
    connect(form_.combo(5), &QComboBox::currentIndexChanged, this, [this](int i) { chooseSubAccount(i); });
    // Lists 6 and 7 have no other control to adjust, so their reactions store the code and nothing
    // else. Index -1, which a cleared list sends, is skipped because it has no item data.
    connect(form_.combo(6), &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            state_.codBancaRit = PadCodice(form_.combo(6)->itemData(i), 3);
    });
    connect(form_.combo(7), &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            state_.codBancaPag = PadCodice(form_.combo(7)->itemData(i), 3);
    });
    connect(form_.supplierList(), &QComboBox::currentIndexChanged, this, [this](int i) { chooseSupplier(i); });
}

// -------------------------------------------------------------------------------------------- resets

void frmENELFATT::reset(const BillReset &table)
{
    // This part touches the code box itself, so it is kept for the reset after a save; the other
    // two leave the code where it is for the user or for seleziona().
    if (table.supplyCode) {
        form_.label(2)->clear();
        codes_->setCurrentIndex(-1);
        codes_->setEditText(QString());
        form_.debit()->setChecked(true);
    }
    form_.tabs()->setTabVisible(1, false);
    // Clearing a list that has a choice sends index -1 to its reaction. The choose methods return
    // at once on a negative index, so emptying the form changes nothing in state_;
    // beginSelection() is what blanks the codes.
    for (int i = 0; i < 8; ++i)
        form_.combo(i)->clear();
    form_.supplierList()->clear();
    if (table.description)
        form_.note()->clear();
    for (int i : {2, 3, 4, 5, 7, 9, 11, 15})
        form_.field(i)->clear();
    for (int i : {1, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15})
        form_.label(i)->clear();
    // These boxes go to zero in the form's own notation instead of blank. The date boxes are in
    // neither group, so their dates survive each reset.
    for (int i : {6, 16, 8, 10, 12, 13})
        form_.field(i)->setText(form_.shown(0));
    if (table.accountLabel)
        form_.accountLabel()->clear();
    // Everything disabled here except date(2), its caption and the bill number pair is enabled
    // again by seleziona(). The value date is left to enableValueDate(), and the number pair to
    // salva() and chooseSupplier().
    if (table.disable) {
        enable({form_.lbl(2), form_.combo(2), form_.lbl(4), form_.date(0), form_.lbl(5), form_.date(1), form_.lbl(6),
                form_.date(2), form_.lbl(7), form_.combo(4), form_.lbl(8), form_.combo(5), form_.debit(),
                form_.credit(), form_.lbl(11), form_.field(0), form_.lbl(12), form_.note(), form_.lbl(13),
                form_.field(2), form_.lbl(14), form_.field(3), form_.lbl(15), form_.label(1)},
               false);
        if (table.supplyCode)
            enable({form_.lbl(16), form_.label(2)}, false);
    }
    if (table.supplyCode)
        codes_->setFocus();
}

void frmENELFATT::codeClicked() { reset(kOnCodeClick); }

// ------------------------------------------------------------------------------------------ Seleziona

void frmENELFATT::seleziona()
{
    // Order of work: blank the codes, refuse an empty or unknown code, and only then empty and
    // refill the form. A refused code therefore leaves the boxes and lists on screen untouched.
    state_.beginSelection();
    const QString code = codes_->currentText();
    if (code.isEmpty()) {
        refuseValue(QStringLiteral("Inserire il codice utenza!"), codes_);
        return;
    }
    std::optional<Supplies::Supply> supply;
    // The lookup has its own guard, apart from the filling below, so a database error here ends
    // the method before anything is reset.
    if (!guarded(objectName(), [&] { supply = Supplies::find(db_, code); }))
        return;
    if (!supply) {
        // The code typed was refused: it comes back selected, for the right one to replace it.
        refuseValue(QStringLiteral("Codice utenza inesistente !"), codes_);
        return;
    }
    // The code is taken from the supply found, not from the typed text, and input() later hands
    // this one to the save.
    state_.codUtenza = supply->code;
    guarded(objectName(), [&] {
        // Has to precede the filling, since it clears the very lists and labels filled below. It
        // disables nothing, as the enabling that follows would undo it anyway.
        reset(kOnSelect);
        // The holder and the year; one that no longer exists shows no name.
        if (!supply->codcon.isEmpty()) {
            const QString name = db_.scalar(QStringLiteral("SELECT ACO_DESCRB FROM ANCONDO WHERE ACO_CODCON = ?"),
                                            {supply->codcon}).toString();
            form_.combo(0)->addItem(name, supply->codcon);
            form_.combo(0)->setCurrentIndex(0);
            form_.label(8)->setText(name);
        } else if (!supply->codsup.isEmpty()) {
            const QString name = db_.scalar(QStringLiteral("SELECT ASU_DESCRB FROM ANSUPER WHERE ASU_CODSUP = ?"),
                                            {supply->codsup}).toString();
            form_.combo(1)->addItem(name, supply->codsup);
            form_.combo(1)->setCurrentIndex(0);
            form_.label(13)->setText(name);
        }
        if (!supply->codges.isEmpty()) {
            const QVariant year =
                db_.scalar(QStringLiteral("SELECT AGE_DESCR FROM ANGEST WHERE AGE_CODGES = ?"), {supply->codges});
            // A year whose row is gone leaves codGestione blank and the year list empty, and the
            // closed-year test is skipped.
            if (year.isValid()) {
                form_.combo(2)->addItem(year.toString(), supply->codges);
                form_.combo(2)->setCurrentIndex(0);
                form_.label(9)->setText(year.toString());
                // Must be set before the sub-account is preset: chooseSubAccount() looks up the
                // account under state_.codGestione.
                state_.codGestione = supply->codges;
                // A closed year is announced but does not stop the selection, which carries on
                // with the presets.
                if (Supplies::yearClosed(db_, state_.codGestione))
                    platform::Notice(QStringLiteral("GESTIONE CHIUSA!"), platform::Icon::Information);
            }
        }
        // Comes before the presets on purpose. chooseSubAccount() may disable the note again and
        // chooseSupplier() the bank, date and amounts; enabling afterwards would cancel what they
        // decided.
        enable({form_.lbl(2), form_.combo(2), form_.lbl(4), form_.date(0), form_.lbl(5), form_.date(1),
                form_.lbl(7), form_.combo(4), form_.lbl(8), form_.combo(5), form_.debit(), form_.credit(),
                form_.lbl(11), form_.field(0), form_.lbl(12), form_.note(), form_.lbl(13), form_.field(2),
                form_.lbl(14), form_.field(3), form_.lbl(15), form_.label(1)},
               true);
        form_.enableValueDate(false);

        // The three bank lists hold the same entries; the last match of each code is chosen.
        const Choices banks = EntryLists::banks(db_, supply->codcon, supply->codsup);
        int idxBanca = -1, idxRit = -1, idxPag = -1;
        for (int list : {4, 6, 7}) {
            // Filling chooses nothing: only the presets below run the lists' reactions.
            const QSignalBlocker quiet(form_.combo(list));
            for (const Choice &c : banks)
                form_.combo(list)->addItem(c.descr, c.code);
            form_.combo(list)->setCurrentIndex(-1);
        }
        // The loop does not stop at a match, so a later one replaces an earlier one. With codes
        // 002, 003, 002 and a supply whose tipmov is 003, idxBanca is 1, idxRit is 2 and idxPag is
        // 1.
        for (int i = 0; i < static_cast<int>(banks.size()); ++i) {
            const QString &code = banks[static_cast<size_t>(i)].code;
            if (code == supply->tipmov)
                idxBanca = i;
            if (code == QLatin1String("002"))
                idxRit = i;
            if (code == QLatin1String("003"))
                idxPag = i;
        }
        // Runs chooseBank(), which stores codBanca for the verification query further down. If the
        // supply's code matched no bank, the index stays at -1, no signal is sent and codBanca
        // remains blank.
        form_.combo(4)->setCurrentIndex(idxBanca);
        form_.combo(6)->setCurrentIndex(idxRit);
        form_.combo(7)->setCurrentIndex(idxPag);

        int idxSotto = -1;
        {
            const QSignalBlocker quiet(form_.combo(5));
            for (const Supplies::SubAccount &s : Supplies::subAccounts(db_, supply->codges)) {
                // count() is read before the item is added, so it is the index that item is about
                // to get. Account and sub-account must both match, as one account can have several
                // sub-accounts.
                if (s.account == supply->conto && s.subAccount == supply->sotto)
                    idxSotto = form_.combo(5)->count();
                // The item carries both codes as a two-string list, the form that
                // chooseSubAccount() unpacks and insists on.
                form_.combo(5)->addItem(s.text(), QStringList{s.account, s.subAccount});
            }
            form_.combo(5)->setCurrentIndex(-1);
        }
        form_.combo(5)->setCurrentIndex(idxSotto);

        // The supplier list is never enabled: a supplier it does not hold stays unchosen.
        QComboBox *suppliers = form_.supplierList();
        int idxFor = -1;
        {
            const QSignalBlocker quiet(suppliers);
            // The blank entry with code 00000 stands for no supplier. It takes index 0, so the
            // first supplier read below gets index 1, which count() already allows for.
            suppliers->addItem(QString(), QStringLiteral("00000"));
            for (const Choice &c : Supplies::suppliers(db_)) {
                if (c.code == supply->codfor)
                    idxFor = suppliers->count();
                suppliers->addItem(c.descr, c.code);
            }
            suppliers->setCurrentIndex(-1);
        }
        // The supplier comes after the bank list because chooseSupplier() empties that list for a
        // withholding supplier; in the opposite order the list would be filled again.
        if (idxFor >= 0)
            suppliers->setCurrentIndex(idxFor);

        form_.debit()->setChecked(true);
        const QString today = DataTesto(platform::today());
        // Since reset() keeps the dates, one typed for the previous bill carries over to the next,
        // and today's date goes just into a box where none is typed.
        if (noDateTyped(form_.date(0)->displayText()))
            form_.date(0)->setText(today);
        if (noDateTyped(form_.date(1)->displayText()))
            form_.date(1)->setText(today);
        form_.label(15)->setText(today);
        if (noDateTyped(form_.date(2)->displayText()))
            form_.date(2)->setText(today);

        // The amounts are written after the supplier is chosen, because chooseSupplier() can put
        // zero in field(2). A NULL amount counts as zero.
        const double total = supply->impfat.isNull() ? 0.0 : supply->impfat.toDouble();
        const double amount = supply->impmov.isNull() ? 0.0 : supply->impmov.toDouble();
        form_.field(2)->setText(FormatoImporto(total));
        form_.field(3)->setText(FormatoImporto(amount));
        // Shows the amount less the bill's total, each passed through Arrotonda before the
        // subtraction: a total of 100.00 and an amount of 101.50 give 1.50.
        form_.label(1)->setText(FormatoImporto(Arrotonda(amount) - Arrotonda(total)));

        const QDate verified = db_.scalar(QStringLiteral("SELECT ATI_DTVER FROM ANTIPMOV WHERE ATI_TIPMOV = ?"),
                                          {state_.codBanca}).toDate();
        const QDate movement = typedDate(form_.date(1)->displayText());
        // Warns when the movement is strictly earlier than the verification date: with an account
        // verified on the 10th, the 9th gives the notice and the 10th does not. The selection goes
        // on either way.
        if (verified.isValid() && movement.isValid() && movement < verified)
            platform::Notice(QStringLiteral("Conto verificato al ") + verified.toString(QStringLiteral("dd/MM/yyyy")),
                             platform::Icon::Information);
        // The holder's codes are stored last, so an error in an earlier step leaves them blank, as
        // beginSelection() set them.
        state_.codSuper = supply->codsup;
        state_.codCondo = supply->codcon;
        form_.field(0)->setFocus();
    });
}

// -------------------------------------------------------------------------------------------- lists

void frmENELFATT::chooseBank(int index)
{
    if (index < 0)
        return;
    guarded(objectName(), [&] {
        state_.codBanca = PadCodice(form_.combo(4)->itemData(index), 3);
        // The value date is usable just for rows marked B. A code with no row compares as an empty
        // string and switches it off.
        const bool bank = db_.scalar(QStringLiteral("SELECT ATI_BCA FROM ANTIPMOV WHERE ATI_TIPMOV = ?"),
                                     {state_.codBanca}).toString() == QLatin1String("B");
        form_.enableValueDate(bank);
    });
}

void frmENELFATT::chooseSubAccount(int index)
{
    // A negative index or an item without exactly two codes is ignored, and the account chosen
    // before stays in state_.
    const QStringList codes = index < 0 ? QStringList() : form_.combo(5)->itemData(index).toStringList();
    if (codes.size() != 2)
        return;
    guarded(objectName(), [&] {
        state_.codConto = codes[0];
        state_.codSotto = codes[1];
        // The note is closed only by an explicit N. A missing row yields an empty string, which
        // differs from N, so the note stays open.
        const bool detail =
            db_.scalar(QStringLiteral("SELECT ACN_DETTAGLIO FROM ANCONS WHERE ACN_CODGES = ? AND ACN_CONTO = ? "
                                      "AND ACN_SOTTO = ?"),
                       {state_.codGestione, state_.codConto, state_.codSotto}).toString() != QLatin1String("N");
        enable({form_.lbl(12), form_.note()}, detail);
        // An account whose own row names no millesimal table is charged to single units; one with a
        // table, or with no row in the chart, is allocated.
        const QVariant table = db_.scalar(QStringLiteral("SELECT IFNULL(ACN_CODTBM, '~') FROM ANCONS WHERE "
                                                         "ACN_CODGES = ? AND ACN_CONTO = ? AND ACN_SOTTO = ''"),
                                          {state_.codGestione, state_.codConto});
        // IFNULL turns NULL into '~', which keeps it apart from an empty string. An empty
        // ACN_CODTBM gives S; NULL, a filled code or no row at all gives Z.
        state_.flagRip = table.isValid() && table.toString().isEmpty() ? QStringLiteral("S") : QStringLiteral("Z");
        form_.showAccount(Supplies::accountLine(db_, state_.codGestione, state_.codConto), index);
    });
}

void frmENELFATT::chooseSupplier(int index)
{
    if (index < 0)
        return;
    guarded(objectName(), [&] {
        // Cleared before any query, so if one fails the supplier counts as ordinary and not as the
        // kind of the one before.
        state_.fornRitenuta = false;
        state_.codFornitore = PadCodice(form_.supplierList()->itemData(index), 5);
        // With no supplier there is no invoice to date and no invoice total: both are disabled and
        // the total is forced to zero.
        if (state_.codFornitore == QLatin1String("00000")) {
            form_.tabs()->setTabVisible(1, false);
            enable({form_.lbl(4), form_.date(0), form_.lbl(13)}, false);
            form_.field(2)->setText(form_.shown(0));
            form_.field(2)->setEnabled(false);
        } else {
            enable({form_.date(0), form_.lbl(4), form_.lbl(13)}, true);
            if (form_.field(2)->text().isEmpty())
                form_.field(2)->setText(form_.shown(0));
            form_.field(2)->setEnabled(true);
            auto q = db_.query(QStringLiteral("SELECT AFO_TIPFAT, AFO_PROF FROM ANFORN WHERE AFO_CODFOR = ?"),
                               {state_.codFornitore});
            const bool found = q.next();
            // AFO_TIPFAT decides whether the bill goes through the withholding tab, and AFO_PROF
            // only which rates are preset there. A supplier with no row is handled as an ordinary
            // one.
            if (found && q.text(0) == QLatin1String("SI")) {
                const bool professional = q.text(1) == QLatin1String("SI");
                form_.tabs()->setTabVisible(1, true);
                // The ordinary bank list is emptied and disabled for such a bill; StampaPezza()
                // takes the bank from list 7 instead.
                form_.combo(4)->clear();
                LeggiPercentualiMov(db_, state_.percCassa, state_.percIva, state_.percRit);
                form_.presetRates(professional, state_.percCassa, state_.percIva);
                enable({form_.lbl(4), form_.date(0), form_.lbl(7), form_.combo(4), form_.lbl(13), form_.field(2),
                        form_.lbl(14), form_.field(3), form_.lbl(15), form_.label(1), form_.lbl(16), form_.label(2)},
                       false);
                form_.enableValueDate(false);
                // Set at the very end, once the rates have been read and shown, so an error on the
                // way does not leave a half-prepared withholding bill marked as one.
                state_.fornRitenuta = true;
            } else {
                form_.tabs()->setTabVisible(1, false);
                enable({form_.lbl(7), form_.combo(4), form_.lbl(4), form_.date(0)}, true);
                form_.enableValueDate(false);
                enable({form_.lbl(13), form_.field(2), form_.lbl(14), form_.field(3), form_.lbl(15), form_.label(1),
                        form_.lbl(16), form_.label(2)},
                       true);
            }
        }
        form_.label(14)->setText(form_.supplierList()->itemText(index));
    });
}

// ------------------------------------------------------------------------------- dates and amounts

bool frmENELFATT::focusNextPrevChild(bool next) { return focusNextInPages(this, next) || QDialog::focusNextPrevChild(next); }

bool frmENELFATT::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The form sends events while it is being built, before the window's own controls exist.
    if (!codes_)
        return QDialog::eventFilter(watched, event);
    // A press on the code box resets the form, yet false is returned so that the press still opens
    // the list or places the cursor.
    if ((watched == codes_ || watched == codes_->lineEdit()) && type == QEvent::MouseButtonPress) {
        codeClicked();
        return false;
    }
    bool drop = false;
    // The form gets the remaining events. When it reports one as handled, drop says whether the
    // event stops here; otherwise QDialog decides.
    if (form_.entryEvent(watched, event, steps_, drop))
        return drop;
    return QDialog::eventFilter(watched, event);
}

// ----------------------------------------------------------------------------------------------- save

Bills::Input frmENELFATT::input() const
{
    Bills::Input in;
    in.supply = state_.codUtenza;
    in.codsup = state_.codSuper;
    in.codcon = state_.codCondo;
    in.codges = state_.codGestione;
    // The 00000 of the blank supplier entry is a code of the list, so it is passed on as an empty
    // string.
    in.codfor = state_.codFornitore == QLatin1String("00000") ? QString() : state_.codFornitore;
    in.withholdingSupplier = state_.fornRitenuta;
    in.bank = state_.codBanca;
    in.withholdingBank = state_.codBancaRit;
    in.paymentBank = state_.codBancaPag;
    in.account = state_.codConto;
    in.subAccount = state_.codSotto;
    // Z, the allocated kind, is the default while no sub-account choice has set the flag.
    in.flagRip = state_.flagRip.isEmpty() ? QStringLiteral("Z") : state_.flagRip;
    // Assigns just the MovementEntry::Typed part of in, leaving the codes set above as they are. A
    // field of that part assigned earlier in this method would be overwritten here.
    static_cast<MovementEntry::Typed &>(in) = form_.typed();
    return in;
}

void frmENELFATT::salva()
{
    // One snapshot serves both the check and the posting, so what is posted is what was checked,
    // together with the results gathered in checked.
    const Bills::Input in = input();
    Bills::Checked checked;
    std::optional<Refusal> refusal;
    if (!guarded(objectName(), [&] { refusal = Bills::check(db_, in, showRefusal, checked); }))
        return;
    if (refusal) {
        QWidget *focus = nullptr;
        switch (refusal->field) {
        case Bills::SupplyCodeField: focus = codes_; break;
        case Bills::YearField: focus = form_.combo(2); break;
        case Bills::InvoiceDateField: focus = form_.date(0); break;
        case Bills::MovementDateField: focus = form_.date(1); break;
        case Bills::ValueDateField: focus = form_.date(2); break;
        case Bills::WithholdingDateField: focus = form_.date(3); break;
        case Bills::PaymentDateField: focus = form_.date(4); break;
        case Bills::BankField: focus = form_.combo(4); break;
        case Bills::SubAccountField: focus = form_.combo(5); break;
        case Bills::CausaleField: focus = form_.field(0); break;
        case Bills::DebitField: focus = form_.debit(); break;
        case Bills::InvoiceTotalField: focus = form_.field(2); break;
        case Bills::AmountField: focus = form_.field(3); break;
        // A refusal tied to no listed field leaves focus null, and refuseValue() is called without
        // a control.
        default: break;
        }
        refuseValue(*refusal, focus);
        return;
    }
    if (platform::MsgBox(QStringLiteral("Confermi inserimento ?"), platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    if (in.withholdingSupplier)
        form_.tabs()->setCurrentIndex(1);
    Bills::Posted posted;
    // On failure the method ends before reset(), so the typed bill stays in the window and can be
    // saved again.
    if (!guarded(objectName(), [&] { posted = Bills::post(db_, in, checked); }))
        return;
    state_.saved = posted.numbers;
    // A withholding posting must return at least three numbers, shown in labels 4 to 6; an
    // ordinary one shows its first number in label 2.
    if (posted.withholding) {
        state_.percCassa = posted.cashRate;
        state_.percIva = posted.vatRate;
        state_.percRit = posted.withholdingRate;
        form_.label(4)->setText(posted.numbers[0]);
        form_.label(5)->setText(posted.numbers[1]);
        form_.label(6)->setText(posted.numbers[2]);
        if (in.account == Bills::kSplitAccount)
            form_.label(2)->setText(posted.numbers[0]);
    } else {
        form_.label(2)->setText(posted.numbers[0]);
        enable({form_.lbl(16), form_.label(2)}, true);
    }
    message(posted.message, platform::Icon::Information);
    // Printing comes before the reset because the voucher is built from the boxes and lists that
    // reset() empties.
    StampaPezza();
    // StampaPezza() closes the window when printing fails, and a window that is closing is not
    // prepared for another bill.
    if (steps_.closing())
        return;
    reset(kAfterSave);
}

void frmENELFATT::StampaPezza()
{
    if (!form_.print()->isChecked() || state_.saved.isEmpty())
        return;
    Voucher v = form_.voucher();
    v.hasSupplier = !form_.supplierList()->currentText().isEmpty();
    // The voucher carries the first number, even when a withholding bill was saved under several.
    v.number = state_.saved.front();
    v.invoice = state_.fornRitenuta;
    if (state_.fornRitenuta) {
        v.bank = form_.combo(7)->currentText();
        // The invoice date box is out of use for such a bill: the bill is dated by its movement.
        v.invoiceDate = v.movementDate;
    }
    if (!MovementForm::printed(v))
        steps_.close();
}
