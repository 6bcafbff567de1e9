#include "yearprint.h"

#include "forms/buttonbar.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

YearPrintControls makeYearPrintControls(QWidget *window, platform::Database &db, const OwnerLists &owners,
                                        const QString &title, const QString &exitTip)
{
    QComboBox *combos[3];
    const int indexes[3] = {0, 1, 3};
    const char *captions[3] = {"Condominio", "Supercondominio", "Gestione"};
    auto *grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        combos[i] = new QComboBox(window);
        combos[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(indexes[i]));
        auto *label = new QLabel(QString::fromLatin1(captions[i]), window);
        label->setObjectName(QStringLiteral("lbl(%1)").arg(i));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        grid->addWidget(label, i == 2 ? 1 : 0, i == 1 ? 2 : 0);
        grid->addWidget(combos[i], i == 2 ? 1 : 0, i == 1 ? 3 : 1);
    }
    YearPrintControls out{};
    out.buttons = new QHBoxLayout;
    out.buttons->addStretch(1);
    out.preview = addButton(window, out.buttons, "Cmd_sta", QStringLiteral("A&nteprima"), title);
    out.cancel = addButton(window, out.buttons, "Cmd_annulla", QStringLiteral("&Annulla"),
                           QStringLiteral("Annulla i dati impostati"));
    out.exit = addButton(window, out.buttons, "Cmd_esci", QStringLiteral("&Esci"), exitTip);
    auto *layout = new QVBoxLayout(window);
    layout->addLayout(grid);
    layout->addLayout(out.buttons);
    out.selection = new OwnerSelection(db, owners, combos[0], combos[1], combos[2], window);
    return out;
}
