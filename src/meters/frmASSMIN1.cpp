/*
 * Splits a quantity of water among the units held in TMPASSMIN1 and writes the resulting shares
 * for one year and meter. Equal parts, millesimal table and typed quotas follow the same path:
 * refuse an empty list, ask the user, let WaterAssign work out the shares, write them with
 * writeShares, then done() locks the choices and opens the preview. Quotas need a mode of their
 * own: startQuotas turns on mode_, the fifth column and its editing together, and resetQuotas
 * turns them off together. While that mode runs, the model's dataChanged signal drives the
 * counters, so an edit in the grid reaches the labels without a direct call.
 */
#include "frmASSMIN1.h"

#include "forms/buttonbar.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/selectors.h"
#include "forms/windowstate.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "schema/schema.h"
#include "shell/funzioni.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kSplitEmpty = QStringLiteral("Non ci sono dati selezionati impossibile effettuare la ripartizione!");
const QString kSplitDone = QStringLiteral("Ripartizione effettuata.");
const QString kSplitWidths = QStringLiteral("Assmin1Col");

QString shortNumber(double value) { return QString::number(value).replace(QLatin1Char('.'), QLatin1Char(',')); }
// A number with a blank before it when not negative.
QString blankNumber(double value) { return (value >= 0 ? QStringLiteral(" ") : QString()) + QString::number(value); }

// Whatever answer is not Yes counts as a refusal, so callers can return at once on false.
bool yes(const QString &question)
{
    return platform::MsgBox(question, platform::Buttons::YesNo) == platform::Answer::Yes;
}

// The quota cells take digits only, at most 9 of them.
class QuotaDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setAlignment(Qt::AlignRight);
        // The minus key is turned into 0 before SoloNumeri can judge it, because setData refuses
        // negative quotas.
        installKeyFilter(editor, [editor](int key) { return withinLength(key == '-' ? 0 : SoloNumeri(key), editor, 9); });
        return editor;
    }
};

}  // namespace

// The super flag changes nothing but the caption of the first column, chosen in headerData.
SplitUnits::SplitUnits(platform::Database &db, bool super, QObject *parent)
    : QAbstractTableModel(parent), db_(db), super_(super)
{
}

// Rereads the work table in rowid order. The fields of Unit are filled by position, so the SELECT
// list, the braces below and the struct must keep the same order. The reset makes the views drop
// their current cell and selection, as the old row numbers may now mean other units.
void SplitUnits::reload()
{
    beginResetModel();
    units_.clear();
    auto q = db_.query(QStringLiteral("SELECT AIN_CODINT, ASC_CODSCA, AIN_CODINTORD, ASC_DESCR, AIN_DESCB, APE_COGNOME,"
                                      " APE_NOME, APE_IMPQUO, ASC_CODCON FROM TMPASSMIN1 ORDER BY rowid"));
    while (q.next())
        units_.push_back({q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5), q.text(6), q.real(7), q.text(8)});
    endResetModel();
}

// Clears the quotas in the table and in memory, so that a later reload would not bring old ones
// back. One dataChanged covers the whole column, which makes the counters run once and not once
// per row. Both ways into startQuotas check listEmpty first, so there is a last row to name here.
void SplitUnits::zeroQuotas()
{
    WaterAssign::zeroSplitQuotas(db_);
    for (auto &u : units_)
        u.quota = 0;
    emit dataChanged(index(0, 4), index(rowCount() - 1, 4));
}

// The order is that of units(), and must stay so: the shares worked out from this list are handed
// to writeShares beside units(), with nothing but the position to tie the two.
std::vector<double> SplitUnits::quotas() const
{
    std::vector<double> out;
    for (const auto &u : units_)
        out.push_back(u.quota);
    return out;
}

double SplitUnits::quotaSum() const
{
    double sum = 0;
    for (const auto &u : units_)
        sum += u.quota;
    return sum;
}

// A table has no child rows, so a valid parent gets 0, as Qt expects of flat models.
int SplitUnits::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(units_.size()); }
int SplitUnits::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 5; }

