/*
 * Supplies what the allocation windows display about a movement: its amount in the chosen
 * currency, its descriptions and the header that shows them. The context carries the movement
 * between the windows; describeMovement looks up the texts and stores them in it, and
 * MovementHeader::fill copies them to the labels. describeMovement therefore has to run before
 * fill, or the description labels come out empty.
 */
#include "allocationflow.h"

#include "shell/funzioni.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>

// The movement itself stays in euro; only the returned figure is converted, so nothing derived
// from it should be written back as importo.
double AllocationContext::shownAmount() const
{
    return euro ? movement.importo : EuroInLire(movement.importo);
}

// Formats without converting: the value must already be in the display currency, as shownAmount
// returns it.
QString AllocationContext::format(double value) const
{
    return euro ? FormatoImporto(value) : FormatoIntero(value);
}

QLabel *boldCaption(QWidget *parent, int i, const char *text)
{
    // The text is read as Latin-1, one character per byte, so an accented letter in a UTF-8
    // literal would come out as two wrong ones. The parent owns the label.
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QStringLiteral("lbl(%1)").arg(i));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

MovementHeader::MovementHeader(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picSelect"));
    // The labels are created before the layout code, which places them by index; fill relies on
    // the same indices for their content.
    for (size_t i = 0; i < labels_.size(); ++i) {
        labels_[i] = new QLabel(this);
        labels_[i]->setObjectName(QStringLiteral("Label(%1)").arg(i));
    }
    const auto caption = [this](int i, const char *text) { return boldCaption(this, i, text); };
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(caption(0, "Movimento"), 0, 0);
    grid->addWidget(labels_[0], 0, 1);
    grid->addWidget(caption(1, "del"), 0, 2);
    grid->addWidget(labels_[1], 0, 3);
    // The indices do not follow the reading order: the owner's name, index 3, opens the second row
    // ahead of the year's description, index 2.
    grid->addWidget(labels_[3], 1, 0, 1, 2);
    grid->addWidget(caption(2, "Gestione"), 1, 2);
    grid->addWidget(labels_[2], 1, 3, 1, 3);
    grid->addWidget(labels_[4], 2, 0);
    grid->addWidget(labels_[5], 2, 1);
    grid->addWidget(labels_[6], 2, 2, 1, 2);
    grid->addWidget(labels_[7], 2, 4, 1, 2);
    grid->addWidget(labels_[8], 3, 0, 1, 4);
    grid->addWidget(labels_[9], 3, 4);
    grid->addWidget(labels_[10], 3, 5);
    labels_[9]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setColumnStretch(3, 1);
}

void MovementHeader::fill(const AllocationContext &context)
{
    const ExpenseMovement &m = context.movement;
    labels_[0]->setText(m.codmov);
    labels_[1]->setText(DataTesto(m.dtmov));
    labels_[2]->setText(context.yearDescr);
    labels_[3]->setText(context.ownerName);
    labels_[4]->setText(m.conto);
    labels_[5]->setText(m.sotto);
    labels_[6]->setText(context.accountDescr);
    labels_[7]->setText(context.subaccountDescr);
    labels_[8]->setText(m.causale);
    // shownAmount and format both go by the context's currency flag, so the figure and its
    // decimals agree.
    labels_[9]->setText(context.format(context.shownAmount()));
    labels_[10]->setText(m.daav);
}

void describeMovement(platform::Database &db, AllocationContext &context)
{
    const ExpenseMovement &m = context.movement;
    // If several rows carry the same year code, the one with the latest start date comes first.
    context.yearDescr =
        db.scalar(QStringLiteral("SELECT AGE_DESCR FROM ANGEST WHERE AGE_CODGES = ? ORDER BY AGE_DTINI DESC"),
                  {m.codges}, QString())
            .toString();
    context.ownerName =
        m.ofCondominium()
            ? db.scalar(QStringLiteral("SELECT ACO_DESCRB FROM ANCONDO WHERE ACO_CODCON = ?"), {m.codcon}, QString())
                  .toString()
            : db.scalar(QStringLiteral("SELECT ASU_DESCRB FROM ANSUPER WHERE ASU_CODSUP = ?"), {m.codsup}, QString())
                  .toString();
    // The row with an empty ACN_SOTTO describes the account itself, the others its subaccounts.
    // One statement serves both lookups, and a movement without a subaccount gets the same
    // description twice.
    const QString chartRow =
        QStringLiteral("SELECT ACN_DESCR FROM ANCONS WHERE ACN_CODGES = ? AND ACN_CONTO = ? AND ACN_SOTTO = ?");
    context.accountDescr = db.scalar(chartRow, {m.codges, m.conto, QStringLiteral("")}, QString()).toString();
    context.subaccountDescr = db.scalar(chartRow, {m.codges, m.conto, m.sotto}, QString()).toString();
}
