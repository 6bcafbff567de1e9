/*
 * Loads the causes of a typed range of dates once per window and collects the edits in data_ until
 * they are saved together. seleziona has to succeed first: it fills the rows and lowers No_selez,
 * which blocks a second selection and lets salva write. The grid's model is built over
 * data_.rows(), so edits and removals go through data_, and the model is reset when the set of
 * rows changes. Meanwhile the database is still read for the labels and for the question about
 * requests. Both salva and esci end in leave.
 */
#include "frmCAUSGRIDT.h"

#include "causes.h"
#include "years.h"

#include "condominiums/supercondominiums.h"

#include "forms/buttonbar.h"
#include "forms/windowstate.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "forms/fieldwidgets.h"
#include "shell/fMDIMain.h"
#include "shell/funzioni.h"
#include "shell/globals.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Differs from the prefix in frmCAUSGRID, so the two grids keep separate column widths.
const QString kTermsWidthPrefix = QStringLiteral("CausgridtCol");

// Adds a caption with an empty value label beside it and returns the value label for the caller to
// fill. The index goes only into the caption's object name.
QLabel *addLabel(QWidget *parent, QFormLayout *form, int index, const QString &caption, const char *name)
{
    auto *lbl = new QLabel(caption, parent);
    lbl->setObjectName(QStringLiteral("lbl(%1)").arg(index));
    auto *value = new QLabel(parent);
    value->setObjectName(QLatin1String(name));
    form->addRow(lbl, value);
    return value;
}

}  // namespace

// Leaves the grid without a selection; the rows come when seleziona runs.
frmCAUSGRIDT::frmCAUSGRIDT(platform::Database &db, QWidget *parent) : QWidget(parent), db_(db), data_(db)
{
    setObjectName(QStringLiteral("frmCAUSGRIDT"));
    setWindowTitle(QStringLiteral("Rate"));
    auto *layout = new QVBoxLayout(this);
    auto *select = new QHBoxLayout;
    auto *dates = new QFormLayout;
    from_ = makeDateField(this, QStringLiteral("MaskEdFields(0)"));
    to_ = makeDateField(this, QStringLiteral("MaskEdFields(1)"));
    dates->addRow(QStringLiteral("Dal giorno"), from_);
    dates->addRow(QStringLiteral("Al giorno"), to_);
    auto *labels = new QFormLayout;
    labelGes_ = addLabel(this, labels, 2, QStringLiteral("Gestione"), "LabelGes");
    labelCon_ = addLabel(this, labels, 0, QStringLiteral("Condominio"), "LabelCon");
    labelSup_ = addLabel(this, labels, 1, QStringLiteral("Supercondominio"), "LabelSup");
    select->addLayout(dates);
    select->addLayout(labels, 1);
    layout->addLayout(select);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setStyleSheet(QStringLiteral("QTableView { background-color: cyan; }"));
    // data_.rows() is handed over once, here. Later changes to the set of rows reach the grid
    // through model_->reset().
    model_ = new CauseGridModel(
        data_.rows(), [this](int row, int column, const QString &text) { return acceptCell(row, column, text); }, this);
    model_->setObjectName(QStringLiteral("Data"));
    grid_->setModel(model_);
    grid_->setItemDelegate(new CauseGridDelegate(grid_));
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(grid_, 1);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { currentRowChanged(); });

    auto *bar = new QHBoxLayout;
    sel_ = addButton(this, bar, "Cmd_sel", QStringLiteral("Sele&ziona"), QString());
    auto *salvaButton = addButton(this, bar, "Cmd_salva", QStringLiteral("&Salva"),
                                  QStringLiteral("Esci dalle rate salvando le modifiche"));
    auto *del = addButton(this, bar, "Cmd_del", QStringLiteral("E&limina"), QStringLiteral("Elimina una rata"));
    auto *esc = addButton(this, bar, "Cmd_esci", QStringLiteral("&Esci"),
                          QStringLiteral("Esci dalle rate senza salvare le modifiche"));
    layout->addLayout(bar);
    connect(sel_, &QPushButton::clicked, this, [this] { seleziona(); });
    connect(salvaButton, &QPushButton::clicked, this, [this] { salva(); });
    connect(del, &QPushButton::clicked, this, [this] { elimina(); });
    connect(esc, &QPushButton::clicked, this, [this] { esci(); });

    loadColumnWidths(grid_, kTermsWidthPrefix, {3200, 3200, 3200});
    // The range offered at first ends today, so for causes due later the user has to move the end
    // date before selecting.
    from_->setText(QStringLiteral("01/01/1980"));
    to_->setText(DataTesto(platform::today()));
}

void frmCAUSGRIDT::seleziona()
{
    // One selection per window: after a successful one, further calls do nothing, even if they
    // don't come from the button.
    if (!No_selez)
        return;
    const QDate from = dateFromText(from_->displayText());
    const QDate to = dateFromText(to_->displayText());
    QString message;
    // The end date is at fault in two of the three cases below, so it is the default; only an
    // invalid start date points to from_.
    QLineEdit *refused = to_;
    if (!from.isValid()) {
        message = QStringLiteral("Data iniziale non valida !");
        refused = from_;
    } else if (!to.isValid()) {
        // The order is compared only after both dates have proved valid. From 10/03 to 09/03 is
        // refused, while a range of a single day, 10/03 to 10/03, passes.
        message = QStringLiteral("Data finale non valida !");
    } else if (to < from) {
        message = QStringLiteral("La data finale deve essere maggiore di quella iniziale!");
    }
    if (!message.isEmpty()) {
        refuseValue(message, refused);
        return;
    }
    try {
        data_.select(from, to);
    } catch (const platform::DbError &e) {
        // No_selez is still true here and the button still enabled, so the same range can be tried
        // again.
        platform::showError(objectName(), e.message());
        return;
    }
    model_->reset();
    if (!data_.rows().empty())
        grid_->setCurrentIndex(model_->index(0, 0));
    // Lowered only after the load succeeded; from here on salva writes data_ instead of just
    // closing.
    No_selez = false;
    sel_->setEnabled(false);
}

