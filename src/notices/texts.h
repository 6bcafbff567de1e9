#pragma once

#include "forms/selectors.h"
#include "platform/database.h"
#include "shell/refusal.h"

#include <QString>

#include <optional>
#include <variant>

// The stored letter texts of condominiums and supercondominiums (ANTESTI) and what the prints take of
// them: the heading of the owner and the body as printed lines.
namespace Texts {

// The body as printed: every line starts with 8 blanks, a final line break gives a last line of 8
// blanks, an empty text one line of 8 blanks. PLAIN is the text without formatting.
QString CorpoLettera(const QString &plain);
// The same for a stored text, its rich text reduced to plain text; a code that finds no text is an
// empty text.
QString CorpoLettera(platform::Database &db, const QString &code);
// The plain text of a body as the editor stores it.
QString plainText(const QString &stored);

// The texts of a condominium (super false) or a supercondominium, in the order they were written.
Choices of(platform::Database &db, bool super, const QString &code);

// A new text of the condominium (super false) or supercondominium CODE; returns its code, or the refusal
// when no code is left.
std::variant<QString, Refusal> insert(platform::Database &db, bool super, const QString &code,
                                      const QString &descr, const QString &body);
void update(platform::Database &db, const QString &codtes, const QString &descr, const QString &body);
void remove(platform::Database &db, const QString &codtes);

inline const QString kNoCodeLeft = QStringLiteral("Numero massimo di testi raggiunto!");

// The heading of a condominium or supercondominium as the letters print it, empty texts for Null
// fields and "S" for a Null side.
struct Heading {
    QString lines[3];
    QString side = QStringLiteral("S");
    QString postcode;
    QString city;
    QString province;

    // Blanks before the heading: 8 on the left ("S" exactly), else 52, above the address.
    int indent() const { return side == QLatin1String("S") ? 8 : 52; }
};
Heading headingOf(platform::Database &db, bool super, const QString &code);

}  // namespace Texts
