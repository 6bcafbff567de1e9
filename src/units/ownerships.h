#pragma once

#include "shell/refusal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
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

// Why a row cannot be deleted before the confirmation; nothing when it may.
std::optional<Refusal> deletionRefusal(platform::Database &db, const QString &prisec, const QString &codint);
// After the confirmation: the payments and requests that keep it; nothing when none.
std::optional<Refusal> relatedData(platform::Database &db, const QString &codper, const QString &codint);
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

// The consistency check of a condominium's ownerships over the rows the list shows, in its order:
// the first rule broken, with the list's row concerned (the sale date before the purchase date, or
// the first row of the unit concerned; -1 when the list does not show it). Nothing when every rule
// holds or there is nothing to examine (an empty list, a condominium without units).
struct ListRow {
    QString codint;
    QString dtacq;  // ISO text
    QString dtven;
};
std::optional<Refusal> check(platform::Database &db, const QString &codcon, const std::vector<ListRow> &listRows);

// The stored queries of the two prints.
void preparePhoneBook(platform::Database &db, const QString &codcon, OwnershipFilter::Role role);  // "" = all
void prepareOwnersByUnit(platform::Database &db, const QString &codcon, const QString &codsca,
                         OwnershipFilter::Role role, OwnershipFilter::View view);

}  // namespace Ownerships
