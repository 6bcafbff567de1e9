/*
 * Loads instalment causes from ANCAUS and shows them in an editable grid. The model works on the
 * caller's vector, which must outlive it: a typed text goes from the delegate's editor to setData
 * and on to the accept function, and the model itself never writes to the rows. After a change to
 * the vector's length, reset makes the views read it again. DisplayDelegate serves read-only grids
 * and formats stored values for display.
 */
#include "causegrid.h"

#include "shell/keyfilters.h"

#include <QLineEdit>
#include <QTableView>

#include "platform/settings.h"
#include "platform/units.h"

std::vector<CauseRow> loadCauses(platform::Database &db, const QString &where, const platform::Params &params,
                                 const QString &orderBy)
{
    std::vector<CauseRow> rows;
    // where and orderBy become part of the SQL text, so values belong in params; where may not be
    // empty, since WHERE is always written.
    platform::Query q = db.query(
        QStringLiteral("SELECT ACA_CODCAU, ACA_CODGES, ACA_CODSUP, ACA_CODCON, ACA_DESCR, ACA_DTSCAD, "
                       "ACA_QUOTA, ACA_PERS, ACA_CODCAU1 FROM ANCAUS WHERE %1 %2")
            .arg(where, orderBy.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + orderBy),
        params);
    while (q.next()) {
        CauseRow r;
        r.code = q.text(0);
        r.year = q.text(1);
        r.sup = q.text(2);
        r.con = q.text(3);
        r.descr = q.text(4);
        // A stored time part is cut off: "2024-03-31 00:00:00" reads as 31 March 2024. A missing
        // or unreadable date gives an invalid QDate.
        r.due = QDate::fromString(q.text(5).left(10), Qt::ISODate);
        r.quota = q.real(6);
        r.pers = q.text(7);
        r.number = q.text(8);
        rows.push_back(r);
    }
    return rows;
}

QString quotaText(double quota)
{
    // Up to 15 significant digits with no trailing zeros: 1 gives "1", 2.5 gives "2.5".
    return QString::number(quota, 'g', 15);
}

CauseGridModel::CauseGridModel(std::vector<CauseRow> &rows, Accept accept, QObject *parent)
    : QAbstractTableModel(parent), rows_(rows), accept_(std::move(accept))
{
}

int CauseGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CauseGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 3; }

QVariant CauseGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const CauseRow &r = rows_[static_cast<size_t>(index.row())];
    // Both roles give the same text, which setData relies on to notice an unchanged cell.
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case Descr: return r.descr;
        case Due: return r.due.isValid() ? r.due.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        case Quota: return quotaText(r.quota);
        default: return {};
        }
    }
    if (role == Qt::TextAlignmentRole && index.column() == Quota)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant CauseGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Descr: return QStringLiteral("Descrizione");
    case Due: return QStringLiteral("Data scadenza");
    case Quota: return QStringLiteral("Quota");
    default: return {};
    }
}

Qt::ItemFlags CauseGridModel::flags(const QModelIndex &index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool CauseGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    const QString text = value.toString();
    // Closing the editor with the text unchanged ends here, so accept_ sees only real changes.
    if (text == data(index, Qt::EditRole).toString())
        return false;
    if (!accept_(index.row(), index.column(), text))
        return false;
    // accept_ has already changed the row, so the view now reads the stored value, which may be
    // formatted otherwise than typed.
    emit dataChanged(index, index);
    return true;
}

void CauseGridModel::reset()
{
    beginResetModel();
    endResetModel();
}

QWidget *CauseGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *edit = new QLineEdit(parent);
    switch (index.column()) {
    case CauseGridModel::Descr: edit->setMaxLength(30); break;
    // Ten characters fit a date as dd/MM/yyyy.
    case CauseGridModel::Due: edit->setMaxLength(10); break;
    default:
        edit->setMaxLength(9);
        installKeyFilter(edit, SoloNumeri);
        break;
    }
    return edit;
}

QString DisplayDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    // Tested before the kinds, so a Null Boolean stays blank and is not shown as "No".
    if (value.isNull())
        return {};
    switch (kind_) {
    case Kind::Date: {
        const QDate date = QDate::fromString(value.toString().left(10), Qt::ISODate);
        // Text that does not start with an ISO date is shown as stored.
        return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : value.toString();
    }
    case Kind::YesNo: return value.toInt() != 0 ? QStringLiteral("Sì") : QStringLiteral("No");
    case Kind::Number: break;
    }
    return QStyledItemDelegate::displayText(value, locale);
}

void DisplayDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base call sets the alignment too, so the override has to come after it.
    QStyledItemDelegate::initStyleOption(option, index);
    if (kind_ == Kind::Number)
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}
