#pragma once

#include <QDate>
#include <QString>

namespace platform {
class Database;
}

// The certifications of the fees subject to withholding that an agent paid in a year.
namespace Certifications {

// Whose certifications, for which year, dated when.
struct Request {
    bool super = false;  // the supercondominium's own movements, else the condominium's
    QString code;        // the agent's code: 3 digits, or 2 for a supercondominium
    int year = 0;        // the year of the payment line
    QDate date;          // the certification date; null when the box is left empty
};

// Refills TMPCERTIF with one row per invoice line of the agent and payment line of it ("PAG") made from a
// bank or cash account in the year, suppliers with a withholding cause only, ordered by supplier and
// payment date; returns the rows written.
int fill(platform::Database &db, const Request &request);

// "stCertifE" or "stCertifL".
QString templateName(bool lire);

inline const QString kTitle = QStringLiteral("Stampa certificazione dei compensi assoggettati a ritenuta alla fonte");

}  // namespace Certifications
