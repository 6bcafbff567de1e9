/*
 * Lists the instalment causes of a condominium or supercondominium, lets the user number them from
 * 1 to 4, and previews the print built from them. An owner's choice makes InstalmentPrint prepare
 * the causes in the database; reread() then copies them into the grid model and their ids into
 * ids_, row for row. The number buttons write a mark to the database first and to the grid after,
 * and anteprima() gathers the options, has the print data filled and opens the report. The
 * window's place, size and column widths are kept in the settings between openings.
 */
#include "frmSTSUBITO.h"

#include "instalmentprint.h"

#include "forms/guard.h"
#include "forms/selectors.h"
#include "forms/windowstate.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/settings.h"
#include "platform/units.h"
#include "platform/waitcursor.h"
#include "shell/fMDIMain.h"
#include "shell/globals.h"
#include "years/years.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kSubitoTitle = QStringLiteral("Stampa \"Subito\"");
// Put before each settings key of the window's geometry, so "Left" is stored as "StsubitoLeft";
// with another prefix the saved geometry would no longer be found.
const QString kPrefix = QStringLiteral("Stsubito");
const QString kColumns = QStringLiteral("StsubitoCol");
constexpr int kColumnCount = 4;

// font() gives a read-only reference, so a copy is made bold and set back.
QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QPushButton *button(const QString &name, const QString &caption, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

// With no fallback a missing key gives an empty text, which is how showEvent() recognises a first
// opening.
QString setting(const QString &key, const QString &fallback = {})
{
    return platform::Settings::get(platform::Settings::kMain, kPrefix + key, fallback);
}

}  // namespace

frmSTSUBITO::frmSTSUBITO(platform::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("frmSTSUBITO"));
    setWindowTitle(kSubitoTitle);
    // Closing also destroys the window, so what is needed from it must be read before close().
    setAttribute(Qt::WA_DeleteOnClose);

    auto *condo = new QComboBox(this);
    condo->setObjectName(QStringLiteral("Combokey(0)"));
    auto *super = new QComboBox(this);
    // anteprima() looks the list up by this name to get the supercondominium's text; the two must
    // change together.
    super->setObjectName(QStringLiteral("Combokey(1)"));
    auto *top = new QHBoxLayout;
    top->addWidget(boldLabel(QStringLiteral("Condominio"), this));
    top->addWidget(condo, 1);
    top->addSpacing(24);
    top->addWidget(boldLabel(QStringLiteral("Supercondominio"), this));
    top->addWidget(super, 1);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    model_ = new QStandardItemModel(0, kColumnCount, this);
    model_->setHorizontalHeaderLabels(
        {QStringLiteral("Gestione"), QStringLiteral("Rata"), QStringLiteral("Scadenza"), QStringLiteral("Selezione")});
    grid_->setModel(model_);
    // Cells cannot be typed in: a mark changes through the buttons, which write it to the database
    // as well.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    loadColumnWidths(grid_, kColumns, kColumnCount);

    merged_ = new QCheckBox(QStringLiteral("accorpata per proprietario"), this);
    merged_->setObjectName(QStringLiteral("Check1(0)"));
    QFont bold = merged_->font();
    bold.setBold(true);
    merged_->setFont(bold);
    // Radio buttons with the same parent exclude each other, so keeping the euro one is enough:
    // when it is unchecked, the choice is lire.
    auto *lire = new QRadioButton(QStringLiteral("Lire"), this);
    lire->setObjectName(QStringLiteral("Option1(0)"));
    euro_ = new QRadioButton(QStringLiteral("Euro"), this);
    euro_->setObjectName(QStringLiteral("Option1(1)"));
    euro_->setChecked(true);
    auto *options = new QHBoxLayout;
    options->addWidget(merged_);
    auto *money = new QVBoxLayout;
    money->addWidget(lire);
    money->addWidget(euro_);
    options->addLayout(money);
    options->addStretch(1);

    auto *sta = button(QStringLiteral("Cmd_sta"), QStringLiteral("A&nteprima"), kSubitoTitle, this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(sta);
    // Index i serves number i + 1: i = 0 makes "Cmd_1sel", captioned "&1 Selezione", which calls
    // seleziona(1). The lambda copies i, because the loop variable is gone by the time of the
    // click.
    for (int i = 0; i < 4; ++i) {
        marks_[i] = button(QStringLiteral("Cmd_%1sel").arg(i + 1), QStringLiteral("&%1 Selezione").arg(i + 1), QString(), this);
        buttons->addWidget(marks_[i]);
        connect(marks_[i], &QPushButton::clicked, this, [this, i] { seleziona(i + 1); });
    }
    auto *ann = button(QStringLiteral("Cmd_annulla"), QStringLiteral("&Annulla"),
                       QStringLiteral("Annulla le selezioni impostate"), this);
    auto *out = button(QStringLiteral("Cmd_esci"), QStringLiteral("&Esci"),
                       QStringLiteral("Esci dalla maschera stampa \"Subito\""), this);
    buttons->addWidget(ann);
    buttons->addWidget(out);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addLayout(options);
    layout->addLayout(buttons);
    connect(sta, &QPushButton::clicked, this, &frmSTSUBITO::anteprima);
    connect(ann, &QPushButton::clicked, this, &frmSTSUBITO::annulla);
    connect(out, &QPushButton::clicked, this, &frmSTSUBITO::esci);

    selection_ = new OwnerSelection(db_, Years::ownerLists(), condo, super, nullptr, this);
    // Connected before load(), so that an owner set while the lists are being filled would be
    // handled too.
    connect(selection_, &OwnerSelection::ownerChosen, this, &frmSTSUBITO::ownerChosen);
    selection_->load();
}

