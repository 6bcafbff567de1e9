#pragma once

#include "shell/refusal.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The records of the communication file of deductible building expenses for the tax agency: header "0",
// records "1" for a unit or a beneficiary, trailer "9"; 1798 characters each. Values in, characters out:
// nothing here reads the database.
//
// The agency takes only the characters 0x20 to 0x60 once upper-cased. Accented vowels become the vowel and
// an apostrophe ("À" gives "A'") before a field is padded; any other character outside that range is
// refused with a message naming the field and the character.
namespace AmcRecords {

inline constexpr int kLength = 1798;

// A text field: trailing blanks removed, upper-cased when asked, accented vowels spelt out, then filled
// with blanks and cut to WIDTH.
QString text(const QString &value, int width, bool upper = true);
// A whole amount: its digits filled on the left with "0" and cut to the last nine.
QString amount(qint64 value);
// The first character of the field outside what the agency takes, as a refusal naming LABEL; nothing when
// every character goes.
std::optional<Refusal> checkCharacters(const QString &field, const QString &label);

// A whole euro amount as registered: to the cent first, so that 1234,50 stored as a sum of cents is a
// tie, then half to even.
qint64 wholeEuro(double amount);

// The beneficiaries' amounts of a unit's REGISTERED amount by their SHARES: the registered amount divided
// by the shares' sum, times each share, half to even; the last beneficiary takes what is left, so that the
// amounts add up to the registered amount. One beneficiary takes it all.
std::vector<qint64> beneficiaryAmounts(qint64 registered, const std::vector<int> &shares);

enum class Sending { Ordinary, Replacement, Cancellation };

// The values of the header and the trailer.
struct Header {
    Sending sending = Sending::Ordinary;
    QString protocol;  // written only for a replacement or a cancellation
    QString adminTaxCode;
    bool naturalPerson = true;
    // Natural person.
    QString surname;
    QString firstName;
    QString sex;
    QDate birthDate;
    QString birthPlace;
    QString birthProvince;
    // Legal person.
    QString legalName;
    QString domicileCity;
    QString domicileProvince;
    QString condominiumTaxCode;
    QString municipalityCode;
    QString expenseYear;
    bool otherIntermediary = false;
    QString intermediaryTaxCode;
    QString email;
};

// The values every record "1" shares.
struct Common {
    QString worksKind;  // AGE_TIPINT: its first character is written
    bool sameYear = true;  // the year's start falls in the expense year
    qint64 bankTransfers = 0;
    qint64 otherExpenses = 0;
};

// Where a unit lies: its staircase and descriptions, or its cadastral data.
struct Place {
    QString codint;  // names the unit in a refusal
    QString staircase;
    QString descr;
    QString cadastreType;  // ACO_TU
    QString urbanSection;  // ACO_SEZURB
    QString sheet;
    QString parcel;
    QString parcel2;
    QString subUnit;
};

struct Beneficiary {
    QString taxCode;
    QString kind;  // APR_TIPOBENEFIC: its first character is written
    qint64 amount = 0;
};

// Each builder writes the record into OUT, or refuses a character and leaves OUT as it was.
std::optional<Refusal> header(const Header &values, QString &out);
std::optional<Refusal> trailer(const Header &values, QString &out);
std::optional<Refusal> unitRecord(const Common &common, const Place &place, qint64 registered, QString &out);
// ADVANCES: the unit's registered advances, which say whether the expense is already covered.
std::optional<Refusal> beneficiaryRecord(const Common &common, const Place &place, const Beneficiary &beneficiary,
                                         qint64 registered, qint64 advances, QString &out);

// The file's bytes: every record followed by CR LF.
QByteArray fileBytes(const QStringList &records);

}  // namespace AmcRecords
