/*
 * Prints a voucher as captions in one column and values in another, at heights fixed in the code.
 * The identifying rows come first; then v.invoice picks either the plain amounts or the breakdown
 * from taxable to total. Sheet places the rows and formats amounts in the voucher's currency,
 * while the rate prefixes, or blanks of the same width, keep the amounts of the breakdown in one
 * column.
 */
#include "voucher.h"

#include "forms/fieldwidgets.h"
#include "shell/funzioni.h"
#include "shell/typednumbers.h"

namespace {

constexpr double kCaptionX = 1000;
constexpr double kValueX = 3700;

// "", "0" and "0,00": an amount nobody entered.
bool noAmount(const QString &text)
{
    return text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("0,00");
}

class Sheet {
public:
    Sheet(platform::Printer &printer, bool lire) : printer_(printer), lire_(lire) {}

    // The value is placed by its own move, so its column does not depend on the length of the
    // caption.
    void row(double y, const QString &caption, const QString &value = {})
    {
        printer_.moveTo(kCaptionX, y);
        printer_.printText(caption);
        printer_.moveTo(kValueX, y);
        printer_.printText(value);
    }

    // The amount in the currency's format, right-aligned in `width` characters.
    QString amount(const QString &text, int width = 15) const
    {
        // A blank text is formatted as zero, while one that parseDecimal cannot read is printed as
        // it stands, only trimmed and aligned.
        const std::optional<double> v = parseDecimal(text.trimmed().isEmpty() ? QStringLiteral("0") : text);
        const QString shown = v ? (lire_ ? FormatoIntero(*v) : FormatoImporto(*v)) : text;
        return AllineaDestra(shown.trimmed(), width);
    }

private:
    platform::Printer &printer_;
    bool lire_;
};

const QString kNoRate = QStringLiteral("     ");

// The rate column of the VAT and withholding rows: always two blanks in front but for two characters.
QString ratePrefix(const QString &rate)
{
    // Rates "4" and "22" both give five characters, the width of kNoRate, so amounts with and
    // without a rate line up.
    return (rate.size() == 2 ? QStringLiteral(" ") : QStringLiteral("  ")) + rate + QStringLiteral("% ");
}

}  // namespace

void printVoucher(platform::Printer &printer, const Voucher &v)
{
    // Amounts are aligned by counting characters, which lines them up only in a font whose
    // characters are all equally wide.
    printer.setFontName(QStringLiteral("Courier new"));
    printer.setFontSize(12);
    Sheet s(printer, v.lire);

    s.row(1000, v.condominium ? QStringLiteral("Condominio") : QStringLiteral("Supercondominio"), v.owner);
    s.row(1400, QStringLiteral("Gestione"), v.year);
    if (v.hasSupplier)
        s.row(1800, QStringLiteral("Fornitore"), v.supplier);
    if (!noDateTyped(v.invoiceDate))
        s.row(2200, QStringLiteral("Fattura del"), v.invoiceDate);
    s.row(2600, QStringLiteral("Data movimento"), v.movementDate);
    s.row(3000, QStringLiteral("Num. movimento"), v.number);
    s.row(3400, QStringLiteral("Banca/Cassa"), v.bank);
    if (!noDateTyped(v.valueDate))
        s.row(3800, QStringLiteral("Data valuta"), v.valueDate);
    s.row(4200, QStringLiteral("Codice conto"), v.account);
    s.row(4600, QStringLiteral("D/A"), v.debit ? QStringLiteral("Dare") : QStringLiteral("Avere"));
    s.row(5000, QStringLiteral("Causale"), v.causale);

    if (!v.invoice) {
        if (!v.invoiceTotal.isEmpty())
            s.row(5400, QStringLiteral("Totale fattura"), s.amount(v.invoiceTotal));
        s.row(5800, QStringLiteral("Importo"), s.amount(v.amount));
        // The row hangs on the amount, not on the difference: with an empty amount text it is left
        // off, even if a difference is set.
        if (!v.amount.isEmpty())
            s.row(6200, QStringLiteral("Differenza"), s.amount(v.difference));
    } else {
        s.row(5400, QStringLiteral("Imponibile"), kNoRate + s.amount(v.taxable));
        if (!noAmount(v.cashFund)) {
            // The blanks shrink as the rate grows, so one to three characters fill the same five
            // places. A four-character rate such as "2,50" takes six, and its amount is narrowed
            // from 15 to 14, which keeps the row at 20 characters.
            switch (v.cashRate.size()) {
            case 1: s.row(5800, QStringLiteral("Cassa"), QStringLiteral("  ") + v.cashRate + QStringLiteral("% ") + s.amount(v.cashFund)); break;
            case 2: s.row(5800, QStringLiteral("Cassa"), QStringLiteral(" ") + v.cashRate + QStringLiteral("% ") + s.amount(v.cashFund)); break;
            case 3: s.row(5800, QStringLiteral("Cassa"), v.cashRate + QStringLiteral("% ") + s.amount(v.cashFund)); break;
            case 4: s.row(5800, QStringLiteral("Cassa"), v.cashRate + QStringLiteral("% ") + s.amount(v.cashFund, 14)); break;
            default: s.row(5800, QStringLiteral("Cassa")); break;
            }
        }
        s.row(6200, QStringLiteral("IVA"), ratePrefix(v.vatRate) + s.amount(v.vat));
        if (!noAmount(v.exempt))
            s.row(6600, QStringLiteral("Spese esenti"), kNoRate + s.amount(v.exempt));
        s.row(7000, QStringLiteral("Ritenuta"), ratePrefix(v.withholdingRate) + s.amount(v.withholding));
        if (!noAmount(v.interest))
            s.row(7400, QStringLiteral("Interessi"), kNoRate + s.amount(v.interest));
        if (!noAmount(v.withholdingCharges))
            s.row(7800, QStringLiteral("Spese"), kNoRate + s.amount(v.withholdingCharges));
        s.row(8200, QStringLiteral("Netto a pagare"), kNoRate + s.amount(v.net));
        if (!noAmount(v.paymentCharges))
            s.row(8600, QStringLiteral("Spese"), kNoRate + s.amount(v.paymentCharges));
        s.row(9000, QStringLiteral("Totale"), kNoRate + s.amount(v.total));
    }
    printer.endDoc();
}
