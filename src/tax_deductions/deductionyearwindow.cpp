/*
 * Builds what the dialogs over a deduction management year have in common: three owner lists
 * driven by an OwnerSelection, a year box and two payment dates. A derived window has to place
 * grid_ and the row from dateRow() in its own layout and call finishOpening() after that, because
 * yearLeft() writes into date boxes that only dateRow() creates. From then on the dates follow the
 * year: eventFilter() watches the year box and calls yearLeft() when the user leaves it. esci()
 * hands the condominium name on through the global CondominioCorrente.
 */
#include "deductionyearwindow.h"

#include "fiscalstatement.h"
#include "yearfields.h"

#include "forms/fieldwidgets.h"
#include "platform/clock.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

// Accepts exactly four digits and checks no range: "2026" and "0000" pass, "202" and "20a6" fail.
bool deductionYearFitsMask(const QString &year)
{
    if (year.size() != 4)
        return false;
    for (const QChar c : year)
        if (!c.isDigit())
            return false;
    return true;
}

DeductionYearWindow::DeductionYearWindow(platform::Database &db, const QString &name, const QString &title,
                                         const QString &yearCaption, QWidget *parent)
    : QDialog(parent), db_(db)
{
    setObjectName(name);
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const int indexes[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        combos_[i] = new QComboBox(this);
        combos_[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(indexes[i]));
    }
    year_ = new QLineEdit(this);
    year_->setObjectName(QStringLiteral("Text1"));
    year_->setMaxLength(4);
    installKeyFilter(year_, SoloNumeri);
    // Without this eventFilter() would not see the focus leave the box.
    year_->installEventFilter(this);

    // Created without a parent: nothing owns it until the derived window adds it to a layout.
    grid_ = new QGridLayout;
    grid_->addWidget(caption(QStringLiteral("Condominio"), QStringLiteral("lbl(0)")), 0, 0);
    grid_->addWidget(combos_[0], 0, 1);
    grid_->addWidget(caption(QStringLiteral("Supercondominio"), QStringLiteral("lbl(1)")), 0, 2);
    grid_->addWidget(combos_[1], 0, 3);
    grid_->addWidget(caption(QStringLiteral("Gestione"), QStringLiteral("lbl(2)")), 1, 0);
    grid_->addWidget(combos_[2], 1, 1);
    grid_->addWidget(caption(yearCaption, QStringLiteral("lbl(3)")), 1, 2);
    grid_->addWidget(year_, 1, 3);

    selection_ =
        new OwnerSelection(db_, FiscalStatement::deductionYearLists(), combos_[0], combos_[1], combos_[2], this);
}

QLabel *DeductionYearWindow::caption(const QString &text, const QString &name)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QHBoxLayout *DeductionYearWindow::dateRow()
{
    const char *captions[2] = {"Acconti versati dal ", "al "};
    auto *row = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        dates_[i] = makeDateField(this, QStringLiteral("MaskEdFields(%1)").arg(i));
        QLabel *label = caption(QString::fromLatin1(captions[i]), QStringLiteral("lbl(%1)").arg(4 + i));
        label->setBuddy(dates_[i]);
        row->addWidget(label);
        row->addWidget(dates_[i]);
    }
    // The order is set here and not in the constructor, since the date boxes do not exist before
    // this method.
    setTabOrder(combos_[0], combos_[1]);
    setTabOrder(combos_[1], combos_[2]);
    setTabOrder(combos_[2], year_);
    setTabOrder(year_, dates_[0]);
    setTabOrder(dates_[0], dates_[1]);
    return row;
}

void DeductionYearWindow::finishOpening()
{
    selection_->load();
    setPreviousYear();
    yearLeft();
}

// On any day of 2026 this proposes 2025.
void DeductionYearWindow::setPreviousYear() { year_->setText(QString::number(platform::today().year() - 1)); }

void DeductionYearWindow::yearLeft()
{
    // A year that does not fit the date mask leaves the dates as they were.
    const QString year = year_->text();
    if (!deductionYearFitsMask(year))
        return;
    // 2025 gives 01/01/2025 and 31/12/2025, replacing whatever was typed in the two boxes.
    dates_[0]->setText(QStringLiteral("01/01/") + year);
    dates_[1]->setText(QStringLiteral("31/12/") + year);
}

bool DeductionYearWindow::datesValid() { return checkDateFields({dates_[0], dates_[1]}); }

void DeductionYearWindow::refuse(const Refusal &refusal)
{
    refuseValue(refusal, deductionYearBox(refusal.field, year_, dates_[0], dates_[1]));
}

void DeductionYearWindow::annulla()
{
    selection_->reset();
    setPreviousYear();
}

void DeductionYearWindow::esci()
{
    CondominioCorrente = selection_->condominiumText();
    close();
}

bool DeductionYearWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed: it goes on to the base class, so the box still handles losing
    // the focus.
    if (watched == year_ && focusLeftByUser(event))
        yearLeft();
    return QDialog::eventFilter(watched, event);
}
