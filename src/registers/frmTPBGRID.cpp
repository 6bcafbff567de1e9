/*
 * Lists the access devices and runs the commands on them. The order options choose both the record
 * source and, through order_, the field that the search looks in. Insertion and modification open
 * frmTPB and then place the list on the code it returns. The two letter commands ask Devices for a
 * plan and share preview() to show it. Reading, searching, editing and printing run inside
 * guarded(), with the current row checked beforehand where a command needs one.
 */
#include "frmTPBGRID.h"

#include "frmTPB.h"

#include "forms/guard.h"
#include "forms/likesearch.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/waitcursor.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>

namespace {

const QString kNoDevice = QStringLiteral("Selezionare una targa / permesso / bus !");

ListWindowParams deviceListParams()
{
    ListWindowParams p;
    p.name = QStringLiteral("frmTPBGRID");
    p.caption = QStringLiteral("Targhe - permessi - bus - telecomandi - badge - chiavi");
    // Must agree with the starting value of order_ and with the option checked first in
    // buildSelectorBar.
    p.recordSource = Devices::recordSource(Devices::ByCode);
    p.codeField = QStringLiteral("ATP_COD");
    p.widthKeyPrefix = QStringLiteral("TpbgridCol");
    p.bareWidthKeys = true;
    p.columns = {{QStringLiteral("ATP_COD"), QStringLiteral("Targa/numero")},
                 {QStringLiteral("ATP_FLAG"), QStringLiteral("Tipo")},
                 {QStringLiteral("DENOMP"), QStringLiteral("Proprietario")},
                 {QStringLiteral("DENOMF"), QStringLiteral("Fornitore")},
                 {QStringLiteral("ATP_DTIN"), QStringLiteral("Data inizio")},
                 {QStringLiteral("ATP_DTFI"), QStringLiteral("Data fine")}};
    p.emptySelectionMessage = kNoDevice;
    p.insertTip = QStringLiteral("Inserisci una nuova  una targa - permesso - bus");
    p.modifyTip = QStringLiteral("Modifica  una targa - permesso - bus");
    p.deleteTip = QStringLiteral("Elimina una targa - permesso - bus");
    p.exitTip = QStringLiteral("Esci da targhe - permessi - bus");
    p.doubleClickModifies = false;
    return p;
}

}  // namespace

frmTPBGRID::frmTPBGRID(platform::Database &db, QWidget *parent) : ListWindow(db, deviceListParams(), parent)
{
    setSelectorBar(buildSelectorBar());
    connect(addButton(QStringLiteral("Cmd_ric"), QStringLiteral("&Ricarica"), QStringLiteral("Stampa ricarica"), 0),
            &QPushButton::clicked, this, [this] { ricarica(); });
    connect(addButton(QStringLiteral("Cmd_let"), QStringLiteral("Le&ttera"), QStringLiteral("Stampa lettera"), 1),
            &QPushButton::clicked, this, [this] { lettera(); });
}

// Builds the search box, its button and the order options. The index of an option is cast to
// Devices::Order, so the captions must follow the order of that enumeration.
QWidget *frmTPBGRID::buildSelectorBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("picSelect"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    search_ = new QLineEdit(bar);
    search_->setObjectName(QStringLiteral("Text1"));
    search_->setMaxLength(30);
    row->addWidget(search_);
    auto *seek = new QPushButton(bar);
    seek->setObjectName(QStringLiteral("Cmd_seek"));
    seek->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // In a dialog, Enter would also press an auto-default button, while returnPressed already
    // starts the search.
    seek->setAutoDefault(false);
    connect(seek, &QPushButton::clicked, this, [this] { cerca(); });
    connect(search_, &QLineEdit::returnPressed, this, [this] { cerca(); });
    row->addWidget(seek);
    auto *orders = new QGroupBox(bar);
    auto *orderRow = new QHBoxLayout(orders);
    const QString captions[] = {QStringLiteral("Targa/Numero"), QStringLiteral("Proprietario"),
                                QStringLiteral("Fornitore")};
    for (int i = 0; i < 3; ++i) {
        options_[i] = new QRadioButton(captions[i], orders);
        options_[i]->setObjectName(QStringLiteral("OptionTBP(%1)").arg(i));
        options_[i]->setChecked(i == 0);
        orderRow->addWidget(options_[i]);
        connect(options_[i], &QRadioButton::clicked, this,
                [this, i] { setOrder(static_cast<Devices::Order>(i)); });
    }
    row->addWidget(orders);
    row->addStretch(1);
    return bar;
}

