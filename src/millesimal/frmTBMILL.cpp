/*
 * Enters or changes one millesimal table through four text boxes and a yes/no meter choice. The
 * constructor builds the boxes and, for a change, loads the record into `table_`; an insert gets
 * its starting values later, through `activated`. `save` checks the boxes one by one, copies them
 * into a `MillTable` together with the owner's code and hands it to `MillTables::save`; an empty
 * return means that a check refused the input. `beginNewRow` prepares the same boxes for a further
 * table.
 */
#include "frmTBMILL.h"

#include "forms/fieldwidgets.h"

#include "platform/msgbox.h"
#include "shell/funzioni.h"
#include "shell/keyfilters.h"
#include "shell/typednumbers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

RecordWindowParams tableParams()
{
    RecordWindowParams p;
    p.name = QStringLiteral("frmTBMILL");
    p.caption = QStringLiteral("Tabelle millesimali");
    p.positionKey = QStringLiteral("Tbmill");
    p.hasContinue = true;
    p.saveTip = QStringLiteral("Esci dalle tabelle millesimali salvando le modifiche");
    p.cancelTip = QStringLiteral("Esci dalle tabelle millesimali annullando le modifiche");
    p.continueTip = QStringLiteral("Salva la tabella millesimale appena inserita e continua l'inserimento");
    p.tabs = {{QString(), platform::kNoHelp}};
    return p;
}

// The digits and the comma, and Backspace, which always shortens a box.
int digitsAndComma(int key)
{
    if ((key >= '0' && key <= '9') || key == ',' || key == 8)
        return key;
    platform::beep();
    return 0;
}

// Stops at 6 because `numberText` shows no more than six decimals; `save` repeats the limit for
// text that did not come from the keyboard.
int decimalsDigit(int key)
{
    if ((key >= '0' && key <= '6') || key == 8)
        return key;
    platform::beep();
    return 0;
}

