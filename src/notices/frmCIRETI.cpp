/*
 * Chooses who receives circulars, registered-mail lists, labels and ROL files, and starts each of
 * these outputs. A choice of condominium, supercondominium, staircase or owners rewrites the work
 * table TMPCIRETI through rebuild, and readGrid then copies the table into the grid. Marks are
 * written to the table first and to the grid cell after it, and ContaSelUI counts them from the
 * table. The outputs read the table, not the grid, so the two must stay in step. The residence
 * buttons do not change the rows: they are read when an output starts.
 */
#include "frmCIRETI.h"

#include "condominiums/condominiums.h"
#include "condominiums/supercondominiums.h"
#include "forms/buttonbar.h"
#include "forms/guard.h"
#include "forms/printstep.h"
#include "forms/selectors.h"
#include "forms/windowstate.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/units.h"
#include "platform/waitcursor.h"
#include "shell/archivio.h"
#include "shell/globals.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kWidthPrefix = QStringLiteral("CiretiCol");
const QString kNoUnits = QStringLiteral("Selezionare U.I.");
// One width for each of the grid's seven columns, in the order of the model's headings.
const std::vector<int> kCiretiWidths{675, 945, 945, 3195, 3195, 885, 990};

void refuse(const QString &message)
{
    platform::MsgBox(message, platform::Buttons::Ok, platform::Icon::Critical);
}

// Each entry pairs the description shown with the staircase's code. ModoOlmeto changes only the
// order: by description instead of by code.
Choices staircasesOf(platform::Database &db, const QString &codcon)
{
    Choices out;
    auto q = db.query(ModoOlmeto ? QStringLiteral("SELECT ASC_DESCR, ASC_CODSCA FROM ANSCALE WHERE ASC_CODCON = ? "
                                                  "ORDER BY ASC_DESCR")
                                 : QStringLiteral("SELECT ASC_DESCR, ASC_CODSCA FROM ANSCALE WHERE ASC_CODCON = ? "
                                                  "ORDER BY ASC_CODSCA"),
                      {codcon});
    while (q.next())
        out.push_back({q.text(0), q.text(1)});
    return out;
}

Choices condominiumsOf(platform::Database &db, const QString &codsup)
{
    Choices out;
    auto q = db.query(QStringLiteral("SELECT ACO_DESCRB, ACO_CODCON FROM ANCONDO WHERE ACO_CODSUP = ? "
                                     "ORDER BY ACO_DESCRB DESC"),
                      {codsup});
    while (q.next())
        out.push_back({q.text(0), q.text(1)});
    return out;
}

}  // namespace