// The position in data_.rows() of the grid's current row, or -1 when there is none or the index
// lies past the end.
int frmCAUSGRIDT::currentRow() const
{
    const QModelIndex index = grid_->currentIndex();
    return index.isValid() && index.row() < static_cast<int>(data_.rows().size()) ? index.row() : -1;
}

void frmCAUSGRIDT::currentRowChanged()
{
    // Cleared before anything else, so that no row, or a failed lookup, does not leave the names
    // of the previous row standing.
    labelSup_->clear();
    labelCon_->clear();
    labelGes_->clear();
    const int row = currentRow();
    if (row < 0)
        return;
    const CauseRow &r = data_.rows()[static_cast<size_t>(row)];
    try {
        labelGes_->setText(Years::description(db_, r.year));
        // One owner label is filled and the other stays empty: a blank sup means that the cause
        // belongs to a condominium.
        if (r.sup.trimmed().isEmpty())
            labelCon_->setText(Condominiums::description(db_, r.con));
        else
            labelSup_->setText(Supercondominiums::description(db_, r.sup));
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
    }
}

// Puts one edited cell into data_ without writing to the database. False means that the text was
// refused or that the check for requests failed.
bool frmCAUSGRIDT::acceptCell(int row, int column, const QString &text)
{
    const CauseRow &r = data_.rows()[static_cast<size_t>(row)];
    switch (column) {
    case CauseGridModel::Descr:
        data_.setDescr(row, text);
        return true;
    case CauseGridModel::Due: {
        if (!checkDateCell(text))
            return false;
        const QDate due = dateFromText(text);
        bool carry = false;
        try {
            // Evaluated from left to right: the requests are looked up only if the date differs
            // and ModoOlmeto is off, and the question appears only if there are some. The answer
            // is stored with the row by setDue, so nobody has to be asked again when saving.
            carry = due != r.due && !ModoOlmeto && Causes::hasRequests(db_, r.code)
                && platform::MsgBox(QStringLiteral("Vuoi aggiornare le date scadenza delle richieste?"),
                                    platform::Buttons::YesNo)
                       == platform::Answer::Yes;
        } catch (const platform::DbError &e) {
            // The cell is refused as well, since otherwise the date would change without the user
            // having been asked about the requests.
            platform::showError(objectName(), e.message());
            return false;
        }
        data_.setDue(row, due, carry);
        return true;
    }
    default: {
        if (const auto refusal = Causes::checkQuota(r.quota, text)) {
            showRefusal(*refusal);
            return false;
        }
        data_.setQuota(row, Causes::quotaValue(text));
        return true;
    }
    }
}

// Takes the current row out of data_ after a confirmation. A refusal from remove or a database
// error ends the method before the grid is touched.
void frmCAUSGRIDT::elimina()
{
    const int row = currentRow();
    if (row < 0) {
        platform::MsgBox(QStringLiteral("Nessuna rata da cancellare !"), platform::Buttons::Ok, platform::Icon::Critical);
        return;
    }
    if (platform::MsgBox(QStringLiteral("Confermi cancellazione ?"), platform::Buttons::YesNo, platform::Icon::None, 177)
        != platform::Answer::Yes)
        return;
    std::optional<Refusal> refusal;
    try {
        refusal = data_.remove(row);
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
        return;
    }
    if (refusal) {
        showRefusal(*refusal);
        return;
    }
    // The reset makes the view forget its current row, so one has to be set again. Of five rows,
    // deleting index 2 makes the former index 3 current, now at 2; deleting index 4 leaves no
    // current row, because 4 is no longer below the size of 4.
    model_->reset();
    // The row that followed the deleted one becomes current; after the last row, none.
    if (row < static_cast<int>(data_.rows().size()))
        grid_->setCurrentIndex(model_->index(row, 0));
}

// Closes without saving; salva must have written its changes before coming here.
void frmCAUSGRIDT::leave()
{
    close();
    if (fMDIMain *main = fMDIMain::instance())
        main->stmpform = nullptr;
}

void frmCAUSGRIDT::salva()
{
    // Without a selection there is nothing to write, and the button just closes the window.
    if (!No_selez) {
        try {
            data_.save();
        } catch (const platform::DbError &e) {
            // Nothing was written: the changes stay on screen to be saved again or dropped.
            platform::showError(objectName(), e.message());
            return;
        }
    }
    leave();
}

void frmCAUSGRIDT::esci() { leave(); }

// Column widths are kept even when the edits are dropped.
void frmCAUSGRIDT::closeEvent(QCloseEvent *event)
{
    saveColumnWidths(grid_, kTermsWidthPrefix, 3);
    QWidget::closeEvent(event);
}

void frmCAUSGRIDT::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!showFirstTimeMaximized(this, shownOnce_))
        return;
}
