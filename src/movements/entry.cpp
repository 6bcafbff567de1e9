/*
 * Checks the values of a movement in two rounds and then writes them as database rows. The first
 * round, check, looks for missing, zero and negative values; amount text that does not read as a
 * number passes its tests and is caught by checkConfirmed. Both must have passed before save,
 * which would write unreadable amounts as 0. Blank amounts count as zero throughout. After taking
 * its numbers, save records one row, or four rows tied together through AMO_PUNT, inside a single
 * transaction. The zero tests and the writing share storedAmount, so a check judges the same euro
 * cents that are stored.
 */
#include "entry.h"

#include "movements.h"

#include "forms/fieldwidgets.h"
#include "shell/contatori.h"
#include "shell/funzioni.h"
#include "shell/typednumbers.h"

#include <QDate>
#include <QVariantMap>

#include <cmath>
#include <utility>
#include <vector>

namespace MovementEntry {

using platform::Database;
using platform::Icon;

namespace {

// Blank text is parsed as "0", so an empty box is a valid zero and an empty result is left for
// text that does not parse.
std::optional<double> typed(const QString &text) { return parseDecimal(text.trimmed().isEmpty() ? QStringLiteral("0") : text); }

// Unreadable text counts as not negative here; checkConfirmed is what refuses it.
bool isNegative(const QString &text)
{
    const std::optional<double> v = typed(text);
    return v && *v < 0.0;
}

Refusal stop(const QString &message, int field = NoFocus) { return Refusal{message, Icon::Critical, field}; }

// Falls back to 0.0 for unreadable text without reporting it, which is why checkConfirmed has to
// run before save.
double amountOf(const QString &text, bool euro) { return storedAmount(text, euro).value_or(0.0); }

double rateOf(const QString &text) { return typed(text).value_or(0.0); }

// Separates the kinds written as a single row from the invoice with its four rows; the checks and
// save all branch on it.
bool oneMovement(Kind kind) { return kind != Kind::Invoice; }

// The amounts and rates of a supplier invoice, each by the field that takes the focus.
std::vector<std::pair<const QString *, Focus>> invoiceBoxes(const Input &in)
{
    // The pointers refer to the fields of `in`, so the list must not outlive it. Both checks scan
    // in this order, so the first faulty box listed here gets the focus.
    return {{&in.taxable, TaxableField},
            {&in.cashRate, CashRateField},
            {&in.cashFund, CashFundField},
            {&in.vatRate, VatRateField},
            {&in.vat, VatField},
            {&in.exempt, ExemptField},
            {&in.withholdingRate, WithholdingRateField},
            {&in.withholding, WithholdingField},
            {&in.interest, InterestField},
            {&in.withholdingCharges, WithholdingChargesField},
            {&in.net, NetField},
            {&in.paymentCharges, PaymentChargesField}};
}

// The date boxes the kind writes, each by the field that takes the focus.
std::optional<Refusal> badDate(const Input &in)
{
    std::vector<std::pair<const QString *, Focus>> boxes;
    // A plain movement is stored with a null invoice date, so whatever is left in that box must
    // not block it.
    if (in.kind != Kind::Plain)
        boxes.emplace_back(&in.invoiceDate, InvoiceDateField);
    boxes.emplace_back(&in.movementDate, MovementDateField);
    if (oneMovement(in.kind)) {
        boxes.emplace_back(&in.valueDate, ValueDateField);
    } else {
        // Each of these dates is written as both movement date and value date of its row, so an
        // invoice has no separate value date to check.
        boxes.emplace_back(&in.withholdingDate, WithholdingDateField);
        boxes.emplace_back(&in.paymentDate, PaymentDateField);
    }
    for (const auto &[text, field] : boxes)
        if (badDateTyped(*text))
            return Refusal{kBadDate, Icon::None, field};
    return std::nullopt;
}

}  // namespace

std::optional<double> storedAmount(const QString &text, bool euro)
{
    const std::optional<double> v = typed(text);
    if (!v)
        return std::nullopt;
    // Lire are converted before rounding: 10000 lire give 10000 / 1936.27 = 5.1646, stored as
    // 5.16.
    return Arrotonda(euro ? *v : *v / kLireEuro, 2);
}

bool zeroAsStored(const QString &text, bool euro)
{
    // The test runs on the converted value, so 5 lire (0.0026 euro) count as zero while 5 euro do
    // not. Unreadable text gives false and is left to checkConfirmed.
    const std::optional<double> v = storedAmount(text, euro);
    return v && *v == 0.0;
}

// The zero test comes first, so "-0,001" is refused as a missing amount and not as a negative one.
// The invoice total is tested for its sign only: blank or zero passes here, since a plain movement
// may have none.
std::optional<Refusal> checkAmounts(const QString &amount, const QString &invoiceTotal, bool euro)
{
    // A zero amount would write a movement that moves nothing.
    if (zeroAsStored(amount, euro))
        return stop(QStringLiteral("Inserire importo movimento"), AmountField);
    // The side gives the direction: a negative amount would post against it.
    const QString negative = QStringLiteral("Importo negativo: inserire l'importo senza segno e scegliere Dare o Avere!");
    if (isNegative(amount))
        return stop(negative, AmountField);
    if (isNegative(invoiceTotal))
        return stop(negative, InvoiceTotalField);
    return std::nullopt;
}

std::optional<Refusal> check(Database &db, const Input &in, const std::function<void(const Refusal &)> &warn)
{
    // Runs before every other check and covers text that is typed but is no date; boxes left blank
    // are refused further down, each at its own place in the order.
    if (auto bad = badDate(in))
        return bad;
    if (in.codcon.isEmpty() && in.codsup.isEmpty())
        return stop(QStringLiteral("Selezionare Condominio o Supercondominio!"));
    if (in.codges.isEmpty())
        return stop(QStringLiteral("Selezionare la Gestione!"));
    // A year without a row or without a value reads as 0 and gives no warning. The warning does
    // not stop the entry.
    if (db.scalar(QStringLiteral("SELECT AGE_CHIUSA FROM ANGEST WHERE AGE_CODGES = ?"), {in.codges}).toInt() != 0)
        warn(Refusal{QStringLiteral("GESTIONE CHIUSA!"), Icon::Information});
    if (noDateTyped(in.movementDate))
        return stop(QStringLiteral("Inserire Data movimento!"), MovementDateField);
    if (oneMovement(in.kind)) {
        if (in.bank.isEmpty())
            return stop(QStringLiteral("Selezionare la Banca/Cassa!"));
        const QDate checked =
            db.scalar(QStringLiteral("SELECT ATI_DTVER FROM ANTIPMOV WHERE ATI_TIPMOV = ?"), {in.bank}).toDate();
        const QDate date = typedDate(in.movementDate);
        // The comparison is strict: with an account verified on the 31st, a movement dated the
        // 30th warns and one dated the 31st does not. If either date is missing the test is
        // skipped.
        if (checked.isValid() && date.isValid() && date < checked)
            warn(Refusal{QStringLiteral("Conto verificato al ") + DataTesto(checked), Icon::Information});
    }
    // Refuses only when both codes are empty; one of the two is enough to go on.
    if (in.account.isEmpty() && in.subAccount.isEmpty())
        return stop(QStringLiteral("Selezionare il Codice conto!"));
    if (in.causale.isEmpty())
        return stop(QStringLiteral("Selezionare la Causale!"), CausaleField);
    if (!in.debit && !in.credit)
        return stop(QStringLiteral("Selezionare Dare o Avere!"));
    if (oneMovement(in.kind) && noDateTyped(in.valueDate))
        return stop(QStringLiteral("Inserire Data valuta"), ValueDateField);
    if (in.kind != Kind::Plain && noDateTyped(in.invoiceDate))
        return stop(QStringLiteral("Inserire Data fattura"), InvoiceDateField);
    // Only a supplier's single movement must carry an invoice total. A plain one may leave it at
    // zero, and an invoice has its total computed in save.
    if (in.kind == Kind::Supplier && zeroAsStored(in.invoiceTotal, in.euro))
        return stop(QStringLiteral("Inserire Totale fattura"), InvoiceTotalField);
    if (oneMovement(in.kind)) {
        if (auto refused = checkAmounts(in.amount, in.invoiceTotal, in.euro))
            return refused;
    } else {
        // The taxable amount is the only invoice amount that must not be zero; the others may stay
        // blank, for example when nothing is withheld.
        if (zeroAsStored(in.taxable, in.euro))
            return stop(QStringLiteral("Inserire Imponibile"), TaxableField);
        for (const auto &[box, field] : invoiceBoxes(in))
            if (isNegative(*box))
                return stop(QStringLiteral("Gli importi della fattura non possono essere negativi!"), field);
        // Both accounts are required even if one of the amounts is zero, because save writes the
        // withholding row and the payment row in every case.
        if (in.withholdingBank.isEmpty() || in.paymentBank.isEmpty())
            return stop(QStringLiteral("Selezionare la Banca/Cassa (Spese Pag.ti)!"));
        if (noDateTyped(in.withholdingDate))
            return stop(QStringLiteral("Inserire Data movimento"), WithholdingDateField);
        if (noDateTyped(in.paymentDate))
            return stop(QStringLiteral("Inserire Data movimento"), PaymentDateField);
    }
    return std::nullopt;
}

std::optional<Refusal> checkConfirmed(const Input &in)
{
    // The blank is part of the prefix, so a causale that merely begins with "RITE" does not
    // qualify. An invoice's withholding account needs no such test, because save puts "RIT " in
    // front of its causale.
    const bool withholdingCausale = in.causale.left(4) == QLatin1String("RIT ");
    const QString numeric = QStringLiteral("Errore nella digitazione del campo numerico!");
    if (oneMovement(in.kind)) {
        if (in.bank == Movements::kWithholdings && !withholdingCausale)
            return stop(kNotWithholding);
        for (const auto &[box, field] : {std::pair{&in.amount, AmountField}, std::pair{&in.invoiceTotal, InvoiceTotalField}})
            if (!typed(*box))
                return stop(numeric, field);
        return std::nullopt;
    }
    // The payment movement's causale is "PAG ...": it is never a withholding.
    if (in.paymentBank == Movements::kWithholdings)
        return stop(kNotWithholding);
    for (const auto &[box, field] : invoiceBoxes(in))
        if (!typed(*box))
            return stop(numeric, field);
    return std::nullopt;
}

Saved save(Database &db, const Input &in)
{
    Saved saved;
    saved.cashRate = in.cashRate;
    saved.vatRate = in.vatRate;
    saved.withholdingRate = in.withholdingRate;
    // The counter call works on local copies of the causale and the total; the rows below are
    // filled from `in`.
    QString causale = in.causale;
    double total = amountOf(in.invoiceTotal, in.euro);
    const int count = oneMovement(in.kind) ? 1 : 4;
    // Called before the transaction below opens. For an invoice the index fixes the role: 0
    // withholding, 1 payment, 2 invoice, 3 counter-movement; the calls to `movement` rely on it.
    saved.numbers = NuoviNumeriMovimento(db, count, causale, total, saved.cashRate, saved.vatRate,
                                         saved.withholdingRate);
    // The bare number is what the messages show; storedNumber builds the form used as key again
    // when a row is filled.
    for (QString &n : saved.numbers)
        n = n.trimmed();

    const QString note = in.note.isEmpty() ? QStringLiteral(" ") : in.note;
    QVariantMap common{{QStringLiteral("AMO_CODSUP"), in.codsup},
                       {QStringLiteral("AMO_CODCON"), in.codcon},
                       {QStringLiteral("AMO_CODGES"), in.codges},
                       {QStringLiteral("AMO_NOTE"), note}};

    // Everything recorded from here to the commit stands or falls together, so an invoice cannot
    // end up with only some of its four rows.
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    if (oneMovement(in.kind)) {
        QVariantMap m = common;
        m.insert(QStringLiteral("AMO_CODMOV"), Movements::storedNumber(saved.numbers[0]));
        m.insert(QStringLiteral("AMO_CODFOR"), in.codfor);
        m.insert(QStringLiteral("AMO_TIPMOV"), in.bank);
        m.insert(QStringLiteral("AMO_DTMOV"), typedDate(in.movementDate));
        m.insert(QStringLiteral("AMO_DTVAL"), typedDate(in.valueDate));
        m.insert(QStringLiteral("AMO_CONTO"), in.account);
        m.insert(QStringLiteral("AMO_SOTTO"), in.subAccount);
        m.insert(QStringLiteral("AMO_CAUSALE"), in.causale);
        m.insert(QStringLiteral("AMO_IMPORTO"), amountOf(in.amount, in.euro));
        // Debit wins if both flags are set; check has made sure that at least one is.
        m.insert(QStringLiteral("AMO_DAAV"), in.debit ? QStringLiteral("D") : QStringLiteral("A"));
        m.insert(QStringLiteral("AMO_RIP"), in.flagRip);
        // A movement without supplier has no invoice, whatever the disabled date box holds.
        m.insert(QStringLiteral("AMO_DDFATT"), in.kind == Kind::Plain ? QDate() : typedDate(in.invoiceDate));
        m.insert(QStringLiteral("AMO_TOTFAT"), amountOf(in.invoiceTotal, in.euro));
        Movements::record(db, m);
        saved.causale = in.causale;
        saved.message = QStringLiteral("Inserito movimento ") + saved.numbers[0];
    } else {
        // Each part is converted and rounded on its own before it is added up. Two parts of 1000
        // lire become 0.52 each and sum to 1.04, while 2000 lire converted at once would give
        // 1.03, so the sums must be built from these rounded parts.
        const auto r = [&](const QString &text) { return amountOf(text, in.euro); };
        // With withholding 200, interest 0, charges 1.50, net 1020 and payment charges 2, this
        // gives 201.50, the payment 1022 and the invoice 1223.50. The transit account is then
        // debited 201.50 and 1022 and credited 1223.50; the clearing account is debited and
        // credited 1223.50.
        const double withholdingMovement = r(in.withholding) + r(in.interest) + r(in.withholdingCharges);
        const double paymentMovement = r(in.net) + r(in.paymentCharges);
        // The invoice is what the withholding and the payment pay out together, so the transit
        // account and the clearing account cancel out to the cent in either currency.
        const double invoiceTotal = Arrotonda(withholdingMovement + paymentMovement, 2);
        // The invoice row is the parent: the other three store its number in AMO_PUNT, in the same
        // form as its own AMO_CODMOV. It is known before the row exists because the numbers were
        // taken beforehand.
        const QString main = Movements::storedNumber(saved.numbers[2]);
        common.insert(QStringLiteral("AMO_DDFATT"), typedDate(in.invoiceDate));
        // None of the four rows carries an invoice total here; the computed total goes into
        // AMO_IMPORTO of the invoice row and of the counter-movement.
        common.insert(QStringLiteral("AMO_TOTFAT"), 0.0);
        // Repeated on the withholding, payment and invoice rows; the counter-movement does not get
        // them.
        QVariantMap copies{{QStringLiteral("AMO_IMPONIB"), r(in.taxable)},
                           {QStringLiteral("AMO_SPESPA"), r(in.exempt)},
                           {QStringLiteral("AMO_RITE"), r(in.withholding)},
                           {QStringLiteral("AMO_INTERESSI"), r(in.interest)}};
        // Fills what the four rows have in common and applies the exceptions by index: the
        // counter-movement (3) names no supplier, only the invoice (2) keeps the chosen AMO_RIP
        // while the rest get "Z", and only the invoice has an empty AMO_PUNT.
        const auto movement = [&](int index, const QString &bank, const QString &account, const QString &sub,
                                  const QString &causale, double amount, const QString &side, const QDate &date,
                                  const QDate &valueDate) {
            QVariantMap m = common;
            m.insert(QStringLiteral("AMO_CODMOV"), Movements::storedNumber(saved.numbers[index]));
            m.insert(QStringLiteral("AMO_CODFOR"), index == 3 ? QString() : in.codfor);
            m.insert(QStringLiteral("AMO_TIPMOV"), bank);
            m.insert(QStringLiteral("AMO_CONTO"), account);
            m.insert(QStringLiteral("AMO_SOTTO"), sub);
            m.insert(QStringLiteral("AMO_CAUSALE"), causale);
            m.insert(QStringLiteral("AMO_IMPORTO"), amount);
            m.insert(QStringLiteral("AMO_DAAV"), side);
            m.insert(QStringLiteral("AMO_DTMOV"), date);
            m.insert(QStringLiteral("AMO_DTVAL"), valueDate);
            m.insert(QStringLiteral("AMO_RIP"), index == 2 ? in.flagRip : QStringLiteral("Z"));
            m.insert(QStringLiteral("AMO_PUNT"), index == 2 ? QString() : main);
            return m;
        };
        const QString D = QStringLiteral("D");
        const QDate withholdingDate = typedDate(in.withholdingDate);
        const QDate paymentDate = typedDate(in.paymentDate);
        const QDate movementDate = typedDate(in.movementDate);

        // Written even when nothing was withheld, then with amount 0.
        QVariantMap w = movement(0, in.withholdingBank, Movements::kTransitAccount, Movements::kTransitSubAccount,
                                 QStringLiteral("RIT ") + in.causale, withholdingMovement, D, withholdingDate,
                                 withholdingDate);
        w.insert(copies);
        Movements::record(db, w);

        QVariantMap p = movement(1, in.paymentBank, Movements::kTransitAccount, Movements::kTransitSubAccount,
                                 QStringLiteral("PAG ") + in.causale, paymentMovement, D, paymentDate, paymentDate);
        p.insert(copies);
        Movements::record(db, p);

        // Uses the account chosen by the user, while the other three rows use the transit account.
        // The null date leaves the clearing movement without a value date.
        QVariantMap i = movement(2, Movements::kInvoiceClearing, in.account, in.subAccount, in.causale, invoiceTotal,
                                 D, movementDate, QDate());
        i.insert(copies);
        // The rates and the split of charges, fund and net are stored on the invoice row alone.
        // The cash rate keeps two decimals, the VAT rate is rounded to a whole number.
        i.insert(QStringLiteral("AMO_ALCASSA"), Arrotonda(rateOf(in.cashRate), 2));
        i.insert(QStringLiteral("AMO_CASSA"), r(in.cashFund));
        i.insert(QStringLiteral("AMO_ALIVA"), Arrotonda(rateOf(in.vatRate), 0));
        i.insert(QStringLiteral("AMO_IVA"), r(in.vat));
        // Rounded to two decimals first and then to a whole number, which can differ from rounding
        // once: 19.496 becomes 19.50 and then 20, where a single rounding gives 19.
        i.insert(QStringLiteral("AMO_ALRITE"), Arrotonda(Arrotonda(rateOf(in.withholdingRate), 2), 0));
        i.insert(QStringLiteral("AMO_SPPAG1"), r(in.withholdingCharges));
        i.insert(QStringLiteral("AMO_SPPAG2"), r(in.paymentCharges));
        i.insert(QStringLiteral("AMO_NETTO"), r(in.net));
        Movements::record(db, i);

        // This causale is also the one handed back in Saved, since the counter-movement is
        // recorded last.
        const QString counterCausale = QStringLiteral("CONTRO ") + in.causale;
        Movements::record(db, movement(3, Movements::kInvoiceClearing, Movements::kTransitAccount,
                                       Movements::kTransitSubAccount, counterCausale, invoiceTotal,
                                       QStringLiteral("A"), movementDate, QDate()));
        saved.causale = counterCausale;
        saved.message = QStringLiteral("Inseriti movimenti ") + saved.numbers.join(QLatin1Char('-'));
    }
    tx.commit();
    return saved;
}

}  // namespace MovementEntry
