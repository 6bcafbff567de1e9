#include "frmSTRIASCA.h"

#include "staircasesummary.h"
#include "unallocated.h"

#include "forms/guard.h"
#include "forms/selectors.h"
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

frmSTRIASCA::frmSTRIASCA(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmSTRIASCA"));
    setWindowTitle(StaircaseSummary::kTitle);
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
    sta->setToolTip(StaircaseSummary::kTitle);
    auto *ann = new QPushButton(QStringLiteral("&Annulla"), this);
    ann->setObjectName(QStringLiteral("Cmd_annulla"));
    ann->setToolTip(QStringLiteral("Annulla i dati impostati"));
    auto *out = new QPushButton(QStringLiteral("&Esci"), this);
    out->setObjectName(QStringLiteral("Cmd_esci"));
    out->setToolTip(QStringLiteral("Esci dalla maschera stampa riassuntiva scale"));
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
    connect(sta, &QPushButton::clicked, this, &frmSTRIASCA::anteprima);
    connect(ann, &QPushButton::clicked, this, &frmSTRIASCA::annulla);
    connect(out, &QPushButton::clicked, this, &frmSTRIASCA::esci);

    selection_ = new OwnerSelection(db_, Years::ownerLists(), combos[0], combos[1], combos[2], this);
    selection_->load();
}

void frmSTRIASCA::anteprima()
{
    const bool euro = euro_->isChecked();
    if (!selection_->yearChosen()) {
        critical(QStringLiteral("Selezionare gestione!"));
        return;
    }
    guarded(objectName(), [&] {
        const bool super = selection_->supercondominiumChosen();
        if (!Unallocated::checkBeforeRun(db_, {super, selection_->codges(), euro}, this))
            return;
        std::optional<Refusal> refusal;
        {
            platform::WaitCursor wait;
            refusal = StaircaseSummary::fill(db_, {super, super ? selection_->codsup() : selection_->codcon(),
                                                   selection_->codges(), selection_->yearDescription(), euro});
        }
        if (refusal) {
            showRefusal(*refusal);
            return;
        }
        platform::Report::preview(db_, platform::templatePath(StaircaseSummary::templateName(euro)),
                                  StaircaseSummary::kTitle, this);
    });
}

void frmSTRIASCA::annulla() { selection_->reset(); }

void frmSTRIASCA::esci()
{
    CondominioCorrente = selection_->condominiumText();
    close();
}
