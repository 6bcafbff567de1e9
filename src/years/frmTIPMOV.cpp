/*
 * Edits one account on two tabs, the basic data and the payment slip. The constructor runs build()
 * and then load(), which fills the bank list and, for a modification, the stored row. chooseKind()
 * and chooseBank() decide which slip fields are enabled, and applyLayout() sets their lengths for
 * the bank. The choices live in kind_ and bankCode_, and save() writes these two rather than
 * reading the buttons or the box.
 */
#include "frmTIPMOV.h"

#include "banks.h"
#include "years.h"

#include "platform/msgbox.h"
#include "forms/fieldwidgets.h"
#include "shell/funzioni.h"
#include "shell/keyfilters.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

RecordWindowParams tipmovParams()
{
    RecordWindowParams p;
    p.name = QStringLiteral("frmTIPMOV");
    p.caption = QStringLiteral("Banche");
    p.positionKey = QStringLiteral("Tipmov");
    p.saveTip = QStringLiteral("Esci da cassa / banche salvando le modifiche");
    p.cancelTip = QStringLiteral("Esci da cassa / banche annullando le modifiche");
    // The order is relied on elsewhere: build() fills pages 0 and 1 by position, and chooseKind()
    // hides or shows tab 1.
    p.tabs = {{QStringLiteral("&Informazioni di base"), 173}, {QStringLiteral("&Modulo di versamento"), 174}};
    return p;
}

// Works on the character code: 97 ("a") becomes 65 ("A"), while codes without a capital, such as 8
// for Backspace, come back unchanged.
int upperKey(int key) { return QChar(key).toUpper().unicode(); }

// A key that would type into the list (its search): a character, not Esc, Enter, Tab or Backspace.
bool isTyping(const QKeyEvent *key)
{
    // The empty test has to come first, since keys such as the arrows carry no text and at(0)
    // would then be out of range.
    return !key->text().isEmpty() && key->text().at(0).isPrint();
}

}  // namespace

frmTIPMOV::frmTIPMOV(platform::Database &db, bool insert, const QString &code, const QString &bankName,
                     QWidget *parent)
    : RecordWindow(tipmovParams(), insert, parent), db_(db), code_(code)
{
    build();
    load(bankName);
}

