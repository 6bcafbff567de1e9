/*
 * Looks up a recorded movement by the number typed, shows it read-only and deletes it once the
 * user confirms. seleziona() gets the row and its view from Cancellation and stores the result in
 * MovRS, sCodMov and StatoMov, which display(), showInvoice() and elimina() then work from.
 * sFormato has to be set before anything is displayed, because amount() chooses the currency by
 * it; a change of currency therefore runs the selection again. Refusals of a selection and of a
 * deletion both end in backToNumber(), which empties the view.
 */
#include "frmMOVANN.h"

#include "forms/currencyframe.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/pages.h"
#include "forms/windowstate.h"
#include "platform/msgbox.h"
#include "shell/funzioni.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

using Cancellation::Kind;

namespace {

// sFormato holds one of these two texts, and amount() compares it with kEuroFormat to tell the
// currencies apart, so here they serve as a flag as well as a pattern.
const QString kEuroFormat = QStringLiteral("###,###,###,##0.00");
const QString kLireFormat = QStringLiteral("###,###,###,##0");
const QString kMovannPosition = QStringLiteral("Movann");
const QString kCausale = QStringLiteral("Causale");
const QString kNoteCaption = QStringLiteral("Descrizione per il rendiconto");

MovementForm::Options cancellationForm()
{
    MovementForm::Options options;
    options.number = true;
    options.readOnly = true;
    options.chargeLines = true;
    options.exemptCaption = QStringLiteral("Sp. es. parcella");
    return options;
}

// The single entry of a list that shows one name.
void showOne(QComboBox *box, const QString &text)
{
    // Clearing comes before the test, so an empty name leaves an empty list instead of the
    // previous movement's entry.
    box->clear();
    if (text.isEmpty())
        return;
    box->addItem(text);
    box->setCurrentIndex(0);
}

QString textOf(const QVariantMap &row, const char *field) { return row.value(QLatin1String(field)).toString(); }

}  // namespace

frmMOVANN::frmMOVANN(platform::Database &db, QWidget *parent)
    : QWidget(parent), db_(db), form_(this, this, cancellationForm())
{
    setObjectName(QStringLiteral("frmMOVANN"));
    setWindowTitle(QStringLiteral("Annullamento movimenti contabili"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    form_.tabs()->setTabVisible(1, false);
    form_.euro()->setChecked(true);
    // Called explicitly so that sFormato is set whether or not checking the button reports a
    // change.
    switchCurrency(true);
}

// ---------------------------------------------------------------------------------------------- build

void frmMOVANN::build()
{
    form_.setHelp(16, 194);
    onCurrencyChanged(form_.euro(), form_.lire(), this, [this](bool toEuro) { switchCurrency(toEuro); });

    QPushButton *sel = form_.command(QStringLiteral("Se&leziona"), QStringLiteral("Cmd_sel"),
                                     QStringLiteral("Seleziona i dati del movimento "));
    QPushButton *del =
        form_.command(QStringLiteral("El&imina"), QStringLiteral("Cmd_del"), QStringLiteral("Elimina il movimento"));
    QPushButton *esci = form_.command(QStringLiteral("&Esci"), QStringLiteral("Cmd_esci"),
                                      QStringLiteral("Esci dall'annullamento  movimenti"));
    connect(sel, &QPushButton::clicked, this, &frmMOVANN::seleziona);
    connect(del, &QPushButton::clicked, this, &frmMOVANN::elimina);
    connect(esci, &QPushButton::clicked, this, &QWidget::close);
    // The movement selected stays while the user looks at its tabs or comes back to the window; a new
    // number typed starts from an empty view.
    connect(number(), &QLineEdit::textEdited, this, [this] { clearView(); });
}

// ------------------------------------------------------------------------------------------ life cycle

void frmMOVANN::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window can be shown more than once; the stored position and the hook for coming back are
    // set up at the first show alone.
    if (!form_.firstShow())
        return;
    restorePosition(form_.frame(), kMovannPosition, 1000, 1000);
    onComingBack(this, [this] { activate(); });
    activate();
}

void frmMOVANN::closeEvent(QCloseEvent *event)
{
    // A minimized frame is not saved, so the position stored earlier stays.
    if (!form_.frame()->isMinimized())
        guarded(objectName(), [this] { savePosition(form_.frame(), kMovannPosition); });
    QWidget::closeEvent(event);
}

void frmMOVANN::activate()
{
    form_.tabs()->setCurrentIndex(0);
    number()->setFocus();
}

void frmMOVANN::clearView()
{
    // MovRS and sCodMov keep the old movement; StatoMov at 0 is what marks that nothing is
    // selected, and elimina() relies on it.
    StatoMov = 0;
    form_.clear();
}

// A refused selection or Delete leaves nothing selected and the user at the number, selected: the right
// number typed replaces it.
void frmMOVANN::backToNumber(const Refusal &refusal)
{
    refuseValue(refusal, number());
    clearView();
    form_.tabs()->setCurrentIndex(0);
}

bool frmMOVANN::focusNextPrevChild(bool next) { return focusNextInPages(this, next) || QWidget::focusNextPrevChild(next); }

bool frmMOVANN::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == number()) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // display() changes these two captions for a payment. A key pressed in the number
            // field puts them back, and it does so before Enter runs seleziona(), which may then
            // change them again.
            form_.lbl(11)->setText(kCausale);
            form_.lbl(12)->setText(kNoteCaption);
            // Enter selects the movement typed, as in the modification window.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                seleziona();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmMOVANN::switchCurrency(bool euro)
{
    sFormato = euro ? kEuroFormat : kLireFormat;
    // The test is on the text, not on StatoMov, so a number typed but not yet selected is selected
    // too. The row is read again from the database rather than reformatted.
    if (!number()->text().isEmpty())
        seleziona();
}

