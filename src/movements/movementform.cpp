/*
 * Builds the widgets of a movement form inside a given window and runs their copies, checks and
 * sums. The constructor makes the loose labels, combo boxes and dates first, then the two tabs
 * adopt them and add the amount boxes, and the tab order comes last because it needs them all.
 * After that, control comes in through signals of the boxes and through entryEvent, to which the
 * watcher hands focus and key events. The invoice figures live in the text of the boxes
 * themselves, read back and rewritten by the same formulas whether the user types in a box, enters
 * it or leaves it. The filled form is then read out as plain text, for saving or as a voucher for
 * printing.
 */
#include "movementform.h"

#include "amounttyping.h"

#include "forms/currencyframe.h"
#include "forms/fieldwidgets.h"
#include "forms/pages.h"
#include "forms/printstep.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "shell/funzioni.h"
#include "shell/keyfilters.h"
#include "shell/typednumbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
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
#include <QShortcut>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <vector>

namespace {

// The boxes of an invoice's amounts and rates.
constexpr int kInvoiceBoxes[] = {4, 5, 6, 7, 16, 8, 9, 10, 15, 11, 12, 13};

}  // namespace

// Order matters here: the tabs take over widgets made above them, and setOrder chains widgets made
// by both tabs. The currency frame comes after the tabs, so inLire(), places() and shown() cannot
// be used while the tabs are being built.
MovementForm::MovementForm(QWidget *window, QObject *watcher, const Options &options)
    : window_(window), watcher_(watcher), options_(options)
{
    const bool readOnly = options_.readOnly;
    // These captions start hidden on the window itself. caption() later moves the ones a tab uses
    // to their page and shows them; an index from options_.captions upwards is made there on first
    // use.
    for (int i = 0; i < options_.captions; ++i) {
        lbl_[i] = new QLabel(window_);
        lbl_[i]->setObjectName(QStringLiteral("lbl(%1)").arg(i));
        lbl_[i]->hide();
    }
    // Labels 2 and 7 do not exist in a read-only form, so code that runs in that mode has to test
    // them or leave them out, as clear() and buildMovementTab() do.
    for (int i = 1; i <= 15; ++i) {
        if (readOnly && (i == 2 || i == 7))
            continue;
        labels_[i] = new QLabel(window_);
        labels_[i]->setObjectName(QStringLiteral("Label%1").arg(i));
        labels_[i]->setFrameShape(QFrame::StyledPanel);
    }
    for (int i = 0; i < 8; ++i) {
        combos_[i] = new QComboBox(window_);
        combos_[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
        combos_[i]->setMinimumContentsLength(20);
        combos_[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combos_[i]->setEnabled(!readOnly);
    }
    if (!readOnly)
        combos_[3]->hide();  // the supplier is chosen in DBComboFor
    // Boxes 6 and 7 are still created without the bank columns, which lets loops such as the one
    // in clear() run over the whole array without null tests.
    if (!options_.bankColumns)
        for (int i : {6, 7})
            combos_[i]->hide();
    for (int i = 0; i < dateCount(); ++i) {
        dates_[i] = makeDateField(window_, QStringLiteral("MaskEdFields(%1)").arg(i));
        if (readOnly) {
            dates_[i]->setText(kEmptyDate);
            dates_[i]->setEnabled(false);
        }
    }

    if (!readOnly) {
        print_ = new QCheckBox(QStringLiteral("Stampa pezza giustificativa"), window_);
        print_->setObjectName(QStringLiteral("Check1"));
        labels_[7]->setText(print_->text());
        labels_[7]->hide();
    }
    tabs_ = new QTabWidget(window_);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    tabs_->addTab(buildMovementTab(), QStringLiteral("Movimento"));
    tabs_->addTab(buildInvoiceTab(), QStringLiteral("S&oggetto a ritenuta"));
    // Needs both pages inside window_ already, because Qt chains the tab order between widgets of
    // one window.
    setOrder();
    followPages(window_, tabs_, readOnly ? PageFields::ReadOnly : PageFields::Typed);

    const CurrencyFrame currencyFrame = makeCurrencyFrame(window_);
    QGroupBox *currency = currencyFrame.frame;
    euro_ = currencyFrame.euro;
    lire_ = currencyFrame.lire;

    // The print box and the currency stand left of the stretch; buttons added later by command()
    // line up to the right of it.
    bottom_ = new QHBoxLayout;
    if (print_)
        bottom_->addWidget(print_);
    bottom_->addWidget(currency);
    bottom_->addStretch();
    auto *layout = new QVBoxLayout(window_);
    layout->addWidget(tabs_);
    layout->addLayout(bottom_);

    // Past this point come the connections of the entry form. Other forms keep their boxes but
    // copy no dates and work out nothing as the user types.
    if (!options_.entry || readOnly)
        return;
    // textChanged also fires on setText, and dateChanged relies on that: setting date 1 from date
    // 0 starts the copies that hang on date 1.
    for (int i = 0; i < dateCount(); ++i)
        QObject::connect(dates_[i], &QLineEdit::textChanged, window_, [this, i] { dateChanged(i); });
    fields_[0]->installEventFilter(watcher_);
    QObject::connect(fields_[0], &QLineEdit::textChanged, window_,
                     [this](const QString &text) { labels_[12]->setText(text); });
    // textEdited fires for the user's typing but not for setText, so the boxes rewritten by
    // invoiceEdited do not call it again.
    for (int i : kInvoiceBoxes)
        QObject::connect(fields_[i], &QLineEdit::textEdited, window_, [this, i] { invoiceEdited(i); });
}

// Empties the form but keeps the movement number in box 14. The supplier list in suppliers_ is not
// one of combos_ and keeps its rows. The rate boxes end up empty as well, so presetRates has to
// run afterwards if rates are wanted.
void MovementForm::clear()
{
    for (QComboBox *c : combos_)
        c->clear();
    for (int i = 0; i < dateCount(); ++i)
        dates_[i]->setText(kEmptyDate);
    // Slot 1 stays null because the note is a QTextEdit kept in note_, and slot 14 is filled just
    // when options_.number is set, hence the null test.
    for (int i = 0; i < 17; ++i)
        if (fields_[i] && i != 14)
            fields_[i]->clear();
    note_->clear();
    // Label 7 is left out because it holds the caption of the print box, and label 2 because a
    // read-only form has none.
    for (int i : {1, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15})
        labels_[i]->clear();
    accountLabel_->clear();
}

// Shows the account on both tabs. subAccount is a row of combos_[5], not a code, so that list must
// be filled first; a row out of range, such as -1, gives an empty text and blanks the label.
void MovementForm::showAccount(const QString &account, int subAccount)
{
    accountLabel_->setText(account);
    labels_[10]->setText(account);
    labels_[11]->setText(combos_[5]->itemText(subAccount));
}

// Adds a button at the right end of the bottom row, in the order of the calls. Auto-default is off
// so that Enter pressed in a field of a dialog does not click it.
QPushButton *MovementForm::command(const QString &caption, const QString &name, const QString &tip)
{
    auto *button = new QPushButton(caption, window_);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAutoDefault(false);
    bottom_->addWidget(button);
    return button;
}

// Passes a changed date on to the dates after it: 0 goes to 1 and 2, and 1 goes to 2, 3, 4 and
// label 15. Dates 2, 3 and 4 pass nothing on, which ends the chain. When dateToCopy gives an empty
// text, the other dates stay as they are.
void MovementForm::dateChanged(int index)
{
    const QString text = dateToCopy(date(index)->displayText());
    if (text.isEmpty())
        return;
    // Setting the movement date runs its own copies.
    if (index == 0) {
        date(1)->setText(text);
        // Needed although date 1 copies to date 2 as well: if date 1 already showed this text,
        // setting it again emits no signal, and date 2 would keep an older value.
        date(2)->setText(text);
    } else if (index == 1) {
        date(2)->setText(text);
        label(15)->setText(text);
        // Dates 3 and 4 exist just in the form with five dates.
        if (dateCount() == 5) {
            date(3)->setText(SediciMeseDopo(text));
            date(4)->setText(text);
        }
    }
}

// Greys or frees the value date with its caption. A date that is disabled while it holds no valid
// date takes the movement date, since the user can no longer type one; a valid date is kept.
void MovementForm::enableValueDate(bool enabled)
{
    lbl(6)->setEnabled(enabled);
    date(2)->setEnabled(enabled);
    if (enabled || date(2)->date().isValid())
        return;
    if (const QString movement = dateToCopy(date(1)->displayText()); !movement.isEmpty())
        date(2)->setText(movement);
}

// Only Tab goes on to the invoice: a click on another box of the first tab leaves the focus there.
void MovementForm::leaveCausale(bool movingOn)
{
    // The note starts as a copy of the causale, but one that already has text is not overwritten.
    if (note_->toPlainText().isEmpty())
        note_->setPlainText(fields_[0]->text());
    labels_[12]->setText(fields_[0]->text());
    // With the note enabled, Tab goes there first and entryEvent makes the jump when the note is
    // left. With the note disabled that step would be lost, so the jump is made from here.
    if (movingOn && tabs_->isTabVisible(1) && !note_->isEnabled()) {
        tabs_->setCurrentIndex(1);
        fields_[4]->setFocus();
    }
    // Brings the start of a long text back into view.
    fields_[0]->setCursorPosition(0);
}

// Returns true when the watched object is one of the boxes handled here, whatever was done with
// the event; false leaves it to the caller. Whether a key press is to be swallowed is told
// separately through drop, which is reset on each call.
bool MovementForm::entryEvent(QObject *watched, QEvent *event, WindowSteps &steps, bool &drop)
{
    drop = false;
    const QEvent::Type type = event->type();
    // The cast is valid because the type is tested first. Shift+Tab has a different reason,
    // Qt::BacktabFocusReason, so going backwards does not open the invoice tab.
    const auto tabbedOut = [&] {
        return type == QEvent::FocusOut && static_cast<QFocusEvent *>(event)->reason() == Qt::TabFocusReason;
    };
    if (watched == fields_[0]) {
        // A context menu, a message box or another window taking the focus is no leaving: "Incolla" pastes
        // at the cursor the user left.
        if (focusLeftByUser(event))
            leaveCausale(tabbedOut());
        return true;
    }
    if (watched == note_) {
        if (tabbedOut() && tabs_->isTabVisible(1)) {
            tabs_->setCurrentIndex(1);
            fields_[4]->setFocus();
        }
        return true;
    }
    // Covers the amount and rate boxes. Box 14, the movement number, has the same watcher but is
    // skipped, so its events come back as not handled.
    for (int i = 2; i < 17; ++i) {
        if (i == 14 || watched != fields_[i])
            continue;
        if (type == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Keys without text, such as the arrows, and Ctrl combinations such as copy and paste
            // pass untouched; typedInAmount decides on the rest.
            if (!key->text().isEmpty() && !(key->modifiers() & Qt::ControlModifier))
                steps.step(QStringLiteral("txtFields"), [&] { drop = typedInAmount(fields_[i], key->text(), zeroIn(i)); });
        } else if (type == QEvent::FocusIn) {
            steps.step(QStringLiteral("txtFields"), [this, i] { enterAmount(i); });
        } else if (focusLeftByUser(event)) {
            // A message box taking the focus is not the user leaving the box: its own message would
            // come again.
            steps.step(QStringLiteral("txtFields"), [this, i] { leaveAmount(i); });
        }
        return true;
    }
    return false;
}

// Sets the starting rates. Without professional the cash rate and the cash amount are set to zero
// as well as hidden, because the formulas in worked() still read both boxes. These setText calls
// do not trigger invoiceEdited, so the sums are not renewed here.
void MovementForm::presetRates(bool professional, const QString &cashRate, const QString &vatRate)
{
    fields_[7]->setText(vatRate);
    fields_[5]->setText(professional ? cashRate : QStringLiteral("0"));
    if (!professional)
        fields_[6]->setText(shown(0));
    fields_[5]->setVisible(professional);
    fields_[6]->setVisible(professional);
    fields_[9]->setText(professional ? QStringLiteral("20") : QStringLiteral("4"));
}

int MovementForm::places() const { return inLire() ? 0 : 2; }

QString MovementForm::shown(double value) const { return inLire() ? FormatoIntero(value) : FormatoImporto(value); }

// Rates have a plain "0" in either currency, while amounts have their zero in the format of the
// chosen currency.
QString MovementForm::zeroIn(int index) const
{
    return index == 5 || index == 7 || index == 9 ? QStringLiteral("0") : shown(0);
}

double MovementForm::valueOf(int index) { return amountInBox(fields_[index], zeroIn(index)); }

// Rewrites the box from its own value, which brings what was typed into the format of the current
// currency.
void MovementForm::showAmount(int index) { fields_[index]->setText(shown(valueOf(index))); }

// What the invoice works out for a box (Label3's total for kTotal) from the values of its boxes. Rates
// are percentages: the currency never rounds them.
double MovementForm::worked(int box, const std::function<double(int)> &value) const
{
    // Amounts are rounded to places() before they are summed, so that a sum agrees with the
    // figures on show: no decimals in lire, two otherwise. The result itself is not rounded here;
    // callers pass it through shown().
    const double taxable = Arrotonda(value(4), places());
    switch (box) {
    // The cash amount: 1000 at 4 per cent gives 40.
    case 6: return taxable * value(5) / 100;
    // The VAT falls on the taxable amount plus the cash amount: (1000 + 40) at 22 per cent gives
    // 228.80.
    case 16: return (taxable + Arrotonda(value(6), places())) * value(7) / 100;
    // The withholding is worked out on the taxable amount alone, without the cash amount: 1000 at
    // 20 per cent gives 200.
    case 10: return taxable * value(9) / 100;
    // The net adds the exempt amount in box 8 and takes off the withholding: 1000 + 40 + 228.80 +
    // 0 - 200 = 1068.80.
    case 12: return taxable + Arrotonda(value(6), places()) + Arrotonda(value(16), places()) + Arrotonda(value(8), places()) - Arrotonda(value(10), places());
    default:
        // The total puts the withholding back beside the net and adds the interest and both
        // charges. With those three at zero, 200 + 1068.80 = 1268.80.
        return Arrotonda(value(10), places()) + Arrotonda(value(15), places()) + Arrotonda(value(11), places()) + Arrotonda(value(12), places()) +
               Arrotonda(value(13), places());
    }
}

// Renews the net from the amounts as they stand. It does not work out the cash amount, the VAT or
// the withholding again from their rates. Empty boxes among the addends are first filled with a
// zero.
void MovementForm::riCalcolaN()
{
    for (int i : {4, 6, 16, 8, 10})
        if (fields_[i]->text().isEmpty())
            fields_[i]->setText(shown(0));
    fields_[12]->setText(shown(worked(12, [this](int i) { return valueOf(i); })));
}

// Renews the total in label 3. It reads the net from box 12, so where both are renewed riCalcolaN
// has to run first.
void MovementForm::riCalcolaT()
{
    for (int i : {10, 15, 11, 12, 13})
        if (fields_[i]->text().isEmpty())
            fields_[i]->setText(shown(0));
    labels_[3]->setText(shown(worked(kTotal, [this](int i) { return valueOf(i); })));
}

// Refreshes a calculated box when the user enters it. In boxes 6, 10 and 16 this replaces a figure
// typed there earlier with the one the formula gives; box 12 is summed again from the current
// amounts. The remaining boxes are neither changed nor selected.
void MovementForm::enterAmount(int index)
{
    // A box worked out anew as it is entered is selected whole once filled, however it was entered.
    if (index == 6 || index == 10 || index == 16)
        fields_[index]->setText(shown(worked(index, [this](int i) { return valueOf(i); })));
    else if (index == 12)
        riCalcolaN();
    else
        return;
    selectOnEntry(fields_[index]);
}

// Checks and formats a box the user has left, then renews what depends on it. Boxes 2 and 3 belong
// to the movement tab and do not touch the invoice sums.
void MovementForm::leaveAmount(int index)
{
    switch (index) {
    case 2: {
        showAmount(2);
        // The invoice total is offered as the movement amount while that is empty or zero. Zero is
        // recognised by its text, so both spellings have to be listed. With totalCopiedAlways even
        // an amount the user typed is replaced.
        const QString amount = fields_[3]->text();
        if (options_.totalCopiedAlways || amount.isEmpty() || amount == QLatin1String("0,00") ||
            amount == QLatin1String("0"))
            fields_[3]->setText(fields_[2]->text());
        break;
    }
    case 3:
        showAmount(3);
        // The difference is the movement less the invoice total, so 800 paid on an invoice of 1000
        // shows -200. While box 2 is disabled the label keeps its text.
        if (fields_[2]->isEnabled())
            labels_[1]->setText(shown(Arrotonda(valueOf(3), places()) - Arrotonda(valueOf(2), places())));
        break;
    case 5:
    case 7:
    case 9:
        // An empty rate is refused and the sums stay as they were. For a rate that is present,
        // just the net and the total are renewed here; the amount the rate produces was updated by
        // invoiceEdited or will be when its own box is entered.
        if (fields_[index]->text().isEmpty()) {
            refuseValue(QStringLiteral("Inserire percentuale!"), fields_[index]);
            return;
        }
        riCalcolaN();
        riCalcolaT();
        break;
    default: {
        // The box's own text first: one that is no amount is told once and not summed.
        const QString text = fields_[index]->text().trimmed();
        // An empty text, a lone minus and a lone comma are let through, the same three that
        // invoiceEdited counts as zero.
        if (!text.isEmpty() && text != QLatin1String("-") && text != QLatin1String(",") && !parseDecimal(text)) {
            // Called for what it does with an unreadable text; the value is thrown away, and
            // returning here keeps riCalcolaN and riCalcolaT from reading the box again.
            valueOf(index);
            return;
        }
        // Net before total, since the total reads box 12. When box 12 itself is the one being
        // left, this puts the calculated net over what was typed in it.
        riCalcolaN();
        riCalcolaT();
        showAmount(index);
        break;
    }
    }
}

// What a typed value changes is worked out at once, so that the boxes and the totals are right however
// the box is then left (a click elsewhere, "&Salva" by its access key). Nothing is told here and no box
// is set to "0": a text that is not yet an amount waits for the box's own checks.
void MovementForm::invoiceEdited(int index)
{
    // Reads a box without a message and without changing it: the three unfinished texts count as
    // 0, and another text that is no number gives nullopt.
    const auto quiet = [this](int i) -> std::optional<double> {
        const QString text = fields_[i]->text().trimmed();
        if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String(","))
            return 0.0;
        return parseDecimal(text);
    };
    // All the boxes must be readable before one is rewritten, so a half-typed figure leaves the
    // whole set as it was instead of partly renewed. It also makes the dereference in value valid.
    for (int i : kInvoiceBoxes)
        if (!quiet(i))
            return;
    // Reads the text afresh on each call, so a later step sees what an earlier one has just
    // written. This relies on parseDecimal accepting the text that shown() produces.
    const auto value = [&](int i) { return *quiet(i); };
    // In the order of entry, each from the boxes before it.
    struct Step {
        int box;
        std::vector<int> sources;
    };
    // The sources include indirect ones: box 12 lists rate 5 because that rate changes boxes 6 and
    // 16. No box is among its own sources, so the one being typed in is not overwritten. With 1000
    // taxable, VAT at 22 and 200 withheld, typing 5 in box 5 gives 50 in box 6, 231 in box 16 and
    // 1081 in box 12.
    static const Step steps[] = {{6, {4, 5}}, {16, {4, 5, 6, 7}}, {10, {4, 9}}, {12, {4, 5, 6, 7, 16, 8, 9, 10}}};
    for (const Step &step : steps)
        if (std::find(step.sources.begin(), step.sources.end(), index) != step.sources.end())
            fields_[step.box]->setText(shown(worked(step.box, value)));
    // Done for any edited box, since interest, charges and a typed net change the total without
    // passing through a step.
    labels_[3]->setText(shown(worked(kTotal, value)));
}

// Takes the form's contents as text, just as shown, with no parsing or checks. It reads all five
// dates without a null test, so it is meant for the form that has them.
MovementEntry::Typed MovementForm::typed() const
{
    MovementEntry::Typed in;
    in.causale = fields_[0]->text();
    in.note = note_->toPlainText();
    in.debit = debit_->isChecked();
    in.credit = credit_->isChecked();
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

// Finds the widget for a field of MovementEntry, for instance to put the focus on it. The result
// is null for a date this form lacks and for an unknown field, so callers have to test it.
QWidget *MovementForm::box(int field) const
{
    using namespace MovementEntry;
    // The date fields serve directly as indexes into dates_, so their values in the enum must keep
    // matching the order of that array.
    if (field >= InvoiceDateField && field <= PaymentDateField)
        return field < dateCount() ? dates_[field] : nullptr;
    switch (field) {
    case CausaleField: return fields_[0];
    case InvoiceTotalField: return fields_[2];
    case AmountField: return fields_[3];
    case TaxableField: return fields_[4];
    case CashRateField: return fields_[5];
    case CashFundField: return fields_[6];
    case VatRateField: return fields_[7];
    case VatField: return fields_[16];
    case ExemptField: return fields_[8];
    case WithholdingRateField: return fields_[9];
    case WithholdingField: return fields_[10];
    case InterestField: return fields_[15];
    case WithholdingChargesField: return fields_[11];
    case NetField: return fields_[12];
    case PaymentChargesField: return fields_[13];
    default: return nullptr;
    }
}

// Copies what is on show into a voucher of plain values, amounts included, so that printing does
// not depend on the widgets.
Voucher MovementForm::voucher() const
{
    Voucher v;
    v.condominium = combos_[0]->currentIndex() >= 0;
    // The condominium wins when one is selected; otherwise the name comes from the second box.
    v.owner = v.condominium ? combos_[0]->currentText() : combos_[1]->currentText();
    v.year = combos_[2]->currentText();
    // suppliers_ is null in a read-only form. There hasSupplier stays false, while the supplier's
    // name still comes from combos_[3].
    v.hasSupplier = suppliers_ && suppliers_->currentIndex() >= 0;
    v.supplier = suppliers_ ? suppliers_->currentText() : combos_[3]->currentText();
    v.invoiceDate = dates_[0]->displayText();
    v.movementDate = dates_[1]->displayText();
    v.valueDate = dates_[2]->displayText();
    v.bank = combos_[4]->currentText();
    v.account = combos_[5]->currentText();
    v.debit = debit_->isChecked();
    v.causale = fields_[0]->text();
    v.lire = inLire();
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
    return v;
}

// Prints from the voucher alone and reads no widget. The callback raises no refusal of its own,
// and the result is true just for the outcome Printed.
bool MovementForm::printed(const Voucher &voucher)
{
    DirectPrint print;
    print.source = QStringLiteral("StampaPezza");
    print.noPrinterAsError = true;  // any printing error, a missing printer included, shows its source
    return printDirect(print, [&](platform::Printer &printer) -> std::optional<Refusal> {
               printVoucher(printer, voucher);
               return std::nullopt;
           }) == PrintOutcome::Printed;
}

// The widget to move, size or close: the MDI frame when the form sits in one, otherwise the window
// itself, also when it has no parent.
QWidget *MovementForm::frame() const
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window_->parentWidget()))
        return sub;
    return window_;
}

