/*
 * Asks for the description and due date of a new adjustment causal and saves it. The constructor
 * proposes the values; salva checks them in turn, has the causal created and puts the result in
 * Ccodcau and Cdscad before accepting. A caller should read those members only after exec returns
 * Accepted.
 */
#include "frmRIPCONS1.h"

#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "platform/msgbox.h"
#include "shell/funzioni.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmRIPCONS1::frmRIPCONS1(platform::Database &db, const AdjustmentCausal::Owner &owner, const QString &yearText,
                         const QVariant &endDate, QWidget *parent)
    : QDialog(parent), db_(db), owner_(owner)
{
    setObjectName(QStringLiteral("frmRIPCONS1"));
    setWindowTitle(QStringLiteral("INSERIRE CAUSALE DI CONGUAGLIO"));
    // Without a frame there is no title bar to close the window by; Cmd_annulla or the Escape key
    // rejects it.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Shape1"));
    frame->setStyleSheet(QStringLiteral("QFrame#Shape1 { border: 3px solid red; }"));
    auto *title = new QLabel(QStringLiteral("INSERIRE CAUSALE DI CONGUAGLIO"), frame);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);

    description_ = new QLineEdit(frame);
    description_->setObjectName(QStringLiteral("txtFields(0)"));
    // The limit also cuts the proposed text: "Saldo " takes 6 of the 30 characters, so at most 24
    // of the year's text remain.
    description_->setMaxLength(30);
    due_ = makeDateField(frame, QStringLiteral("MaskEdFields(0)"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Causale"), frame), 0, 0);
    grid->addWidget(description_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Scadenza"), frame), 1, 0);
    grid->addWidget(due_, 1, 1);

    auto *save = new QPushButton(QStringLiteral("&Salva"), frame);
    save->setObjectName(QStringLiteral("Cmd_salva"));
    save->setToolTip(QStringLiteral("Salva"));
    // Buttons in a QDialog are auto-default unless told otherwise; with both turned off, Enter in
    // a field does not press one.
    save->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("&Annulla"), frame);
    cancel->setObjectName(QStringLiteral("Cmd_annulla"));
    cancel->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &frmRIPCONS1::salva);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);

    auto *inner = new QVBoxLayout(frame);
    inner->addWidget(title);
    inner->addLayout(grid);
    inner->addLayout(buttons);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    resize(428, 177);

    description_->setText(QStringLiteral("Saldo ") + yearText.toLower());
    // With no end date the field is left as it was made, and salva asks for a date before it
    // saves.
    if (!endDate.isNull())
        due_->setText(DataTesto(endDate));
}

void frmRIPCONS1::salva()
{
    if (description_->text().trimmed().isEmpty()) {
        refuseValue(QStringLiteral("Descrizione obbligatoria!"), description_, platform::Icon::None);
        return;
    }
    if (noDateTyped(due_->displayText())) {
        refuseValue(QStringLiteral("Causale obbligatoria!"), due_, platform::Icon::None);
        return;
    }
    // The date is checked as on leaving the field, in case the click did not take the focus from it.
    if (!checkDateField(due_))
        return;
    // Parsed only after the checks, so the causal gets a date that checkDateField has accepted.
    const QDate due = typedDate(due_->displayText());
    guarded(objectName(), [&] {
        // If create throws, neither member changes and accept is not reached.
        Ccodcau = AdjustmentCausal::create(db_, owner_, description_->text(), due);
        Cdscad = due;
        accept();
    });
}