frmCIRETI::frmCIRETI(platform::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("frmCIRETI"));
    setWindowTitle(QStringLiteral("Stampa circolari/etichette"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *choices = new QGridLayout;
    const QString captions[] = {QStringLiteral("Condominio"), QStringLiteral("Supercondominio"),
                                ModoOlmeto ? QStringLiteral("Comparto") : QStringLiteral("Scala"),
                                QStringLiteral("Lettera")};
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(captions[i], this);
        label->setObjectName(QStringLiteral("lbl(%1)").arg(i));
        boxes_[i] = new QComboBox(this);
        boxes_[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
        boxes_[i]->setMinimumContentsLength(20);
        boxes_[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        label->setBuddy(boxes_[i]);
        // Two label and box pairs to a row: for i = 3, row 1, with the label in column 2 and the
        // box in column 3.
        choices->addWidget(label, i / 2, (i % 2) * 2);
        choices->addWidget(boxes_[i], i / 2, (i % 2) * 2 + 1);
    }
    // The letter box has no slot, since its choice touches no rows; circolari reads it when
    // printing.
    connect(boxes_[0], &QComboBox::activated, this, &frmCIRETI::chooseCondominium);
    connect(boxes_[1], &QComboBox::activated, this, &frmCIRETI::chooseSupercondominium);
    connect(boxes_[2], &QComboBox::activated, this, &frmCIRETI::chooseStaircase);

    auto group = [this](const QString &title, std::initializer_list<std::pair<QString, QString>> options,
                        std::vector<QRadioButton *> &out) {
        auto *box = new QGroupBox(title, this);
        auto *layout = new QVBoxLayout(box);
        // The button group makes its radio buttons exclusive. The buttons are also handed out in
        // the order of the options, and the indexes used below depend on that order.
        auto *buttons = new QButtonGroup(box);
        for (const auto &[name, caption] : options) {
            auto *radio = new QRadioButton(caption, box);
            radio->setObjectName(name);
            buttons->addButton(radio);
            layout->addWidget(radio);
            out.push_back(radio);
        }
        return box;
    };
    std::vector<QRadioButton *> owners, residence, order;
    QGroupBox *ownersBox = group(QStringLiteral("Proprietari"),
                                 {{QStringLiteral("Option1"), QStringLiteral("Tutti")},
                                  {QStringLiteral("Option2"), QStringLiteral("Principali")}},
                                 owners);
    QGroupBox *residenceBox = group(
        QStringLiteral("Selezione"),
        {{QStringLiteral("Option3(0)"), QStringLiteral("Unica")},
         {QStringLiteral("Option3(1)"), ModoOlmeto ? QStringLiteral("Aderenti") : QStringLiteral("Residenti")},
         {QStringLiteral("Option3(2)"), ModoOlmeto ? QStringLiteral("Non aderenti") : QStringLiteral("Non residenti")}},
        residence);
    QGroupBox *orderBox = group(
        QStringLiteral("Ordinamento"),
        {{QStringLiteral("OptionTBP(0)"), ModoOlmeto ? QStringLiteral("Comparto U.I.") : QStringLiteral("Scala U.I.")},
         {QStringLiteral("OptionTBP(1)"), QStringLiteral("Cognome")}},
        order);
    all_ = owners[0];
    principal_ = owners[1];
    for (int i = 0; i < 3; ++i)
        residence_[i] = residence[size_t(i)];
    order_[0] = order[0];
    order_[1] = order[1];
    // clicked comes from the user and not from setChecked, so the code can put these buttons back
    // without starting another rebuild or reread.
    connect(all_, &QRadioButton::clicked, this, &frmCIRETI::ownersChanged);
    connect(principal_, &QRadioButton::clicked, this, &frmCIRETI::ownersChanged);
    connect(order_[0], &QRadioButton::clicked, this, &frmCIRETI::orderChanged);
    connect(order_[1], &QRadioButton::clicked, this, &frmCIRETI::orderChanged);
    auto *options = new QHBoxLayout;
    options->addWidget(ownersBox);
    options->addWidget(residenceBox);
    options->addWidget(orderBox);
    options->addStretch(1);

    model_ = new QStandardItemModel(0, 7, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("Selez."), QStringLiteral("Scala"), QStringLiteral("U.I."),
                                       QStringLiteral("Cognome"), QStringLiteral("Nome"), QStringLiteral("Pri./Sec."),
                                       ModoOlmeto ? QStringLiteral("Aderente") : QStringLiteral("Residente")});
    setColumnOneHeading(false);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    // The cells have no editor; the filter catches the keys that set or remove a mark in the first
    // column.
    grid_->installEventFilter(this);
    loadColumnWidths(grid_, kWidthPrefix, kCiretiWidths, kWidthSuffix);
    connect(grid_, &QTableView::doubleClicked, this, &frmCIRETI::doubleClick);
    // Moving to another cell counts the marks again.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { ContaSelUI(); });

    auto *counters = new QHBoxLayout;
    auto counter = [&](int index, const QString &caption) {
        auto *label = new QLabel(caption, this);
        label->setObjectName(QStringLiteral("lbl(%1)").arg(index));
        counters->addWidget(label);
    };
    counter(4, QStringLiteral("U.I. Selezionate"));
    markedLabel_ = new QLabel(QStringLiteral("0"), this);
    markedLabel_->setObjectName(QStringLiteral("lbl(8)"));
    counters->addWidget(markedLabel_);
    counters->addSpacing(24);
    counter(7, QStringLiteral("U.I. Non selezionate"));
    unmarkedLabel_ = new QLabel(QStringLiteral("0"), this);
    unmarkedLabel_->setObjectName(QStringLiteral("lbl(9)"));
    counters->addWidget(unmarkedLabel_);
    counters->addStretch(1);

    auto *buttons = new QHBoxLayout;
    auto button = [&](const char *name, const QString &caption, const QString &tip, void (frmCIRETI::*slot)()) {
        connect(addButton(this, buttons, name, caption, tip), &QPushButton::clicked, this, slot);
    };
    button("Cmd_stacir", QStringLiteral("Circolari"), {}, &frmCIRETI::circolari);
    button("Cmd_stadist", QStringLiteral("Distinta"), {}, &frmCIRETI::distinta);
    button("Cmd_staeti", QStringLiteral("Etichette"), {}, &frmCIRETI::etichette);
    button("Cmd_telgram", QStringLiteral("ROL"), {}, &frmCIRETI::rol);
    buttons->addStretch(1);
    button("Cmd_inv", QStringLiteral("&Inverti selezione"), QStringLiteral("Inverti selezione"),
           &frmCIRETI::invertiSelezione);
    button("Cmd_ann", QStringLiteral("&Annulla selezione"), QStringLiteral("Annulla selezione"),
           &frmCIRETI::annullaSelezione);
    button("Cmd_annd", QStringLiteral("Annulla"), QStringLiteral("Annulla i dati impostati"), &frmCIRETI::annulla);
    button("Cmd_esci", QStringLiteral("&Esci"), QStringLiteral("Esci dalla maschera stampa circolari/etichette"),
           &frmCIRETI::esci);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(options);
    layout->addWidget(grid_, 1);
    layout->addLayout(counters);
    layout->addLayout(buttons);
    resize(platform::twipsToPixels(11500), platform::twipsToPixels(8000));

    run([&] {
        fillChoices(boxes_[0], Condominiums::all(db_));
        fillChoices(boxes_[1], Supercondominiums::all(db_));
    });
    // Comes before the first choice, because rebuild reads the owners' buttons to fill
    // principalOnly.
    all_->setChecked(true);
    const int current = lastEntryNamed(boxes_[0], CondominioCorrente);
    if (current >= 0)
        chooseCondominium(current);
    else  // nothing chosen: no rows of an earlier use are left for the outputs
        run([&] { Circulars::clear(db_); });
    residence_[0]->setChecked(true);
    order_[0]->setChecked(true);
}

// Returns false when the action failed. Most callers go on regardless; rol needs the result to
// stop before it writes any file.
bool frmCIRETI::run(const std::function<void()> &action) { return guarded(objectName(), action); }

void frmCIRETI::setColumnOneHeading(bool super)
{
    model_->setHeaderData(1, Qt::Horizontal,
                          super ? QStringLiteral("Condominio")
                                : (ModoOlmeto ? QStringLiteral("Comparto") : QStringLiteral("Scala")));
}

// codsup_ is left as it is: a condominium can be picked from the list of a chosen
// supercondominium, and then both codes are set.
void frmCIRETI::chooseCondominium(int index)
{
    chooseQuietly(boxes_[0], index);
    codsca_.clear();
    codcon_ = chosenCode(boxes_[0]);
    run([&] {
        // Must come before rebuild, which copies heading_ into the request for the rows.
        heading_ = Texts::headingOf(db_, false, codcon_);
        fillChoices(boxes_[2], staircasesOf(db_, codcon_));
        // A supercondominium's letters stay, and so does the letter chosen among them.
        if (codsup_.isEmpty())
            fillChoices(boxes_[3], Texts::of(db_, false, codcon_));
        rebuild(Circulars::Scope::Condominium);
    });
}

// Clears the two narrower codes, so that a later change of owners rebuilds the whole
// supercondominium. The condominium box is refilled with its members only, and the staircases stay
// empty until one of them is chosen.
void frmCIRETI::chooseSupercondominium(int index)
{
    chooseQuietly(boxes_[1], index);
    codcon_.clear();
    codsca_.clear();
    codsup_ = chosenCode(boxes_[1]);
    run([&] {
        heading_ = Texts::headingOf(db_, true, codsup_);
        fillChoices(boxes_[0], condominiumsOf(db_, codsup_));
        fillChoices(boxes_[2], {});
        fillChoices(boxes_[3], Texts::of(db_, true, codsup_));
        rebuild(Circulars::Scope::Supercondominium);
    });
}

void frmCIRETI::chooseStaircase(int index)
{
    chooseQuietly(boxes_[2], index);
    // A staircase is looked up within a condominium, so without one the rows stay as they are.
    if (codcon_.isEmpty())
        return;
    codsca_ = chosenCode(boxes_[2]);
    run([&] { rebuild(Circulars::Scope::Staircase); });
}

// Goes from the narrowest choice to the widest, because wider codes remain set beside narrower
// ones. With a supercondominium and then one of its condominiums chosen, codsup_ and codcon_ are
// both filled and the condominium must win. With no code at all nothing is rebuilt.
void frmCIRETI::rebuildForChoice()
{
    if (!codsca_.isEmpty())
        rebuild(Circulars::Scope::Staircase);
    else if (!codcon_.isEmpty())
        rebuild(Circulars::Scope::Condominium);
    else if (!codsup_.isEmpty())
        rebuild(Circulars::Scope::Supercondominium);
}

void frmCIRETI::ownersChanged()
{
    run([&] { rebuildForChoice(); });
}

// Passes on all three codes, and the scope tells which of them count. The old rows go, and the
// marks made on them go too. It has no guard of its own, so callers wrap it in run.
void frmCIRETI::rebuild(Circulars::Scope scope)
{
    Circulars::Rebuild what;
    what.scope = scope;
    what.codcon = codcon_;
    what.codsca = codsca_;
    what.codsup = codsup_;
    what.principalOnly = principal_->isChecked();
    what.heading = heading_;
    platform::WaitCursor wait;
    Circulars::rebuild(db_, what);
    setColumnOneHeading(scope == Circulars::Scope::Supercondominium);
    // readGrid without an argument reads in rowid order, so the button has to show that order
    // again.
    order_[0]->setChecked(true);
    readGrid();
}

// Replaces the grid's rows with those of the table. The surname order joins surname and first name
// into one key; IFNULL keeps a missing first name from turning the whole key Null, and rowid
// settles equal names in staircase and unit order.
void frmCIRETI::readGrid(bool bySurname)
{
    model_->removeRows(0, model_->rowCount());
    auto q = db_.query(bySurname ? QStringLiteral("SELECT rowid, APR_SELEZ, ASC_DESCR, AIN_DESCB, APE_COGNOME, APE_NOME, "
                                                  "APR_PRISEC, APR_RESID FROM TMPCIRETI "
                                                  "ORDER BY (APE_COGNOME || ' ' || IFNULL(APE_NOME, '')) COLLATE NAMES, rowid")
                                 : QStringLiteral("SELECT rowid, APR_SELEZ, ASC_DESCR, AIN_DESCB, APE_COGNOME, APE_NOME, "
                                                  "APR_PRISEC, APR_RESID FROM TMPCIRETI ORDER BY rowid"));
    while (q.next()) {
        QList<QStandardItem *> row;
        // Query column 0 is the rowid and has no column in the grid, so columns 1 to 7 fill cells
        // 0 to 6.
        for (int c = 1; c <= 7; ++c)
            row << new QStandardItem(q.text(c));
        // The first cell carries the rowid. The marking methods find their table row by it, so
        // they work in either sort order.
        row[0]->setData(q.integer(0), Qt::UserRole);
        model_->appendRow(row);
    }
    // Set before the closing ContaSelUI, which subtracts the marked rows from it.
    total_ = model_->rowCount();
    if (total_ > 0)
        grid_->setCurrentIndex(model_->index(0, grid_->currentIndex().isValid() ? grid_->currentIndex().column() : 0));
    // Needed for an empty list too, where no cell becomes current and the selection signal cannot
    // bring the counters to zero.
    ContaSelUI();
}

void frmCIRETI::orderChanged()
{
    run([&] { readGrid(order_[1]->isChecked()); });
}

// With 40 rows in the grid and 12 marked in the table, the labels show 12 and 28. anyMarked reads
// the first label, so whatever changes marks must end here, directly or through readGrid.
void frmCIRETI::ContaSelUI()
{
    int marked = 0;
    run([&] { marked = Circulars::marked(db_); });
    markedLabel_->setText(QString::number(marked));
    unmarkedLabel_->setText(QString::number(total_ - marked));
}

// Marks the current row, whichever column was clicked, and never unmarks it. It then moves down a
// row, so that repeated double clicks mark one row after another.
void frmCIRETI::doubleClick()
{
    if (model_->rowCount() == 0)
        return;
    const int row = std::max(grid_->currentIndex().row(), 0);
    QStandardItem *cell = model_->item(row, 0);
    run([&] {
        Circulars::mark(db_, cell->data(Qt::UserRole).toLongLong(), true);
        // Follows the write to the table: if that fails, the cell keeps its old text.
        cell->setText(QStringLiteral("S"));
    });
    // Stops at the last row: with 5 rows and row 4 current, min(5, 4) stays on 4.
    grid_->setCurrentIndex(model_->index(std::min(row + 1, model_->rowCount() - 1), 0));
    ContaSelUI();
}

// Accepts only "s" or "S", and only in a first-column cell that is still empty; another character,
// or a second mark, gives a beep.
void frmCIRETI::typed(const QString &text)
{
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid() || current.column() != 0)
        return;
    QStandardItem *cell = model_->item(current.row(), 0);
    if (!cell->text().isEmpty() || text.toUpper() != QLatin1String("S")) {
        platform::beep();
        return;
    }
    run([&] {
        Circulars::mark(db_, cell->data(Qt::UserRole).toLongLong(), true);
        cell->setText(QStringLiteral("S"));
    });
    ContaSelUI();
}