// The quota has two forms. The grid shows it through FormatoImporto, while the editor gets the
// plain number, because setData reads the text back with toLongLong, which does not take decimals
// or thousands separators.
QVariant SplitUnits::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole && index.column() == 4)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const auto &u = units_[size_t(index.row())];
    switch (index.column()) {
    case 0: return u.descr;
    case 1: return u.descb;
    case 2: return u.surname;
    case 3: return u.name;
    default: return role == Qt::EditRole ? QString::number(u.quota) : FormatoImporto(u.quota);
    }
}

QVariant SplitUnits::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const char *captions[5] = {super_ ? "Condominio" : "Scale", "U.I.", "Cognome", "Nome", "Quote"};
    return QString::fromLatin1(captions[section]);
}

// The quota column is editable only while the quotas are shown. setData asks these same flags, so
// a write from code is refused as well once the quota mode has ended.
Qt::ItemFlags SplitUnits::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == 4 && quotasShown_)
        f |= Qt::ItemIsEditable;
    return f;
}

// Stores one typed quota. An emptied cell counts as 0, while a negative or unreadable text is
// refused with a message and leaves the old quota in place. The value goes to memory and to the
// work table before dataChanged is sent, because countQuotas answers that signal by adding up the
// quotas held in memory.
bool SplitUnits::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString text = value.toString().trimmed();
    bool ok = text.isEmpty();
    const qlonglong quota = text.isEmpty() ? 0 : text.toLongLong(&ok);
    if (!ok || quota < 0) {
        critical(QStringLiteral("Valore non valido!"));
        return false;
    }
    auto &u = units_[size_t(index.row())];
    u.quota = double(quota);
    WaterAssign::setSplitQuota(db_, u.codint, u.codintord, u.quota);
    emit dataChanged(index, index);
    return true;
}

