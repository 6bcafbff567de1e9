/*
 * Keeps the readings of one year and meter in memory, lets a grid edit them and writes them back
 * on request. load fills rows_ with each reading, its unit and its owner; an accepted edit changes
 * one row and recomputes its consumption; the totals and cell texts are worked out from the same
 * rows. The delegate supplies the cell editor and passes a text on only if it changed. The kind
 * chosen at construction decides whether the last column shows the stored reduced allowance or a
 * computed table value. Two free functions keep the column widths in the settings.
 */
#include "readings.h"

#include "forms/guard.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/units.h"
#include "shell/funzioni.h"
#include "shell/keyfilters.h"
#include "shell/typednumbers.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace {

// In sums and comparisons a null counts as 0, while readingText shows it as an empty cell.
double numberOf(const QVariant &v) { return v.isNull() ? 0.0 : v.toDouble(); }

QString readingText(const QVariant &v)
{
    if (v.isNull())
        return {};
    return readingsTotalText(v.toDouble());
}

}  // namespace

QString readingsTotalText(double value)
{
    // Built without the system locale, so 1234.5 gives "1234,50" whatever the machine's regional
    // settings. Cells, editors and totals share this form.
    return QString::number(Arrotonda(value, 2), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

ReadingsModel::ReadingsModel(Kind kind, QObject *parent) : QAbstractTableModel(parent), kind_(kind) {}

void ReadingsModel::load(platform::Database &db, bool super, const QString &codges, const QString &codtbm)
{
    beginResetModel();
    rows_.clear();
    super_ = super;
    // Only column names fixed here are put into the SQL text; year and meter are bound. The owner
    // and unit joins are inner ones, so a reading is listed only if its unit has a principal owner
    // with a person record. The condominium is left joined, so a missing one leaves just its name
    // blank. For a supercondominium the rows are grouped by condominium first, then by staircase
    // and unit order.
    if (!codges.isEmpty() && !codtbm.isEmpty()) {
        // One grid row per reading row: a unit with several principal links shows its first owner.
        auto q = db.query(
            QStringLiteral("SELECT L.rowid, %1, I.AIN_DESCB, E.APE_COGNOME, E.APE_NOME, L.ALE_INIZIALE, L.ALE_FINALE,"
                           " L.ALE_CONSUMO, L.ALE_MINIMO, L.ALE_TARAGE"
                           " FROM ANLETT L JOIN ANINTER I ON I.AIN_CODINT = L.ALE_CODINT"
                           " AND I.AIN_CODINTORD = L.ALE_CODINTORD AND I.AIN_CODSCA = L.ALE_CODSCA"
                           " JOIN ANSCALE S ON S.ASC_CODSCA = L.ALE_CODSCA"
                           " LEFT JOIN ANCONDO C ON C.ACO_CODCON = S.ASC_CODCON"
                           " JOIN ANPROP P ON P.rowid = (SELECT MIN(X.rowid) FROM ANPROP X JOIN ANPERS Y"
                           " ON Y.APE_CODPER = X.APR_CODPER WHERE X.APR_CODINT = I.AIN_CODINT"
                           " AND X.APR_CODCON = I.AIN_CODCON AND X.APR_CODSCA = I.AIN_CODSCA AND X.APR_PRISEC = 'P')"
                           " JOIN ANPERS E ON E.APE_CODPER = P.APR_CODPER"
                           " WHERE L.ALE_CODGES = ? AND L.ALE_CODTBM = ? ORDER BY %2 L.ALE_CODSCA, L.ALE_CODINTORD, L.rowid")
                .arg(super ? QStringLiteral("C.ACO_DESCRB") : QStringLiteral("S.ASC_DESCR"),
                     super ? QStringLiteral("S.ASC_CODCON,") : QString()),
            {codges, codtbm});
        // The five figures stay QVariants, so a null is not confused with a 0 and goes back as
        // null unless an edit changes it.
        while (q.next())
            rows_.push_back({q.value(0).toLongLong(), q.text(1), q.text(2), q.text(3), q.text(4), q.value(5), q.value(6),
                             q.value(7), q.value(8), q.value(9)});
    }
    endResetModel();
}

void ReadingsModel::save(platform::Database &db) const
{
    // All rows are written, edited or not, and the commit is reached only when each update has
    // succeeded. No column lets the user edit the reduced allowance, so it goes back as loaded.
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    for (const Row &r : rows_)
        db.exec(QStringLiteral("UPDATE ANLETT SET ALE_INIZIALE = ?, ALE_FINALE = ?, ALE_CONSUMO = ?, ALE_MINIMO = ?,"
                               " ALE_TARAGE = ? WHERE rowid = ?"),
                {r.initial, r.final, r.consumption, r.minimum, r.reduced, r.rowid});
    t.commit();
}

double ReadingsModel::tableValue(const Row &row)
{
    // Consumption 30 with minimum 50 gives 50; consumption 80 with the same minimum gives 80. Two
    // nulls give 0.
    return std::max(numberOf(row.consumption), numberOf(row.minimum));
}

double ReadingsModel::total(Column column) const
{
    // Adds the unrounded figures; rounding happens only when the total is shown. Two rows of 0.004
    // each show 0,00, yet their total of 0.008 shows 0,01. Columns without a total return 0.
    double sum = 0;
    for (const Row &r : rows_) {
        switch (column) {
        case Consumption: sum += numberOf(r.consumption); break;
        case Minimum: sum += numberOf(r.minimum); break;
        case Last: sum += kind_ == Kind::Constant ? tableValue(r) : numberOf(r.reduced); break;
        default: break;
        }
    }
    return sum;
}

int ReadingsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ReadingsModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant ReadingsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Row &r = rows_[static_cast<size_t>(index.row())];
    // Relies on the order of Column: everything from Initial on is a number and goes to the right,
    // so a new text column belongs before it.
    if (role == Qt::TextAlignmentRole)
        return index.column() >= Initial ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case Descr: return r.descr;
    case Unit: return r.descb;
    case Surname: return r.surname;
    case Name: return r.name;
    case Initial: return readingText(r.initial);
    case Final: return readingText(r.final);
    case Consumption: return readingText(r.consumption);
    case Minimum: return readingText(r.minimum);
    // The table value is computed, never null, so a constant meter shows 0,00 here even where the
    // other cells of the row are empty.
    case Last: return kind_ == Kind::Constant ? readingText(tableValue(r)) : readingText(r.reduced);
    default: return {};
    }
}

