/*
 * Lists the millesimal tables of one condominium or supercondominium and starts the work on them:
 * insert, change, delete, mark and print. A choice in either selector goes through `choose`, which
 * sets `owner_`, and `ownerChanged` then reloads the list for it. That same `owner_` is passed to
 * the record window and to the print. Rows are marked for printing by typing in the grid, where
 * `eventFilter` sends the key to `markKey`; `anteprima` prints the marked tables and then clears
 * the marks.
 */
#include "frmTBMILLGRID.h"

#include "frmTBMILL.h"
#include "millvalues.h"

#include "condominiums/supercondominiums.h"
#include "forms/fieldwidgets.h"
#include "forms/selectors.h"

#include "forms/guard.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"
#include "shell/windows.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

ListWindowParams tablesParams()
{
    ListWindowParams p;
    p.name = QStringLiteral("frmTBMILLGRID");
    p.caption = QStringLiteral("Tabelle millesimali");
    // The statement for an empty owner, in force until `ownerChanged` sets the one for the chosen
    // owner.
    p.recordSource = MillTables::listSql({});
    p.codeField = QStringLiteral("atb_codtbm");
    p.widthKeyPrefix = QStringLiteral("TbmillgridCol");
    p.columns = {{QStringLiteral("atb_sel"), QStringLiteral("Stampa (S/N)")},
                 {QStringLiteral("atb_descr"), QStringLiteral("Tabella")},
                 {QStringLiteral("atb_mis"), QStringLiteral("Unità di misura")},
                 {QStringLiteral("atb_tot"), QStringLiteral("Totale")},
                 {QStringLiteral("atb_decim"), QStringLiteral("Decimali")},
                 {QStringLiteral("atb_contatore"), QStringLiteral("Contatore")}};
    p.emptySelectionMessage = QStringLiteral("Selezionare un condominio o un supercondominio!");
    return p;
}

constexpr int kHelpFollowUp = 97;

// The set total: six decimals, right-aligned.
class TotalDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &) const override
    {
        // A missing total shows as a blank cell, not as zero.
        return value.isNull() ? QString() : MillValues::format(value.toDouble());
    }
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the option from the model, alignment included, so the right
        // alignment has to be set after it.
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

}  // namespace

// The selectors are filled before their signals are connected; a remembered condominium is chosen
// by calling `choose` directly, which loads its tables on opening.
frmTBMILLGRID::frmTBMILLGRID(platform::Database &db, QWidget *parent) : ListWindow(db, tablesParams(), parent)
{
    condo_ = new QComboBox(this);
    condo_->setObjectName(QStringLiteral("Combokey(0)"));
    super_ = new QComboBox(this);
    super_->setObjectName(QStringLiteral("Combokey(1)"));
    selectorBar()->addWidget(new QLabel(QStringLiteral("Condominio"), this));
    selectorBar()->addWidget(condo_, 1);
    selectorBar()->addWidget(new QLabel(QStringLiteral("Supercondominio"), this));
    selectorBar()->addWidget(super_, 1);
    // Choosing in one list empties the other (choose); passing through a list changes nothing.
    for (QComboBox *box : {condo_, super_})
        box->setEditable(false);

    // The print button stands before "&Esci".
    auto *print = addButton(QStringLiteral("Amd_statab"), QStringLiteral("A&nteprima"), QString(), exitButtonIndex());
    connect(print, &QPushButton::clicked, this, [this] { anteprima(); });

    grid()->installEventFilter(this);  // after the base's filter, so it sees the keys first
    // Every statement of the list selects all the fields of ANTBMILL: the total keeps its column.
    grid()->setItemDelegateForColumn(MyRS().fieldIndex(QStringLiteral("atb_tot")), new TotalDelegate(grid()));
    guarded(objectName(), [this] { fillSelectors(); });
    connect(condo_, &QComboBox::activated, this, [this](int index) { choose(0, index); });
    connect(super_, &QComboBox::activated, this, [this](int index) { choose(1, index); });
}

