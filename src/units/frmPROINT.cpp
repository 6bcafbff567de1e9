/*
 * Shows and edits one ownership row of the list window that opened it. The constructor builds the
 * fields, loads the lookup lists and takes over the list's current row; showRow copies that row
 * into the widgets and saveRow writes them back through Ownerships. Moving and the exit button
 * first validate dates and deduction, then save, then have the list reload and find the row again
 * by rowid. The row index is good until the next reload, while rowid_ identifies the record; an
 * index below zero means there is nothing to show or save.
 */
#include "frmPROINT.h"

#include "frmPROINTGRID.h"
#include "ownerships.h"
#include "gridrows.h"

#include "forms/buttonbar.h"
#include "forms/windowstate.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "forms/fieldwidgets.h"
#include "shell/funzioni.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"
#include "shell/typednumbers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmPROINT::frmPROINT(platform::Database &db, frmPROINTGRID &list, QWidget *parent)
    : QDialog(parent), db_(db), list_(list)
{
    setObjectName(QStringLiteral("frmPROINT"));
    setWindowTitle(QStringLiteral("Proprietari / Interni"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);

    auto label = [&](int row, const QString &caption, const char *name) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        grid->addWidget(l, row, 1);
        return l;
    };
    lblCondominio_ = label(0, QStringLiteral("Condominio"), "lblCondominio");
    lblScala_ = label(1, QStringLiteral("Scala"), "lblScala");
    lblInterno_ = label(2, QStringLiteral("Interno"), "lblInterno");

    grid->addWidget(new QLabel(QStringLiteral("Proprietario"), this), 3, 0);
    person_ = new QComboBox(this);
    person_->setObjectName(QStringLiteral("DBComboPro"));
    grid->addWidget(person_, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Tipologia"), this), 4, 0);
    tipol_ = new QComboBox(this);
    tipol_->setObjectName(QStringLiteral("comboTipol"));
    // Free text is allowed and NoInsert keeps it out of the drop-down; move() hands it to
    // offerTypology instead.
    tipol_->setEditable(true);
    tipol_->setInsertPolicy(QComboBox::NoInsert);
    tipol_->lineEdit()->setMaxLength(40);
    grid->addWidget(tipol_, 4, 1);
    const QString dateCaptions[2] = {QStringLiteral("Data acquisto"), QStringLiteral("Data vendita")};
    for (int i = 0; i < 2; ++i) {
        grid->addWidget(new QLabel(dateCaptions[i], this), 5 + i, 0);
        dates_[i] = makeDateField(this, QStringLiteral("MaskEdFields(%1)").arg(i));
        // This window's message boxes carry no title.
        dates_[i]->setRefusalTitle(QStringLiteral(" "));
        grid->addWidget(dates_[i], 5 + i, 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("Detrazione"), this), 7, 0);
    detrazione_ = new QLineEdit(this);
    detrazione_->setObjectName(QStringLiteral("txtDetrazione"));
    detrazione_->setMaxLength(3);
    installKeyFilter(detrazione_, SoloNumeri);
    grid->addWidget(detrazione_, 7, 1);

    // Created before the option buttons, because option() finds its group number by looking for
    // the field's pointer in txtkey_.
    for (int i = 0; i < 4; ++i) {
        txtkey_[i] = new QLineEdit(this);
        txtkey_[i]->setObjectName(QStringLiteral("txtkey(%1)").arg(i));
        txtkey_[i]->hide();
    }
    auto *priBox = new QGroupBox(this);
    option(priBox, "OptionPrincipale", QStringLiteral("Principale"), txtkey_[1], QStringLiteral("P"));
    option(priBox, "OptionSecondario", QStringLiteral("Secondario"), txtkey_[1], QStringLiteral("S"));
    residBox_ = new QGroupBox(ModoOlmeto ? QStringLiteral("Aderente") : QStringLiteral("Residente"), this);
    option(residBox_, "OptionResSi", QStringLiteral("Si"), txtkey_[2], QStringLiteral("S"));
    option(residBox_, "OptionResNo", QStringLiteral("No"), txtkey_[2], QStringLiteral("N"));
    auto *locBox = new QGroupBox(this);
    option(locBox, "OptionLocatore", QStringLiteral("Locatore"), txtkey_[0], QStringLiteral("L"));
    option(locBox, "OptionConduttore", QStringLiteral("Conduttore"), txtkey_[0], QStringLiteral("C"));
    // The empty value is also what showRow looks for when the row's APR_LOCACOND is null.
    option(locBox, "OptionVuoto", QStringLiteral("Vuoto"), txtkey_[0], QString());
    auto *benBox = new QGroupBox(QStringLiteral("Tipologia del beneficiario"), this);
    option(benBox, "OptionNormale", QStringLiteral("Normale"), txtkey_[3], QStringLiteral("0"));
    option(benBox, "OptionAltro", QStringLiteral("Altro"), txtkey_[3], QStringLiteral("1"));
    for (QGroupBox *box : {priBox, residBox_, locBox, benBox})
        layout->addWidget(box);

    auto *buttons = new QHBoxLayout;
    auto *pre = addButton(this, buttons, "Cmd_pre", QString(), QStringLiteral("Precedente"));
    pre->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    auto *suc = addButton(this, buttons, "Cmd_suc", QString(), QStringLiteral("Successivo"));
    suc->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    auto *esci =
        addButton(this, buttons, "Cmd_esci", QStringLiteral("&Esci"), QStringLiteral("Esci dai Proprietari / Interni"));
    layout->addLayout(buttons);
    connect(pre, &QPushButton::clicked, this, [this] { precedente(); });
    connect(suc, &QPushButton::clicked, this, [this] { successivo(); });
    connect(esci, &QPushButton::clicked, this, [this] { this->esci(); });

    // Lookup lists, then the list's current row.
    auto typologies = db_.query(QStringLiteral("SELECT TIPOLOGIA FROM TBTIPOLOGIA ORDER BY INDICE DESC"));
    while (typologies.next())
        tipol_->addItem(typologies.text(0));
    {
        platform::WaitCursor wait;
        // Joining with NULL would make the whole name NULL, hence IFNULL. The person code travels
        // as item data, which showRow searches and saveRow reads.
        auto persons = db_.query(QStringLiteral("SELECT APE_CODPER, IFNULL(APE_COGNOME, '') || ' ' || "
                                                "IFNULL(APE_NOME, '') AS Denom FROM ANPERS ORDER BY Denom COLLATE NAMES"));
        while (persons.next())
            person_->addItem(persons.text(1), persons.text(0));
    }
    lblCondominio_->setText(list_.condominiumText());
    // Stays -1 when the list has no current row; showRow then returns at once and the fields
    // remain empty.
    row_ = list_.currentRow();
    showRow();
}

// Adds one radio button to a box and ties it to one hidden field. Buttons sharing a box exclude
// each other because they have the same parent, and the box becomes the group that showRow
// searches for that field.
QRadioButton *frmPROINT::option(QGroupBox *box, const char *name, const QString &caption, QLineEdit *hidden,
                                const QString &value)
{
    if (!box->layout())
        new QHBoxLayout(box);
    // The position of the hidden field is the group number: txtkey_[2] gives 2. A pointer from
    // outside the array would give 4, past the end of groups_ and values_.
    const int key = static_cast<int>(std::find(std::begin(txtkey_), std::end(txtkey_), hidden) - std::begin(txtkey_));
    groups_[key] = box;
    auto *b = new QRadioButton(caption, box);
    b->setObjectName(QLatin1String(name));
    b->setProperty("value", value);
    box->layout()->addWidget(b);
    // clicked comes from the user and not from setChecked, so showing a row does not overwrite
    // values_ with an option's value.
    connect(b, &QRadioButton::clicked, this, [this, key, hidden, value] {
        hidden->setText(value);
        values_[key] = value;
    });
    return b;
}

void frmPROINT::showRow()
{
    if (row_ < 0)
        return;
    GridRows &rows = list_.rows();
    rowid_ = rows.value(row_, QStringLiteral("PROP_ROWID")).toLongLong();
    const char *dateFields[2] = {"APR_DTACQ", "APR_DTVEN"};
    for (int i = 0; i < 2; ++i) {
        // The list holds ISO text and the field takes bare digits: 2024-03-05 becomes 05032024.
        // Text that is no ISO date empties the field.
        const QDate d = QDate::fromString(rows.value(row_, QLatin1String(dateFields[i])).toString(), Qt::ISODate);
        dates_[i]->setText(d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : QString());
    }
    // A label whose value is missing keeps the previous row's text.
    const QVariant scala = rows.value(row_, QStringLiteral("ASC_DESCR"));
    if (!scala.isNull())
        lblScala_->setText(scala.toString());
    const QVariant interno = rows.value(row_, QStringLiteral("AIN_DESCB"));
    if (!interno.isNull())
        lblInterno_->setText(interno.toString());

    // A known value selects its option; any other leaves the group as it was and the row keeps its value.
    const char *fields[4] = {"APR_LOCACOND", "APR_PRISEC", "APR_RESID", "APR_TIPOBENEFIC"};
    for (int key = 0; key < 4; ++key) {
        const QVariant v = rows.value(row_, QLatin1String(fields[key]));
        values_[key] = v;
        txtkey_[key]->setText(v.toString());
        // Null counts as a choice for group 0, where it checks the empty option; in the other
        // groups null leaves the buttons alone.
        const QString shown = key == 0 && v.isNull() ? QString() : v.toString();
        if (v.isNull() && key != 0)
            continue;
        for (QRadioButton *b : groups_[key]->findChildren<QRadioButton *>())
            if (b->property("value").toString() == shown)
                b->setChecked(true);
    }
    tipol_->setEditText(rows.value(row_, QStringLiteral("APR_TIPOLOGIA")).toString());
    detrazione_->setText(rows.value(row_, QStringLiteral("APR_DETRAZIONE")).toString());
    codper_ = rows.value(row_, QStringLiteral("APR_CODPER"));
    // A code absent from the combo also gives index -1, but the combo is then disabled and saveRow
    // keeps codper_.
    person_->setCurrentIndex(IsVuoto(codper_) ? -1 : person_->findData(codper_.toString()));
    person_->setEnabled(IsVuoto(codper_));
}

bool frmPROINT::controllaData(int field) { return checkDateField(dates_[field]); }

bool frmPROINT::datesValid() { return checkDateFields({dates_[0], dates_[1]}); }

// An empty deduction passes because saveRow turns it into 0.
bool frmPROINT::deductionValid()
{
    // The key filter lets "-" in anywhere: "1-2" or a pasted text is no number to store.
    if (detrazione_->text().trimmed().isEmpty() || parseWholeNumber(detrazione_->text(), true))
        return true;
    refuseValue(QStringLiteral("Detrazione non valida !"), detrazione_, platform::Icon::None, QStringLiteral(" "));
    return false;
}

// Collects the widgets and values_ into one RowValues and writes it under rowid_. It checks
// nothing itself, so callers run datesValid and deductionValid first, and it leaves database
// errors to them.
void frmPROINT::saveRow()
{
    Ownerships::RowValues v;
    v.codper = codper_;
    // The combo counts when it is enabled, meaning the row had no person; with no choice made the
    // empty code is kept.
    if (person_->isEnabled() && person_->currentIndex() >= 0)
        v.codper = person_->currentData();
    v.tipologia = tipol_->currentText();
    for (int i = 0; i < 2; ++i) {
        (i == 0 ? v.dtacq : v.dtven) = dates_[i]->date();
    }
    if (detrazione_->text().trimmed().isEmpty())
        detrazione_->setText(QStringLiteral("0"));
    v.detrazione = detrazione_->text();
    v.locacond = values_[0];
    v.prisec = values_[1];
    v.resid = values_[2];
    v.tipobenefic = values_[3];
    Ownerships::save(db_, rowid_, v);
}

// Saves the shown row, then steps by delta from where that row stands after the reload: if saving
// moves it from row 3 to row 7, a step of 1 shows row 8. A failed check leaves the window as it
// is, with nothing written.
void frmPROINT::move(int delta)
{
    if (row_ < 0 || !datesValid() || !deductionValid())
        return;
    try {
        Ownerships::offerTypology(db_, tipol_->currentText());
        saveRow();
        // The list is read again so that it shows what was written; the row may have moved in its order.
        const int saved = list_.reloadKeeping(rowid_);
        const int next = saved + delta;
        // At either end the saved row is shown again: row 4 of 5 rows plus 1 gives 5, which is
        // outside. If the row has dropped out of the filtered list, saved is negative, row_
        // becomes negative too, and later moves and the exit button save nothing.
        if (saved < 0 || next < 0 || next >= list_.rows().size()) {
            row_ = saved;
            showRow();
            return;
        }
        row_ = next;
        list_.setCurrentRow(row_);
        showRow();
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
    }
}

void frmPROINT::precedente() { move(-1); }
void frmPROINT::successivo() { move(1); }

// Saves like move() but stays on the row; a failed check or a database error keeps the dialog open
// so that the input is not lost.
void frmPROINT::esci()
{
    if (row_ >= 0) {
        if (!datesValid() || !deductionValid())
            return;
        try {
            saveRow();
            list_.reloadKeeping(rowid_);
        } catch (const platform::DbError &e) {
            platform::showError(objectName(), e.message());
            return;
        }
    }
    savePosition(this, QStringLiteral("Proint"));
    accept();
}

void frmPROINT::closeEvent(QCloseEvent *event)
{
    // The close box drops what was typed since the last move: only "&Esci" saves.
    savePosition(this, QStringLiteral("Proint"));
    QDialog::closeEvent(event);
}
