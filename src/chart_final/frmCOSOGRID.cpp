/*
 * List window for the sub-accounts of a year's final-accounts chart, with a switch between all
 * rows and the split ones. The chosen view is not a parameter of the list statement: it is stored
 * in a temporary table of the connection, so it has to be set before each reread that should show
 * it. Descriptions are edited in the grid and saved through cellEdited(), while other changes go
 * through frmCOSO, which reads this window's current row and rereads the list after saving.
 * Closing stores the window's position and size in the settings.
 */
#include "frmCOSOGRID.h"

#include "currentyear.h"
#include "finalchart.h"
#include "frmCOSO.h"

#include "forms/guard.h"
#include "years/years.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/units.h"
#include "forms/fieldwidgets.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

ListWindowParams subAccountsParams(platform::Database &db)
{
    // The list statement reads its view from the connection, so view 0 is set here, while the base
    // constructor's argument is being built and before the list can run the statement.
    FinalChart::setSubAccountsView(db, 0);
    ListWindowParams p;
    p.name = QStringLiteral("frmCOSOGRID");
    p.caption = QStringLiteral("Piano dei conti - consuntivo - sottoconti");
    p.widthKeyPrefix = QStringLiteral("CosogridCol");
    p.recordSource = QString::fromLatin1(FinalChart::kSubAccountsListSql);
    p.typeAheadField = QStringLiteral("ACN_CONTO");
    // The search keys act only in the account code column: typing elsewhere edits.
    p.searchColumn = 1;
    p.editableField = QStringLiteral("ACN_DESCR");
    p.editableMaxLength = 40;
    // The third value is the column's width in twips. ACN_CONTO stands at index 1, counting from
    // 0, which is the search column set above; moving it means changing both.
    p.columns = {{QStringLiteral("ACN_DETTAGLIO"), QStringLiteral("Dettaglio"), 945},
                 {QStringLiteral("ACN_CONTO"), QStringLiteral("Sigla del conto"), 1455},
                 {QStringLiteral("ACN_SOTTO"), QStringLiteral("Sigla del sottoconto"), 540},
                 {QStringLiteral("ACN_DESCR"), QStringLiteral("Descrizione"), 3660},
                 {QStringLiteral("ACN_DAAV"), QStringLiteral("D/A"), 465},
                 {QStringLiteral("ACN_IMPORTOD"), QStringLiteral("Dare"), 1200, true},
                 {QStringLiteral("ACN_IMPORTOA"), QStringLiteral("Avere"), 1305, true},
                 {QStringLiteral("ACN_SALDO"), QStringLiteral("Saldo"), 1155, true},
                 {QStringLiteral("ACN_PCONDUT"), QStringLiteral("% Conduttore"), 1155},
                 {QStringLiteral("ACN_CONTOF"), QStringLiteral("Conto (fraz.)"), 1050},
                 {QStringLiteral("ACN_SOTTOF"), QStringLiteral("Sottoconto (fraz.)"), 660},
                 {QStringLiteral("ACN_QUOTAF"), QStringLiteral("Quota (fraz.)"), 1000}};
    p.insertTip = QStringLiteral("Inserisci un nuovo sottoconto");
    p.modifyTip = QStringLiteral("Modifica un sottoconto");
    p.deleteTip = QStringLiteral("Elimina un sottoconto");
    p.exitTip = QStringLiteral("Esci dal consuntivo sottoconti");
    return p;
}


}  // namespace

frmCOSOGRID::frmCOSOGRID(platform::Database &db, QWidget *parent) : ChartListWindow(db, subAccountsParams(db), Years::ownerLists(), parent)
{
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *frameLayout = new QVBoxLayout(frame);
    const char *captions[2] = {"Tutti", "Frazionati"};
    for (int i = 0; i < 2; ++i) {
        views_[i] = new QRadioButton(QString::fromLatin1(captions[i]), frame);
        views_[i]->setObjectName(QStringLiteral("OptionSEL(%1)").arg(i));
        frameLayout->addWidget(views_[i]);
        // The clicked signal is not sent by setChecked(), so the calls to it below and in
        // chooseView() do not start the slot again. The index is captured by value because the
        // loop variable is gone when a click arrives.
        connect(views_[i], &QRadioButton::clicked, this, [this, i] { chooseView(i); });
    }
    // Matches the view already set by subAccountsParams().
    views_[0]->setChecked(true);
    setSelectorBar(frame);

    // Column 11 keeps its designed width whatever is stored, widened only as far as its heading needs.
    const int quotaf = TmpRS().fieldIndex(QStringLiteral("ACN_QUOTAF"));
    // The field's index in the record set is used directly as the grid column, so the two orders
    // must agree. The larger width wins: a heading that needs more than 1000 twips gets its own
    // size.
    grid()->setColumnWidth(quotaf, std::max(platform::twipsToPixels(1000), grid()->horizontalHeader()->sectionSizeHint(quotaf)));
    followCurrentYear(*this);
}

