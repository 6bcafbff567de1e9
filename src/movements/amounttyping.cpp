#include "amounttyping.h"

#include "forms/fieldwidgets.h"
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

// The box is mended before its message shows: the focus the message box takes makes the window
// leave the box, and a leave that met the wrong text again would tell it a second time. It is given back
// once the leaving that met the text, if any, is over.
void refuseLarge(QLineEdit *box)
{
    box->clear();
    refuseValue(QStringLiteral("Valore massimo 9.999.999.999,99!"), box);
}

}  // namespace

bool typedInAmount(QLineEdit *box, const QString &key, const QString &zero)
{
    const QString before = box->text();
    if (!before.isEmpty() && before != QLatin1String(",") && before != QLatin1String("-") && !parseDecimal(before)) {
        amountInBox(box, zero);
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

double amountInBox(QLineEdit *box, const QString &zero)
{
    const QString text = box->text().trimmed();
    if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String(","))
        return 0.0;
    if (const std::optional<double> v = parseDecimal(text))
        return *v;
    // Pasted or half-typed text is never read in part.
    if (tooLarge(text)) {
        refuseLarge(box);
    } else {
        // Met while typing in the box, or by an action asked by a key from inside it: the zero comes back
        // selected, so that the next key replaces it. Met as the box is left, the focus goes on.
        const bool typing = box->hasFocus();
        box->setText(zero);
        platform::MsgBox(QStringLiteral("Errore nella digitazione!"), platform::Buttons::Ok, platform::Icon::Critical);
        if (typing)
            focusRefused(box);
    }
    return 0.0;
}