int frmSTSUBITO::currentRow() const
{
    const QModelIndex current = grid_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// A row outside the model, -1 included, drops both the highlight and the current index, after
// which currentRow() gives -1. With three rows, marking row 2 asks for row 3 and ends there.
void frmSTSUBITO::setCurrentRow(int row)
{
    if (row >= 0 && row < model_->rowCount()) {
        grid_->setCurrentIndex(model_->index(row, 0));
    } else {
        grid_->selectionModel()->clearSelection();
        grid_->setCurrentIndex(QModelIndex());
    }
}

// Rows and ids are emptied and refilled in the same loop, which keeps ids_[row] the cause shown in
// that row; sorting the model alone would break this. A cause without a due date gets an empty
// cell.
void frmSTSUBITO::reread()
{
    model_->removeRows(0, model_->rowCount());
    ids_.clear();
    for (const InstalmentPrint::Cause &c : InstalmentPrint::causes(db_)) {
        ids_.push_back(c.id);
        model_->appendRow({new QStandardItem(c.year), new QStandardItem(c.descr),
                           new QStandardItem(c.due.isValid() ? c.due.toString(QStringLiteral("dd/MM/yyyy")) : QString()),
                           new QStandardItem(c.mark)});
    }
    setCurrentRow(0);
}

void frmSTSUBITO::enableMarks(bool on)
{
    for (QPushButton *b : marks_)
        b->setEnabled(on);
}

void frmSTSUBITO::ownerChosen()
{
    const bool super = selection_->supercondominiumChosen();
    if (!super && !selection_->condominiumChosen())
        return;
    guarded(objectName(), [&] {
        // Must run before reread(), which is not told the owner and reads back what was prepared
        // here. The buttons come last: a fresh list has the four numbers free again.
        InstalmentPrint::fillCauses(db_, super, super ? selection_->codsup() : selection_->codcon());
        reread();
        enableMarks(true);
    });
}

// Takes a number from 1 to 4. On row 0, seleziona(2) stores the mark, writes "2" in the last
// column, moves to row 1 and disables the second button, so the number is not given again until
// annulla() or a new owner.
void frmSTSUBITO::seleziona(int number)
{
    const int row = currentRow();
    if (row < 0)
        return;
    guarded(objectName(), [&] {
        // The database comes first: if this write fails, the guard ends the step with the cell,
        // the current row and the button unchanged.
        InstalmentPrint::setMark(db_, ids_[size_t(row)], QString::number(number));
        model_->item(row, 3)->setText(QString::number(number));
        setCurrentRow(row + 1);
        marks_[number - 1]->setEnabled(false);
    });
}

void frmSTSUBITO::annulla()
{
    guarded(objectName(), [&] {
        InstalmentPrint::clearMarks(db_);
        // The rows are built again from the database, so the grid shows the cleared marks, and the
        // first row becomes current.
        reread();
        enableMarks(true);
    });
}

void frmSTSUBITO::anteprima()
{
    // An empty grid has no current row either, so this also stops a preview before a list has been
    // loaded.
    if (currentRow() < 0) {
        critical(InstalmentPrint::kNoCurrentRow);
        return;
    }
    guarded(objectName(), [&] {
        const bool super = selection_->supercondominiumChosen();
        InstalmentPrint::Choice choice;
        choice.supercondominium = super;
        choice.ownerCode = super ? selection_->codsup() : selection_->codcon();
        choice.ownerText = super ? findChild<QComboBox *>(QStringLiteral("Combokey(1)"))->currentText()
                                 : selection_->condominiumText();
        choice.merged = merged_->isChecked();
        choice.euro = euro_->isChecked();
        std::optional<Refusal> refusal;
        {
            // The inner block ends the wait cursor before a refusal or the preview appears.
            platform::WaitCursor wait;
            refusal = InstalmentPrint::fill(db_, choice);
        }
        if (refusal) {
            showRefusal(*refusal);
            return;
        }
        // The preview is not given the owner: fill() must have prepared the data beforehand, while
        // merging and currency also decide the template.
        platform::Report::preview(db_, platform::templatePath(InstalmentPrint::templateName(choice.merged, choice.euro)),
                                  QStringLiteral("Stampa Subito"), this);
    });
}

void frmSTSUBITO::esci()
{
    // Read before close(), since the window is destroyed once control is back in the event loop;
    // after that call no member is touched.
    CondominioCorrente = selection_->condominiumText();
    close();
    if (fMDIMain *main = fMDIMain::instance())
        main->stmpform = nullptr;
}

void frmSTSUBITO::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the window is hidden and shown, and a later one must not
    // undo the place the user gave it.
    if (placed_)
        return;
    placed_ = true;
    QWidget *frame = parentWidget() ? parentWidget() : this;
    if (setting(QStringLiteral("Left")).isEmpty()) {
        frame->showMaximized();
        return;
    }
    // The settings hold twips, 1440 to the inch: at 96 dots per inch the 6500 used for a missing
    // width is about 433 pixels.
    const auto px = [](const QString &key, int fallback) {
        return platform::twipsToPixels(setting(key, QString::number(fallback)).toInt());
    };
    frame->setGeometry(px(QStringLiteral("Left"), 1000), px(QStringLiteral("Top"), 1000), px(QStringLiteral("Width"), 6500),
                       px(QStringLiteral("Height"), 6500));
}

void frmSTSUBITO::closeEvent(QCloseEvent *event)
{
    const QWidget *frame = parentWidget() ? parentWidget() : this;
    // A minimised frame has no useful geometry, so the values saved earlier stay.
    if (!frame->isMinimized()) {
        const bool max = frame->isMaximized();
        const auto save = [](const QString &key, int twips) {
            platform::Settings::set(platform::Settings::kMain, kPrefix + key, QString::number(twips));
        };
        // A maximised frame is saved with fixed corrections in twips: at x = 0 it stores Left as
        // 60. As Left is then filled, the next opening restores this geometry instead of
        // maximising.
        save(QStringLiteral("Left"), platform::pixelsToTwips(frame->x()) + (max ? 60 : 0));
        save(QStringLiteral("Top"), platform::pixelsToTwips(frame->y()) + (max ? 380 : 0));
        save(QStringLiteral("Width"), platform::pixelsToTwips(frame->width()) - (max ? 140 : 0));
        save(QStringLiteral("Height"), platform::pixelsToTwips(frame->height()) - (max ? 430 : 0));
    }
    saveColumnWidths(grid_, kColumns, kColumnCount);
    QWidget::closeEvent(event);
}