bool MovementForm::inLire() const { return lire_->isChecked(); }

// True on the first call and false from then on, for work to be done once when the window appears.
bool MovementForm::firstShow()
{
    if (shown_)
        return false;
    shown_ = true;
    return true;
}

// A caption of a control; read-only, greyed with it.
QLabel *MovementForm::caption(int index, const QString &text, QWidget *parent)
{
    // One index stands for one label: a further call moves the same label to the new parent and
    // changes its text. Just the labels made here are greyed in a read-only form; those from the
    // constructor keep their state.
    QLabel *l = lbl_[index];
    if (!l) {
        l = new QLabel(parent);
        lbl_[index] = l;
        // The window rewrites these two for a supplier's payment.
        if (index == 11 || index == 12)
            l->setObjectName(QStringLiteral("lbl(%1)").arg(index));
        l->setEnabled(!options_.readOnly);
    }
    l->setParent(parent);
    l->setText(text);
    // Needed because the constructor hid the label and setParent hides a widget too.
    l->show();
    return l;
}

// Makes a box and registers it in fields_, where the other methods find it by index. A read-only
// box gets neither the watcher nor the key filter.
QLineEdit *MovementForm::amountBox(int index, QWidget *parent, int maxLength)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("txtFields(%1)").arg(index));
    box->setAlignment(Qt::AlignRight);
    if (options_.readOnly) {
        box->setEnabled(false);
    } else {
        box->setMaxLength(maxLength);
        box->installEventFilter(watcher_);
        // Installed after the watcher, and Qt runs the latest filter first, so keys refused here
        // do not get as far as entryEvent.
        installKeyFilter(box, SoloDecimaliSegno);
    }
    fields_[index] = box;
    return box;
}

