/*
 * Lets the user pick an owner, a date and a band of amounts, then previews the financial summary
 * for them. The constructor builds the widgets and wires the signals; OwnerChoice holds the picked
 * codes, which the preview reads from its public fields. On preview the typed texts go to
 * FinancialSummary::fill, and the report opens if that returns no refusal. The report call
 * receives the database but none of the typed values, so the fill has to come first. Leaving a
 * band box reformats its amount through the event filter.
 */
#include "frmRIEFIN.h"

#include "financialsummary.h"
#include "ownerchoice.h"
#include "printbuttons.h"

#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "platform/clock.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/funzioni.h"
#include "shell/keyfilters.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmRIEFIN::frmRIEFIN(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmRIEFIN"));
    setWindowTitle(QStringLiteral("Riepilogo finanziario"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    owner_ = new OwnerChoice(db_, this, QStringLiteral("Selezionare Supercondominio o Condominio e gestione"));

    auto *right = new QGridLayout;
    auto *dateLabel = new QLabel(QStringLiteral("Al giorno"), this);
    dateLabel->setObjectName(QStringLiteral("lbl(3)"));
    date_ = makeDateField(this, QStringLiteral("MaskEdFields(1)"));
    dateLabel->setBuddy(date_);
    right->addWidget(dateLabel, 0, 0);
    right->addWidget(date_, 0, 1);
    auto *bandLabel = new QLabel(QStringLiteral("Escludi le voci di riepilogo con importo compreso tra"), this);
    bandLabel->setObjectName(QStringLiteral("lbl(0)"));
    right->addWidget(bandLabel, 1, 0, 1, 2);
    for (int i = 0; i < 2; ++i) {
        band_[i] = new QLineEdit(this);
        band_[i]->setObjectName(QStringLiteral("txtFields(%1)").arg(i));
        band_[i]->setAlignment(Qt::AlignRight);
        band_[i]->setMaxLength(12);
        // Routes the focus events of the box to eventFilter below, which checks the amount when
        // the user leaves it.
        band_[i]->installEventFilter(this);
        installKeyFilter(band_[i], &SoloDecimaliSegno);
        right->addWidget(band_[i], 2, i);
    }

    auto *top = new QHBoxLayout;
    top->addWidget(owner_->frame(), 1);
    top->addLayout(right);

    auto *buttons = new QHBoxLayout;
    QPushButton *preview = addPreviewButton(this, buttons);
    QPushButton *cancel = addClosingButtons(this, buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(preview, &QPushButton::clicked, this, &frmRIEFIN::anteprima);
    connect(cancel, &QPushButton::clicked, this, &frmRIEFIN::annulla);
    // A click on either option empties the choice; a pick from a list sets its option in code,
    // which emits no click, so the pick survives.
    connect(owner_, &OwnerChoice::optionClicked, this, &frmRIEFIN::resetChoice);

    owner_->fill();
    date_->setText(platform::today().toString(QStringLiteral("dd/MM/yyyy")));
    for (QLineEdit *box : band_)
        box->setText(FormatoImporto(0));
}

// The reset forgets the picked codes too, so that a print never runs for a choice no longer shown.
void frmRIEFIN::resetChoice()
{
    owner_->fill();
    owner_->codcon.clear();
    owner_->codsup.clear();
}

void frmRIEFIN::annulla()
{
    // Setting the option in code emits no clicked signal, so the reset has to be called
    // explicitly. The date and the band keep what was typed.
    owner_->selectCondominiumOption();
    resetChoice();
}

void frmRIEFIN::anteprima()
{
    // Blank band boxes become a formatted zero before their texts are read, so the fill below
    // receives an amount and the window shows the value used.
    for (QLineEdit *box : band_)
        if (box->text().trimmed().isEmpty())
            box->setText(FormatoImporto(0));
    const FinancialSummary::Typed typed{owner_->superSelected(), owner_->codcon, owner_->codsup, date_->displayText(),
                                        band_[0]->text(), band_[1]->text()};
    guarded(objectName(), [&] {
        std::optional<Refusal> refusal;
        {
            // The inner scope ends the wait cursor before a refusal is shown, so the user does not
            // answer a message under a busy pointer.
            platform::WaitCursor wait;
            refusal = FinancialSummary::fill(db_, typed);
        }
        if (refusal) {
            // Indexed by the refusal's field number: 0 is the condominium list, 1 the date, 2 and
            // 3 the band boxes. A negative number means no box, so the order here must match the
            // numbers the fill returns.
            QWidget *fields[4] = {owner_->frame()->findChild<QWidget *>(QStringLiteral("Combokey(0)")), date_,
                                  band_[0], band_[1]};
            refuseValue(*refusal, refusal->field >= 0 ? fields[refusal->field] : nullptr);
            return;
        }
        platform::WaitCursor wait;
        platform::Report::preview(db_, platform::templatePath(QStringLiteral("stRieFin")),
                                  QStringLiteral("Stampa riepilogo finanziario"), this);
    });
}

// Returns false after refusing an unreadable amount and true otherwise. A blank box is accepted as
// it stands, since the preview turns it into zero.
bool frmRIEFIN::bandLeft(QLineEdit *box)
{
    const QString text = box->text();
    if (text.trimmed().isEmpty())
        return true;
    // The box takes back what it shows: a typed "-1.000,00" arrives with its dot made a comma.
    const std::optional<double> amount = FinancialSummary::bandAmount(text);
    if (!amount) {
        refuseValue(QStringLiteral("Numero non corretto!"), box);
        return false;
    }
    box->setText(FormatoImporto(*amount));
    return true;
}

bool frmRIEFIN::eventFilter(QObject *watched, QEvent *event)
{
    // The result of the check is ignored and the event still goes to the base class, so a wrong
    // number is reported without the event being swallowed.
    if (focusLeftByUser(event) && (watched == band_[0] || watched == band_[1]))
        bandLeft(static_cast<QLineEdit *>(watched));
    return QDialog::eventFilter(watched, event);
}
