#include "frmSTPREV.h"

#include "budgetprint.h"

#include "forms/guard.h"
#include "forms/selectors.h"
#include "forms/yearprint.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"
#include "years/years.h"

#include <QGroupBox>
#include <QHBoxLayout>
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

    const YearPrintControls controls = makeYearPrintControls(this, db_, Years::ownerLists(), kTitle,
                                                             QStringLiteral("Esci dalla maschera stampa preventivo"));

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
    controls.buttons->insertWidget(0, frame);

    connect(controls.preview, &QPushButton::clicked, this, &frmSTPREV::anteprima);
    connect(controls.cancel, &QPushButton::clicked, this, &frmSTPREV::annulla);
    connect(controls.exit, &QPushButton::clicked, this, &frmSTPREV::esci);

    selection_ = controls.selection;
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
