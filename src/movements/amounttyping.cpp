#include "amounttyping.h"

#include "platform/msgbox.h"
#include "shell/funzioni.h"
#include "shell/typednumbers.h"

#include <QLineEdit>

#include <cmath>
#include <optional>

namespace {

// The value of a text with thousands dots and a decimal comma, however many digits it holds.
std::optional<double> plainValue(const QString &text)
{
    QString plain = TogliPunti(text);
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = plain.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

bool tooLarge(const QString &text)
{
    const std::optional<double> v = plainValue(text);
    return v && std::fabs(*v) > kMaxAmount;
}

void refuseLarge(QLineEdit *box)
{
    platform::MsgBox(QStringLiteral("Valore massimo 9.999.999.999,99!"), platform::Buttons::Ok, platform::Icon::Critical);
    box->clear();
    box->setFocus();
}

}  // namespace

bool typedInAmount(QLineEdit *box, const QString &key)
{
    const QString before = box->text();
    if (!before.isEmpty() && before != QLatin1String(",") && before != QLatin1String("-") && !parseDecimal(before)) {
        if (tooLarge(before)) {
            refuseLarge(box);
        } else {
            platform::MsgBox(QStringLiteral("Errore nella digitazione!"), platform::Buttons::Ok, platform::Icon::Critical);
            box->setText(QStringLiteral("0"));
        }
        return true;  // the key that met the wrong text is dropped
    }
    // The value the key would make, in place of the selection or at the cursor.
    const int start = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    const int length = box->hasSelectedText() ? static_cast<int>(box->selectedText().size()) : 0;
    const QString after = QString(before).replace(start, length, key);
    if (tooLarge(after)) {
        refuseLarge(box);
        return true;
    }
    return false;
}
