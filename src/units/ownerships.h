#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace platform { class Database; }

// What the owners-of-units list shows: condominium, optional staircase, role, sale-date filter, view.
struct OwnershipFilter {
    enum class Role { All, Principal, Secondary };
    enum class View { StaircaseUnit, Surname, Description };
    QString codcon;
    QString codsca;  // empty: the whole condominium
    Role role = Role::All;
    bool hideSold = false;
    View view = View::StaircaseUnit;
    bool viewJustChosen = false;  // the surname view adds staircase and unit order when chosen
};

// Data work on the ownership rows (ANPROP) of the units.
namespace Ownerships {

// The list's statement and its parameters. Besides the list's fields it carries the row's rowid as
// PROP_ROWID, by which the record window writes it.
QString listSql(const OwnershipFilter &filter, QVariantList &params);

// Placeholder rows for the units of a condominium that have none; -1 when it has no unit, else the
// number of rows written.
int initialize(platform::Database &db, const QString &codcon, const QString &codsup);

// A further principal row for a unit, person still to choose; returns its rowid.
qint64 addRow(platform::Database &db, const QString &codint, const QString &codcon, const QString &codsca,
              const QString &codsup);

// Why a row cannot be deleted before the confirmation; empty when it may.
QString deletionRefusal(platform::Database &db, const QString &prisec, const QString &codint);
// After the confirmation: the message naming payments and requests that keep it; empty when none.
QString relatedData(platform::Database &db, const QString &codper, const QString &codint);
void remove(platform::Database &db, qint64 rowid);

// The fields of an ownership row that the record window edits.
struct RowValues {
    QVariant codper;
    QString tipologia;
    QDate dtacq;
    QDate dtven;
    QString detrazione;  // as typed; empty is 0
    QVariant prisec;
    QVariant resid;
    QVariant locacond;
    QVariant tipobenefic;
};
void save(platform::Database &db, qint64 rowid, const RowValues &values);
// Offers a typology to the lookup list at the top of its order; empty or known texts add nothing.
void offerTypology(platform::Database &db, const QString &typology);

// The consistency check of a condominium's ownerships. `listRows` are the purchase and sale dates
// (ISO text) of the rows the list shows, in its order.
struct CheckResult {
    int result = 0;        // -1 nothing to examine, 0 sound, 1..8 the rule broken
    QString unitCode;      // the unit concerned (results 1-3, 5-8)
    int listRow = -1;      // the list's row concerned (result 4)
};
CheckResult check(platform::Database &db, const QString &codcon,
                  const std::vector<std::pair<QString, QString>> &listRows);
QString checkMessage(int result);

// The stored queries of the two prints.
void preparePhoneBook(platform::Database &db, const QString &codcon, OwnershipFilter::Role role);  // "" = all
void prepareOwnersByUnit(platform::Database &db, const QString &codcon, const QString &codsca,
                         OwnershipFilter::Role role, OwnershipFilter::View view);

}  // namespace Ownerships
