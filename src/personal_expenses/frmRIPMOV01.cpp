/*
 * Starts an allocation or its preview from a typed movement number. The allocate and preview
 * handlers read the field afresh and let StartChecks turn the text into an outcome, which is
 * either a refusal to show or a movement to work on. An accepted movement goes, with the chosen
 * currency, into a context for frmRIPMOV03 or straight to the print; the search needs no number
 * and passes on the currency alone. The handlers run their work inside guarded under this window's
 * object name.
 */
#include "frmRIPMOV01.h"

#include "expensedata.h"
#include "frmRIPMOV02.h"
#include "frmRIPMOV03.h"

#include "forms/buttonbar.h"
#include "forms/currencyframe.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/windowstate.h"
#include "platform/msgbox.h"
#include "shell/keyfilters.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

frmRIPMOV01::frmRIPMOV01(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmRIPMOV01"));
    setWindowTitle(QStringLiteral("Ripartizioni"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    QLabel *caption = boldCaption(this, 0, "Movimento");
    number_ = new QLineEdit(this);
    number_->setObjectName(QStringLiteral("txtFields(0)"));
    number_->setMaxLength(7);
    number_->setAlignment(Qt::AlignRight);
    installKeyFilter(number_, SoloNumeri);
    // Needed for eventFilter to see the field's focus events; without it the old number would stay
    // when the field is entered again.
    number_->installEventFilter(this);

    const CurrencyFrame currency = makeCurrencyFrame(this);
    QGroupBox *frame = currency.frame;
    euro_ = currency.euro;
    euro_->setChecked(true);
    currency.lire->setText(QStringLiteral("&Lire"));  // Alt+R is "&Ripartizione"

    auto *top = new QHBoxLayout;
    top->addWidget(caption);
    top->addWidget(number_);
    top->addWidget(frame);

    auto *buttons = new QHBoxLayout;
    auto *search = addButton(this, buttons, "Cmd_ini", QStringLiteral("&Cerca mov. da ripartire"),
                             QStringLiteral("Cerca movimenti da ripartire"));
    auto *allocate = addButton(this, buttons, "Cmd_rip", QStringLiteral("&Ripartizione"),
                               QStringLiteral("Ripartisci il movimento selezionato"));
    auto *preview = addButton(this, buttons, "Cmd_sta", QStringLiteral("A&nteprima"),
                              QStringLiteral("Stampa ripartizione movimento"));
    auto *exit = addButton(this, buttons, "Cmd_esci", QStringLiteral("&Esci"),
                           QStringLiteral("Esci dalla maschera ripartizioni"));
    connect(search, &QPushButton::clicked, this, &frmRIPMOV01::cerca);
    connect(allocate, &QPushButton::clicked, this, &frmRIPMOV01::ripartizione);
    connect(preview, &QPushButton::clicked, this, &frmRIPMOV01::anteprima);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    fixDesignedSize(this, 4440, 1455);
}

bool frmRIPMOV01::euro() const
{
    return euro_->isChecked();
}

bool frmRIPMOV01::eventFilter(QObject *watched, QEvent *event)
{
    // Entered, the number is emptied; the focus coming back from a message box, a menu or another window finds it as
    // the user left it ("Movimento non ancora ripartito!" leaves the focus where it was, a context menu's paste goes in).
    if (watched == number_ && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason)
            number_->clear();
    }
    // The event is passed on even after the clearing, so the field still does its own focus
    // handling.
    return QDialog::eventFilter(watched, event);
}

void frmRIPMOV01::backToNumber()
{
    // Emptied here as well as in eventFilter, because a field that already has the focus gets no
    // new FocusIn.
    number_->clear();
    focusRefused(number_);
}

void frmRIPMOV01::ripartizione()
{
    guarded(objectName(), [&] {
        const StartChecks::Outcome outcome = StartChecks::forAllocation(db_, number_->text());
        // The notice does not stop the flow: an outcome with a closed year and no refusal goes on
        // to the allocation.
        if (outcome.closedYear)
            platform::MsgBox(StartChecks::kClosed, platform::Buttons::Ok, platform::Icon::Information);
        if (outcome.refusal) {
            showRefusal(*outcome.refusal);
            backToNumber();
            return;
        }
        // Relies on an outcome without refusal carrying its movement. The reference points into
        // outcome, which lives until the lambda ends.
        const ExpenseMovement &movement = *outcome.movement;
        if (StartChecks::hasRows(db_, movement.codmov)) {
            // The second question is asked after a Yes to the first. Another answer to either one
            // leaves the written rows as they are.
            if (platform::MsgBox(StartChecks::kAgain, platform::Buttons::YesNo) != platform::Answer::Yes
                || platform::MsgBox(StartChecks::kCancelAgain, platform::Buttons::YesNo) != platform::Answer::Yes) {
                backToNumber();
                return;
            }
            // Runs before the unit selection opens, so closing that window without confirming does
            // not bring the old rows back.
            StartChecks::removeRows(db_, movement.codmov);
        }
        // The selection window keeps a reference to this local context; exec() returns after that
        // window is done, so the context outlives its use.
        AllocationContext context;
        context.movement = movement;
        context.euro = euro();
        frmRIPMOV03 selection(db_, context, this);
        selection.exec();
    });
}

void frmRIPMOV01::anteprima()
{
    guarded(objectName(), [&] {
        const StartChecks::Outcome outcome = StartChecks::forPreview(db_, number_->text());
        if (outcome.refusal) {
            showRefusal(*outcome.refusal);
            backToNumber();
            return;
        }
        // The movement is valid but has nothing to print. Unlike after a refusal, the number stays
        // in the field, ready for "&Ripartizione".
        if (!StartChecks::hasRows(db_, outcome.movement->codmov)) {
            critical(StartChecks::kNotYet);
            return;
        }
        ExpensePrints::previewAllocation(db_, *outcome.movement, euro(), this);
    });
}

void frmRIPMOV01::cerca()
{
    guarded(objectName(), [&] {
        frmRIPMOV02 search(db_, euro(), this);
        search.exec();
    });
}
