/*
 * Edits one supplier on four pages of fields, with rules that tie the tax flags to one another.
 * The constructor builds the pages, fills the lists, connects the rules and only then shows the
 * stored values. A flag chosen from its list runs professionalRule() or withholdingRule(), which
 * set and lock other fields; a flag left by the user is checked for SI or NO. save() repeats the
 * checks that matter for writing, and either stops on the page at fault or hands over to
 * confirmAndWrite().
 */
#include "frmFORN.h"

#include "forms/fieldwidgets.h"
#include "suppliers.h"

#include "shell/funzioni.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

RecordWindowParams supplierParams()
{
    RecordWindowParams p;
    p.name = QStringLiteral("frmFORN");
    p.caption = QStringLiteral("Fornitori");
    p.positionKey = QStringLiteral("Forn");
    p.hasContinue = true;
    p.saveTip = QStringLiteral("Esci dall'anagrafica fornitori salvando le modifiche");
    p.cancelTip = QStringLiteral("Esci dall'anagrafica fornitori annullando le modifiche");
    p.continueTip = QStringLiteral("Salva il fornitore appena inserito e continua l'inserimento");
    p.tabs = {{QStringLiteral("&Informazioni di base"), 159},
              {QStringLiteral("&Telefoni"), 160},
              {QStringLiteral("&Note"), 161},
              {QStringLiteral("In&dirizzi"), 162}};
    return p;
}

const QString kSI = QStringLiteral("SI");
const QString kNO = QStringLiteral("NO");
// Written by withholdingRule() when no withholding applies. For a supplier with SI in tipfat_,
// save() counts it as no cause at all.
const QString kNoCause = QStringLiteral("-");
constexpr int kNoLimit = 32767;  // a list field that takes any typed text

// Positions in p.tabs above, used both to build the pages and to turn to one after a refusal. A
// tab moved there must be moved here too: "&Note" is third, so NoteTab is 2.
enum Tab { BaseTab, PhonesTab, NoteTab, AddressesTab };

// Changes letters only: 's' (115) becomes 'S' (83), while digits and control keys such as
// backspace (8) pass unchanged.
int upperKey(int key) { return QChar(key).isLetter() ? QChar(key).toUpper().unicode() : key; }

}  // namespace

frmFORN::frmFORN(platform::Database &db, bool insert, const QString &code, QWidget *parent)
    : PersonWindow(supplierParams(), db, insert, code, QStringLiteral("AFO_"), QStringLiteral("AFO_CODFOR"),
                   Suppliers::fields(), parent)
{
    // The pages come first because they set the pointers, such as causale_, prof_ and tipfat_,
    // that fillLists() and the flag rules below use.
    buildBasePage(tabPage(BaseTab));
    buildPhonesPage(tabPage(PhonesTab));
    buildNotePage(tabPage(NoteTab));
    buildAddressesPage(tabPage(AddressesTab));
    runGuarded([this] { fillLists(); });
    connectCommonSteps();
    onText(QStringLiteral("AFO_PIVA"),
           [this] { follow(QStringLiteral("AFO_PIVA"), QString(), QStringLiteral("AFO_CODFISC")); });

    // The flag rules run when a value is chosen from the list, not when it is typed.
    onListChoice(prof_, this, [this](int) { professionalRule(); });
    onListChoice(tipfat_, this, [this](int) { withholdingRule(); });
    showStored(&Suppliers::load);
}

QWidget *frmFORN::firstField() const { return cognome_; }

// Typed length is left free, since a wrong text is refused as a whole when the field is left. The
// filter installed here is what lets eventFilter() see that moment; a flag made with list() alone
// would go unchecked.
QComboBox *frmFORN::flag(const QString &name)
{
    QComboBox *combo = list(name, kNoLimit);
    combo->installEventFilter(this);
    return combo;
}