QVariant ReadingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const bool constant = kind_ == Kind::Constant;
    switch (section) {
    case Descr: return super_ ? QStringLiteral("Condominio") : QStringLiteral("Scale");
    case Unit: return QStringLiteral("U.I.");
    case Surname: return QStringLiteral("Cognome");
    case Name: return QStringLiteral("Nome");
    case Initial: return QStringLiteral("Iniziale");
    case Final: return QStringLiteral("Finale");
    case Consumption: return QStringLiteral("Consumo");
    case Minimum: return constant ? QStringLiteral("Minimo imp.") : QStringLiteral("Tariffa base");
    case Last: return constant ? QStringLiteral("Tabella") : QStringLiteral("Agevolata");
    default: return {};
    }
}

Qt::ItemFlags ReadingsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Consumption and the last column are results or plain display. setData asks these flags too,
    // so a column added here also needs its own case there.
    if (index.column() == Initial || index.column() == Final || index.column() == Minimum)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ReadingsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString text = value.toString().trimmed();
    // Stays null when the text is empty: clearing a cell stores null, not 0.
    QVariant number;
    if (!text.isEmpty()) {
        const auto v = parseDecimal(text);
        if (!v) {
            critical(QStringLiteral("Valore non valido!"));
            return false;
        }
        number = *v;
    }
    Row &r = rows_[static_cast<size_t>(index.row())];
    // The flags let only three columns through, so the default case is Minimum. The consumption is
    // then recomputed as an absolute difference, also after an edit of the minimum: 120 to 150
    // gives 30, and so does 150 to 120.
    switch (index.column()) {
    case Initial: r.initial = number; break;
    case Final: r.final = number; break;
    default: r.minimum = number; break;
    }
    // An empty reading counts as 0.
    r.consumption = std::fabs(numberOf(r.final) - numberOf(r.initial));
    // The whole row is announced because one edit can change the consumption and the last column
    // as well. ReadingsWindow recounts its totals on this signal.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    return true;
}

ReadingsDelegate::ReadingsDelegate(ReadingsModel::Kind kind, QObject *parent) : QStyledItemDelegate(parent), kind_(kind) {}

QWidget *ReadingsDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    editor->setAlignment(Qt::AlignRight);
    const bool progressive = kind_ == ReadingsModel::Kind::Progressive;
    installKeyFilter(editor, [editor, progressive](int key) {
        // Returning 0 drops the key. A progressive meter takes only digits, the comma and
        // backspace (8), so no minus sign gets in; what passes still goes through the common
        // decimal filter and the limit of 10 characters.
        if (progressive && key != 8 && key != ',' && !(key >= '0' && key <= '9'))
            return 0;
        return withinLength(SoloDecimaliSegno(key), editor, 10);
    });
    return editor;
}

void ReadingsDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    static_cast<QLineEdit *>(editor)->setText(index.data(Qt::EditRole).toString());
}

void ReadingsDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const QString text = static_cast<QLineEdit *>(editor)->text();
    // An editor opened and left unchanged must not write. The cell shows two decimals, so a stored
    // 1.234 appears as 1,23 and would otherwise lose its third decimal, and the consumption would
    // be recomputed for nothing.
    if (text != index.data(Qt::EditRole).toString())
        model->setData(index, text);
}

void loadReadingWidths(QTableView *grid, const QString &prefix, const std::vector<int> &defaultTwips)
{
    for (int c = 0; c < static_cast<int>(defaultTwips.size()); ++c) {
        const int fallback = defaultTwips[static_cast<size_t>(c)];
        bool ok = false;
        int twips = platform::Settings::get(platform::Settings::kMain, prefix + QString::number(c) + QStringLiteral("Width"),
                                            QString::number(fallback))
                        .toInt(&ok);
        // A width that is not a number, or is zero or negative, gives way to the designed one, so
        // a column cannot vanish through a bad setting.
        if (!ok || twips <= 0)
            twips = fallback;
        // A caption wider than the designed width widens its column as the grid shows (fitColumns).
        grid->setColumnWidth(c, platform::twipsToPixels(twips));
    }
}

void saveReadingWidths(const QTableView *grid, const QString &prefix, int columns)
{
    // A hidden column reports width 0; skipping it keeps the width stored earlier.
    for (int c = 0; c < columns; ++c)
        if (grid->columnWidth(c) > 0)
            platform::Settings::set(platform::Settings::kMain, prefix + QString::number(c) + QStringLiteral("Width"),
                                    QString::number(platform::pixelsToTwips(grid->columnWidth(c))));
}