// ------------------------------------------------------------------------------------------- selection

QString frmMOVANN::amount(const char *field) const
{
    const QVariant v = MovRS.row.value(QLatin1String(field));
    // A NULL or absent column gives an empty box, which keeps "not recorded" distinct from a
    // stored zero. Stored amounts are in euro and are converted for display in lire.
    if (v.isNull())
        return {};
    return sFormato == kEuroFormat ? FormatoImporto(v.toDouble()) : FormatoIntero(EuroInLire(v.toDouble()));
}

void frmMOVANN::seleziona()
{
    Cancellation::Selected selected;
    std::optional<Refusal> refusal;
    Cancellation::View view;
    // Both reads fill local variables, so an error in either leaves the members and the boxes as
    // they were. The view is read only when the selection was not refused.
    const bool ran = guarded(QStringLiteral("Cmd_sel"), [&] {
        refusal = Cancellation::select(db_, number()->text(), selected);
        if (!refusal)
            view = Cancellation::view(db_, selected);
    });
    if (!ran)
        return;
    if (refusal) {
        backToNumber(*refusal);
        return;
    }
    MovRS = selected;
    // elimina() passes this stored number to the deletion, not the text standing in the number
    // field.
    sCodMov = selected.number;

    // display() appends to the bank and sub-account lists and skips some boxes according to the
    // kind. Without this emptying, a second selection would double those lists and leave values of
    // the previous movement on show.
    for (int i = 0; i < 6; ++i)
        form_.combo(i)->clear();
    for (int i = 0; i < form_.dateCount(); ++i)
        form_.date(i)->setText(kEmptyDate);
    for (int i = 0; i < 4; ++i)
        if (form_.field(i))
            form_.field(i)->clear();
    form_.note()->clear();
    form_.label(1)->clear();
    // A closed year is reported but does not stop the selection.
    if (MovRS.closedYear)
        platform::MsgBox(QStringLiteral("GESTIONE CHIUSA!"), platform::Buttons::Ok, platform::Icon::Information);
    // The second tab is hidden for each selection; showInvoice() may show it again for a Parent
    // movement.
    StatoMov = static_cast<int>(MovRS.kind);
    form_.tabs()->setTabVisible(1, false);
    display(view);
}

// Fills the emptied boxes from MovRS and the view. An AMO_DAAV other than "D", NULL included,
// checks the credit button.
void frmMOVANN::display(const Cancellation::View &view)
{
    const QVariantMap &row = MovRS.row;
    const Kind kind = MovRS.kind;
    if (kind != Kind::Payment) {
        // One of the two owner lists gets a name and the other stays empty; if the view held both
        // names, the condominium would win.
        showOne(view.condominium.isEmpty() ? form_.combo(1) : form_.combo(0),
                view.condominium.isEmpty() ? view.supercondominium : view.condominium);
        showOne(form_.combo(2), view.year);
        showOne(form_.combo(3), MovRS.supplier);
    }
    // Every stored date shows, whatever the kind.
    form_.date(0)->showDate(row.value(QStringLiteral("AMO_DDFATT")));
    form_.date(1)->showDate(row.value(QStringLiteral("AMO_DTMOV")));
    form_.date(2)->showDate(row.value(QStringLiteral("AMO_DTVAL")));

    // view.bank is a position in view.banks, so the items must be added in that order and to an
    // empty list.
    for (const Choice &b : view.banks)
        form_.combo(4)->addItem(b.descr, b.code);
    form_.combo(4)->setCurrentIndex(view.bank);
    form_.combo(5)->addItems(view.subAccounts);
    form_.combo(5)->setCurrentIndex(view.subAccount);
    form_.accountLabel()->setText(view.accountLine);
    (textOf(row, "AMO_DAAV") == QLatin1String("D") ? form_.debit() : form_.credit())->setChecked(true);

    form_.field(0)->setText(textOf(row, "AMO_CAUSALE"));
    if (kind == Kind::Payment) {
        form_.lbl(11)->setText(QStringLiteral("Nominativo"));
        form_.lbl(12)->clear();
    } else {
        form_.note()->setPlainText(textOf(row, "AMO_NOTE"));
    }
    if (kind == Kind::Supplier) {
        form_.field(2)->setText(amount("AMO_TOTFAT"));
        // The label shows the amount less the invoice total: 100 against 120 gives -20. In lire
        // each value is converted before the subtraction, so that the difference agrees with the
        // two amounts shown.
        const double a = row.value(QStringLiteral("AMO_IMPORTO")).toDouble();
        const double t = row.value(QStringLiteral("AMO_TOTFAT")).toDouble();
        form_.label(1)->setText(sFormato == kEuroFormat ? FormatoImporto(a - t)
                                                        : FormatoIntero(EuroInLire(a) - EuroInLire(t)));
    }
    // For a Parent movement this box stays empty and showInvoice() puts the amount in label 3.
    if (kind != Kind::Parent)
        form_.field(3)->setText(amount("AMO_IMPORTO"));
    else
        showInvoice();
}