frmASSMIN1::frmASSMIN1(platform::Database &db, const SplitContext &context, QWidget *parent)
    : QDialog(parent), db_(db), context_(context)
{
    setObjectName(QStringLiteral("frmASSMIN1"));
    setWindowTitle(ModoMinimo ? QStringLiteral("Assegnazione minimo") : QStringLiteral("Assegnazione tariffa base"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const bool super = !context_.codsup.isEmpty();

    auto *heading = new QGridLayout;
    const char *captions[5] = {"Condominio", "Supercondominio", "Gestione", "Contatore", "Minimo"};
    const QString texts[5] = {context_.condominiumText, context_.supercondominiumText, context_.yearText,
                              context_.meterText, context_.quantityText};
    for (int i = 0; i < 5; ++i) {
        auto *value = new QLabel(texts[i], this);
        value->setObjectName(QStringLiteral("Label(%1)").arg(i));
        value->setFrameStyle(QFrame::Box | QFrame::Plain);
        // Caption and value take two grid columns, two pairs to a row: the meter, i = 3, has its
        // caption in row 1, column 2, and its value in column 3.
        heading->addWidget(new QLabel(QString::fromLatin1(captions[i]), this), i / 2, (i % 2) * 2);
        heading->addWidget(value, i / 2, (i % 2) * 2 + 1);
    }

    units_ = new SplitUnits(db_, super, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(units_);
    grid_->setItemDelegateForColumn(4, new QuotaDelegate(grid_));
    // With all triggers on, a cell opens its editor as soon as it becomes current, which
    // startQuotas relies on to open the first quota.
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    loadColumnWidths(grid_, kSplitWidths, std::vector<int>(5, 3200), kWidthSuffix);
    grid_->setColumnHidden(4, true);

    const char *names[9] = {"Cmd_pau", "Cmd_tab", "Cmd_quo", "Cmd_con", "Cmd_inv", "Cmd_rip", "Cmd_sta", "Cmd_esci", nullptr};
    const char *buttonCaptions[8] = {"&Parti uguali", "&Tabella", "&Quote", "&Conferma Quote", "I&nverti selezione",
                                     "&Ripeti selez. U.I.", "&Anteprima", "&Esci"};
    const char *tips[8] = {"Assegnazione per parti uguali", "Assegnazione per tabella millesimale",
                           "Assegnazione per quote", "Conferma assegnazione per quote o importi", "Inverti selezione",
                           "Ripeti selezione U.I.", "Stampa", "Esci dalla maschera ripartizione"};
    auto *ways = new QGridLayout;
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    for (int i = 0; i < 8; ++i) {
        auto *bar = i < 3 ? nullptr : actions;
        buttons_[i] = addButton(this, bar ? bar : actions, names[i], QString::fromUtf8(buttonCaptions[i]),
                                QString::fromUtf8(tips[i]));
        // addButton puts a button into a box layout, so the three ways of splitting are taken out
        // again and stacked in the grid. Their rows 0 to 2 place "Tabella" beside the table list
        // and "Quote" beside the count, both added below.
        if (i < 3) {
            actions->removeWidget(buttons_[i]);
            ways->addWidget(buttons_[i], i, 0);
        }
    }
    buttons_[8] = nullptr;
    tables_ = new QComboBox(this);
    tables_->setObjectName(QStringLiteral("Combokey(0)"));
    count_ = new QLineEdit(QStringLiteral("0"), this);
    count_->setObjectName(QStringLiteral("Text1"));
    count_->setAlignment(Qt::AlignRight);
    count_->setMaximumWidth(80);
    installKeyFilter(count_, [](int key) { return key == '-' ? 0 : SoloNumeri(key); });
    ways->addWidget(tables_, 1, 1);
    ways->addWidget(count_, 2, 1);
    auto *counters = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        labels_[i] = new QLabel(this);
        labels_[i]->setObjectName(QStringLiteral("LabelQI(%1)").arg(i));
        // Labels 0 to 2 fill the left column with captions and 3 to 5 the right one with their
        // values, so the value of caption i is label i + 3.
        counters->addWidget(labels_[i], i % 3, i / 3);
    }
    ways->addLayout(counters, 0, 2, 3, 1);
    ways->setColumnStretch(3, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(grid_, 1);
    layout->addLayout(ways);
    layout->addLayout(actions);
    resize(760, 560);

    // "Conferma Quote" waits for startQuotas and "Anteprima" for done(), since before that there
    // are no quotas to confirm and no split to print.
    buttons_[3]->setEnabled(false);
    buttons_[6]->setEnabled(false);
    connect(buttons_[0], &QPushButton::clicked, this, &frmASSMIN1::partiUguali);
    connect(buttons_[1], &QPushButton::clicked, this, &frmASSMIN1::tabella);
    connect(buttons_[2], &QPushButton::clicked, this, &frmASSMIN1::quote);
    connect(buttons_[3], &QPushButton::clicked, this, &frmASSMIN1::confermaQuote);
    connect(buttons_[4], &QPushButton::clicked, this, &frmASSMIN1::invertiSelezione);
    // "Ripeti selez. U.I." rejects the dialog, as its close box does, and leaves exited_ false.
    // "Esci" sets exited_ before accept(), so leftWithExit() already tells the truth when the
    // dialog's finishing signals go out.
    connect(buttons_[5], &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons_[6], &QPushButton::clicked, this, &frmASSMIN1::anteprima);
    connect(buttons_[7], &QPushButton::clicked, this, [this] {
        exited_ = true;
        accept();
    });
    whenLeft(count_, [this] { declaredCountLeft(); });
    // The widths the user left are kept however the window is left: "Esci", "Ripeti selez. U.I." or its close box.
    connect(this, &QDialog::finished, this, [this] {
        if (!isMinimized())
            saveColumnWidths(grid_, kSplitWidths, 5, kWidthSuffix);
    });
    // The counters follow each typed quota, and an excess is told once for the quota that makes it.
    connect(units_, &QAbstractItemModel::dataChanged, this, &frmASSMIN1::countQuotas);

    // The work table is prepared before reload() reads it. The signals are connected by now, but
    // mode_ is still None, so countQuotas would return at once.
    WaterAssign::makeSplitUnits(db_);
    units_->reload();
    Choices tables;
    // The tables offered belong to the supercondominium when one was chosen, otherwise to the
    // condominium. The key column and the bound value are picked by the same flag and must change
    // together.
    auto q = db_.query(super ? QStringLiteral("SELECT ATB_DESCR, ATB_CODTBM FROM ANTBMILL WHERE ATB_CODSUP = ? ORDER BY ATB_DESCR")
                             : QStringLiteral("SELECT ATB_DESCR, ATB_CODTBM FROM ANTBMILL WHERE ATB_CODCON = ? ORDER BY ATB_DESCR"),
                       {super ? context_.codsup : context_.codcon});
    while (q.next())
        tables.push_back({q.text(0), q.text(1)});
    fillChoices(tables_, tables);
}

// toInt gives 0 for an empty text, for one that is not a number and for one too large for an int,
// and all of these read as no count declared.
int frmASSMIN1::declaredCount() const { return count_->text().trimmed().toInt(); }

// Closes the quota mode before another way of splitting or a changed selection. Putting the count
// back to 0 matters too: with the old number still there, leaving the field would make
// declaredCountLeft start the quotas again. The typed quotas themselves stay in the model until
// startQuotas zeroes them.
void frmASSMIN1::resetQuotas()
{
    // Another way of splitting ends the quota mode, so its counters stop running.
    mode_ = Mode::None;
    buttons_[3]->setEnabled(false);
    for (QLabel *l : labels_)
        l->clear();
    count_->setText(QStringLiteral("0"));
    grid_->setColumnHidden(4, true);
    units_->setQuotasShown(false);
}

bool frmASSMIN1::listEmpty()
{
    if (units_->rowCount() > 0)
        return false;
    critical(kSplitEmpty);
    return true;
}

// Runs after the shares are written. It locks the ways of splitting, the inversion and "Ripeti
// selez. U.I.", so the same buttons cannot start a second split in this window, and leaves "Esci"
// and the preview.
void frmASSMIN1::done()
{
    platform::MsgBox(kSplitDone, platform::Buttons::Ok, platform::Icon::Information);
    for (int i : {0, 1, 2, 3, 4, 5})
        buttons_[i]->setEnabled(false);
    tables_->setEnabled(false);
    count_->setEnabled(false);
    buttons_[6]->setEnabled(true);
}

// The empty list must be refused before the shares are worked out, because the question quotes
// shares.front(), which needs at least one element.
void frmASSMIN1::partiUguali()
{
    resetQuotas();
    chooseQuietly(tables_, -1);
    if (listEmpty())
        return;
    const int n = units_->rowCount();
    const std::vector<double> shares = WaterAssign::equalShares(context_.quantity, n);
    if (!yes(QStringLiteral("Confermi la ripartizione in %1 parti uguali da %2 cadauna?").arg(n).arg(shortNumber(shares.front()))))
        return;
    guarded(objectName(), [&] {
        // Clearing the readings is a free choice here: a no keeps Before::Nothing and the split is
        // still written. In confermaQuote a no to its question gives up the split.
        WaterAssign::Before before = WaterAssign::Before::Nothing;
        if (WaterAssign::hasReadings(db_, context_.codges, context_.codtbm)
            && yes(QStringLiteral("Vuoi anche cancellare le letture iniziali e finali?")))
            before = WaterAssign::Before::ClearReadings;
        WaterAssign::writeShares(db_, context_.codges, context_.codtbm, units_->units(), shares, before, false);
        done();
    });
}

// Unlike the other ways, this one leaves the table list alone after resetQuotas, as the chosen
// table is its input. An index below 0 means that nothing is chosen, which is also the state the
// other ways leave behind.
void frmASSMIN1::tabella()
{
    resetQuotas();
    if (listEmpty())
        return;
    if (tables_->currentIndex() < 0) {
        critical(QStringLiteral("Selezionare la tabella millesimale!"));
        return;
    }
    const QString table = tables_->currentText();
    if (!yes(QStringLiteral("Confermi la ripartizione secondo la tabella ") + table + QStringLiteral(" ?")))
        return;
    guarded(objectName(), [&] {
        // The shares come before the question about the readings, so a table without values ends
        // here with a message and nothing written.
        const auto shares =
            WaterAssign::tableShares(context_.quantity, WaterAssign::tableValues(db_, chosenCode(tables_), units_->units()));
        if (!shares) {
            critical(QStringLiteral("La tabella ") + table + QStringLiteral(" non contiene valori millesimali!"));
            return;
        }
        WaterAssign::Before before = WaterAssign::Before::Nothing;
        if (WaterAssign::hasReadings(db_, context_.codges, context_.codtbm)
            && yes(QStringLiteral("Vuoi anche cancellare le letture iniziali e finali?")))
            before = WaterAssign::Before::ClearReadings;
        WaterAssign::writeShares(db_, context_.codges, context_.codtbm, units_->units(), *shares, before, false);
        done();
    });
}

// Opens the quota mode, with a declared number of quotas or free. A declared start needs a count
// other than 0, as the quantity is divided by it; both callers see to that. With a quantity of 100
// and 4 declared, the quota amount starts at 25.
void frmASSMIN1::startQuotas(bool declared)
{
    const int n = declaredCount();
    mode_ = declared ? Mode::Declared : Mode::Free;
    buttons_[3]->setEnabled(true);
    labels_[0]->setText(QStringLiteral("Quote inserite"));
    labels_[1]->setText(declared ? QStringLiteral("Quote da inserire") : QString());
    labels_[2]->setText(QStringLiteral("Importo quota"));
    labels_[3]->setText(QStringLiteral("0"));
    labels_[4]->setText(n != 0 ? QString::number(n) : QString());
    labels_[5]->setText(declared ? shortNumber(Arrotonda(context_.quantity / n, 2)) : QStringLiteral("0"));
    chooseQuietly(tables_, -1);
    units_->setQuotasShown(true);
    grid_->setColumnHidden(4, false);
    // The first quota opens afresh on its zero, selected, and takes what is typed next, also where the count's
    // leaving opened it a moment ago: refilled while open it would lose its selection ("1" typed making "01"), and
    // left current it would not open again once "Quote" had closed it, what is typed going to the button.
    grid_->setCurrentIndex(QModelIndex());
    // mode_ is already set, so the signal from zeroQuotas reaches countQuotas and refreshes the
    // counters: with 4 declared they show 0 entered and 4 to enter.
    guarded(objectName(), [this] { units_->zeroQuotas(); });
    // Making the cell current opens its editor, which works only because setQuotasShown(true)
    // above has made the column editable.
    grid_->setCurrentIndex(units_->index(0, 4));
}

void frmASSMIN1::quote()
{
    if (listEmpty())
        return;
    startQuotas(declaredCount() != 0);
}

// Leaving the count field with a number in it starts the declared mode without a click on "Quote".
// The enabled check keeps the mode from starting again when done() disables the field and the
// focus moves away.
void frmASSMIN1::declaredCountLeft()
{
    // "00" reads as none declared, like "0".
    if (declaredCount() == 0 || !count_->isEnabled())
        return;
    if (listEmpty())
        return;
    startQuotas(true);
}

// Refreshes the counters from the sum of all quotas. With 10 declared and quotas of 4 and 3, it
// shows 7 entered and 3 to enter; a further 5 makes the rest -2 and brings the message, but that
// quota is already stored and it is confermaQuote that refuses the total. In free mode the amount
// is the quantity over the sum, 100 over 3 showing 33, and a sum of 0 is left out to avoid the
// division.
void frmASSMIN1::countQuotas()
{
    if (mode_ == Mode::None)
        return;
    const double sum = units_->quotaSum();
    labels_[3]->setText(blankNumber(sum));
    if (mode_ == Mode::Declared) {
        const double rest = declaredCount() - sum;
        labels_[4]->setText(blankNumber(rest));
        if (rest < 0)
            critical(QStringLiteral("Superato numero quote da ripartire!"));
    } else if (sum > 0) {
        labels_[5]->setText(blankNumber(Arrotonda(context_.quantity / sum, 0)));
    }
}

void frmASSMIN1::confermaQuote()
{
    if (mode_ == Mode::None)
        return;
    const double sum = units_->quotaSum();
    // The comparison with exactly 0 holds because startQuotas zeroes the quotas and setData takes
    // whole numbers only, which a double adds without rounding at this size. Both too few and too
    // many quotas are refused; the free mode has no total to meet.
    if (mode_ == Mode::Declared && declaredCount() - sum != 0) {
        critical(QStringLiteral("Importo movimento non ripartito correttamente!"));
        return;
    }
    if (!yes(QStringLiteral("Confermi la ripartizione degli importi digitati?")))
        return;
    const auto shares = WaterAssign::quotaShares(context_.quantity, units_->quotas());
    if (!shares) {
        critical(QStringLiteral("Inserire almeno una quota!"));
        return;
    }
    guarded(objectName(), [&] {
        WaterAssign::Before before = WaterAssign::Before::Nothing;
        if (WaterAssign::hasReadings(db_, context_.codges, context_.codtbm)) {
            // Existing readings cannot be left as they are with this way of splitting: a no leaves
            // before anything is written, and the quotas stay open for another try.
            if (!yes(QStringLiteral("Confermi la cancellazione e il ricalcolo dei minimi esistenti ?")))
                return;
            before = WaterAssign::Before::ResetMinimums;
        }
        WaterAssign::writeShares(db_, context_.codges, context_.codtbm, units_->units(), *shares, before, true);
        done();
    });
}

// Refills the work table and rereads it, after closing the quota mode, whose rows are about to be
// replaced. marked_ starts true and flips after each refill, so successive clicks pass true,
// false, true.
void frmASSMIN1::invertiSelezione()
{
    resetQuotas();
    chooseQuietly(tables_, -1);
    guarded(objectName(), [this] {
        WaterAssign::refillSplitUnits(db_, marked_);
        marked_ = !marked_;
        units_->reload();
    });
}

// Prints what was written, not what is on screen: the minimums come from ANLETT for this year and
// meter. The join is an inner one, so a unit without a row there does not appear. The values are
// bound by position, the four headings first and the two keys last, and must follow the order of
// the question marks.
void frmASSMIN1::anteprima()
{
    guarded(objectName(), [this] {
        platform::WaitCursor wait;
        const QString d1 = context_.codsup.isEmpty() ? context_.condominiumText : context_.supercondominiumText;
        db_.setNamedQuery(QStringLiteral("QSTASSMIN"),
                          QStringLiteral("SELECT ? AS DESCR1, ? AS DESCR2, ? AS DESCR3, ? AS DESCR4, T.ASC_DESCR, T.AIN_DESCB,"
                                         " T.APE_COGNOME, T.APE_NOME, L.ALE_MINIMO, T.ASC_CODCON, T.ASC_CODSCA, T.AIN_CODINT"
                                         " FROM TMPASSMIN1 T JOIN ANLETT L ON T.AIN_CODINT = L.ALE_CODINT"
                                         " AND T.AIN_CODINTORD = L.ALE_CODINTORD"
                                         " WHERE L.ALE_CODGES = ? AND L.ALE_CODTBM = ?"),
                          {d1, context_.meterText, context_.yearText, context_.quantityText, context_.codges,
                           context_.codtbm});
        platform::Report::preview(db_, platform::templatePath(QStringLiteral("stAssmin")),
                                  ModoMinimo ? QStringLiteral("Stampa assegnazione minimo")
                                             : QStringLiteral("Stampa assegnazione tariffa base"),
                                  this);
    });
}

