#pragma once

#include "texts.h"

#include "payments/dues.h"
#include "platform/database.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {
class Printer;
}

// The letters drawn straight on the printer, line by line in "Courier new" 10, columns made by
// leading blanks: notices and reminders with the amounts due, and circulars.
namespace Letters {

// A recipient of a circular, as the recipients' work table holds him.
struct Recipient {
    QString code;
    QString title;
    QString surname;
    QString name;
    QString addressB;
    QString addressA;
    QString postcode;
    QString city;
    QString province;
};

// The lines of one notice: heading, address, body, up to 15 instalment rows and the total. VOLUME is the
// Olmeto edition's section (empty in the standard edition).
QStringList noticeLines(const Texts::Heading &heading, const Dues::DovutoProprietario &owner, const QString &body,
                        bool noLire, bool olmeto, const QStringList &volume = {});
// The lines of one circular: heading, address and body.
QStringList circularLines(const Texts::Heading &heading, const Recipient &person, const QString &body, bool olmeto,
                          const QStringList &volume = {});

// The Olmeto edition's volume lines of a person: the conventional volume of the units he holds as
// principal owner, in total and unit by unit (notices: table '0029'; circulars: table '0023').
QStringList noticeVolume(platform::Database &db, const QString &codper);
QStringList circularVolume(platform::Database &db, const QString &codper);

// Prints the lines as one document: a new sheet whenever the next line would pass the bottom.
void printLetter(platform::Printer &printer, const QStringList &lines);

// One notice per owner, each a print job of its own on the printer, counted on the print's progress
// (PrintCount). A printer failure throws platform::PrintError and a stop the user asks
// platform::WorkStopped: the letters already handed to the printer stay printed, the one under way and
// every later one are not.
void StModA4(platform::Database &db, platform::Printer &printer, const Texts::Heading &heading,
             const QString &textCode, const std::vector<Dues::DovutoProprietario> &owners, bool noLire, bool olmeto);
// One circular per recipient, each a print job of its own on the printer; counted, failures and stops as
// StModA4.
void StCirco(platform::Database &db, platform::Printer &printer, const Texts::Heading &heading,
             const QString &textCode, const std::vector<Recipient> &recipients, bool olmeto);

}  // namespace Letters