void frmCOSOGRID::chooseView(int view)
{
    // Keeps the buttons right when the view is chosen by a direct call instead of a click.
    views_[view]->setChecked(true);
    // Without a condominium or supercondominium there is nothing to list, and the method ends
    // silently; with one but no year, the user gets a message.
    if (!selection().condominiumChosen() && !selection().supercondominiumChosen())
        return;
    if (!selection().yearChosen()) {
        platform::MsgBox(selection().failureMessage);
        return;
    }
    try {
        // The order matters: the reread runs the statement that looks up the view just stored.
        FinalChart::setSubAccountsView(db(), view);
        reread(0);
    } catch (const platform::DbError &) {
        platform::MsgBox(selection().failureMessage);
    }
}

void frmCOSOGRID::cellEdited(const QVariantMap &row, const QString &text)
{
    // The typed text goes straight to the database for the edited row. A database error is not
    // caught here and reaches the caller.
    FinalChart::updateDescription(db(), FinalChart::rowFrom(row), text);
}

void frmCOSOGRID::inserimento()
{
    // Unlike a new account, a new sub-account needs a current row, because frmCOSO takes its
    // account from it.
    if (listEmpty()) {
        critical(kChooseOwnerAndYear);
        return;
    }
    openRecord(true, 0, [&] {
        frmCOSO record(db(), *this, true, this);
        runModal(record);
    });
}

void frmCOSOGRID::modifica()
{
    if (listEmpty()) {
        critical(kChooseOwnerAndYear);
        return;
    }
    // Account rows are listed here too and have an empty sub-account code; this window changes
    // only rows that carry one.
    if (currentValues().value(QStringLiteral("ACN_SOTTO")).toString().isEmpty()) {
        critical(QStringLiteral("Selezionare un sottoconto !"));
        return;
    }
    openRecord(false, TmpRS().absolutePosition(), [&] {
        // The record receives the list itself, not a copy of the row, so that it can also reread
        // the list when it saves.
        frmCOSO record(db(), *this, false, this);
        runModal(record);
    });
}

void frmCOSOGRID::elimina()
{
    if (listEmpty()) {
        critical(QStringLiteral("Selezionare un sottoconto !"));
        return;
    }
    const FinalRow row = FinalChart::rowFrom(currentValues());
    try {
        // Refusal first, then the question, then the deletion, all on the same copy of the row.
        if (const auto refusal = FinalChart::subAccountDeleteRefusal(db(), row)) {
            showRefusal(*refusal);
            return;
        }
        if (!confirmed(QStringLiteral("Confermi cancellazione sottoconto ?"), 45))
            return;
        FinalChart::deleteSubAccount(db(), row);
        // The deleted row's position no longer identifies it, so the list starts again from 0.
        reread(0);
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
    }
}

void frmCOSOGRID::closeEvent(QCloseEvent *event)
{
    // When the window sits inside a parent, the parent's geometry is the one stored.
    const QWidget *frame = parentWidget() ? parentWidget() : this;
    // A minimized window leaves the stored geometry as it was, so its reduced size does not
    // replace the normal one.
    if (!frame->isMinimized()) {
        // A maximized window is stored moved inwards and reduced, in twips: one at x 0 gets a left
        // of 60, and its width loses 140. Left, top, width and height each have their own
        // correction.
        const bool max = frame->isMaximized();
        const QString section = QStringLiteral("Settings");
        platform::Settings::set(section, QStringLiteral("CosogridLeft"),
                                QString::number(platform::pixelsToTwips(frame->x()) + (max ? 60 : 0)));
        platform::Settings::set(section, QStringLiteral("CosogridTop"),
                                QString::number(platform::pixelsToTwips(frame->y()) + (max ? 380 : 0)));
        platform::Settings::set(section, QStringLiteral("CosogridWidth"),
                                QString::number(platform::pixelsToTwips(frame->width()) - (max ? 140 : 0)));
        platform::Settings::set(section, QStringLiteral("CosogridHeight"),
                                QString::number(platform::pixelsToTwips(frame->height()) - (max ? 430 : 0)));
    }
    // The base class still receives the event, whether or not the geometry was stored.
    ChartListWindow::closeEvent(event);
}
