/*
 * Builds the form parts shared by the record windows of both charts, on top of RecordWindow.
 * ChartRecordWindow supplies the form, the two-button choices and the handling of refusals; the
 * account and sub-account windows add their code and description boxes, and say through boxOf()
 * which box a refusal concerns. Rows are appended to form_ as constructors run, so the base's rows
 * come before those of a derived class. Values behind radio buttons live in members, which change
 * on a click or through setters such as setSide().
 */
#include "chartrecord.h"

#include "chartfields.h"

#include "forms/fieldwidgets.h"

#include "platform/database.h"
#include "platform/msgbox.h"
#include "shell/funzioni.h"
#include "shell/keyfilters.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

RecordWindowParams chartRecordParams(const QString &name, const QString &caption, const QString &positionKey,
                                     const QString &continueTip, const QString &saveTip, const QString &cancelTip)
{
    RecordWindowParams p;
    p.name = name;
    p.caption = caption;
    p.positionKey = positionKey;
    p.hasContinue = true;
    p.continueFirst = true;
    p.continueRefusal = QStringLiteral("Funzione non disponibile in modifica!");
    p.continueAfterRefusal = true;
    p.continueTip = continueTip;
    p.saveTip = saveTip;
    p.cancelTip = cancelTip;
    return p;
}

ChartRecordWindow::ChartRecordWindow(platform::Database &db, RecordWindowParams params, bool insert,
                                     QWidget *parent)
    : RecordWindow(std::move(params), insert, parent), db_(db)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    form_ = new QFormLayout(plainPage());
    form_->setContentsMargins(0, 0, 0, 0);
}

// The click handlers keep a reference to value, so it must outlive the buttons: pass a member, not
// a local. The captions and codes of the two choices are copied and need to last only for this
// call.
QGroupBox *ChartRecordWindow::addChoice(const QString &title, const Choice &first, const Choice &second,
                                        QString &value, QRadioButton *(&buttons)[2])
{
    auto *frame = new QGroupBox(title, plainPage());
    auto *row = new QHBoxLayout(frame);
    const Choice *choices[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        buttons[i] = new QRadioButton(QString::fromUtf8(choices[i]->caption), frame);
        buttons[i]->setObjectName(QString::fromLatin1(choices[i]->name));
        row->addWidget(buttons[i]);
        const QString set = QString::fromLatin1(choices[i]->value);
        // clicked is not emitted by setChecked(), so check() can show a value without writing it
        // back.
        connect(buttons[i], &QRadioButton::clicked, this, [&value, set] { value = set; });
    }
    form_->addRow(frame);
    return frame;
}

void ChartRecordWindow::check(QRadioButton *const (&buttons)[2], const QString &value, const char *firstValue)
{
    // Anything other than firstValue, an empty text included, checks the second button.
    buttons[value == QLatin1String(firstValue) ? 0 : 1]->setChecked(true);
}

void ChartRecordWindow::addSides()
{
    sides_ = addChoice(QString(), {"Dare", "Option1", "D"}, {"Avere", "Option2", "A"}, daav_, side_);
    // The side can be chosen only while inserting; on an existing row it is just shown.
    sides_->setEnabled(isInsert());
}

void ChartRecordWindow::setSide(const QString &daav)
{
    daav_ = daav;
    check(side_, daav, "D");
}

// Returns true when the caller must stop. The field number is a ChartBox: 2 is Code, which the
// account window turns into its code box. A negative field gives a message tied to no box.
bool ChartRecordWindow::refused(const std::optional<Refusal> &refusal)
{
    if (refusal)
        refuseValue(*refusal, refusal->field >= 0 ? boxOf(static_cast<ChartBox>(refusal->field)) : nullptr);
    return refusal.has_value();
}

QWidget *ChartRecordWindow::boxOf(ChartBox) const { return nullptr; }