void frmFORN::buildBasePage(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    cognome_ = line(QStringLiteral("afo_cognome"), 40, true);
    addRow(grid, 0, ModoOlmeto ? QStringLiteral("Cognome") : QStringLiteral("Denominazione ovvero cognome"), cognome_,
           0, 3)
        ->setObjectName(QStringLiteral("Label_cognome"));
    addRow(grid, 1, QStringLiteral("Nome"), line(QStringLiteral("afo_nome"), 20, true), 0, 3);
    addRow(grid, 2, ModoOlmeto ? QStringLiteral("Qualifica") : QStringLiteral("(continuazione)"),
           line(QStringLiteral("afo_indirizb"), 35), 0, 3)
        ->setObjectName(QStringLiteral("Label_indirizb"));
    grid->addWidget(new QLabel(QStringLiteral("Domicilio fiscale")), 3, 0, 1, 4);
    addRow(grid, 4, QStringLiteral("Via e numero civico"), line(QStringLiteral("afo_indiriza_1"), 25));
    grid->addWidget(line(QStringLiteral("afo_indiriza_2"), 9), 4, 2, 1, 2);
    QLineEdit *cap = line(QStringLiteral("afo_cap"), 5);
    installKeyFilter(cap, SoloNumeri);
    addRow(grid, 5, QStringLiteral("CAP"), cap);
    QComboBox *city = list(QStringLiteral("afo_citta"), 30, true);
    addRow(grid, 6, QStringLiteral("Città"), city, 0, 3);
    addRow(grid, 7, QStringLiteral("Provincia"), line(QStringLiteral("afo_prov"), 2, true));
    QComboBox *title = list(QStringLiteral("afo_titolo"), 20);
    addRow(grid, 8, QStringLiteral("Titolo"), title, 0, 3);
    nazione_ = line(QStringLiteral("afo_nazione"), 20, true);
    addRow(grid, 9, QStringLiteral("Nazione"), nazione_, 0, 3);

    addHiddenFields();
    // Row 10 is empty and takes all the spare height, which keeps the fields together at the top.
    grid->setRowStretch(10, 1);
}

void frmFORN::buildPhonesPage(QWidget *page)
{
    QGridLayout *grid = phonesGrid(page);
    for (int i = 1; i <= 6; ++i) {
        QLineEdit *phone = line(QStringLiteral("afo_tel%1").arg(i), 16);
        installKeyFilter(phone, SoloNumeri);
        QComboBox *label = list(QStringLiteral("afo_dt%1").arg(i), 10);
        // Refuses no key: it only notes in mod_tel that a label was typed in, and hands the key
        // back as it came.
        installKeyFilter(label, [this](int key) {
            mod_tel = true;
            return key;
        });
        // Left column 1, 3, 5; right column 2, 4, 6.
        const int row = 1 + (i - 1) / 2;
        // Each phone takes two grid columns, number and label. Phone 4 gives row 1 + 3 / 2 = 2 and
        // column 3 % 2 * 2 = 2, with its label in column 3.
        const int column = (i - 1) % 2 * 2;
        grid->addWidget(phone, row, column);
        grid->addWidget(label, row, column + 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("Indirizzi di posta elettronica")), 4, 0, 1, 4);
    // The mail addresses go on with the numbering of the phones, afo_tel7 to afo_tel10, two to a
    // row: 7 lands in row 5, column 0, and 10 in row 6, column 2.
    for (int i = 7; i <= 10; ++i)
        grid->addWidget(line(QStringLiteral("afo_tel%1").arg(i), 50), 5 + (i - 7) / 2, (i - 7) % 2 * 2, 1, 2);
    addHiddenMailLabels();
    grid->setRowStretch(7, 1);
}

void frmFORN::buildNotePage(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    addRow(grid, 0, QStringLiteral("(Mod. Fiscali) Cognome"), line(QStringLiteral("afo_cfisc"), 40, true), 0, 3);
    addRow(grid, 1, QStringLiteral("(Mod. Fiscali) Nome"), line(QStringLiteral("afo_nfisc"), 20, true), 0, 3);
    QLineEdit *vat = line(QStringLiteral("afo_piva"), 11);
    installKeyFilter(vat, SoloNumeri);
    addRow(grid, 2, QStringLiteral("Partita Iva"), vat);
    addRow(grid, 2, QStringLiteral("Codice Fiscale"), line(QStringLiteral("afo_codfisc"), 16, true), 2);

    // The cause is chosen from its list only.
    causale_ = list(QStringLiteral("afo_codice"), 60);
    // Read-only stops typing alone: a choice from the list and the setEditText() calls of the
    // rules still change the text.
    causale_->lineEdit()->setReadOnly(true);
    addRow(grid, 3, QStringLiteral("Causale"), causale_, 0, 3);

    QComboBox *birthPlace = list(QStringLiteral("afo_natoa"), 30, true);
    addRow(grid, 4, QStringLiteral("Nato a"), birthPlace);
    addRow(grid, 4, QStringLiteral("Il"), addBirthDate(), 2);

    // Going by the label, SI means resident abroad, so the NO given to a new supplier agrees with
    // ITALIA in nazione_.
    resitalia_ = flag(QStringLiteral("afo_resitalia"));
    addRow(grid, 5, QStringLiteral("Residente all'estero"), resitalia_);
    prof_ = flag(QStringLiteral("afo_prof"));
    addRow(grid, 5, QStringLiteral("Professionista"), prof_, 2);
    // Letters are raised before the other filters see them, because the rules and checkFlag()
    // compare exactly with "SI" and "NO": a typed "si" arrives as "SI".
    tipfat_ = flag(QStringLiteral("afo_tipfat"));
    // At most two characters typed, as "SI" and "NO" are.
    installKeyFilter(tipfat_, [this](int key) { return withinLength(NoNumeri(upperKey(key)), tipfat_->lineEdit(), 2); });
    addRow(grid, 6, QStringLiteral("Soggetto a ritenuta"), tipfat_);
    elencof_ = flag(QStringLiteral("afo_elencof"));
    addRow(grid, 6, QStringLiteral("Quadro AC"), elencof_, 2);
    addRow(grid, 7, QStringLiteral("Provincia"), line(QStringLiteral("afo_natopr"), 2, true));
    sesso_ = flag(QStringLiteral("afo_sesso"));
    addRow(grid, 7, QStringLiteral("Sesso"), sesso_, 2);

    addRow(grid, 8, QStringLiteral("Note"), addNote(), 0, 3);
}

