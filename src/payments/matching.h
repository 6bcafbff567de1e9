#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

namespace platform {
class Database;
}

// An owner's requests of payment matched with what he has paid, in the work tables TMPRICH (his
// requests), TMPPAGA (his payments summed per cause and unit) and TMPVERS (each request with what was
// paid on it and what is still due). The payment and requests windows, the summaries, notices and
// slips all read TMPVERS as filled here.
namespace Matching {

// One row of TMPVERS.
struct Request {
    qint64 id = 0;      // the row's rowid in TMPVERS
    QString codsup;     // '' on a condominium's request
    QString codcon;     // '' on a supercondominium's request
    QString codges;
    QString codcau;
    QString codcau1;    // the cause's sub-account under the payments account
    QString descr;
    QDate due;          // null when the request has none
    double asked = 0;   // euro, or whole lire
    QString unit;
    double paid = 0;    // paid so far on the same cause and unit
    double owed = 0;    // still due: asked less paid; negative for a credit of the owner
    QDate lastPaid;     // the latest payment on the same cause and unit, null when nothing was paid
    double confirmed = 0;
    bool covered = false;  // V: the whole amount due is confirmed
};

// Which rows to read back from TMPVERS.
struct Scope {
    QString unit;           // empty: every unit
    QString year;           // empty: every year
    QDate from, to;         // due dates, only when both are given
    bool openOnly = true;   // leave out the settled requests
};

// Which requests a run takes: those of condominiums and of supercondominiums together, or of one kind.
// A supercondominium's own requests are those of its own years (no condominium on the year).
enum class Groups { Both, Condominiums, Supercondominiums };

// One run of the matching. A request is matched with the payments of its own person, unit and cause,
// at any date; a payment whose cause is unknown counts for nothing.
struct Chain {
    QString owner;              // empty: every owner
    Groups groups = Groups::Both;
    bool lastPaid = true;       // the latest payment date of each match reaches TMPVERS
    bool lire = false;          // whole lire in TMPVERS: the request and the paid sum each converted
    // The question's condominium, supercondominium and year, where it has them: only the requests that
    // name them are read (ARI_CODCON, ARI_CODSUP, ARI_CODGES), and only the payments on their causes.
    // Each row of TMPVERS is the one an unfiltered run gives; a caller keeps to the same scope after.
    QString codcon;             // empty: any
    QString codsup;             // empty: any
    QString year;               // empty: any
    bool filtered() const { return !codcon.isEmpty() || !codsup.isEmpty() || !year.isEmpty(); }
};

// Empties the three work tables and fills them, in one transaction, as the chain says. Rows go into
// TMPVERS in the order of requests().
void fill(platform::Database &db, const Chain &chain);

// Every year, unit, condominium and supercondominium of the owner, with the last payment dates.
void fill(platform::Database &db, const QString &owner, bool lire);

// Empties the matching's work tables: no owner's requests are loaded.
void clear(platform::Database &db);

// Within two cents (or two lire) of zero either way a request counts as settled.
bool settled(double owed);

// Which rows of TMPVERS a print keeps.
enum class Kept {
    Owed,         // something is owed or overpaid: what is owed, rounded to cents, is not 0
    Unconfirmed,  // every request nobody has confirmed in the payment window
};

// The print's choice over TMPVERS. The due dates select requests only: payments count at any date.
struct Selection {
    Groups groups = Groups::Condominiums;  // Condominiums or Supercondominiums
    Kept kept = Kept::Owed;
    QString group;   // the condominium or supercondominium; empty: all of the kind
    QString year;    // empty: every year
    QDate from, to;  // due dates, only when both are given
};

// The conditions, joined by AND, that pick the selection's rows of TMPVERS; the caller's query joins
// the request's year as ANGEST. Their values are appended to PARAMS.
QString selected(const Selection &selection, QVariantList &params);

// The rows of TMPVERS in scope, in a total order: due date (requests without one last), year, cause,
// unit, then supercondominium and condominium.
std::vector<Request> requests(platform::Database &db, const Scope &scope = {});

}  // namespace Matching