// Handles the mark keys before the table view sees them; returning true ends the event there. In
// other columns, and for keys without printable text such as the arrows, the view behaves as
// usual.
bool frmCIRETI::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QModelIndex current = grid_->currentIndex();
        if (current.isValid() && current.column() == 0) {
            // Tested before the printable keys, because neither of these two yields a printable
            // character.
            if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
                // Deleting the mark unmarks the row.
                QStandardItem *cell = model_->item(current.row(), 0);
                if (!cell->text().isEmpty())
                    run([&] {
                        Circulars::mark(db_, cell->data(Qt::UserRole).toLongLong(), false);
                        cell->setText(QString());
                    });
                ContaSelUI();
                return true;
            }
            // Every printable key is taken here, even those typed rejects, so the view's own
            // search by typing does not start in the mark column.
            if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
                typed(key->text());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmCIRETI::invertiSelezione()
{
    if (codcon_.isEmpty() && codsup_.isEmpty()) {
        refuse(QStringLiteral("Selezionare un condominio o un supercondominio!"));
        return;
    }
    // Without rows there is nothing to turn over, and the grid is not read again.
    if (total_ == 0)
        return;
    run([&] {
        platform::WaitCursor wait;
        // Works on the whole table: with 40 rows and 12 marked, 28 are marked afterwards. The
        // residence choice plays no part in it.
        Circulars::invert(db_);
        order_[0]->setChecked(true);
        readGrid();
    });
}

