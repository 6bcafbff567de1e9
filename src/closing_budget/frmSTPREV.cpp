#include "frmSTPREV.h"

#include "budgetprint.h"

#include "forms/guard.h"
#include "forms/selectors.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"
#include "years/years.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString kTitle = QStringLiteral("Stampa preventivo");
}

frmSTPREV::frmSTPREV(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmSTPREV"));
    setWindowTitle(kTitle);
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

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("FrameEL"));
    euro_ = new QRadioButton(QStringLiteral("Euro"), frame);
    euro_->setObjectName(QStringLiteral("OptionEL(0)"));
    auto *lire = new QRadioButton(QStringLiteral("Lire"), frame);
    lire->setObjectName(QStringLiteral("OptionEL(1)"));
    auto *options = new QVBoxLayout(frame);
    for (QRadioButton *o : {euro_, lire}) {
        o->setFocusPolicy(Qt::ClickFocus);  // out of the tab order
        options->addWidget(o);
    }
    euro_->setChecked(true);

    auto *sta = new QPushButton(QStringLiteral("A&nteprima"), this);
    sta->setObjectName(QStringLiteral("Cmd_sta"));
    sta->setToolTip(kTitle);
    auto *ann = new QPushButton(QStringLiteral("&Annulla"), this);
    ann->setObjectName(QStringLiteral("Cmd_annulla"));
    ann->setToolTip(QStringLiteral("Annulla i dati impostati"));
    auto *out = new QPushButton(QStringLiteral("&Esci"), this);
    out->setObjectName(QStringLiteral("Cmd_esci"));
    out->setToolTip(QStringLiteral("Esci dalla maschera stampa preventivo"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(frame);
    bottom->addStretch(1);
    for (QPushButton *b : {sta, ann, out}) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bottom);
    connect(sta, &QPushButton::clicked, this, &frmSTPREV::anteprima);
    connect(ann, &QPushButton::clicked, this, &frmSTPREV::annulla);
    connect(out, &QPushButton::clicked, this, &frmSTPREV::esci);

    selection_ = new OwnerSelection(db_, Years::ownerLists(), combos[0], combos[1], combos[2], this);
    connect(selection_, &OwnerSelection::yearPicked, this, &frmSTPREV::yearPicked);
    selection_->load();
}

// A year without its dates cannot be printed as the title line needs: said at once, as the list does for
// its other failures.
void frmSTPREV::yearPicked()
{
    bool dated = false;
    guarded(objectName(), [&] {
        dated = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM ANGEST WHERE AGE_CODGES = ? "
                                          "AND AGE_DTINI IS NOT NULL AND AGE_DTFIN IS NOT NULL"),
                           {selection_->codges()}, 0)
                    .toInt() > 0;
    });
    if (!dated)
        platform::MsgBox(selection_->failureMessage);
}

void frmSTPREV::anteprima()
{
    if (!selection_->yearChosen()) {
        critical(QStringLiteral("Selezionare gestione!"));
        return;
    }
    guarded(objectName(), [&] {
        const bool super = selection_->supercondominiumChosen();
        std::optional<Refusal> refusal;
        {
            platform::WaitCursor wait;
            refusal = BudgetPrint::fill(db_, {super, super ? selection_->codsup() : selection_->codcon(),
                                              selection_->codges(), selection_->yearDescription()});
        }
        if (refusal) {
            showRefusal(*refusal);
            return;
        }
        platform::Report::preview(db_, platform::templatePath(BudgetPrint::templateName(euro_->isChecked())), kTitle,
                                  this);
    });
}

void frmSTPREV::annulla() { selection_->reset(); }

void frmSTPREV::esci()
{
    CondominioCorrente = selection_->condominiumText();
    close();
}