// Copies the second tab's headings from widgets that display() has already filled, so it has to
// run after them.
void frmMOVANN::showInvoice()
{
    const QVariantMap &row = MovRS.row;
    form_.label(8)->setText(form_.combo(0)->currentText());
    form_.label(13)->setText(form_.combo(1)->currentText());
    form_.label(9)->setText(form_.combo(2)->currentText());
    form_.label(14)->setText(form_.combo(3)->currentText());
    form_.label(10)->setText(form_.accountLabel()->text());
    form_.label(11)->setText(form_.combo(5)->currentText());
    form_.label(15)->setText(form_.date(1)->displayText());
    form_.label(12)->setText(form_.field(0)->text());
    // Rates as stored, never converted.
    const std::pair<int, const char *> rates[] = {{5, "AMO_ALCASSA"}, {7, "AMO_ALIVA"}, {9, "AMO_ALRITE"}};
    for (const auto &[index, field] : rates) {
        // A NULL rate leaves the box empty. The 'g' format drops trailing zeros and the point
        // becomes a comma: 4.50 shows as "4,5" and 20 as "20".
        const QVariant v = row.value(QLatin1String(field));
        form_.field(index)->setText(
            v.isNull() ? QString()
                       : QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')));
    }
    const std::pair<int, const char *> amounts[] = {{4, "AMO_IMPONIB"}, {6, "AMO_CASSA"},     {16, "AMO_IVA"},
                                                    {8, "AMO_SPESPA"},  {10, "AMO_RITE"},     {15, "AMO_INTERESSI"},
                                                    {11, "AMO_SPPAG1"}, {13, "AMO_SPPAG2"},   {12, "AMO_NETTO"}};
    for (const auto &[index, field] : amounts)
        form_.field(index)->setText(amount(field));
    form_.label(3)->setText(amount("AMO_IMPORTO"));
    // The tab stays hidden in one case: account "%" with an empty AMO_PUNT. Either condition alone
    // still shows it.
    const QString parent = textOf(row, "AMO_PUNT");
    form_.tabs()->setTabVisible(1, !(textOf(row, "AMO_CONTO") == QLatin1String("%") && parent.isEmpty()));
}

// ------------------------------------------------------------------------------------------------ delete

void frmMOVANN::elimina()
{
    // StatoMov is a public int, so its range is tested before it is cast to Kind. Zero passes here
    // and is left to deleteRefusal().
    if (StatoMov < 0 || StatoMov > 5)
        return;
    // The copy takes its kind from StatoMov because MovRS still holds the old kind after
    // clearView().
    Cancellation::Selected shown = MovRS;
    shown.kind = static_cast<Kind>(StatoMov);
    if (const auto refusal = Cancellation::deleteRefusal(shown)) {
        backToNumber(*refusal);
        return;
    }
    if (platform::MsgBox(QStringLiteral("Confermi cancellazione !"), platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    // cancel() can refuse as well, even after the check above has passed. An error leaves the
    // window open with the movement still shown.
    Cancellation::Outcome outcome;
    if (!guarded(QStringLiteral("Cmd_del"), [&] { outcome = Cancellation::cancel(db_, sCodMov); }))
        return;
    if (outcome.refusal) {
        backToNumber(*outcome.refusal);
        return;
    }
    platform::MsgBox(outcome.message, platform::Buttons::Ok, platform::Icon::Information);
    // The window deletes itself on closing, so this stays the last statement.
    close();
}
