/*
 * Builds a dialog that lists, pays or prints on forms the withholdings due of one kind of payer,
 * up to a date and above a minimum amount. The three actions share one path: the fields are
 * checked into a filter, a work table is filled from it, a question is asked, and the result is
 * previewed or posted. The fill has to come before the query, the preview or the payment, because
 * these work on the rows it left in the database. Signal connections and an event filter keep the
 * fields consistent between actions, and the minimum is kept in the settings from one opening to
 * the next.
 */
#include "frmF24.h"

#include "f24.h"

#include "forms/buttonbar.h"
#include "forms/caption.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/printstep.h"
#include "forms/selectors.h"
#include "forms/windowstate.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/settings.h"
#include "platform/waitcursor.h"
#include "shell/funzioni.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"
#include "shell/typednumbers.h"
#include "years/years.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Written as displayed text when the dialog ends and parsed again when it opens, so the stored
// value can be something that is no number.
const QString kF24MinimumKey = QStringLiteral("ImpMinF24");
const QString kF24WrongNumber = QStringLiteral("Numero non corretto!");

bool f24Confirmed(const QString &question)
{
    return platform::MsgBox(question, platform::Buttons::YesNo) == platform::Answer::Yes;
}

// The work table filled by FILL under the hourglass, then QUESTION: false, with the refusal shown, when
// there is nothing to go on with or the answer is no.
bool filledAndConfirmed(const std::function<std::optional<Refusal>()> &fill, const QString &question)
{
    // Declared outside the block so that the result outlives the wait cursor: the hourglass has to
    // end before a refusal or the question waits for the user.
    std::optional<Refusal> refusal;
    {
        platform::WaitCursor wait;
        refusal = fill();
    }
    if (refusal) {
        showRefusal(*refusal);
        return false;
    }
    return f24Confirmed(question);
}

}  // namespace

