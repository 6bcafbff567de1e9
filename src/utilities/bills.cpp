/*
 * Checks a utility bill as typed and turns it into accounting movements. The check stops at the
 * first refusal and, for the split account, collects the target accounts and their quotas; the
 * posting relies on that result and on amounts already proved readable. It takes its movement
 * numbers first, then opens one transaction, builds each row as a map of columns and hands it to
 * Movements::record. An ordinary supplier's bill becomes one movement, a withholding supplier's
 * becomes four: two payments, the invoice and a contra line. On the split account either shape
 * gains a clearing line and one line for each target.
 */
#include "bills.h"

#include "forms/fieldwidgets.h"
#include "movements/movements.h"
#include "shell/contatori.h"
#include "shell/funzioni.h"
#include "shell/typednumbers.h"

#include <QDate>
#include <QVariantMap>

#include <cmath>

namespace Bills {

using platform::Database;
using platform::Icon;

namespace Math {

// Rounds only at the end: 100 with quota 250 out of 1000 gives 0.1 times 250, that is 25.00. The
// sum must not be 0, which check ensures by refusing a split criterion whose quotas add up to
// nothing.
double share(double amount, qint64 totalQuota, qint64 quota)
{
    return Arrotonda(amount / static_cast<double>(totalQuota) * static_cast<double>(quota));
}

// The two roundings are not the same as one: 20.504 becomes 20.50 and then, half to even, 20,
// while a single rounding to a whole number would give 21.
int wholeRate(double rate) { return static_cast<int>(Arrotonda(Arrotonda(rate, 2), 0)); }

}  // namespace Math

namespace {

const QString kMaxMessage = QStringLiteral("Valore massimo 9.999.999.999,99!");
const QString kTypingMessage = QStringLiteral("Errore nella digitazione!");
const QString kNoSplitCriterion =
    QStringLiteral("Per questo sottoconto non è stato ancora definito il criterio di frazionamento!");

Refusal refuse(const QString &message, int field = NoFocus) { return Refusal{message, Icon::Critical, field}; }

// An amount box read as the window shows it; an empty box is 0.
std::optional<double> readAmount(const QString &text)
{
    return parseDecimal(text.trimmed().isEmpty() ? QStringLiteral("0") : text);
}

// A text that does not read becomes 0 without a word, so post may use this only on boxes that
// check has already passed through unreadable or required.
double amountOf(const QString &text) { return Arrotonda(readAmount(text).value_or(0.0)); }

// A box that does not read as an amount: past the largest amount, or no number at all.
std::optional<Refusal> unreadable(const QString &text, int field)
{
    if (readAmount(text))
        return std::nullopt;
    QString plain = TogliPunti(text.trimmed());
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = plain.toDouble(&ok);
    return refuse(ok && std::fabs(v) > kMaxAmount ? kMaxMessage : kTypingMessage, field);
}

// An amount that must be given: empty or worth 0 is refused with the box's own message.
std::optional<Refusal> required(const QString &text, const QString &message, int field)
{
    // An empty box reads as 0 and would pass unreadable, so it is caught here, before the text is
    // parsed.
    if (text.trimmed().isEmpty())
        return refuse(message, field);
    if (auto bad = unreadable(text, field))
        return bad;
    // Nothing once rounded to cents ("0,001") would post a line that moves nothing.
    if (MovementEntry::zeroAsStored(text, true))
        return refuse(message, field);
    return std::nullopt;
}

bool noDate(const QString &date) { return noDateTyped(date); }

// A date box that holds digits but no date (half typed, impossible, pasted).
std::optional<Refusal> badDate(const QString &date, int field)
{
    // An empty mask is not a bad date and passes here; check refuses it further on, with the
    // message that belongs to that box.
    if (badDateTyped(date))
        return Refusal{kBadDate, Icon::None, field};
    return std::nullopt;
}

}  // namespace

// The order of the tests decides which message the user sees when several things are wrong. The
// result in checked is emptied on entry and filled only by the last block, so a refusal never
// leaves targets behind. A caller may go on to post only with the values of a run that returned
// nothing.
std::optional<Refusal> check(Database &db, const Input &in, const std::function<void(const Refusal &)> &warn,
                             Checked &checked)
{
    checked = Checked{};
    // A box holding digits that make no date is refused first, as leaving it would have been: every date is
    // checked again before the write.
    for (auto [date, field] : {std::pair{&in.invoiceDate, InvoiceDateField}, std::pair{&in.movementDate, MovementDateField},
                               std::pair{&in.valueDate, ValueDateField},
                               std::pair{&in.withholdingDate, WithholdingDateField},
                               std::pair{&in.paymentDate, PaymentDateField}})
        if (auto bad = badDate(*date, field))
            return bad;
    if (in.codsup.isEmpty() && in.codcon.isEmpty())
        return refuse(QStringLiteral("Selezionare Condominio o Supercondominio!"));
    if (in.codges.isEmpty())
        return refuse(QStringLiteral("Selezionare la Gestione!"), YearField);
    // A missing or NULL flag converts to 0 and counts as an open year. A closed one only warns:
    // the bill can still be posted.
    if (db.scalar(QStringLiteral("SELECT AGE_CHIUSA FROM ANGEST WHERE AGE_CODGES = ?"), {in.codges}).toInt() != 0)
        warn(Refusal{QStringLiteral("GESTIONE CHIUSA!"), Icon::Information});
    if (noDate(in.movementDate))
        return refuse(QStringLiteral("Inserire Data movimento!"), MovementDateField);
    // This date and the next are required before the kind of supplier is looked at, so a bill
    // posted as a single movement needs them filled too.
    if (noDate(in.withholdingDate))
        return refuse(QStringLiteral("Inserire Data movimento"), WithholdingDateField);
    if (noDate(in.paymentDate))
        return refuse(QStringLiteral("Inserire Data movimento"), PaymentDateField);

    if (in.withholdingSupplier) {
        if (auto r = required(in.taxable, QStringLiteral("Inserire Imponibile"), TaxableField))
            return r;
        if (in.withholdingBank.isEmpty() || in.paymentBank.isEmpty())
            return refuse(QStringLiteral("Selezionare la Banca/Cassa (Spese Pag.ti)!"));
        // The payment line's causale is "PAG ...": it is never a withholding.
        if (in.paymentBank == Movements::kWithholdings)
            return refuse(QStringLiteral("Non è una ritenuta: scegliere un'altra Banca/Cassa!"));
        // These boxes may be empty or 0, unlike the taxable amount, but they must read: amountOf
        // would otherwise post an unreadable one as 0. They share NoFocus, so the refusal does not
        // point to a box.
        for (const QString *box : {&in.cashRate, &in.cashFund, &in.vatRate, &in.vat, &in.exempt, &in.withholdingRate,
                                   &in.withholding, &in.interest, &in.withholdingCharges, &in.net, &in.paymentCharges})
            if (auto bad = unreadable(*box, NoFocus))
                return bad;
    } else {
        if (in.bank.isEmpty())
            return refuse(QStringLiteral("Selezionare la Banca/Cassa!"), BankField);
        // The withholdings account is accepted only for a causale that starts with "RIT " and its
        // space: "RIT LUCE" passes, "RITENUTA" does not. An empty causale is refused here too,
        // ahead of its own test below.
        if (in.bank == Movements::kWithholdings && !in.causale.startsWith(QLatin1String("RIT ")))
            return refuse(QStringLiteral("Non è una ritenuta: scegliere un'altra Banca/Cassa!"));
    }

    const QDate verified =
        db.scalar(QStringLiteral("SELECT ATI_DTVER FROM ANTIPMOV WHERE ATI_TIPMOV = ?"), {in.bank}).toDate();
    // Strictly earlier: for an account verified on the 31st, a movement of the 30th warns and one
    // of the 31st does not. An account without a verification date gives an invalid QDate and no
    // warning.
    if (verified.isValid() && typedDate(in.movementDate) < verified)
        warn(Refusal{QStringLiteral("Conto verificato al ") + verified.toString(QStringLiteral("dd/MM/yyyy")),
                     Icon::Information});

    // Refused only when both codes are empty; either one alone is enough to go on.
    if (in.account.isEmpty() && in.subAccount.isEmpty())
        return refuse(QStringLiteral("Selezionare il codice conto!"), SubAccountField);
    if (in.causale.isEmpty())
        return refuse(QStringLiteral("Selezionare la causale!"), CausaleField);
    if (!in.debit && !in.credit)
        return refuse(QStringLiteral("Selezionare dare o avere!"), DebitField);
    if (noDate(in.valueDate))
        return refuse(QStringLiteral("Inserire data valuta!"), ValueDateField);
    if (noDate(in.invoiceDate))
        return refuse(QStringLiteral("Inserire data fattura!"), InvoiceDateField);
    // A withholding supplier's bill is posted from the invoice detail: these two boxes are not its.
    if (!in.withholdingSupplier) {
        if (auto r = required(in.invoiceTotal, QStringLiteral("Inserire totale fattura!"), InvoiceTotalField))
            return r;
        if (auto r = required(in.amount, QStringLiteral("Inserire importo movimento!"), AmountField))
            return r;
    }

    if (in.account == kSplitAccount) {
        auto q = db.query(QStringLiteral("SELECT ACN_CONTO, ACN_SOTTO, IFNULL(ACN_QUOTAF, 0) FROM ANCONS "
                                         "WHERE ACN_CODGES = ? AND ACN_CONTOF = ? AND ACN_SOTTOF = ? "
                                         "ORDER BY ACN_CONTO, ACN_SOTTO"),
                          {in.codges, in.account, in.subAccount});
        // The order of the query becomes the order in which post hands numbers to the targets. A
        // NULL quota counts as 0 and its target stays in the list.
        while (q.next()) {
            checked.targets.push_back(Target{q.text(0), q.text(1), q.integer(2)});
            checked.totalQuota += q.integer(2);
        }
        // Shares are divided by the quotas' sum: a criterion that sums to nothing has no shares.
        if (checked.targets.empty() || checked.totalQuota <= 0) {
            // Targets may have been collected before their quotas turned out to add up to nothing,
            // so the partial result is dropped before refusing.
            checked = Checked{};
            return refuse(kNoSplitCriterion, SupplyCodeField);
        }
    }
    return std::nullopt;
}

namespace {

// The allocation flag of an account: "S" when its own row names no millesimal table; "Z" when it
// names one or the chart has no row for the account.
QString flagOfAccount(Database &db, const QString &year, const QString &account)
{
    // IFNULL turns a NULL table into "~", which is not empty, so NULL gives "Z" just as a named
    // table does. "S" needs a row whose table is stored as an empty text.
    const QVariant table =
        db.scalar(QStringLiteral("SELECT IFNULL(ACN_CODTBM, '~') FROM ANCONS "
                                 "WHERE ACN_CODGES = ? AND ACN_CONTO = ? AND ACN_SOTTO = ''"),
                  {year, account});
    return table.isValid() && table.toString().isEmpty() ? QStringLiteral("S") : QStringLiteral("Z");
}

// Builds the rows of one bill. It keeps references to the database and the input, so it must not
// outlive either; post holds it as a local. It takes no numbers itself: the caller passes those
// already drawn.
class Writer {
public:
    Writer(Database &db, const Input &in) : db_(db), in_(in) {}

