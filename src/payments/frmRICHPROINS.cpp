/*
 * Adds one payment request by hand for the owner, unit and year chosen in the window that opened
 * it. The constructor copies the names to show and loads the causes that can be asked; choosing a
 * cause fixes the due date, which the user can't type. On saving, the keys are read from the
 * opener again, the request is inserted and the opener's grid is refreshed before the dialog
 * closes. The opener is held by reference, so it must outlive this window.
 */
#include "frmRICHPROINS.h"

#include "frmRICHPRO.h"

#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/windowstate.h"
#include "forms/selectors.h"
#include "platform/msgbox.h"
#include "platform/units.h"
#include "shell/keyfilters.h"
#include "shell/typednumbers.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmRICHPROINS::frmRICHPROINS(platform::Database &db, frmRICHPRO &requests, QWidget *parent)
    : QDialog(parent), db_(db), requests_(requests)
{
    // The labels, the list and the amount field filled below don't exist until this has run.
    build();
    owner_->setText(requests_.DBComboPro()->currentText());
    condominium_->setText(requests_.Combokey(0)->currentText());
    unit_->setText(requests_.Combokey(1)->currentText());
    due_->clear();
    // Kept beside the list because the list holds only description and code, while chooseCause
    // needs the due date of each cause. This read can fail, which is why the opener constructs the
    // window under its guard.
    rows_ = Requests::causesToAsk(db_, requests_.txtKeyG, requests_.txtKeyI, requests_.owner());
    Choices choices;
    for (const auto &c : rows_)
        choices.push_back({c.descr, c.code});
    fillChoices(causes_, choices);
    // The starting amount is the opener's text, taken as 0 if it doesn't parse, and shown in the
    // opener's currency.
    amount_->setText(Requests::amountText(parseDecimal(requests_.sImporto).value_or(0.0), lire()));
}

void frmRICHPROINS::build()
{
    setObjectName(QStringLiteral("frmRICHPROINS"));
    setWindowTitle(QStringLiteral("Inserimento richieste"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    QFont bold = font();
    bold.setBold(true);
    auto caption = [&](const QString &text, int row) {
        auto *l = new QLabel(text, this);
        l->setFont(bold);
        grid->addWidget(l, row, 0);
    };
    auto shown = [&](const char *name, int row) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        grid->addWidget(l, row, 1);
        return l;
    };
    caption(QStringLiteral("Proprietario"), 0);
    owner_ = shown("LabelPro", 0);
    caption(QStringLiteral("Condominio"), 1);
    condominium_ = shown("LabelCon", 1);
    caption(QStringLiteral("Unità immobiliare"), 2);
    unit_ = shown("LabelUni", 2);
    caption(QStringLiteral("Rata"), 3);
    causes_ = new QComboBox(this);
    causes_->setObjectName(QStringLiteral("Combokey(0)"));
    grid->addWidget(causes_, 3, 1);
    caption(QStringLiteral("Scadenza"), 4);
    due_ = shown("LabelSca", 4);
    caption(QStringLiteral("Importo"), 5);
    amount_ = new QLineEdit(this);
    amount_->setObjectName(QStringLiteral("txtFields(0)"));
    amount_->setAlignment(Qt::AlignRight);
    amount_->setMaxLength(12);
    installKeyFilter(amount_, SoloDecimaliSegno);
    // Lets eventFilter see when the field loses the focus and tidy the amount.
    amount_->installEventFilter(this);
    grid->addWidget(amount_, 5, 1);

    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    auto *salva = new QPushButton(QStringLiteral("&Salva"), this);
    salva->setObjectName(QStringLiteral("Cmd_salva"));
    salva->setToolTip(QStringLiteral("Salva "));
    // In a dialog, Enter presses an auto-default button. With this off on both buttons, Enter in
    // the amount field doesn't save or cancel.
    salva->setAutoDefault(false);
    auto *ann = new QPushButton(QStringLiteral("&Annulla"), this);
    ann->setObjectName(QStringLiteral("Cmd_ann"));
    ann->setToolTip(QStringLiteral("Annulla"));
    ann->setAutoDefault(false);
    bar->addWidget(salva);
    bar->addWidget(ann);
    layout->addLayout(bar);

    connect(causes_, &QComboBox::activated, this, [this] { chooseCause(); });
    connect(salva, &QPushButton::clicked, this, [this] { this->salva(); });
    connect(ann, &QPushButton::clicked, this, &QDialog::reject);
    fixDesignedSize(this, 8310, 2580);
}

// The currency is always the opener's choice; this window has none of its own.
bool frmRICHPROINS::lire() const { return !requests_.inEuro(); }

// Looks the chosen code up in rows_ for its due date. A cause without a valid date empties both
// the label and dueDate_, so the date of the previous cause can't be saved with the new one.
void frmRICHPROINS::chooseCause()
{
    sCausale = chosenCode(causes_);
    const auto cause = std::find_if(rows_.begin(), rows_.end(), [&](const auto &c) { return c.code == sCausale; });
    dueDate_ = cause != rows_.end() ? cause->due : QDate();
    if (!dueDate_.isValid()) {
        // No date of another cause may stay beside this one.
        due_->clear();
        platform::MsgBox(QStringLiteral("Inserire la data di scadenza della rata!"), platform::Buttons::Ok,
                         platform::Icon::Critical);
        return;
    }
    due_->setText(dueDate_.toString(QStringLiteral("dd/MM/yyyy")));
}

bool frmRICHPROINS::eventFilter(QObject *watched, QEvent *event)
{
    // The amount is put in the currency's format only when the user leaves the field, so typing
    // isn't disturbed. Text that doesn't parse is left as it is, and the event goes on to the base
    // class in either case.
    if (watched == amount_ && focusLeftByUser(event))
        if (const std::optional<double> typed = parseDecimal(amount_->text()))
            amount_->setText(Requests::amountText(*typed, lire()));
    return QDialog::eventFilter(watched, event);
}

// Builds the request from the opener's keys and this window's cause and amount. A refusal or a
// database failure leaves the dialog open with the typed values.
void frmRICHPROINS::salva()
{
    Requests::NewRequest request;
    // A request belongs to a supercondominium or to a condominium, so exactly one of the two codes
    // is passed on and the other stays empty. A choice in the opener's supercondominium list
    // decides which.
    const bool super = requests_.Combokey(3)->currentIndex() >= 0;
    request.codsup = super ? requests_.txtKeyS : QString();
    request.codcon = super ? QString() : requests_.txtKeyC;
    request.year = requests_.txtKeyG;
    request.unit = requests_.txtKeyI;
    request.owner = requests_.owner();
    // sCausale is used only while the list has a current entry; otherwise an empty code goes to
    // the insertion.
    request.cause = causes_->currentIndex() >= 0 ? sCausale : QString();
    request.descr = causes_->currentText();
    request.due = dueDate_;
    // Passed as typed, not as a number, so that Requests::insert can refuse a bad amount and name
    // its field.
    request.amount = amount_->text();
    request.lire = lire();
    bool saved = false;
    guarded(objectName(), [&] {
        if (const auto refusal = Requests::insert(db_, request)) {
            // Only a refusal about the amount points to a field here; for the others there is none
            // to go back to.
            refuseValue(*refusal, refusal->field == Requests::kNewAmountField ? amount_ : nullptr);
            return;
        }
        // The opener's grid is read again for the same unit and year, so the new request appears
        // there, together with edits not yet saved.
        requests_.showView(requests_.txtKeyI, requests_.txtKeyG);
        saved = true;
    });
    if (saved)
        accept();
}
