#include "chartprintwindow.h"

#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ChartPrintWindow::ChartPrintWindow(platform::Database &db, const Kind &kind, QWidget *parent)
    : QDialog(parent), db_(db), kind_(kind)
{
    setObjectName(kind_.objectName);
    setWindowTitle(kind_.title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    QComboBox *combos[3];
    const int indexes[3] = {0, 1, 3};
    const char *captions[3] = {"Condominio", "Supercondominio", "Gestione"};
    auto *grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        combos[i] = new QComboBox(this);
        combos[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(indexes[i]));
        auto *label = new QLabel(QString::fromLatin1(captions[i]), this);
        label->setObjectName(QStringLiteral("lbl(%1)").arg(i));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        grid->addWidget(label, i == 2 ? 1 : 0, i == 1 ? 2 : 0);
        grid->addWidget(combos[i], i == 2 ? 1 : 0, i == 1 ? 3 : 1);
    }
    auto *sta = new QPushButton(QStringLiteral("A&nteprima"), this);
    sta->setObjectName(QStringLiteral("Cmd_sta"));
    sta->setToolTip(kind_.title);
    auto *ann = new QPushButton(QStringLiteral("&Annulla"), this);
    ann->setObjectName(QStringLiteral("Cmd_annulla"));
    ann->setToolTip(QStringLiteral("Annulla i dati impostati"));
    auto *out = new QPushButton(QStringLiteral("&Esci"), this);
    out->setObjectName(QStringLiteral("Cmd_esci"));
    out->setToolTip(kind_.exitTip);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {sta, ann, out}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(sta, &QPushButton::clicked, this, &ChartPrintWindow::anteprima);
    connect(ann, &QPushButton::clicked, this, &ChartPrintWindow::annulla);
    connect(out, &QPushButton::clicked, this, &ChartPrintWindow::esci);

    selection_ = new OwnerSelection(db_, kind_.owners, combos[0], combos[1], combos[2], this);
    selection_->load();
}

void ChartPrintWindow::anteprima()
{
    if (!selection_->yearChosen()) {
        platform::MsgBox(QStringLiteral("Selezionare gestione!"), platform::Buttons::Ok, platform::Icon::Critical);
        return;
    }
    try {
        {
            platform::WaitCursor wait;
            const bool super = selection_->supercondominiumChosen();
            kind_.preparePrint(db_, super, super ? selection_->codsup() : selection_->codcon(), selection_->codges(),
                               selection_->yearDescription());
        }
        platform::Report::preview(db_, platform::templatePath(kind_.templateName), kind_.title, this);
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
    }
}

void ChartPrintWindow::annulla() { selection_->reset(); }

void ChartPrintWindow::esci()
{
    CondominioCorrente = selection_->condominiumText();
    close();
}
