/*
 * Builds the window that prints one year of a condominium or supercondominium and runs its
 * preview. The controls are laid out first and the currency frame is then put into their button
 * row; the derived window supplies what the preview button does and calls the shared preview
 * routine with its own filling step. That routine turns the selection into one owner and year,
 * lets the filling step refuse, and only then opens the report. The selection object is the state
 * shared by preview, reset and exit.
 */
#include "yearprint.h"

#include "forms/buttonbar.h"
#include "forms/currencyframe.h"
#include "forms/guard.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

YearPrintControls makeYearPrintControls(QWidget *window, platform::Database &db, const OwnerLists &owners,
                                        const QString &title, const QString &exitTip)
{
    QComboBox *combos[3];
    const int indexes[3] = {0, 1, 3};
    const char *captions[3] = {"Condominio", "Supercondominio", "Gestione"};
    auto *grid = new QGridLayout;
    // The caption is numbered by the loop and the list by the indexes array, so the third pass
    // pairs lbl(2) with Combokey(3). It goes to row 1, columns 0 and 1; the first two pairs share
    // row 0.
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

YearPrintWindow::YearPrintWindow(platform::Database &db, const OwnerLists &owners, const QString &name,
                                 const QString &title, const QString &exitTip, QWidget *parent)
    : QDialog(parent), db_(db)
{
    setObjectName(name);
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const YearPrintControls controls = makeYearPrintControls(this, db_, owners, title, exitTip);
    const CurrencyFrame currency = makeCurrencyFrame(this, Qt::Vertical);
    euro_ = currency.euro;
    euro_->setChecked(true);
    // Position 0 is before the stretch, so the frame stays at the left edge while the three
    // buttons keep to the right.
    controls.buttons->insertWidget(0, currency.frame);

    // The print is pure virtual here: the call is resolved at the click, when the derived window
    // is fully built.
    connect(controls.preview, &QPushButton::clicked, this, [this] { anteprima(); });
    connect(controls.cancel, &QPushButton::clicked, this, &YearPrintWindow::annulla);
    connect(controls.exit, &QPushButton::clicked, this, &YearPrintWindow::esci);
    selection_ = controls.selection;
}

bool YearPrintWindow::euro() const { return euro_->isChecked(); }

void YearPrintWindow::preview(const std::function<std::optional<Refusal>(const YearPrintChoice &)> &fill,
                              const QString &templateName, const QString &title,
                              const std::function<bool(const YearPrintChoice &)> &before)
{
    const OwnerSelection &selection = *selection_;
    if (!selection.yearChosen()) {
        critical(QStringLiteral("Selezionare gestione!"));
        return;
    }
    guarded(objectName(), [&] {
        // One owner code is passed on, and the flag tells which kind it is; the filling step must
        // read the two together.
        const bool super = selection.supercondominiumChosen();
        const YearPrintChoice choice{super, super ? selection.codsup() : selection.codcon(), selection.codges(),
                                     selection.yearDescription()};
        if (before && !before(choice))
            return;
        std::optional<Refusal> refusal;
        {
            // The inner block ends the wait object before a refusal box or the preview opens.
            platform::WaitCursor wait;
            refusal = fill(choice);
        }
        if (refusal) {
            showRefusal(*refusal);
            return;
        }
        platform::Report::preview(db_, platform::templatePath(templateName), title, this);
    });
}

void YearPrintWindow::annulla() { selection_->reset(); }

void YearPrintWindow::esci()
{
    // The text comes from the condominium list even when a supercondominium is chosen, and is
    // stored before the window closes.
    CondominioCorrente = selection_->condominiumText();
    close();
}
