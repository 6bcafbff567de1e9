/*
 * Adds the choice of amounts to the shared generation window: whether to copy them, from which
 * chart and year, with what increase and rounding. Choices made in the shared lists reach
 * chosen(), which keeps the amount lists in step with them and records the year code in I_codges.
 * On confirmation generate() checks the amount fields, completes the request started by the base
 * class and passes it to BudgetChart::generate.
 */
#include "frmPRGAUTO.h"

#include "charts/chartfields.h"
#include "forms/fieldwidgets.h"

#include "platform/waitcursor.h"
#include "years/years.h"
#include "shell/funzioni.h"
#include "shell/keyfilters.h"
#include "shell/typednumbers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

BudgetGenerationWindow::BudgetGenerationWindow(platform::Database &db, bool supercondominium, QWidget *parent)
    : ChartGenerationWindow(db, Chart::Budget, supercondominium, Years::ownerLists(), parent)
{
    if (!super_)
        for (QLabel *label : labels_)
            label->setText(label->text() + QLatin1Char(' '));

    auto *amounts = new QGroupBox(this);
    auto *a = new QGridLayout(amounts);
    si_ = new QRadioButton(QStringLiteral("Si"), amounts);
    si_->setObjectName(QStringLiteral("Option1"));
    no_ = new QRadioButton(QStringLiteral("No"), amounts);
    no_->setObjectName(QStringLiteral("Option2"));
    percent_ = new QLineEdit(amounts);
    percent_->setObjectName(QStringLiteral("txtFields(0)"));
    step_ = new QLineEdit(amounts);
    step_->setObjectName(QStringLiteral("txtFields(1)"));
    installKeyFilter(percent_, super_ ? KeyFilterFunction(SoloNumeri) : KeyFilterFunction(SoloDecimaliSegno));
    installKeyFilter(step_, super_ ? KeyFilterFunction(SoloNumeri) : KeyFilterFunction(SoloDecimaliSegno));
    whenLeft(step_, [this] { step_->setText(reformatAmount(step_->text())); });
    a->addWidget(new QLabel(QStringLiteral("Copiatura importi"), amounts), 0, 0);
    a->addWidget(si_, 0, 1);
    a->addWidget(no_, 0, 2);
    a->addWidget(new QLabel(QStringLiteral("Dal"), amounts), 1, 0);
    a->addWidget(combos_[5], 1, 1, 1, 2);
    a->addWidget(new QLabel(QStringLiteral("Della Gestione"), amounts), 2, 0);
    a->addWidget(combos_[6], 2, 1, 1, 2);
    a->addWidget(new QLabel(QStringLiteral("Aumento"), amounts), 3, 0);
    a->addWidget(percent_, 3, 1);
    a->addWidget(new QLabel(QStringLiteral("%"), amounts), 3, 2);
    a->addWidget(new QLabel(QStringLiteral("Arrotondamento"), amounts), 4, 0);
    a->addWidget(step_, 4, 1);
    connect(si_, &QRadioButton::clicked, this, [this] { amountsEnabled(true); });
    connect(no_, &QRadioButton::clicked, this, [this] { amountsEnabled(false); });
    layout_->addWidget(amounts);

    start();
    // The order matters: generate() reads entry 1 as the final chart, and chosen() copies an entry
    // number from list 3 straight into this list.
    combos_[5]->addItems({QStringLiteral("PREVENTIVO"), QStringLiteral("CONSUNTIVO")});
    combos_[5]->setCurrentIndex(-1);
    si_->setChecked(true);
    // setChecked() does not emit clicked(), so the fields are enabled by hand to agree with the
    // button.
    amountsEnabled(true);
    percent_->setText(QStringLiteral("0"));
    step_->setText(QStringLiteral("1,00"));
}

void BudgetGenerationWindow::chosen(int index, int entry)
{
    switch (index) {
    case 1:
        // A new owner in list 1 brings its own years, and the year of the amounts has to be chosen
        // again.
        fillYears(combos_[6], ownerCode(1));
        break;
    case 3: {
        // The amounts come from the same kind of chart as the structure unless chosen otherwise.
        const QSignalBlocker block(combos_[5]);
        combos_[5]->setCurrentIndex(entry);
        break;
    }
    case 4:
        // The year of the amounts follows list 4 by position, entry 2 there selecting entry 2
        // here, and can still be changed afterwards in list 6 alone.
        if (combos_[1]->currentIndex() >= 0)
            chooseInList(6, entry);
        break;
    case 6:
        if (combos_[1]->currentIndex() >= 0)
            I_codges = PadCodice(combos_[6]->currentData().toInt(), 4);
        break;
    default:
        break;
    }
}

void BudgetGenerationWindow::amountsEnabled(bool on)
{
    // Switching off only blocks the fields and keeps their contents, so going back to "Si" finds
    // the earlier values.
    percent_->setEnabled(on);
    step_->setEnabled(on);
    combos_[5]->setEnabled(on);
    combos_[6]->setEnabled(on);
}

std::optional<QString> BudgetGenerationWindow::generate()
{
    const bool copyAmounts = si_->isChecked();
    // The checks run in order and the first failure ends the call. With "No" selected all of them
    // are skipped, including those on the numbers.
    if (copyAmounts && combos_[5]->currentIndex() < 0)
        return stop(QStringLiteral("Selezionare preventivo o consuntivo (copiatura importi) !"), combos_[5]);
    if (copyAmounts && combos_[6]->currentIndex() < 0)
        return stop(QStringLiteral("Selezionare la gestione da cui copiare gli importi del preventivo o "
                                   "consuntivo !"),
                    combos_[6]);

    BudgetChart::GenerationRequest r;
    // Assigns only the inherited part of the request, so the amount fields keep their defaults
    // (increase 0, step 1) unless they are set below.
    static_cast<ChartGeneration &>(r) = generation();
    r.copyAmounts = copyAmounts;
    if (copyAmounts) {
        // An emptied box counts as its starting value, 0 for the increase and 1,00 for the
        // rounding, and the text is written back so the user sees what was used.
        if (percent_->text().trimmed().isEmpty())
            percent_->setText(QStringLiteral("0"));
        if (step_->text().trimmed().isEmpty())
            step_->setText(QStringLiteral("1,00"));
        const std::optional<double> step = parseDecimal(step_->text());
        if (!step)
            return stop(QStringLiteral("Arrotondamento non valido!"), step_);
        // Amounts are brought to a multiple of the step, which has no meaning for 0.
        if (*step == 0)
            return stop(QStringLiteral("Arrotondamento a zero non consentito!"), step_);
        const std::optional<double> percent = parseDecimal(percent_->text());
        if (!percent)
            return stop(QStringLiteral("Aumento non valido!"), percent_);
        r.amountsFromFinal = combos_[5]->currentIndex() == 1;
        r.amountsYear = I_codges;
        r.percent = *percent;
        r.step = *step;
    }
    platform::WaitCursor wait;
    // The text may be the closing message or the one that stopped the work; the written flag and
    // the total are not passed on.
    return BudgetChart::generate(db_, r).message;
}