ChartAccountWindow::ChartAccountWindow(platform::Database &db, const ChartKey &key, bool insert,
                                       RecordWindowParams params, QWidget *parent)
    : ChartRecordWindow(db, std::move(params), insert, parent)
{
    key_ = key;
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    code_ = new QLineEdit(plainPage());
    code_->setObjectName(QStringLiteral("txtFields(0)"));
    code_->setMaxLength(2);
    installKeyFilter(code_, NoSpazi);
    upperCaseAsTyped(code_);
    // The code identifies the row, so it can be typed only for a new account.
    code_->setEnabled(insert);
    descr_ = new QLineEdit(plainPage());
    descr_->setObjectName(QStringLiteral("txtFields(1)"));
    descr_->setMaxLength(40);
    upperCaseAsTyped(descr_);
    tables_ = new QComboBox(plainPage());
    tables_->setObjectName(QStringLiteral("Combokey(0)"));
    form_->addRow(QStringLiteral("Sigla del conto"), code_);
    form_->addRow(QStringLiteral("Descrizione"), descr_);
    form_->addRow(QStringLiteral("Riferimento tabellare"), tables_);
    connect(tables_, &QComboBox::activated, this, &ChartAccountWindow::chooseTable);
}

void ChartAccountWindow::chooseTable(int index)
{
    // The entry's data is the table number, so 7 gives "0007". Number 0, or an entry without a
    // number, gives "0000", which is stored as empty for no table.
    const QString code = PadCodice(tables_->itemData(index).toInt(), 4);
    codtbm_ = code == QLatin1String("0000") ? QString() : code;
    tableChosen();
}

// Shows a stored table without changing codtbm_ or calling tableChosen(), as setCurrentIndex()
// does not emit activated. Returns the entry, or -1 for an empty or unknown code. The search
// leaves out the last entry, and the last match wins.
int ChartAccountWindow::showTable(const QString &codtbm)
{
    int found = -1;
    if (!codtbm.isEmpty())
        for (int i = 0; i + 1 < tables_->count(); ++i)
            if (PadCodice(tables_->itemData(i).toInt(), 4) == codtbm)
                found = i;
    tables_->setCurrentIndex(found);
    return found;
}

void ChartAccountWindow::beginNewRow()
{
    code_->setFocus();
    code_->selectAll();
}

QWidget *ChartAccountWindow::firstField() const { return code_->isEnabled() ? code_ : descr_; }

QWidget *ChartAccountWindow::boxOf(ChartBox box) const { return box == ChartBox::Code ? code_ : nullptr; }

ChartSubAccountWindow::ChartSubAccountWindow(platform::Database &db, bool insert, RecordWindowParams params,
                                             QWidget *parent)
    : ChartRecordWindow(db, std::move(params), insert, parent)
{
    contoField_ = new QLineEdit(plainPage());
    contoField_->setObjectName(QStringLiteral("txtFields(0)"));
    contoField_->setMaxLength(2);
    // The account is fixed by proposeFor() and only shown here.
    contoField_->setEnabled(false);
    sotto_ = new QLineEdit(plainPage());
    sotto_->setObjectName(QStringLiteral("txtFields(2)"));
    sotto_->setMaxLength(3);
    installKeyFilter(sotto_, NoSpazi);
    upperCaseAsTyped(sotto_);
    descr_ = new QLineEdit(plainPage());
    descr_->setObjectName(QStringLiteral("txtFields(1)"));
    descr_->setMaxLength(40);
    form_->addRow(QStringLiteral("Sigla del conto"), contoField_);
    form_->addRow(QStringLiteral("Sigla del sottoconto"), sotto_);
    form_->addRow(QStringLiteral("Descrizione"), descr_);
}

void ChartSubAccountWindow::proposeFor(const QString &conto, const QString &daav)
{
    conto_ = conto;
    contoField_->setText(conto);
    // Any side but "D" counts as "A". It is kept apart from daav_, which the user's clicks change,
    // so that beginNewRow() can propose it again.
    proposedDaav_ = daav == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("A");
    setSide(proposedDaav_);
}

void ChartSubAccountWindow::beginNewRow()
{
    // Goes back to the account's side, so a choice made for the previous sub-account does not
    // carry over.
    setSide(proposedDaav_);
    sotto_->setFocus();
    sotto_->selectAll();
}

// A disabled box cannot take the focus, so the description comes first when the code is locked.
QWidget *ChartSubAccountWindow::firstField() const { return sotto_->isEnabled() ? sotto_ : descr_; }

QWidget *ChartSubAccountWindow::boxOf(ChartBox box) const { return box == ChartBox::Code ? sotto_ : nullptr; }