void frmFORN::buildAddressesPage(QWidget *page)
{
    auto *layout = new QGridLayout(page);
    QGroupBox *first = firstAddressGroup(page, 40);

    auto *second = new QGroupBox(QStringLiteral("Indirizzo 2"), page);
    auto *g2 = new QGridLayout(second);
    g2->addWidget(line(QStringLiteral("afo_nomsta2"), 40, true), 0, 0, 1, 2);
    g2->addWidget(line(QStringLiteral("afo_indirizb2"), 35), 1, 0, 1, 2);
    g2->addWidget(line(QStringLiteral("afo_indiriza2"), 35), 2, 0, 1, 2);
    QLineEdit *cap2 = line(QStringLiteral("afo_cap2"), 5);
    installKeyFilter(cap2, SoloNumeri);
    addRow(g2, 3, QStringLiteral("CAP"), cap2);
    QComboBox *city2 = list(QStringLiteral("afo_citta2"), 30, true);
    addRow(g2, 4, QStringLiteral("Città"), city2);
    addRow(g2, 5, QStringLiteral("Provincia"), line(QStringLiteral("afo_prov2"), 2, true));
    QComboBox *title2 = list(QStringLiteral("afo_titolo2"), 20);
    addRow(g2, 6, QStringLiteral("Titolo"), title2);
    addRow(g2, 7, QStringLiteral("Nazione"), line(QStringLiteral("afo_nazione2"), 20, true));

    layout->addWidget(first, 0, 0);
    layout->addWidget(second, 0, 1);
}

// The causes are read before any list is filled, so a query that throws leaves none of them half
// done. sesso_ is not among the SI/NO lists, although flag() made it: checkSex() judges its
// values.
void frmFORN::fillLists()
{
    QStringList causes;
    platform::Query q = db_.query(QStringLiteral("SELECT TBC_CODICE FROM TBCAUSALI ORDER BY TBC_CODICE"));
    while (q.next())
        causes << q.text(0);
    fillCommonLists();
    fillList(causale_, causes);
    for (QComboBox *f : {resitalia_, prof_, tipfat_, elencof_})
        fillList(f, {kNO, kSI});
}

// Keeps the caption and the copied names in step with the base data: "ROSSI" and "MARIO" give
// "ROSSI MARIO". The first mailing name follows on every change, also for an existing supplier;
// the second one and the tax names follow only while inserting.
void frmFORN::namesChanged()
{
    // A supplier without a name ends in a blank, in the caption as on the mailing address.
    const QString names = text("AFO_COGNOME").trimmed() + QLatin1Char(' ') + text("AFO_NOME").trimmed();
    setWindowTitle(names);
    // Without this return, showing a stored supplier would replace its mailing name with the
    // joined names.
    if (loading_)
        return;
    set("AFO_NOMSTA1", names);
    if (isInsert()) {
        set("AFO_NOMSTA2", names);
        set("AFO_CFISC", text("AFO_COGNOME"));
        set("AFO_NFISC", text("AFO_NOME"));
    }
}

// SI forces withholding to SI and "Quadro AC" to NO and locks both. Any other text unlocks them
// and leaves their values alone. The cause is opened in either case.
void frmFORN::professionalRule()
{
    const bool professional = prof_->currentText() == kSI;
    if (professional) {
        tipfat_->setEditText(kSI);
        elencof_->setEditText(kNO);
    }
    tipfat_->setEnabled(!professional);
    elencof_->setEnabled(!professional);
    causale_->setEnabled(true);
}