    // Gives the columns that every row of a bill has in common. Dates and the pointer to the main
    // movement are left to the caller, because they differ from row to row. AMO_TOTFAT starts at 0
    // and only the single movement replaces it with the invoice total.
    QVariantMap line(const QString &number, const QString &codfor, const QString &bank, const QString &account,
                     const QString &sub, const QString &causale, double amount, const QString &side,
                     const QString &rip) const
    {
        return QVariantMap{{QStringLiteral("AMO_CODMOV"), number},
                           {QStringLiteral("AMO_CODSUP"), in_.codsup},
                           {QStringLiteral("AMO_CODCON"), in_.codcon},
                           {QStringLiteral("AMO_CODGES"), in_.codges},
                           {QStringLiteral("AMO_CODFOR"), codfor},
                           {QStringLiteral("AMO_TIPMOV"), bank},
                           {QStringLiteral("AMO_CONTO"), account},
                           {QStringLiteral("AMO_SOTTO"), sub},
                           {QStringLiteral("AMO_CAUSALE"), causale},
                           {QStringLiteral("AMO_IMPORTO"), amount},
                           {QStringLiteral("AMO_DAAV"), side},
                           {QStringLiteral("AMO_RIP"), rip},
                           {QStringLiteral("AMO_NOTE"), note()},
                           {QStringLiteral("AMO_TOTFAT"), 0.0}};
    }

