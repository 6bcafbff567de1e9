/*
 * Asks for a year and for one of two parties, landlords or tenants, and previews the expenses that
 * fall to that party. The shared year-print controls give the selection and the buttons, to which
 * the party frame is added. The preview runs in a fixed order: CompetenceStatement::fill writes
 * the lines and sets the stored query, then the template for the same party is opened on them. A
 * refusal from fill ends the run with a message and no preview.
 */
#include "frmSTESC.h"

#include "competence.h"

#include "forms/guard.h"
#include "forms/yearprint.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"
#include "years/years.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmSTESC::frmSTESC(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmSTESC"));
    setWindowTitle(QStringLiteral("Estratto spese di competenza"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const YearPrintControls controls = makeYearPrintControls(
        this, db_, Years::ownerLists(), QStringLiteral("Stampa estratto spese di competenza"),
        QStringLiteral("Esci dalla maschera stampa esatratto spese di competenza"));
    selection_ = controls.selection;
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame4"));
    landlords_ = new QRadioButton(QStringLiteral("Locatori/proprietari"), frame);
    landlords_->setObjectName(QStringLiteral("Option1(0)"));
    tenants_ = new QRadioButton(QStringLiteral("Conduttori/inquilini"), frame);
    tenants_->setObjectName(QStringLiteral("Option1(1)"));
    auto *options = new QVBoxLayout(frame);
    // Radio buttons with the same parent exclude each other, so the shared frame is enough to keep
    // a single party chosen.
    for (QRadioButton *o : {landlords_, tenants_}) {
        QFont bold = o->font();
        bold.setBold(true);
        o->setFont(bold);
        options->addWidget(o);
    }
    tenants_->setChecked(true);
    // Position 0 puts the party frame ahead of the items already in the button row.
    controls.buttons->insertWidget(0, frame);
    connect(controls.preview, &QPushButton::clicked, this, &frmSTESC::anteprima);
    connect(controls.cancel, &QPushButton::clicked, this, &frmSTESC::annulla);
    connect(controls.exit, &QPushButton::clicked, this, &frmSTESC::esci);
    selection_->load();
}

void frmSTESC::anteprima()
{
    if (!selection_->yearChosen()) {
        critical(QStringLiteral("Selezionare gestione!"));
        return;
    }
    // Read once, so that the lines, the template and the title are all for the same party.
    const bool tenants = tenants_->isChecked();
    guarded(objectName(), [&] {
        const bool super = selection_->supercondominiumChosen();
        // The owner code must match the flag before it: a supercondominium's code when super is
        // true, a condominium's otherwise.
        const YearPrintChoice choice{super, super ? selection_->codsup() : selection_->codcon(), selection_->codges(),
                                     selection_->yearDescription()};
        std::optional<Refusal> refusal;
        {
            // The block limits the wait cursor to the filling, so it is gone when a message or the
            // preview opens.
            platform::WaitCursor wait;
            refusal = CompetenceStatement::fill(db_, choice, tenants);
        }
        if (refusal) {
            showRefusal(*refusal);
            return;
        }
        platform::Report::preview(db_, platform::templatePath(CompetenceStatement::templateName(tenants)),
                                  CompetenceStatement::title(tenants), this);
    });
}

void frmSTESC::annulla() { selection_->reset(); }

void frmSTESC::esci()
{
    // Hands the condominium's text on to windows that start from CondominioCorrente.
    CondominioCorrente = selection_->condominiumText();
    close();
}