QPushButton *MovementForm::smallButton(const QString &name, const QString &tip, QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAutoDefault(false);
    button->setEnabled(!options_.readOnly);  // they do nothing where nothing changes
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);
    return button;
}

QWidget *MovementForm::buildMovementTab()
{
    auto *page = new QWidget(window_);  // in the window already, for the order of entry
    auto *grid = new QGridLayout(page);
    // Puts a small button beside a field and stores it in the member passed by reference, which
    // setOrder uses later.
    const auto withButton = [&](QWidget *field, const QString &name, const QString &tip, QPushButton *&button) {
        button = smallButton(name, tip, page);
        auto *box = new QHBoxLayout;
        box->addWidget(field, 1);
        box->addWidget(button);
        return box;
    };
    // Two choices a row: caption and field on the left, caption and field on the right.
    const auto place = [&](int row, int side, int label, const QString &text, QWidget *field, QLayout *withIt) {
        grid->addWidget(caption(label, text, page), row, side * 2);
        if (withIt)
            grid->addLayout(withIt, row, side * 2 + 1);
        else
            grid->addWidget(field, row, side * 2 + 1);
    };

    int row = 0;
    if (options_.number) {
        auto *number = new QLineEdit(page);
        number->setObjectName(QStringLiteral("txtFields(14)"));
        number->setMaxLength(7);
        number->setAlignment(Qt::AlignRight);
        number->setMaximumWidth(number->fontMetrics().horizontalAdvance(QStringLiteral("000000000")) + 16);
        // Every key typed there reaches the window, the ones the filter drops too: the window's runs first.
        installKeyFilter(number, SoloNumeri);
        number->installEventFilter(watcher_);
        fields_[14] = number;
        place(row++, 0, 16, QStringLiteral("Movimento"), number, nullptr);
        // caption() greys a label it makes in a read-only form, but the number can still be typed
        // there, so its caption is set back to enabled.
        lbl_[16]->setEnabled(true);
    }

    for (int i : {0, 1, 2, 4, 5})
        combos_[i]->setParent(page);
    place(row, 0, 0, QStringLiteral("Condominio"), combos_[0], nullptr);
    place(row++, 1, 1, QStringLiteral("Supercondominio"), combos_[1], nullptr);
    QComboBox *supplier = combos_[3];
    if (!options_.readOnly) {
        // An editable form has its own supplier box here in place of combos_[3], which the
        // constructor has hidden; a read-only form shows combos_[3].
        suppliers_ = new QComboBox(page);
        suppliers_->setObjectName(QStringLiteral("DBComboFor"));
        supplier = suppliers_;
    } else {
        supplier->setParent(page);
    }
    QHBoxLayout *supplierRow =
        withButton(supplier, QStringLiteral("Cmd_insforn"), QStringLiteral("Anagrafica fornitori"), supplierButton_);
    place(row, 0, 2, QStringLiteral("Gestione"), combos_[2], nullptr);
    place(row++, 1, 3, QStringLiteral("Fornitore"), nullptr, supplierRow);

    auto *dates = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        dates_[i]->setParent(page);
        dates_[i]->setMaximumWidth(dates_[i]->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
        // The captions get indexes 5 and 6; enableValueDate greys number 6 together with the value
        // date.
        if (i > 0)
            dates->addWidget(
                caption(4 + i, i == 1 ? QStringLiteral("Data movimento") : QStringLiteral("Data valuta"), page));
        dates->addWidget(dates_[i]);
    }
    dates->addStretch();
    grid->addWidget(caption(4, QStringLiteral("Data fattura"), page), row, 0);
    grid->addLayout(dates, row++, 1, 1, 3);

    QHBoxLayout *bankRow =
        withButton(combos_[4], QStringLiteral("Cmd_insban"), QStringLiteral("Cassa / Banche"), bankButton_);
    place(row, 0, 7, QStringLiteral("Banca/Cassa"), nullptr, bankRow);
    QHBoxLayout *subRow =
        withButton(combos_[5], QStringLiteral("Cmd_inssot"), QStringLiteral("Sottoconti"), subButton_);
    place(row++, 1, 8, QStringLiteral("Sottoconto"), nullptr, subRow);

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
    sides->setEnabled(!options_.readOnly);
    grid->addWidget(sides, row, 1);

    accountLabel_ = new QLabel(page);
    accountLabel_->setObjectName(QStringLiteral("LabelConto"));
    accountLabel_->setFrameShape(QFrame::StyledPanel);
    grid->addLayout(withButton(accountLabel_, QStringLiteral("Cmd_inscon"), QStringLiteral("Conti"), accountButton_),
                    row++, 3);

    auto *causale = new QLineEdit(page);
    causale->setObjectName(QStringLiteral("txtFields(0)"));
    if (options_.readOnly)
        causale->setEnabled(false);
    else
        causale->setMaxLength(40);
    fields_[0] = causale;
    grid->addWidget(caption(11, QStringLiteral("Causale"), page), row, 0);
    grid->addWidget(causale, row++, 1, 1, 3);

    note_ = new QTextEdit(page);
    note_->setObjectName(QStringLiteral("txtFields(1)"));
    note_->setAcceptRichText(false);
    note_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    note_->setFixedHeight(note_->fontMetrics().lineSpacing() * 3 + 12);
    if (options_.readOnly) {
        note_->setEnabled(false);
    } else {
        // Tab then leaves the note instead of typing a tab character; the jump to the invoice tab
        // in entryEvent depends on it.
        note_->setTabChangesFocus(true);
        note_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        note_->installEventFilter(watcher_);
    }
    QLabel *noteCaption = caption(12, QStringLiteral("Descrizione per il rendiconto"), page);
    noteCaption->setWordWrap(true);
    grid->addWidget(noteCaption, row, 0);
    grid->addWidget(note_, row++, 1, 1, 3);

    auto *amounts = new QGroupBox(page);
    amounts->setObjectName(QStringLiteral("Frame2"));
    auto *a = new QGridLayout(amounts);
    const auto amountAt = [&](int label, const QString &text, QWidget *field, int r, int c) {
        a->addWidget(caption(label, text, amounts), r, c * 2);
        a->addWidget(field, r, c * 2 + 1);
    };
    amountAt(13, QStringLiteral("Totale fattura"), amountBox(2, amounts, 15), 0, 0);
    amountAt(14, QStringLiteral("Importo movimento"), amountBox(3, amounts, 15), 0, 1);
    labels_[1]->setEnabled(!options_.readOnly);
    // Label 2 is missing in a read-only form, hence the null test.
    for (int i : {1, 2}) {
        if (!labels_[i])
            continue;
        labels_[i]->setParent(amounts);
        labels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    amountAt(15, QStringLiteral("Differenza"), labels_[1], 1, 0);
    if (options_.entry)
        amountAt(16, QStringLiteral("Movimento"), labels_[2], 1, 1);
    else if (labels_[2])
        labels_[2]->hide();
    grid->addWidget(amounts, row, 0, 1, 4);
    // The row below the last one takes the spare height, which keeps the fields together at the
    // top.
    grid->setRowStretch(row + 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

// Builds the second tab: a heading that repeats choices made on the first, then the amounts, one
// line each. All the invoice boxes are created whatever the options, because the sums, clear() and
// voucher() count on them.
QWidget *MovementForm::buildInvoiceTab()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    auto *facts = new QGridLayout;
    const std::pair<const char *, int> heads[] = {{"Condominio", 8},  {"Supercondominio", 13}, {"Gestione", 9},
                                                  {"Fornitore", 14},  {"Conto", 10},           {"Data movimento", 15},
                                                  {"Sottoconto", 11}, {"Causale", 12}};
    int r = 0;
    int c = 0;
    for (const auto &[text, label] : heads) {
        labels_[label]->setParent(page);
        facts->addWidget(new QLabel(QString::fromUtf8(text), page), r, c);
        facts->addWidget(labels_[label], r, c + 1);
        // Two caption and value pairs share a row: the column goes from 0 to 2 and back to 0, and
        // the row moves on at the return.
        c = c == 0 ? 2 : 0;
        if (c == 0)
            ++r;
    }
    facts->setColumnStretch(1, 1);
    facts->setColumnStretch(3, 1);
    layout->addLayout(facts);

    auto *amounts = new QGridLayout;
    r = 0;
    // Adds one line and moves r to the next free row, so r - 1 is the line just added.
    const auto line = [&](const QString &caption, QWidget *rate, QWidget *amount) {
        amounts->addWidget(new QLabel(caption, page), r, 0);
        if (rate)
            amounts->addWidget(rate, r, 1);
        amounts->addWidget(amount, r++, 2);
    };
    line(QStringLiteral("Imponibile"), nullptr, amountBox(4, page, 15));
    line(QStringLiteral("Cassa"), amountBox(5, page, 4), amountBox(6, page, 15));
    line(QStringLiteral("IVA"), amountBox(7, page, 2), amountBox(16, page, 15));
    line(options_.exemptCaption, nullptr, amountBox(8, page, 15));
    line(QStringLiteral("Ritenuta"), amountBox(9, page, 2), amountBox(10, page, 15));
    // The bank, date and amount of the withholding go on this row. Counting from 0 it is row 4;
    // with the charge lines in an entry form it becomes row 7, the charges after net and interest.
    int withholdingRow = r - 1;
    if (options_.chargeLines && options_.entry) {
        // Read, and so typed, in the order of entry: the net after the withholding, then each line's
        // charges with its bank beside them.
        line(QStringLiteral("Netto"), nullptr, amountBox(12, page, 15));
        line(QStringLiteral("Interessi"), nullptr, amountBox(15, page, 15));
        line(QStringLiteral("Spese pag."), nullptr, amountBox(11, page, 15));
        withholdingRow = r - 1;
    } else {
        if (options_.chargeLines) {
            line(QStringLiteral("Interessi"), nullptr, amountBox(15, page, 15));
            line(QStringLiteral("Spese pag."), nullptr, amountBox(11, page, 15));
        } else {
            // Created but hidden, so that their values still enter the total, as zero when empty.
            amountBox(15, page, 15)->hide();
            amountBox(11, page, 15)->hide();
        }
        line(QStringLiteral("Netto"), nullptr, amountBox(12, page, 15));
    }
    line(QStringLiteral("Spese pag."), nullptr, amountBox(13, page, 15));
    const int paymentRow = r - 1;
    for (int i : {5, 7, 9})
        fields_[i]->setMaximumWidth(fields_[i]->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    for (int i : {3, 4, 5, 6}) {
        labels_[i]->setParent(page);
        labels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // r is not moved on after this line, so label 6 further down lands on the same row as the
    // total.
    amounts->addWidget(new QLabel(QStringLiteral("Totale movimento"), page), r, 0);
    amounts->addWidget(labels_[3], r, 2);

    if (options_.bankColumns) {
        for (int i : {6, 7})
            combos_[i]->setParent(page);
        withholdingBankButton_ =
            smallButton(options_.entry ? QStringLiteral("Cmd_insban1") : QStringLiteral("Command1"),
                        QStringLiteral("Cassa / Banche"), page);
        const auto heading = [&](int index, const QString &text, int column) {
            // The entry form makes these headings through caption() so that they can be reached by
            // index afterwards; elsewhere plain labels are enough.
            QLabel *l = options_.entry ? caption(index, text, page) : new QLabel(text, page);
            amounts->addWidget(l, withholdingRow - 1, column);
        };
        heading(27, QStringLiteral("Banca/Cassa"), 3);
        if (options_.entry)
            heading(10, QStringLiteral("Data movimento"), 4);
        heading(26, QStringLiteral("Movimento"), 5);
        auto *withholdingBank = new QHBoxLayout;
        withholdingBank->addWidget(combos_[6], 1);
        withholdingBank->addWidget(withholdingBankButton_);
        amounts->addLayout(withholdingBank, withholdingRow, 3);
        amounts->addWidget(combos_[7], paymentRow, 3);
        if (options_.entry) {
            for (int i : {3, 4})
                dates_[i]->setParent(page);
            amounts->addWidget(dates_[3], withholdingRow, 4);
            amounts->addWidget(dates_[4], paymentRow, 4);
        }
        amounts->addWidget(labels_[4], withholdingRow, 5);
        amounts->addWidget(labels_[5], paymentRow, 5);
        amounts->addWidget(labels_[6], r, 5);
    } else {
        for (int i : {4, 5, 6})
            labels_[i]->hide();
    }
    layout->addLayout(amounts);
    layout->addStretch();
    return page;
}

// Chains the widgets pair by pair into the order Tab follows. A read-only form needs none. The
// movement tab and the invoice tab get separate chains; the step from one to the other is made by
// entryEvent and leaveCausale.
void MovementForm::setOrder()
{
    if (options_.readOnly)
        return;
    const bool entry = options_.entry;
    std::vector<QWidget *> order;
    if (options_.number)
        order.push_back(fields_[14]);
    for (QWidget *w : {static_cast<QWidget *>(combos_[0]), static_cast<QWidget *>(combos_[1]),
                       static_cast<QWidget *>(combos_[2]), static_cast<QWidget *>(suppliers_)})
        order.push_back(w);
    if (entry)
        order.push_back(supplierButton_);
    for (int i = 0; i < 3; ++i)
        order.push_back(dates_[i]);
    order.push_back(combos_[4]);
    if (entry)
        order.push_back(bankButton_);
    order.push_back(combos_[5]);
    if (entry) {
        order.push_back(subButton_);
        order.push_back(accountButton_);
    }
    for (QWidget *w : {static_cast<QWidget *>(debit_), static_cast<QWidget *>(credit_),
                       static_cast<QWidget *>(fields_[0]), static_cast<QWidget *>(note_),
                       static_cast<QWidget *>(fields_[2]), static_cast<QWidget *>(fields_[3])})
        order.push_back(w);
    for (size_t i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    if (!entry)
        return;
    // The order of entry of the invoice's amounts, banks and dates. With the charge lines shown it is the
    // order the tab reads in: the net after the withholding, each line's bank and date after its charges.
    std::vector<QWidget *> invoice = {fields_[4], fields_[5], fields_[6], fields_[7], fields_[16], fields_[8],
                                      fields_[9], fields_[10]};
    if (options_.chargeLines) {
        for (QWidget *w : {static_cast<QWidget *>(fields_[12]), static_cast<QWidget *>(fields_[15]),
                           static_cast<QWidget *>(fields_[11]), static_cast<QWidget *>(combos_[6]),
                           static_cast<QWidget *>(withholdingBankButton_), static_cast<QWidget *>(dates_[3]),
                           static_cast<QWidget *>(fields_[13]), static_cast<QWidget *>(combos_[7]),
                           static_cast<QWidget *>(dates_[4])})
            invoice.push_back(w);
    } else {
        // Without the charge lines the print box sits inside this chain, between the second bank
        // and the two dates.
        for (QWidget *w : {static_cast<QWidget *>(combos_[6]), static_cast<QWidget *>(withholdingBankButton_),
                           static_cast<QWidget *>(fields_[12]), static_cast<QWidget *>(fields_[13]),
                           static_cast<QWidget *>(combos_[7]), static_cast<QWidget *>(print_)})
            invoice.push_back(w);
        invoice.push_back(dates_[3]);
        invoice.push_back(dates_[4]);
    }
    for (size_t i = 0; i + 1 < invoice.size(); ++i)
        QWidget::setTabOrder(invoice[i], invoice[i + 1]);
}

// Keeps the help number of the current tab in a property of the tab widget, changed when the tab
// changes and read when F1 is pressed. It is set once beforehand because currentChanged does not
// fire for the tab already showing.
void MovementForm::setHelp(int movementTab, int invoiceTab)
{
    QTabWidget *t = tabs();
    t->setProperty("helpContext", movementTab);
    QObject::connect(t, &QTabWidget::currentChanged, t, [t, movementTab, invoiceTab](int tab) {
        t->setProperty("helpContext", tab == 1 ? invoiceTab : movementTab);
    });
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), window_);
    // F1 works while the focus is on the window or on one of its children, so several open forms
    // do not compete for the key.
    help->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(help, &QShortcut::activated, t,
                     [t] { platform::Help::show(t->property("helpContext").toInt()); });
}