void frmCIRETI::annullaSelezione()
{
    run([&] {
        Circulars::unmarkAll(db_);
        order_[0]->setChecked(true);
        // Rereading the grid refreshes both the cells and the counters.
        readGrid();
    });
}

// Takes the window back to no choice at all. The codes are cleared along with the boxes, because
// rebuildForChoice looks at the codes and would otherwise bring the old rows back at the next
// click on an owners' button.
void frmCIRETI::annulla()
{
    codcon_.clear();
    codsup_.clear();
    codsca_.clear();
    heading_ = {};
    // Empties all four boxes; the first two are filled again below, while staircases and letters
    // wait for a choice.
    for (QComboBox *box : boxes_)
        fillChoices(box, {});
    all_->setChecked(true);
    run([&] {
        Circulars::clear(db_);
        fillChoices(boxes_[0], Condominiums::all(db_));
        fillChoices(boxes_[1], Supercondominiums::all(db_));
        // Comes after the table has been cleared, so that the grid empties and both counters
        // return to 0.
        readGrid();
    });
}

void frmCIRETI::esci()
{
    // Stored before close, since the window is deleted once it has closed. With no condominium
    // selected, the shared name is emptied.
    CondominioCorrente = boxes_[0]->currentIndex() >= 0 ? boxes_[0]->currentText() : QString();
    close();
}