    QString note() const { return in_.note.isEmpty() ? QStringLiteral(" ") : in_.note; }

    // The clearing line that takes the amount back off the split sub-account, and each target's share.
    void spread(const QStringList &numbers, int first, const QString &main, double amount, const QString &clearSide,
                const QString &targetSide, const Checked &checked)
    {
        const QDate movement = typedDate(in_.movementDate);
        const QDate value = typedDate(in_.valueDate);
        const QDate invoice = typedDate(in_.invoiceDate);
        // The argument is a copy, so each row gets its own dates. AMO_PUNT ties the clearing line
        // and the targets to the main movement's number.
        const auto dated = [&](QVariantMap m) {
            m.insert(QStringLiteral("AMO_DTMOV"), movement);
            m.insert(QStringLiteral("AMO_DTVAL"), value);
            m.insert(QStringLiteral("AMO_DDFATT"), invoice);
            m.insert(QStringLiteral("AMO_PUNT"), main);
            return m;
        };
        // With 100.00 in debit on the split sub-account, this line puts 100.00 in credit on the
        // same sub-account, and targets with quotas 60 and 40 then take 60.00 and 40.00 in debit.
        // The cost ends on the targets and the split sub-account returns to zero.
        Movements::record(db_, dated(line(numbers[first], QString(QLatin1String("")), Movements::kInvoiceClearing,
                                          kSplitAccount, in_.subAccount, in_.causale, amount, clearSide,
                                          QStringLiteral("Z"))));
        // The clearing line has used numbers[first], so the list must hold one more number for
        // each target after it. With first at 4 and three targets, the targets take positions 5, 6
        // and 7.
        int n = first + 1;
        for (const Target &t : checked.targets) {
            const double share = Math::share(amount, checked.totalQuota, t.quota);
            Movements::record(db_, dated(line(numbers[n++], QString(QLatin1String("")), Movements::kInvoiceClearing,
                                              t.account, t.subAccount, in_.causale, share, targetSide,
                                              flagOfAccount(db_, in_.codges, t.account))));
        }
    }

private:
    Database &db_;
    const Input &in_;
};

// Draws all the numbers a bill needs in one call and turns them into their stored form, so they
// can go straight into AMO_CODMOV and AMO_PUNT. The rates are passed through posted, which is how
// the caller gets them back completed.
QStringList takeNumbers(Database &db, int count, const Input &in, double amount, Posted &posted)
{
    QString causale = in.causale;
    // A single movement leaves the counter's default rates as they are; an invoice stores its own.
    posted.cashRate = in.withholdingSupplier ? in.cashRate : QString();
    posted.vatRate = in.withholdingSupplier ? in.vatRate : QString();
    posted.withholdingRate = in.withholdingSupplier ? in.withholdingRate : QString();
    QStringList numbers = NuoviNumeriMovimento(db, count, causale, amount, posted.cashRate, posted.vatRate,
                                               posted.withholdingRate);
    for (QString &n : numbers)
        n = Movements::storedNumber(n);
    return numbers;
}

// Joins only the first count numbers, without their padding, as in "12-13-14-15". The list must
// hold at least that many.
QString joined(const QStringList &numbers, int count)
{
    QStringList plain;
    for (int i = 0; i < count; ++i)
        plain << numbers[i].trimmed();
    return plain.join(QLatin1Char('-'));
}

}  // namespace

// The numbers are drawn before the transaction opens, and their count must match the rows written
// below. An exception from any write leaves the function before commit, so posted is returned only
// for a bill written in full.
Posted post(Database &db, const Input &in, const Checked &checked)
{
    Posted posted;
    posted.withholding = in.withholdingSupplier;
    const bool split = in.account == kSplitAccount;
    const int targets = split ? static_cast<int>(checked.targets.size()) : 0;
    const QString debitCode = QStringLiteral("D");
    const QString creditCode = QStringLiteral("A");
    // check ensures that at least one side is chosen; if both are, debit wins. Only the single
    // movement uses this choice: the four lines of a withholding bill have fixed sides.
    const QString chosen = in.debit ? debitCode : creditCode;
    const QString opposite = in.debit ? creditCode : debitCode;
    Writer w(db, in);

    if (!in.withholdingSupplier) {
        const double amount = amountOf(in.amount);
        const double total = amountOf(in.invoiceTotal);
        // One number for the movement, one for the clearing line and one for each target: three
        // targets need five. Without a split a single number is enough.
        const QStringList numbers = takeNumbers(db, split ? 2 + targets : 1, in, total, posted);
        platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
        QVariantMap m = w.line(numbers[0], in.codfor, in.bank, in.account, in.subAccount, in.causale, amount, chosen,
                               split ? QStringLiteral("Z") : in.flagRip);
        m.insert(QStringLiteral("AMO_DTMOV"), typedDate(in.movementDate));
        m.insert(QStringLiteral("AMO_DTVAL"), typedDate(in.valueDate));
        m.insert(QStringLiteral("AMO_DDFATT"), typedDate(in.invoiceDate));
        m.insert(QStringLiteral("AMO_TOTFAT"), total);
        Movements::record(db, m);
        // The split spreads the amount moved, not the invoice total, which may differ. The
        // clearing line takes the side opposite to the chosen one, so a bill in credit is spread
        // as the mirror of one in debit.
        if (split)
            w.spread(numbers, 1, numbers[0], amount, opposite, chosen, checked);
        // Inside the same transaction as the movement, so the supply's last amounts change only if
        // the movement is written.
        db.exec(QStringLiteral("UPDATE TBENEL SET TEN_IMPFAT = ?, TEN_IMPMOV = ? WHERE TEN_CODENE = ?"),
                {total, amount, in.supply});
        tx.commit();
        posted.numbers = numbers;
        posted.message = QStringLiteral("Inserito movimento ") + numbers[0].trimmed();
        return posted;
    }

    // Each part is rounded before it is added. A withholding of 20.00 with charges of 1.50 makes
    // 21.50, a net of 100.00 with charges of 1.00 makes 101.00, and the invoice is 122.50. The
    // typed invoice total and movement amount are not read in this shape.
    const double withholdingLine = amountOf(in.withholding) + amountOf(in.interest) + amountOf(in.withholdingCharges);
    const double paymentLine = amountOf(in.net) + amountOf(in.paymentCharges);
    // The invoice is what the two payments pay out together, so the transit row balances to the cent.
    const double invoice = Arrotonda(withholdingLine + paymentLine);
    // The positions are fixed: 0 withholding, 1 payment, 2 invoice, 3 contra line, 4 clearing
    // line, then the targets. Two targets need seven numbers.
    const QStringList numbers = takeNumbers(db, split ? 5 + targets : 4, in, invoice, posted);
    const QString main = numbers[2];
    const QDate movement = typedDate(in.movementDate);
    const QDate withholdingDate = typedDate(in.withholdingDate);
    const QDate paymentDate = typedDate(in.paymentDate);
    // Repeated on the withholding, payment and invoice rows; the contra and split rows do not
    // carry them.
    const QVariantMap copies{{QStringLiteral("AMO_IMPONIB"), amountOf(in.taxable)},
                             {QStringLiteral("AMO_SPESPA"), amountOf(in.exempt)},
                             {QStringLiteral("AMO_RITE"), amountOf(in.withholding)},
                             {QStringLiteral("AMO_INTERESSI"), amountOf(in.interest)}};
    // Only the two payments get a value date, equal to their own movement date. The pointer is
    // empty on the invoice row, since it is the one the others point to.
    const auto invoiceLine = [&](QVariantMap m, const QDate &date, bool valueDate, const QString &punt) {
        m.insert(QStringLiteral("AMO_DTMOV"), date);
        if (valueDate)
            m.insert(QStringLiteral("AMO_DTVAL"), date);
        // The supplier control print finds every line of the invoice by this date.
        m.insert(QStringLiteral("AMO_DDFATT"), movement);
        m.insert(QStringLiteral("AMO_PUNT"), punt);
        return m;
    };

    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    const QString transit = Movements::kTransitAccount;
    const QString transitSub = Movements::kTransitSubAccount;
    QVariantMap wl = invoiceLine(w.line(numbers[0], in.codfor, in.withholdingBank, transit, transitSub,
                                        QStringLiteral("RIT ") + in.causale, withholdingLine, debitCode,
                                        QStringLiteral("Z")),
                                 withholdingDate, true, main);
    wl.insert(copies);
    Movements::record(db, wl);

    QVariantMap pl = invoiceLine(w.line(numbers[1], in.codfor, in.paymentBank, transit, transitSub,
                                        QStringLiteral("PAG ") + in.causale, paymentLine, debitCode,
                                        QStringLiteral("Z")),
                                 paymentDate, true, main);
    pl.insert(copies);
    Movements::record(db, pl);

    QVariantMap il = invoiceLine(w.line(main, in.codfor, Movements::kInvoiceClearing, in.account, in.subAccount,
                                        in.causale, invoice, debitCode, split ? QStringLiteral("Z") : in.flagRip),
                                 movement, false, QString(QLatin1String("")));
    il.insert(copies);
    // The rates are kept to different precision: this one keeps its cents, the VAT rate is rounded
    // straight to a whole number, and the withholding rate goes through wholeRate.
    il.insert(QStringLiteral("AMO_ALCASSA"), Arrotonda(readAmount(in.cashRate).value_or(0.0)));
    il.insert(QStringLiteral("AMO_CASSA"), amountOf(in.cashFund));
    il.insert(QStringLiteral("AMO_ALIVA"), static_cast<int>(Arrotonda(readAmount(in.vatRate).value_or(0.0), 0)));
    il.insert(QStringLiteral("AMO_IVA"), amountOf(in.vat));
    il.insert(QStringLiteral("AMO_ALRITE"), Math::wholeRate(readAmount(in.withholdingRate).value_or(0.0)));
    il.insert(QStringLiteral("AMO_SPPAG1"), amountOf(in.withholdingCharges));
    il.insert(QStringLiteral("AMO_SPPAG2"), amountOf(in.paymentCharges));
    il.insert(QStringLiteral("AMO_NETTO"), amountOf(in.net));
    Movements::record(db, il);

    // Empties the transit account: the two payments put 21.50 and 101.00 there in debit, and this
    // line takes 122.50 off in credit.
    Movements::record(db, invoiceLine(w.line(numbers[3], QString(QLatin1String("")), Movements::kInvoiceClearing,
                                             transit, transitSub, QStringLiteral("CONTRO ") + in.causale, invoice,
                                             creditCode, QStringLiteral("Z")),
                                      movement, false, main));
    // The invoice line is always in debit on the split sub-account: the clearing line takes it back
    // in credit and the targets bear it in debit.
    if (split)
        w.spread(numbers, 4, main, invoice, creditCode, debitCode, checked);
    tx.commit();
    posted.numbers = numbers;
    // Names the four main movements only; the numbers of a split are in posted.numbers but not in
    // the message.
    posted.message = QStringLiteral("Inseriti movimenti ") + joined(numbers, 4);
    return posted;
}

}  // namespace Bills