// Widgets get their parent here or through the layouts, so Qt deletes them with the dialog. The
// initial values are loaded last, since loading writes to nearly all of these fields and relies on
// the connection between the two dates.
frmF24::frmF24(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmF24"));
    setWindowTitle(QStringLiteral("Modello F24"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *grid = new QGridLayout;
    // Index 0 is the condominium side and 1 the supercondominium side in both arrays. Each side
    // takes three grid columns (caption, list, option), so side 1 starts at column 3 and its list
    // sits in column 4.
    for (int i = 0; i < 2; ++i) {
        lists_[i] = new QComboBox(this);
        lists_[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
        lists_[i]->setMinimumContentsLength(20);
        // The width follows the 20 characters set above and not the longest name in the list,
        // which keeps the fixed window size independent of the data.
        lists_[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        lists_[i]->installEventFilter(this);
        modes_[i] = new QRadioButton(this);
        modes_[i]->setObjectName(QStringLiteral("OptionCS(%1)").arg(i));
        grid->addWidget(makeCaption(this, i, i == 0 ? QStringLiteral("Condominio") : QStringLiteral("Supercondominio")),
                        0, i * 3);
        grid->addWidget(lists_[i], 0, i * 3 + 1);
        grid->addWidget(modes_[i], 0, i * 3 + 2);
        // clicked is emitted for the user's click but not for setChecked(), so code that sets the
        // mode must call modeChosen() itself.
        connect(modes_[i], &QRadioButton::clicked, this, &frmF24::modeChosen);
    }
    // A group of their own: options placed on the window itself would otherwise exclude, and take the
    // Tab stop from, the copies options of FrameLM.
    auto *modes = new QButtonGroup(this);
    for (QRadioButton *mode : modes_)
        modes->addButton(mode);
    // activated reports a choice made by the user, not an index changed by code, so clearing a
    // list from the event filter does not come back through here.
    connect(lists_[0], &QComboBox::activated, this, [this](int index) { chooseQuietly(lists_[0], index); });
    connect(lists_[1], &QComboBox::activated, this, [this](int index) { chooseQuietly(lists_[1], index); });

    // Index 0 is the end of the period, which selects the withholdings; index 1 is the payment
    // date, which is printed or posted.
    const QString dateLabels[2] = {QStringLiteral("Ritenute al"), QStringLiteral("Data pagamento")};
    for (int i = 0; i < 2; ++i) {
        dates_[i] = makeDateField(this, QStringLiteral("MaskEdFields(%1)").arg(i));
        grid->addWidget(makeCaption(this, 2 + i, dateLabels[i]), 1 + i, 0);
        grid->addWidget(dates_[i], 1 + i, 1, Qt::AlignLeft);
    }
    // Every change of the end of the period is the payment date too, once it is a date.
    connect(dates_[0], &QLineEdit::textChanged, dates_[1], [this](const QString &text) {
        // The copy goes one way: editing the payment date leaves the end of the period alone.
        // While the text is still incomplete the payment date keeps its last value.
        if (const QString date = dateToCopy(text); !date.isEmpty())
            dates_[1]->setText(date);
    });

    minimum_ = makeLineEdit(this, QStringLiteral("txtFields(0)"), 8);
    minimum_->setAlignment(Qt::AlignRight);
    // The filter lets minimumLeft() run when the user leaves the field; the three actions parse
    // the text again on their own.
    minimum_->installEventFilter(this);
    installKeyFilter(minimum_, SoloDecimali);
    grid->addWidget(makeCaption(this, 4, QStringLiteral("Importo minimo")), 1, 3);
    grid->addWidget(minimum_, 1, 4);

    const QString checkCaptions[4] = {QStringLiteral("Modulo prestampato"),
                                      QStringLiteral("Senza indicazioni totali e saldi"),
                                      QStringLiteral("Senza coordinate bancarie"),
                                      QStringLiteral("Senza raggruppamenti")};
    // Two boxes per row from row 3: i = 3 gives row 4, column 3. Object names count from 1, as
    // Check() does, while the array counts from 0, so "Check4" is checks_[3].
    for (int i = 0; i < 4; ++i) {
        checks_[i] = new QCheckBox(checkCaptions[i], this);
        checks_[i]->setObjectName(QStringLiteral("Check%1").arg(i + 1));
        grid->addWidget(checks_[i], 3 + i / 2, (i % 2) * 3, 1, 3);
    }

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("FrameLM"));
    // Having the frame as parent makes these two options exclude each other without a button
    // group.
    threeCopies_ = new QRadioButton(QStringLiteral("Laser (3 copie)"), frame);
    threeCopies_->setObjectName(QStringLiteral("OptionLM(0)"));
    oneCopy_ = new QRadioButton(QStringLiteral("Laser (1 copia)"), frame);
    oneCopy_->setObjectName(QStringLiteral("OptionLM(2)"));
    auto *options = new QHBoxLayout(frame);
    options->addWidget(threeCopies_);
    options->addWidget(oneCopy_);
    for (QRadioButton *o : {threeCopies_, oneCopy_})
        connect(o, &QRadioButton::clicked, this, [this] { checks_[0]->setEnabled(false); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(frame);
    buttons->addStretch(1);
    QPushButton *list = addButton(this, buttons, "Cmd_ele", QStringLiteral("E&lenco"), QStringLiteral("Stampa "));
    QPushButton *forms = addButton(this, buttons, "Cmd_sta", QStringLiteral("&Modello"), QStringLiteral("Stampa "));
    QPushButton *payment = addButton(this, buttons, "Cmd_ese", QStringLiteral("&Pagamento"),
                                     QStringLiteral("Lancia la funzione pagamento ritenute"));
    QPushButton *exit = addButton(this, buttons, "Cmd_esci", QStringLiteral("&Esci"), QStringLiteral("Esci"));
    connect(list, &QPushButton::clicked, this, &frmF24::elenco);
    connect(forms, &QPushButton::clicked, this, &frmF24::modello);
    connect(payment, &QPushButton::clicked, this, &frmF24::pagamento);
    connect(exit, &QPushButton::clicked, this, &frmF24::esci);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    load();
    fixDesignedSize(this, 9600, 3400);
}

// Reading the lists needs the database and runs guarded; the default values below do not depend on
// it.
void frmF24::load()
{
    guarded(objectName(), [&] {
        fillChoices(lists_[0], Years::ownerLists().condominiums(db_));
        fillChoices(lists_[1], Years::ownerLists().supercondominiums(db_));
    });
    threeCopies_->setChecked(true);
    checks_[0]->setEnabled(false);
    modes_[0]->setChecked(true);
    // Needed because the setChecked() above emits no clicked signal; without it both lists would
    // stay enabled.
    modeChosen();
    dates_[0]->setText(Sedici(DataTesto(platform::today())));
    // Sets both dates equal at opening even if the connected copy skipped the text.
    dates_[1]->setText(dates_[0]->text());
    const QString stored = platform::Settings::get(platform::Settings::kMain, kF24MinimumKey, QStringLiteral("200"));
    const std::optional<double> value = tax_forms::parseMinimum(stored);
    // A stored text that does not parse is shown unchanged, so the user sees it and
    // checkedFilter() refuses it until it is corrected.
    minimum_->setText(value ? FormatoImporto(*value) : stored);
}

// Testing one option is enough, because the button group keeps exactly one of the two checked.
void frmF24::modeChosen()
{
    const bool condominiums = modes_[0]->isChecked();
    lists_[0]->setEnabled(condominiums);
    lists_[1]->setEnabled(!condominiums);
}

// Rewrites a valid amount in the standard format. An empty field is accepted and left empty; it
// becomes zero when an action starts. On text that is no amount it shows the refusal and returns
// false.
bool frmF24::minimumLeft()
{
    const QString typed = minimum_->text().trimmed();
    if (typed.isEmpty())
        return true;
    const std::optional<double> value = tax_forms::parseMinimum(typed);
    if (!value) {
        refuseValue(kF24WrongNumber, minimum_);
        return false;
    }
    minimum_->setText(FormatoImporto(*value));
    return true;
}

// Entering one list clears the choice in the other, so at most one payer stays selected across the
// two. The event is always passed on to the base class, so the widgets still handle it.
bool frmF24::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == lists_[0])
            chooseQuietly(lists_[1], -1);
        else if (watched == lists_[1])
            chooseQuietly(lists_[0], -1);
    } else if (focusLeftByUser(event) && watched == minimum_) {
        minimumLeft();
    }
    return QDialog::eventFilter(watched, event);
}

// Checks the date first, then the minimum, and stops at the first failure with its message already
// shown, so callers just return. The output argument is assigned only when the checks have passed.
std::optional<tax_forms::WithholdingFilter> frmF24::checkedFilter(double &minimum)
{
    if (noDateTyped(dates_[0]->displayText())) {
        refuseValue(QStringLiteral("Selezionare la data ritenute!"), dates_[0]);
        return std::nullopt;
    }
    if (!checkDateField(dates_[0]))
        return std::nullopt;
    if (minimum_->text().trimmed().isEmpty())
        minimum_->setText(FormatoImporto(0));
    // The minimum is read as an amount, never as SQL text: what is no amount stops here.
    const std::optional<double> typed = tax_forms::parseMinimum(minimum_->text());
    if (!typed) {
        refuseValue(kF24WrongNumber, minimum_);
        return std::nullopt;
    }
    minimum = Arrotonda(*typed, 2);
    tax_forms::WithholdingFilter filter;
    const bool condominiums = modes_[0]->isChecked();
    filter.kind = condominiums ? tax_forms::PayerKind::Condominium : tax_forms::PayerKind::Supercondominium;
    // The code comes from the list of the checked mode and must match the kind set above; the
    // other list is not looked at.
    filter.code = chosenCode(lists_[condominiums ? 0 : 1]);
    filter.until = typedDate(dates_[0]->displayText());
    return filter;
}

void frmF24::elenco()
{
    double minimum = 0;
    const std::optional<tax_forms::WithholdingFilter> filter = checkedFilter(minimum);
    // The payment date is printed on the list when typed: one that is no date stops here.
    if (!filter || !checkDateField(dates_[1]))
        return;
    guarded(objectName(), [&] {
        if (!filledAndConfirmed([&] { return tax_forms::f24::fillList(db_, *filter, minimum); },
                                QStringLiteral("Confermi lancio stampa?")))
            return;
        // A second wait cursor, since the one used for the fill ended before the question was
        // asked.
        platform::WaitCursor wait;
        // The payment date reaches the list through the query and not through the work table, so
        // the query must be set before the preview reads it.
        tax_forms::f24::setListQuery(db_, filter->kind, typedDate(dates_[1]->displayText()));
        platform::Report::preview(db_, platform::templatePath(QStringLiteral("stf24Elenco")), tax_forms::f24::kTitle,
                                  this);
    });
}

// Unlike the list and the forms, the payment cannot go on without a payment date, because the
// movements are dated on it. Answering no to the question leaves the work table filled but posts
// nothing.
void frmF24::pagamento()
{
    // checkedFilter() repeats this test; having it here first means that with both dates missing
    // the user is asked for the end of the period before the payment date.
    if (noDateTyped(dates_[0]->displayText())) {
        refuseValue(QStringLiteral("Selezionare la data ritenute!"), dates_[0]);
        return;
    }
    if (noDateTyped(dates_[1]->displayText())) {
        refuseValue(QStringLiteral("Selezionare la data pagamento!"), dates_[1]);
        return;
    }
    if (!checkDateField(dates_[1]))
        return;
    double minimum = 0;
    const std::optional<tax_forms::WithholdingFilter> filter = checkedFilter(minimum);
    if (!filter)
        return;
    const QDate paymentDate = typedDate(dates_[1]->displayText());
    guarded(objectName(), [&] {
        if (!filledAndConfirmed([&] { return tax_forms::f24::fillPayment(db_, *filter, minimum); },
                                QStringLiteral("Confermi lancio funzione pagamento ritenute?")))
            return;
        tax_forms::f24::PaymentOutcome outcome;
        {
            platform::WaitCursor wait;
            // Pays the rows the fill has just left in the work table, so the kind must be the one
            // they were selected with.
            outcome = tax_forms::f24::pay(db_, filter->kind, paymentDate);
        }
        // This refusal is separate from the one of the fill: a line can stop being due while the
        // question is open, and then no payment is posted.
        if (outcome.refusal) {
            showRefusal(*outcome.refusal);
            return;
        }
        platform::MsgBox(QStringLiteral("Aggiornata banca e data pagamento!"), platform::Buttons::Ok,
                         platform::Icon::Information);
    });
}

// The printer is checked before any field, so without one no field message appears and no work
// table is touched.
void frmF24::modello()
{
    if (!printerInstalled())
        return;
    double minimum = 0;
    const std::optional<tax_forms::WithholdingFilter> filter = checkedFilter(minimum);
    if (!filter || !checkDateField(dates_[1]))
        return;
    // These two options change the rows written for the forms, so they go to the fill; the copies
    // and totals options only pick a template and are read at the preview.
    tax_forms::f24::FormOptions options;
    options.singleLines = checks_[3]->isChecked();
    options.noBankCoordinates = checks_[2]->isChecked();
    guarded(objectName(), [&] {
        if (!filledAndConfirmed(
                [&] { return tax_forms::f24::fillForms(db_, *filter, minimum, options, typedDate(dates_[1]->displayText())); },
                QStringLiteral("Confermi lancio stampa?")))
            return;
        platform::WaitCursor wait;
        tax_forms::f24::setFormsQuery(db_);
        platform::Report::preview(
            db_,
            platform::templatePath(tax_forms::f24::formTemplate(threeCopies_->isChecked(), checks_[1]->isChecked())),
            tax_forms::f24::kTitle, this);
    });
}

// Saves the text as shown, without parsing it; load() copes with a value that is no number.
void frmF24::saveMinimum()
{
    platform::Settings::set(platform::Settings::kMain, kF24MinimumKey, minimum_->text());
}

void frmF24::closeEvent(QCloseEvent *event)
{
    saveMinimum();
    QDialog::closeEvent(event);
}

// Reached by Escape through reject(), and also from QDialog::closeEvent() while the window is
// visible. Closing the window can therefore save twice, which writes the same text again.
void frmF24::done(int result)
{
    saveMinimum();
    QDialog::done(result);
}

void frmF24::esci()
{
    // The global takes the name in the condominium list, or an empty string when none is chosen,
    // for instance after the supercondominium list was entered. Closing by the title bar or Escape
    // does not pass here and leaves it as it was.
    CondominioCorrente = lists_[0]->currentIndex() >= 0 ? lists_[0]->currentText() : QString();
    close();
}