// Saves the widths here and not in esci, so that closing from the title bar keeps them too.
void frmCIRETI::closeEvent(QCloseEvent *event)
{
    saveColumnWidths(grid_, kWidthPrefix, 7, kWidthSuffix);
    QWidget::closeEvent(event);
}

Circulars::Residence frmCIRETI::residence() const
{
    if (residence_[1]->isChecked())
        return Circulars::Residence::Resident;
    if (residence_[2]->isChecked())
        return Circulars::Residence::NotResident;
    return Circulars::Residence::All;
}

// Relies on the counter label instead of a new query. It looks at marks only, so a marked row can
// still be dropped later by the residence filter.
bool frmCIRETI::anyMarked()
{
    if (markedLabel_->text().toInt() != 0)
        return true;
    refuse(kNoUnits);
    activateWindow();
    return false;
}

void frmCIRETI::circolari()
{
    if (!anyMarked())
        return;
    const QString letter = chosenCode(boxes_[3]);
    if (letter.isEmpty()) {
        refuse(QStringLiteral("Selezionare una lettera!"));
        return;
    }
    DirectPrint print;
    print.source = objectName();
    print.title = windowTitle();
    print.stoppable = true;
    // The recipients' table is the window's own choice: a stop keeps it.
    std::vector<Letters::Recipient> recipients;
    printManyJobs(
        print,
        [&]() -> std::optional<Refusal> {
            recipients = Circulars::recipients(db_, residence());
            // Marks alone do not guarantee a recipient: with only non-residents marked and the
            // residents' button on, the list is empty and the printing is refused.
            if (recipients.empty())
                return Refusal{QStringLiteral("Nessun proprietario selezionato con i criteri impostati!")};
            return std::nullopt;
        },
        QStringLiteral("Confermi stampa circolari?"),
        [&](platform::Printer &printer) -> std::optional<Refusal> {
            Letters::StCirco(db_, printer, heading_, letter, recipients, ModoOlmeto);
            return std::nullopt;
        });
    activateWindow();
}

