/*
 * Lets the user pick a year of a condominium or supercondominium and previews the transfers made
 * in it. The shared year-print controls supply the selection and the buttons; picking a year
 * checks its dates at once, and the preview first has TransferLists::transfers set the stored
 * query that the template reads. On leaving, the condominium's text is kept in CondominioCorrente,
 * which frmSTLC reads to preselect its own list.
 */
#include "frmCES.h"

#include "lists.h"

#include "forms/buttonbar.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/yearprint.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"
#include "years/years.h"

#include <QComboBox>
#include <QPushButton>

namespace {
const QString kTransfersTitle = QStringLiteral("Stampa cessioni avvenute nella gestione");
}

frmCES::frmCES(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmCES"));
    setWindowTitle(kTransfersTitle);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const YearPrintControls controls = makeYearPrintControls(
        this, db_, Years::ownerLists(), kTransfersTitle,
        QStringLiteral("Esci dalla maschera stampa cessioni avvenute nella gestione"));
    selection_ = controls.selection;
    pressOnEnterAndEsc(this, controls.preview, controls.exit);
    connect(controls.preview, &QPushButton::clicked, this, &frmCES::anteprima);
    connect(controls.cancel, &QPushButton::clicked, this, &frmCES::annulla);
    connect(controls.exit, &QPushButton::clicked, this, &frmCES::esci);
    connect(selection_, &OwnerSelection::yearPicked, this, &frmCES::yearPicked);
    // Loaded after the connections are made, so that a year picked during loading would also reach
    // yearPicked.
    selection_->load();
}

// The list clips each holding to the year and counts its days, so both ends of the year must be
// known. A year that is not found is reported like one without a start date, and a database
// failure shows the selection's own message.
void frmCES::yearPicked()
{
    try {
        const auto rows = db_.rows(QStringLiteral("SELECT AGE_DTINI, AGE_DTFIN FROM ANGEST WHERE AGE_CODGES = ?"),
                                   {selection_->codges()});
        QString missing;
        if (rows.empty() || rows.front().value(0).isNull())
            missing = QStringLiteral("Inserire data inizio gestione!");
        else if (rows.front().value(1).isNull())
            missing = QStringLiteral("Inserire data fine gestione!");
        if (!missing.isEmpty()) {
            // A year the list cannot be made for stays unchosen.
            chooseQuietly(findChild<QComboBox *>(QStringLiteral("Combokey(3)")), -1);
            critical(missing);
        }
    } catch (const platform::DbError &) {
        platform::MsgBox(selection_->failureMessage);
    }
}

void frmCES::anteprima()
{
    if (!selection_->yearChosen()) {
        refuseValue(QStringLiteral("Selezionare una gestione!"), findChild<QComboBox *>(QStringLiteral("Combokey(3)")));
        return;
    }
    guarded(objectName(), [&] {
        // Without a chosen condominium the owner code is taken from the supercondominium, and the
        // flag passed along must agree with that code.
        const bool super = !selection_->condominiumChosen();
        std::optional<Refusal> refusal;
        {
            // The inner block ends the wait cursor before a refusal or the preview is shown.
            platform::WaitCursor wait;
            refusal = TransferLists::transfers(db_, super, super ? selection_->codsup() : selection_->codcon(),
                                               selection_->codges());
        }
        if (refusal) {
            showRefusal(*refusal);
            return;
        }
        platform::Report::preview(db_, platform::templatePath(QStringLiteral("stCessioni")), kTransfersTitle, this);
    });
}

void frmCES::annulla() { selection_->reset(); }

void frmCES::esci()
{
    CondominioCorrente = selection_->condominiumText();
    close();
}