// Trailing zeros go only while a decimal point is still there, so whole numbers keep theirs: 1000
// becomes "1000.000000", then "1000." and finally "1000", where the loop stops. 333.25 comes out
// as "333,25", with the comma that the total's key filter accepts.
QString numberText(double value)
{
    QString text = QString::number(Arrotonda(value, 6), 'f', 6);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

frmTBMILL::frmTBMILL(platform::Database &db, bool insert, const QString &code, const MillOwner &owner, bool *bConta,
                     QWidget *parent)
    : RecordWindow(tableParams(), insert, parent), db_(db), owner_(owner), bConta_(bConta)
{
    tabs()->setTabBarAutoHide(true);
    auto *grid = new QGridLayout(tabPage(0));
    const char *labels[] = {"Tabella", "Unità di misura", "N. decimali", "Totale"};
    const int lengths[] = {20, 10, 1, 14};
    for (int i = 0; i < 4; ++i)
        fields_[i] = makeLineEdit(this, QStringLiteral("txtFields(%1)").arg(i), lengths[i], i == 0);
    // Puts the total (3) above the decimals (2) on screen, while labels, lengths and `fields_`
    // keep one common index.
    const int order[] = {0, 1, 3, 2};
    int row = 0;
    for (int i : order) {
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i])), row, 0);
        grid->addWidget(fields_[i], row++, 1);
    }
    fields_[2]->setAlignment(Qt::AlignRight);
    fields_[3]->setAlignment(Qt::AlignRight);
    installKeyFilter(fields_[3], digitsAndComma);
    installKeyFilter(fields_[2], decimalsDigit);

    auto *frame = new QGroupBox(QStringLiteral("Contatore"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *frameLayout = new QHBoxLayout(frame);
    si_ = new QRadioButton(QStringLiteral("Si"), frame);
    si_->setObjectName(QStringLiteral("Option1"));
    no_ = new QRadioButton(QStringLiteral("No"), frame);
    no_->setObjectName(QStringLiteral("Option2"));
    // Options of one frame exclude each other and are one Tab stop; neither is chosen until a choice is
    // made or read.
    frameLayout->addWidget(si_);
    frameLayout->addWidget(no_);
    grid->addWidget(frame, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);

    // An insert starts on "No", so a new table has a definite meter value. In a change, a stored
    // value other than "S" or "N" leaves both options unchosen, and a failed load leaves the boxes
    // empty.
    if (insert) {
        no_->setChecked(true);
    } else if (runGuarded([&] {
                   if (auto t = MillTables::load(db_, code))
                       table_ = *t;
               })) {
        fields_[0]->setText(table_.descr);
        fields_[1]->setText(table_.mis);
        fields_[2]->setText(QString::number(table_.decim));
        fields_[3]->setText(numberText(table_.tot));
        if (table_.contatore == QLatin1String("S"))
            si_->setChecked(true);
        else if (table_.contatore == QLatin1String("N"))
            no_->setChecked(true);
    }
}

QWidget *frmTBMILL::firstField() const { return fields_[0]; }

// Shared by `activated` and `beginNewRow`, so the first new table and the following ones start
// from the same decimals and total.
void frmTBMILL::presetNew()
{
    fields_[2]->setText(QStringLiteral("0"));
    fields_[3]->setText(QStringLiteral("1000"));
}

void frmTBMILL::activated()
{
    if (isInsert())
        presetNew();
}

// Nothing is written until every check has passed, and each refusal names the box concerned.
QString frmTBMILL::save()
{
    if (fields_[0]->text().isEmpty()) {
        refuseValue(QStringLiteral("Inserire la descrizione della tabella!"), fields_[0]);
        return {};
    }
    if (fields_[3]->text().isEmpty()) {
        refuseValue(QStringLiteral("Inserire il totale della tabella!"), fields_[3]);
        return {};
    }
    // A total that is not a number (two commas, a comma alone) is refused like an empty one.
    const std::optional<double> total = parseDecimal(fields_[3]->text(), false);
    if (!total) {
        refuseValue(QStringLiteral("Inserire il totale della tabella!"), fields_[3]);
        return {};
    }
    // The key filter takes the digits 0 to 6 only; anything else can only have been pasted.
    const std::optional<qint64> decimals =
        fields_[2]->text().trimmed().isEmpty() ? std::optional<qint64>(0) : parseWholeNumber(fields_[2]->text());
    // An empty box has already become 0 here, so what is refused is text that does not parse or a
    // number above 6, such as a pasted "7".
    if (!decimals || *decimals > 6) {
        refuseValue(QStringLiteral("Numero di decimali non valido!"), fields_[2]);
        return {};
    }
    // Set before the write, so the caller has the meter choice even if saving then fails. A change
    // leaves the caller's flag alone, and the pointer may be null.
    if (isInsert() && bConta_)
        *bConta_ = si_->isChecked();

    // A change starts from the loaded record, so members without a box keep their stored values;
    // an insert starts from a blank one.
    MillTable t = isInsert() ? MillTable{} : table_;
    t.descr = fields_[0]->text();
    t.mis = fields_[1]->text();
    t.decim = static_cast<int>(*decimals);  // an empty field stores 0
    t.tot = *total;
    // With neither option chosen, the value read from the record is written back unchanged.
    t.contatore = si_->isChecked() ? QStringLiteral("S") : no_->isChecked() ? QStringLiteral("N") : table_.contatore;
    // The owner's code goes into one of the two fields and the other is emptied, so a table
    // belongs to a condominium or to a supercondominium, not to both.
    t.codcon = owner_.super ? QString(QLatin1String("")) : owner_.code;
    t.codsup = owner_.super ? owner_.code : QString(QLatin1String(""));
    lastMis_ = t.mis;
    const QString code = MillTables::save(db_, t, isInsert());
    // Updated only after the save has returned, so that `table_` still matches the stored record
    // if the save throws.
    if (!isInsert())
        table_ = t;
    return code;
}

// The unit of measure carries over from the last save and the meter choice stays as it is, which
// suits entering several similar tables in a row.
void frmTBMILL::beginNewRow()
{
    fields_[0]->clear();
    fields_[1]->setText(lastMis_);
    presetNew();
}
