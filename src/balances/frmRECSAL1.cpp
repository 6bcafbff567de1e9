/*
 * Prompts for the text of the recovery's movements, starting from a proposal. The caller runs it
 * with exec() and reads description() only after it was accepted, while the dialog object still
 * exists. salva is the way to acceptance and holds back an empty text.
 */
#include "frmRECSAL1.h"

#include "forms/buttonbar.h"
#include "forms/fieldwidgets.h"
#include "platform/msgbox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmRECSAL1::frmRECSAL1(const QString &proposed, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRECSAL1"));
    // Without a frame there is no title bar to close the window by, and the red border below marks
    // its edge.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Shape1"));
    // The rule names the object because labels are frames too: a rule for every QFrame would draw
    // the border around them as well.
    frame->setStyleSheet(QStringLiteral("#Shape1 { border: 3px solid red; }"));
    auto *heading = new QLabel(QStringLiteral("INSERIRE CAUSALE MOVIMENTO"), frame);
    heading->setObjectName(QStringLiteral("Label1"));
    heading->setAlignment(Qt::AlignCenter);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto *caption = new QLabel(QStringLiteral("Causale"), frame);
    caption->setObjectName(QStringLiteral("label(0)"));
    // The proposal is cut to the same 40 characters that typing is limited to; one of 55 keeps its
    // first 40.
    field_ = new QLineEdit(proposed.left(40), frame);
    field_->setObjectName(QStringLiteral("txtFields(0)"));
    field_->setMaxLength(40);
    field_->setMinimumWidth(300);

    auto *row = new QHBoxLayout;
    row->addWidget(caption);
    row->addWidget(field_, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *save = addButton(this, buttons, "Cmd_salva", QStringLiteral("&Salva"), QStringLiteral("Salva"));
    QPushButton *cancel = addButton(this, buttons, "Cmd_annulla", QStringLiteral("&Annulla"),
                                    QStringLiteral("Annulla il recupero saldi"));
    auto *inner = new QVBoxLayout(frame);
    inner->addWidget(heading);
    inner->addLayout(row);
    inner->addLayout(buttons);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    connect(save, &QPushButton::clicked, this, &frmRECSAL1::salva);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString frmRECSAL1::description() const { return field_->text(); }

void frmRECSAL1::salva()
{
    // The dialog stays open after the refusal, since accept() is not reached.
    if (field_->text().isEmpty()) {
        refuseValue(QStringLiteral("Descrizione obbligatoria!"), field_, platform::Icon::None);
        return;
    }
    accept();
}