void frmTBMILLGRID::fillSelectors()
{
    fillChoices(condo_, Condominiums::all(db()));
    fillChoices(super_, Supercondominiums::all(db()));
    // Gives -1 when the remembered name is not in the list, and then no owner is chosen.
    const int current = lastEntryNamed(condo_, CondominioCorrente);
    if (current >= 0)
        choose(0, current);
}

// `selector` is 0 for the condominium list and 1 for the supercondominium list, so `1 - selector`
// is the other one. `choose(1, 3)` selects the fourth supercondominium, empties the condominium
// list and sets `owner_` to that code with its `super` flag true.
void frmTBMILLGRID::choose(int selector, int index)
{
    QComboBox *box = Combokey(selector);
    QComboBox *other = Combokey(1 - selector);
    box->setCurrentIndex(index);
    other->setCurrentIndex(-1);
    // Reset first, so a negative index or a blank entry ends with no owner instead of the previous
    // one.
    owner_ = {};
    if (index >= 0 && !box->currentText().isEmpty())
        owner_ = {selector == 1, chosenCode(box)};
    ownerChanged();
}

void frmTBMILLGRID::ownerChanged()
{
    // Statement and parameters both come from `owner_` and must be set together, so that the
    // values match the placeholders.
    guarded(objectName(), [this] { setRecordSource(MillTables::listSql(owner_), MillTables::listParams(owner_)); });
}

QString frmTBMILLGRID::runRecordWindow()
{
    // Passes `bConta` by address: `frmTBMILL::save` writes the meter choice of a new table into
    // it, and `inserimento` reads it afterwards.
    return runRecord<frmTBMILL>(owner_, &bConta);
}

std::optional<Refusal> frmTBMILLGRID::deleteRow(const QString &code) { return MillTables::remove(db(), code); }

// Needs an owner first, because the record window writes the owner's code into every table it
// saves.
void frmTBMILLGRID::inserimento()
{
    if (!owner_.chosen()) {
        platform::MsgBox(QStringLiteral("Selezionare un condominio o un supercondominio!"), platform::Buttons::Ok,
                         platform::Icon::Critical);
        return;
    }
    guarded(objectName(), [this] {
        M_Ins = true;
        const QString code = runRecordWindow();
        // An empty code means there is no new table to show, so the list keeps its place.
        if (!code.isEmpty())
            showRow(code);
    });
    // Asked whatever the record window did.
    if (bConta) {
        // A table with a meter leads to the minimum assignment, one without to the entry of its
        // values.
        if (platform::MsgBox(QStringLiteral("Vuoi fare l'assegnazione minimo?"), platform::Buttons::YesNo,
                             platform::Icon::None, kHelpFollowUp) == platform::Answer::Yes) {
            // Set before the window opens, so that the mode already applies while it is being
            // built.
            ModoMinimo = true;
            openWindow(QStringLiteral("frmASSMIN"));
        }
    } else if (platform::MsgBox(QStringLiteral("Vuoi inserire i valori millesimali?"), platform::Buttons::YesNo,
                                platform::Icon::None, kHelpFollowUp) == platform::Answer::Yes) {
        OpenHooks hooks;
        hooks.skipCountTest = true;
        openWindow(QStringLiteral("frmMILLGRID"), hooks);
    }
}