// Also called from code, by inserimento(), hence the explicit check of the option. order_ changes
// before the list is read, so the source and the next search use the same order.
void frmTPBGRID::setOrder(Devices::Order order)
{
    order_ = order;
    options_[order]->setChecked(true);
    search_->clear();
    guarded(objectName(), [this] {
        platform::WaitCursor wait;
        setRecordSource(Devices::recordSource(order_));
    });
    activate();
}

// Every search starts again from the first row, so repeating it finds the same row and not the
// next one. Empty text, or text that matches nothing, shows the first row; an empty list is left
// alone.
void frmTPBGRID::cerca()
{
    guarded(objectName(), [this] {
        platform::Recordset &rs = MyRS();
        if (rs.recordCount() == 0)
            return;
        rs.moveFirst();
        const QString text = search_->text().trimmed();
        if (!text.isEmpty()) {
            rs.findFirst(likeCondition(Devices::searchField(order_)), {likePrefixPattern(text)});
            // A failed findFirst leaves no match to show, so the list goes back to its start.
            if (rs.noMatch())
                rs.moveFirst();
        }
        showCurrent();
    });
}

void frmTPBGRID::inserimento()
{
    // A new device is looked for by its code afterwards: the list goes to code order first.
    if (order_ != Devices::ByCode)
        setOrder(Devices::ByCode);
    guarded(objectName(), [this] {
        // Set before the window runs: runRecordWindow() is the same call for insertion and
        // modification, and takes no argument to tell them apart.
        M_Ins = true;
        sCodice = runRecordWindow();
        // Also on an empty list, so that the first device inserted shows; a cancelled insertion
        // finds nothing and leaves the first row current.
        showRow(sCodice);
    });
    grid()->setFocus();
}

// Keeps the order in use, unlike inserimento(), and leaves sCodice as it was.
void frmTPBGRID::modifica()
{
    if (!hasCurrentRow()) {
        critical(kNoDevice);
        return;
    }
    guarded(objectName(), [this] {
        M_Ins = false;
        // Read before the window opens, to return to the same row when nothing is saved and the
        // result is empty.
        const QString code = currentCode();
        const QString saved = runRecordWindow();
        // The row changed, its code perhaps too: the list stands on it wherever the order puts it.
        showRow(saved.isEmpty() ? code : saved);
    });
    grid()->setFocus();
}

QString frmTPBGRID::runRecordWindow() { return runRecord<frmTPB>(); }

// The code passed in is not used: the row is taken from the recordset, which must therefore stand
// on the row to delete. The empty result means no refusal.
std::optional<Refusal> frmTPBGRID::deleteRow(const QString &)
{
    // By the row itself: a code held by two old rows would take both away.
    Devices::remove(db(), MyRS().value(Devices::kRowField).toLongLong());
    return std::nullopt;
}

// A plan has three outcomes: a refusal is shown, a plan with neither refusal nor letter ends
// silently, and a letter opens in the report preview.
void frmTPBGRID::preview(const Devices::LetterPlan &plan)
{
    if (plan.refusal) {
        showRefusal(*plan.refusal);
        return;
    }
    if (!plan.letter)
        return;
    // Created only after the refusal has been dealt with, so the wait cursor does not cover that
    // message; it lasts until the preview call returns.
    platform::WaitCursor wait;
    platform::Report::preview(db(), platform::templatePath(plan.letter->templateName), plan.letter->title, this);
}

void frmTPBGRID::lettera()
{
    if (!hasCurrentRow()) {
        critical(kNoDevice);
        return;
    }
    guarded(objectName(), [this] { preview(Devices::deviceLetter(db(), currentCode())); });
}

// Differs from lettera() only in the plan it asks for.
void frmTPBGRID::ricarica()
{
    if (!hasCurrentRow()) {
        critical(kNoDevice);
        return;
    }
    guarded(objectName(), [this] { preview(Devices::topUpLetter(db(), currentCode())); });
}

// Returning false for a key leaves it to the grid and skips the filter of ListWindow. Mouse
// presses are watched on the viewport, because that is the widget of a table view that receives
// them; they still go on to ListWindow.
bool frmTPBGRID::eventFilter(QObject *watched, QEvent *event)
{
    // The grid only shows: its keys neither search nor act, and a click empties the search text.
    if (watched == grid() && event->type() == QEvent::KeyPress)
        return false;
    if (watched == grid()->viewport() && event->type() == QEvent::MouseButtonPress)
        search_->clear();
    return ListWindow::eventFilter(watched, event);
}