// Withholding and "Quadro AC" exclude each other. With SI, elencof_ becomes NO and is locked, and
// the cause opens with its text kept. With any other text, an empty one included, the cause
// becomes "-" and is locked, and elencof_ opens.
void frmFORN::withholdingRule()
{
    const bool withheld = tipfat_->currentText() == kSI;
    if (withheld)
        elencof_->setEditText(kNO);
    else
        causale_->setEditText(kNoCause);
    elencof_->setEnabled(!withheld);
    causale_->setEnabled(withheld);
}

void frmFORN::activated()
{
    if (isInsert()) {
        nazione_->setText(QStringLiteral("ITALIA"));
        resitalia_->setEditText(kNO);
        prof_->setEditText(kNO);
        // With SI as the starting value, save() refuses a new supplier that has no cause, unless
        // this flag is changed first.
        tipfat_->setEditText(kSI);
        elencof_->setEditText(kNO);
        causale_->setEnabled(true);
    } else {
        // The order matters: professionalRule() opens the cause and, for a non-professional,
        // elencof_ as well. Run second, it would undo the locks that withholdingRule() sets.
        professionalRule();
        withholdingRule();
    }
    cognome_->setFocus();
}

// An empty text is refused as well, and so is "si" in small letters, since the comparison is
// exact.
bool frmFORN::checkFlag(QComboBox *flag)
{
    const QString value = flag->currentText();
    if (value == kSI || value == kNO)
        return true;
    refuseValue(QStringLiteral("Inserire SI o NO!"), flag);
    return false;
}

// Checks a field as the user leaves it but holds nothing back: the results are ignored and the
// event goes on to the base filter in every case.
bool frmFORN::eventFilter(QObject *watched, QEvent *event)
{
    if (focusLeftByUser(event)) {
        if (auto *combo = qobject_cast<QComboBox *>(watched);
            combo == resitalia_ || combo == prof_ || combo == tipfat_ || combo == elencof_) {
            checkFlag(combo);
        } else if (watched == sesso_) {
            checkSex();
        }
    }
    return RecordWindow::eventFilter(watched, event);
}

// Refuses a save: shows the message, turns to the page that holds the focus field and leaves
// No_ins true and modo false. It returns the empty text so that save() can pass it straight on as
// its own result.
QString frmFORN::stop(const QString &message, platform::Icon icon, int tab, QWidget *focus)
{
    refuseValue(message, focus, icon);
    tabs()->setCurrentIndex(tab);
    No_ins = true;
    modo = false;
    return {};
}

QString frmFORN::save()
{
    // Cleared on each attempt, or a refusal from an earlier one would still count after the user
    // has corrected the field.
    No_ins = false;
    if (text("AFO_COGNOME").isEmpty())
        return stop(QStringLiteral("Inserire la denominazione ovvero cognome!"), platform::Icon::Critical, BaseTab,
                    cognome_);
    const QString cause = causale_->currentText();
    if (tipfat_->currentText() == kSI && (cause.isEmpty() || cause == kNoCause)) {
        // A flag typed rather than chosen ran no rule: the cause may still be locked.
        causale_->setEnabled(true);
        return stop(QStringLiteral("Inserire la causale!"), platform::Icon::Critical, NoteTab, causale_);
    }
    // Looks the cause up even when withholding is NO, so a leftover text that is not in the table
    // stops the save too. Only a text that IsVuoto() accepts skips the lookup.
    if (!IsVuoto(cause) && !Suppliers::causeExists(db_, cause))
        return stop(QStringLiteral("Inserire la causale corretta!"), platform::Icon::Critical, NoteTab, causale_);
    // A birth date that is not a date could not be stored: the save stops on it as leaving the field does.
    if (!checkBirthDate()) {
        tabs()->setCurrentIndex(NoteTab);
        No_ins = true;
        modo = false;
        return {};
    }
    // An empty flag is stored as NO. It got past the cause check above because only SI asks for a
    // cause, so the two steps treat it alike.
    if (tipfat_->currentText().isEmpty())
        tipfat_->setEditText(kNO);
    if (prof_->currentText().isEmpty())
        prof_->setEditText(kNO);

    return confirmAndWrite(&Suppliers::nameExists, &Suppliers::save);
}

void frmFORN::beginNewRow()
{
    // Nothing of the supplier just saved is carried over; the locks of the flags stay as they were.
    clearFields();
    // Set after the fields are cleared: if the emptied names reach namesChanged(), it leaves a
    // caption of one blank.
    setWindowTitle(QStringLiteral("Fornitori"));
    nazione_->setText(QStringLiteral("ITALIA"));
    // These values repeat those activated() gives a new supplier, so a change to one place belongs
    // in the other.
    prof_->setEditText(kNO);
    tipfat_->setEditText(kSI);
    elencof_->setEditText(kNO);
    causale_->setEnabled(true);
    natoil_->setText(QString());
}