// The first confirmation covers the deletion itself, the second only tables that still hold
// values. Reasons against deleting are looked up between the two, so the user is not asked about
// values in a table that cannot go.
void frmTBMILLGRID::elimina()
{
    if (!hasCurrentRow()) {
        platform::MsgBox(QStringLiteral("Selezionare una tabella millesimale!"), platform::Buttons::Ok,
                         platform::Icon::Critical);
        return;
    }
    if (!confirmed(QStringLiteral("Confermi cancellazione ?")))
        return;
    guarded(objectName(), [this] {
        const QString code = currentCode();
        if (const std::optional<Refusal> refusal = MillTables::deletionRefusal(db(), code)) {
            showRefusal(*refusal);
            return;
        }
        // No sum, or a sum of zero, needs no second confirmation.
        const std::optional<double> sum = MillTables::valuesSum(db(), code);
        if (sum && *sum != 0
            && !confirmed(QStringLiteral("Valori millesimali presenti. Confermi la cancellazione?"))) {
            platform::MsgBox(QStringLiteral("Cancellazione non effettuata."), platform::Buttons::Ok,
                             platform::Icon::Information);
            return;
        }
        platform::Recordset &rs = MyRS();
        // The following row's code must be read before the deletion, while positions still match
        // the list. With five rows, deleting position 2 remembers the code at 3; deleting position
        // 4 finds 5 < 5 false and leaves `next` empty.
        const int position = rs.absolutePosition();
        const QString next = position + 1 < rs.recordCount()
                                 ? rs.valueAt(position + 1, rs.fieldIndex(QStringLiteral("atb_codtbm"))).toString()
                                 : QString();
        // The deletion can still be refused here, in which case the list is not moved.
        if (const std::optional<Refusal> refusal = deleteRow(code)) {
            showRefusal(*refusal);
            return;
        }
        showRow(next);
        if (next.isEmpty() && rs.recordCount() > 0) {
            // The deleted row was the last: the list stands past its end.
            rs.moveLast();
            rs.moveNext();
            reload();
        }
    });
}

void frmTBMILLGRID::esci()
{
    // Stored before the base class ends the window, for the next window that looks up the current
    // condominium.
    CondominioCorrente = condo_->currentIndex() >= 0 ? condo_->currentText() : QString();
    ListWindow::esci();
}

// Works on all marked rows of the list, not just the current one, yet needs a current row because
// that row is shown again at the end.
void frmTBMILLGRID::anteprima()
{
    platform::Recordset &rs = MyRS();
    if (!rs.hasCurrent())
        return;
    guarded(objectName(), [&] {
        const int selField = rs.fieldIndex(QStringLiteral("atb_sel"));
        const int codeField = rs.fieldIndex(QStringLiteral("atb_codtbm"));
        QStringList marked;
        // Reads by position instead of moving through the recordset, so the current row stays
        // where it is for `currentCode` below.
        for (int i = 0; i < rs.recordCount(); ++i)
            if (rs.valueAt(i, selField).toString() == QLatin1String("S"))
                marked << rs.valueAt(i, codeField).toString();
        if (marked.isEmpty()) {
            platform::MsgBox(QStringLiteral("Non ci sono tabelle selezionate per la stampa!"), platform::Buttons::Ok,
                             platform::Icon::Critical);
            return;
        }
        {
            platform::WaitCursor wait;
            // Must precede the preview: it prepares the data for the marked tables and returns the
            // base name from which the template path is built.
            const QString base = MillTables::preparePrint(db(), owner_, marked);
            platform::Report::preview(db(), platform::templatePath(base), MillTables::kPrintTitle, this);
        }
        // Reached only if the preview did not throw; after an error the marks remain and the print
        // can be repeated without marking again.
        MillTables::clearMarks(db());
        showRow(currentCode());
    });
}

// `text` must not be empty, since its first character is read; `eventFilter` sees to that. The
// result is true in every case, so a typed key goes no further. Lower case is accepted: "s" is
// raised to "S" before the test. On a row that is already marked, or with no current row, the key
// only beeps.
bool frmTBMILLGRID::markKey(const QString &text)
{
    platform::Recordset &rs = MyRS();
    if (rs.hasCurrent() && rs.value(QStringLiteral("atb_sel")).toString().trimmed().isEmpty()) {
        // The filter beeps for the keys it refuses.
        if (SoloS(text.toUpper().at(0).unicode()) != 0) {
            const QString code = currentCode();
            guarded(objectName(), [&] {
                MillTables::mark(db(), code);
                showRow(code);
            });
        }
        return true;
    }
    platform::beep();
    return true;
}

// Takes over printable characters and Backspace, which needs its own test because its text is a
// control character. Arrows, Enter and combinations with Ctrl or Alt go on to the base class, so
// navigation and shortcuts keep working.
bool frmTBMILLGRID::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        const bool typed = key->key() == Qt::Key_Backspace
                           || (!text.isEmpty() && text.at(0).isPrint()
                               && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
        if (typed)
            return markKey(key->key() == Qt::Key_Backspace ? QStringLiteral("\b") : text);
    }
    return ListWindow::eventFilter(watched, event);
}