void frmCIRETI::distinta()
{
    if (!anyMarked())
        return;
    // Both arrays are indexed by the value of Residence, so their order must follow the enum:
    // NotResident is 2 and picks "stDistRaccN" with the third title.
    static const char *const templates[] = {"stDistRacc", "stDistRaccR", "stDistRaccN"};
    static const char *const titles[] = {"Stampa distinta raccomandate unica", "Stampa distinta raccomandate residenti",
                                         "Stampa distinta raccomandate non residenti"};
    const int r = int(residence());
    run([&] {
        platform::WaitCursor wait;
        platform::Report::preview(db_, platform::templatePath(QString::fromLatin1(templates[r])),
                                  QString::fromLatin1(titles[r]), this);
    });
}

void frmCIRETI::etichette()
{
    if (!anyMarked())
        return;
    run([&] {
        platform::WaitCursor wait;
        // Must come before the preview, so that the labels are drawn from the query for the
        // current marks and residence.
        Circulars::setLabelsQuery(db_, residence());
        platform::Report::preview(db_, platform::templatePath(QStringLiteral("stEtichette")),
                                  QStringLiteral("Stampa etichette"), this);
    });
}

// Takes the addresses of the marked persons without passing the residence choice, which therefore
// has no effect on these files.
void frmCIRETI::rol()
{
    if (!anyMarked())
        return;
    const QDateTime now = platform::now();
    const QString proposed = now.toString(QStringLiteral("yyyy-MM-dd-HH-mm")) + QStringLiteral("-distinta.txt");
    const QString chosen = platform::chooseSaveFile(QStringLiteral("Seleziona"),
                                                    defaultDataFolder(), proposed);
    if (chosen.isEmpty())
        return;
    // Looks at the file name alone, so a dot in a folder's name does not count as an extension.
    // The extension is needed because the rejects file is given the same one.
    if (!QFileInfo(chosen).fileName().contains(QLatin1Char('.'))) {
        refuse(QStringLiteral("Inserire estensione file!"));
        return;
    }
    std::vector<Circulars::Rol::Address> addresses;
    // A failed read ends here; going on would write files from an empty list.
    if (!run([&] { addresses = Circulars::Rol::addresses(db_); }))
        return;
    const size_t n = addresses.size();
    // The limit must agree with the one by which Circulars::Rol::write splits its files. 98
    // addresses pass without a notice, 99 bring it up.
    if (n > 98)
        platform::MsgBox(QStringLiteral("Attenzione sono stati selezionti %1 indirizzi: il numero massimo consentito è 98!\n"
                                        "Verranno generati piu files!")
                             .arg(n),
                         platform::Buttons::Ok, platform::Icon::Information);
    // Failures in writing come back as a Refusal, shown before any message of success.
    const auto result = Circulars::Rol::write(addresses, chosen);
    if (const Refusal *refusal = std::get_if<Refusal>(&result)) {
        showRefusal(*refusal);
        return;
    }
    const auto &written = std::get<Circulars::Rol::Written>(result);
    platform::MsgBox(n > 98 ? QStringLiteral("Generati i files!")
                            : QStringLiteral("Generato il file %1!").arg(QDir::toNativeSeparators(written.files.front())),
                     platform::Buttons::Ok, platform::Icon::Information);
    if (!written.rejects.isEmpty())
        platform::MsgBox(QStringLiteral("Sono stati trovati indirizzi a Caselle Postali oppure con campo nazione diverso "
                                        "da ITALIA!\nLa lista di questi indirizzi scartati è presente nel file %1!")
                             .arg(QDir::toNativeSeparators(written.rejects)),
                         platform::Buttons::Ok, platform::Icon::Information);
}
