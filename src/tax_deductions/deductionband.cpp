/*
 * Builds the controls that windows over a deduction year open with, bold captions included, and
 * tests whether a year text is complete. The widgets are children of the window from the start,
 * but the grid comes back without a parent, so the calling window must put it into its own layout.
 */
#include "deductionband.h"

#include "shell/keyfilters.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace DeductionBand {

QLabel *label(QWidget *parent, const QString &text, const QString &name)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    return l;
}

// An empty or half-typed year such as 201 fails on its length, before any character is looked at.
bool yearFitsMask(const QString &year)
{
    if (year.size() != 4)
        return false;
    for (const QChar c : year)
        if (!c.isDigit())
            return false;
    return true;
}

Band make(QWidget *window, const QString &yearCaption)
{
    Band b{};
    // The object names skip 2: combos[2] is named Combokey(3).
    const int indexes[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        b.combos[i] = new QComboBox(window);
        b.combos[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(indexes[i]));
    }
    b.year = new QLineEdit(window);
    b.year->setObjectName(QStringLiteral("Text1"));
    b.year->setMaxLength(4);
    installKeyFilter(b.year, SoloNumeri);

    b.grid = new QGridLayout;
    b.grid->addWidget(label(window, QStringLiteral("Condominio"), QStringLiteral("lbl(0)")), 0, 0);
    b.grid->addWidget(b.combos[0], 0, 1);
    b.grid->addWidget(label(window, QStringLiteral("Supercondominio"), QStringLiteral("lbl(1)")), 0, 2);
    b.grid->addWidget(b.combos[1], 0, 3);
    b.grid->addWidget(label(window, QStringLiteral("Gestione"), QStringLiteral("lbl(2)")), 1, 0);
    b.grid->addWidget(b.combos[2], 1, 1);
    b.grid->addWidget(label(window, yearCaption, QStringLiteral("lbl(3)")), 1, 2);
    b.grid->addWidget(b.year, 1, 3);
    return b;
}

}  // namespace DeductionBand