void frmTIPMOV::build()
{
    // Indexed like fields_: 0 is the description, 1 to 3 the heading, 4 the number, 5 the branch,
    // 6 to 8 CIN, ABI and CAB, 9 the IBAN and 10 the free text. For a chosen bank applyLayout()
    // replaces the limits of 1 to 8.
    const int widths[11] = {20, 42, 42, 42, 22, 40, 1, 6, 6, 27, 50};
    for (int i = 0; i < 11; ++i)
        fields_[i] = makeLineEdit(this, QStringLiteral("txtFields(%1)").arg(i), widths[i]);

    auto *base = new QFormLayout(tabPage(0));
    base->addRow(QStringLiteral("Descrizione"), fields_[0]);
    auto *kind = new QGroupBox(QStringLiteral("Tipo"), tabPage(0));
    kind->setObjectName(QStringLiteral("Frame3"));
    auto *kindLayout = new QVBoxLayout(kind);
    const char *captions[3] = {"Conto corrente (bancario o postale)", "Cassa", "Altro"};
    const char *kinds[3] = {"B", "C", "A"};
    for (int i = 0; i < 3; ++i) {
        options_[i] = new QRadioButton(QString::fromLatin1(captions[i]), kind);
        options_[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        kindLayout->addWidget(options_[i]);
        const QString letter = QString::fromLatin1(kinds[i]);
        // clicked() is not emitted by setChecked(), so load() has to call chooseKind() itself
        // after checking a button.
        connect(options_[i], &QRadioButton::clicked, this, [this, letter] { chooseKind(letter); });
    }
    base->addRow(kind);
    bank_ = new QComboBox(tabPage(0));
    bank_->setObjectName(QStringLiteral("comboFields(2)"));
    base->addRow(QStringLiteral("Banca"), bank_);
    date_ = makeDateField(tabPage(0), QStringLiteral("MaskEdFields(0)"));
    base->addRow(QStringLiteral("Verificato al"), date_);

    auto *slip = new QFormLayout(tabPage(1));
    slip->addRow(QStringLiteral("Intestazione"), fields_[1]);
    slip->addRow(QStringLiteral("del conto"), fields_[2]);
    slip->addRow(QString(), fields_[3]);
    slip->addRow(QStringLiteral("Numero"), fields_[4]);
    slip->addRow(QStringLiteral("Agenzia"), fields_[5]);
    slip->addRow(QStringLiteral("CIN"), fields_[6]);
    slip->addRow(QStringLiteral("ABI"), fields_[7]);
    slip->addRow(QStringLiteral("CAB"), fields_[8]);
    slip->addRow(QStringLiteral("Codice IBAN"), fields_[9]);
    slip->addRow(QStringLiteral("Testo libero"), fields_[10]);
    // The slip's texts are typed as they print, in the fixed-pitch face; the captions read as elsewhere.
    for (int i = 1; i <= 10; ++i) {
        fields_[i]->setFont(QFont(QStringLiteral("Courier New")));
        // The slip starts disabled. Fields 9 and 10 are enabled only by chooseBank(), because
        // chooseKind() handles just 1 to 8.
        fields_[i]->setEnabled(false);
    }
    // Backspace, code 8, bypasses NoNumeri() so that it still deletes; other keys are made
    // capitals first.
    installKeyFilter(fields_[6], [](int key) { return key == 8 ? key : NoNumeri(upperKey(key)); });
    installKeyFilter(fields_[7], SoloDecimali);
    installKeyFilter(fields_[8], SoloDecimali);
    installKeyFilter(fields_[9], upperKey);

    bank_->addItem(QString(), QString());  // placeholder replaced in load()
    // activated() reports only picks by the user, so filling the list or setting the index in
    // load() does not reach chooseBank().
    connect(bank_, &QComboBox::activated, this, [this](int index) { chooseBank(index); });
    bank_->installEventFilter(this);
}

void frmTIPMOV::load(const QString &bankName)
{
    bank_->clear();
    for (const QVariantList &row :
         db_.rows(QStringLiteral("SELECT TBA_DESCR, TBA_CODBAN FROM TBBANCHE ORDER BY TBA_DESCR")))
        bank_->addItem(row.at(0).toString(), row.at(1).toString());
    // Three blanks stand for "no bank": chooseBank() trims the code and finds it empty, and save()
    // stores the same three blanks.
    bank_->addItem(QStringLiteral("   "), QStringLiteral("   "));
    // A combo box selects its first entry when it is filled, so the index is put back to -1;
    // otherwise the first bank would look chosen.
    bank_->setCurrentIndex(-1);
    tabs()->setTabVisible(1, false);

    // A new account offers only the kinds "B" and "A", as the cash button is switched off, and it
    // starts as "B" with no bank, which leaves the slip fields disabled.
    if (isInsert()) {
        options_[1]->setEnabled(false);
        date_->setText(kEmptyDate);
        options_[0]->setChecked(true);
        chooseKind(QStringLiteral("B"));
        return;
    }
    // The text columns take positions 0 to 10, so the kind is at 11, the bank at 12 and the date
    // at 13. accountTextColumns() must therefore give eleven names in the order of fields_.
    const std::vector<QVariantList> rows = db_.rows(
        QStringLiteral("SELECT %1, ATI_BCA, ATI_CODBAN, ATI_DTVER FROM ANTIPMOV WHERE ATI_TIPMOV = ?")
            .arg(Banks::accountTextColumns().join(QStringLiteral(", "))),
        {code_});
    if (rows.empty())
        throw platform::DbError(platform::DbError::Kind::NotFound, QStringLiteral("Conto non trovato"));
    const QVariantList &r = rows.front();
    for (int i = 0; i < 11; ++i)
        fields_[i]->setText(r.at(i).toString());
    kind_ = r.at(11).toString();
    bankCode_ = r.at(12).toString();
    date_->setText(r.at(13).isNull() ? kEmptyDate : DataTesto(r.at(13)));
    // The bank comes before the kind, because chooseKind() tests bankCode_ and must have the last
    // word: for a cash account it disables the fields 1 to 8 that chooseBank() has just enabled.
    // If the name is not in the list, the stored bank code is kept.
    if (!bankName.isEmpty()) {
        const int index = bank_->findText(bankName);
        if (index >= 0) {
            bank_->setCurrentIndex(index);
            chooseBank(index);
        }
    }
    // The positions match the order of the buttons in build(). An unknown letter gives -1: no
    // button is checked and kind_ keeps the stored value.
    const int option = kind_ == QLatin1String("B") ? 0 : kind_ == QLatin1String("C") ? 1 : kind_ == QLatin1String("A") ? 2 : -1;
    if (option >= 0) {
        options_[option]->setChecked(true);
        chooseKind(kind_);
    }
}

void frmTIPMOV::activated()
{
    if (isInsert())
        kind_ = QStringLiteral("B");
}

void frmTIPMOV::chooseKind(const QString &kind)
{
    kind_ = kind;
    const bool current = kind == QLatin1String("B");
    tabs()->setTabVisible(1, current);
    bank_->setEnabled(current);
    for (int i = 1; i <= 8; ++i)
        fields_[i]->setEnabled(current);
    if (current) {
        // Without a bank there is no layout to apply, so the fields go off again until
        // chooseBank() receives a real code.
        if (bankCode_.trimmed().isEmpty()) {
            for (int i = 1; i <= 8; ++i)
                fields_[i]->setEnabled(false);
        } else {
            applyLayout();
        }
    }
}

void frmTIPMOV::applyLayout()
{
    const Banks::SlipLayout l = Banks::slipLayout(bankCode_);
    // Five lengths depend on the bank; CIN, ABI and CAB are fixed at 1, 6 and 6. Entry 0 belongs
    // to fields_[1], hence the i - 1 below.
    const int lengths[8] = {l.heading1, l.heading2, l.heading3, l.number, l.branch, 1, 6, 6};
    for (int i = 1; i <= 8; ++i) {
        // A stored text longer than the layout allows stays until it is edited.
        const QString text = fields_[i]->text();
        // With a layout length of 30 and a stored text of 34 characters the limit becomes 34,
        // since a smaller limit would make the line edit cut the text. The property keeps the 30.
        fields_[i]->setMaxLength(std::max(lengths[i - 1], static_cast<int>(text.size())));
        fields_[i]->setProperty("layoutLength", lengths[i - 1]);
    }
}

void frmTIPMOV::chooseBank(int index)
{
    if (index < 0)
        return;
    const QString code = bank_->itemData(index).toString();
    // Choosing "no bank" disables the fields but does not clear them, so save() still stores their
    // texts.
    if (code.trimmed().isEmpty()) {
        bankCode_ = QStringLiteral("   ");
        for (int i = 1; i <= 9; ++i)
            fields_[i]->setEnabled(false);
        return;
    }
    bankCode_ = code;
    for (int i = 1; i <= 10; ++i)
        fields_[i]->setEnabled(true);
    applyLayout();
}

bool frmTIPMOV::eventFilter(QObject *watched, QEvent *event)
{
    // The order of the tests matters: the cast to QKeyEvent is valid only once the event is known
    // to be a key press.
    if (watched == bank_ && event->type() == QEvent::KeyPress && isTyping(static_cast<QKeyEvent *>(event))) {
        // The bank is chosen from the list; the key still acts on the box.
        platform::MsgBox(QStringLiteral("Selezionare la banca dalla lista!"), platform::Buttons::Ok,
                         platform::Icon::Critical);
    }
    return RecordWindow::eventFilter(watched, event);
}

QString frmTIPMOV::save()
{
    // An empty return means that nothing was saved. The tab is changed first because the refused
    // field is on page 0 and could be hidden behind the slip.
    if (fields_[0]->text().isEmpty()) {
        tabs()->setCurrentIndex(0);
        refuseValue(QStringLiteral("Inserire la descrizione della cassa/banca!"), fields_[0]);
        return {};
    }
    // A save pressed from inside the date is checked as leaving it would be.
    if (!checkDateField(date_)) {
        tabs()->setCurrentIndex(0);
        return {};
    }
    // The texts are appended in the order of fields_, the same order in which load() reads them
    // back.
    Banks::AccountData account;
    for (QLineEdit *f : fields_)
        account.texts << f->text();
    account.kind = kind_;
    account.bankCode = bankCode_.isEmpty() ? QStringLiteral("   ") : bankCode_;
    account.verified = dateFromText(date_->displayText());
    // An empty code asks for a new account; the code returned is kept and handed on as the result
    // of the save.
    code_ = Banks::saveAccount(db_, isInsert() ? QString() : code_, account);
    return code_;
}
