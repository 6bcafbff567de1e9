/*
 * Builds and runs the three-tab record window shared by condominiums and supercondominiums, with a
 * Kind supplying the column prefix, the texts and the load and save functions. The constructor
 * creates the widgets, connects the steps that follow an edit, fills the lists, then loads the
 * record or sets the defaults of a new one. Typed values stay in widgets found by column name,
 * while the combo and radio choices are kept in codsup_, codamm_, cirds_ and pfpg_. The loading_
 * flag holds back copying, the province lookup and combo choices while a record is loaded. save()
 * joins both sources in one map.
 */
#include "ownerrecordwindow.h"

#include "recordfields.h"
#include "supercondominiums.h"

#include "forms/fieldwidgets.h"
#include "registry/lookupoffers.h"

#include "platform/msgbox.h"
#include "shell/funzioni.h"
#include "shell/keyfilters.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// The label takes one cell and the field starts in the next; span counts the field's cells only.
// With column 2 the label goes in column 2 and the field in column 3, which lets two pairs share a
// row.
void addRow(QGridLayout *grid, int row, const QString &label, QWidget *field, int column = 0, int span = 1)
{
    grid->addWidget(new QLabel(label), row, column);
    grid->addWidget(field, row, column + 1, 1, span);
}

}  // namespace

// The base class is built before kind_ exists, so params() gets the constructor's argument. A code
// passed when inserting is dropped: code_ stays empty until save() receives one.
OwnerRecordWindow::OwnerRecordWindow(platform::Database &db, const Kind &kind, bool insert, const QString &code,
                                     QWidget *parent)
    : RecordWindow(params(kind), insert, parent), db_(db), kind_(kind), code_(insert ? QString() : code)
{
    // The pages come before connectSteps(), which finds the widgets by name. The indexes 0, 1 and
    // 2 follow the order of the tabs in params().
    buildBasePage(tabPage(0));
    buildHeadingsPage(tabPage(1));
    buildOtherPage(tabPage(2));
    connectSteps();

    QVariantMap record;
    // The lists are filled before load() runs, because findData() can select only items already
    // added.
    runGuarded([&] {
        fillLists();
        if (!insert)
            record = kind_.load(db_, code_);
    });
    // The supercondominium can be chosen only for a new record; when modifying, codsup_ keeps the
    // loaded code.
    if (supers_)
        supers_->setEnabled(insert);
    // Filling a combo makes its first item current, so a new record must clear both selections to
    // start with no choice made.
    if (insert) {
        loading_ = true;
        if (supers_)
            supers_->setCurrentIndex(-1);
        administrators_->setCurrentIndex(-1);
        loading_ = false;
        codsup_.clear();
        // These checks rely on the handlers already connected: they store "S" in cirds_ and "0" in
        // pfpg_.
        options_[1]->setChecked(true);  // "Sinistra"
        options_[2]->setChecked(true);  // "Fisica"
    } else {
        load(record);
    }
}

RecordWindowParams OwnerRecordWindow::params(const Kind &kind)
{
    RecordWindowParams p;
    p.name = kind.name;
    p.caption = kind.caption;
    p.positionKey = kind.positionKey;
    p.saveTip = QStringLiteral("Esci dall'anagrafica %1 salvando le modifiche").arg(kind.registry);
    p.cancelTip = QStringLiteral("Esci dall'anagrafica %1 annullando le modifiche").arg(kind.registry);
    p.tabs = {{QStringLiteral("&Informazioni di base"), kind.help[0]},
              {QStringLiteral("I&ntestazioni"), kind.help[1]},
              {QStringLiteral("&Varie"), kind.help[2]}};
    return p;
}

// Gives the full column name: prefix "ASU" and suffix "CITTA" make "ASU_CITTA".
QString OwnerRecordWindow::name(const char *suffix) const { return kind_.prefix + QLatin1Char('_') + QLatin1String(suffix); }

// Upper-casing lets callers pass either case. A name with no widget gives null, which load(),
// gather() and fillLists() count on to skip columns the window does not show.
QWidget *OwnerRecordWindow::field(const QString &name) const { return fields_.value(name.toUpper()); }

// Takes 1 to 4, as in the object names Option1 to Option4, while the array counts from 0.
QRadioButton *OwnerRecordWindow::option(int n) const { return options_[n - 1]; }

QWidget *OwnerRecordWindow::firstField() const { return field(name("DESCRB1")); }

QLineEdit *OwnerRecordWindow::line(const QString &name, int maxLength, bool upperCase)
{
    return add(makeLineEdit(this, name.toLower(), maxLength, upperCase));
}

void OwnerRecordWindow::buildBasePage(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    QLineEdit *left = line(name("DESCRB1"), 20, true);
    left->setAlignment(Qt::AlignRight);
    grid->addWidget(left, 0, 0, 1, 2);
    grid->addWidget(line(name("DESCRB"), 20, true), 0, 2, 1, 2);
    addRow(grid, 1, QStringLiteral("Denominazione"), line(name("DESCR1"), 50), 0, 3);
    addRow(grid, 2, QStringLiteral("Via e numero civico"), line(name("DESCR2"), 50), 0, 3);
    grid->addWidget(line(name("DESCR3"), 50), 3, 1, 1, 3);
    QLineEdit *cap = line(name("CAP"), 5);
    installKeyFilter(cap, SoloNumeri);
    addRow(grid, 4, QStringLiteral("CAP"), cap);
    addRow(grid, 5, QStringLiteral("Città"), add(makeCityList(this, name("CITTA").toLower())), 0, 3);
    addRow(grid, 6, QStringLiteral("Provincia"), line(name("PROV"), 2, kind_.condominium));
    int row = 7;
    // Only condominiums get this combo; elsewhere a null supers_ is the test for its absence. The
    // event filter lets eventFilter() see the keys pressed in it.
    if (kind_.condominium) {
        supers_ = new QComboBox(this);
        supers_->setObjectName(QStringLiteral("comboSup"));
        supers_->installEventFilter(this);
        addRow(grid, row++, QStringLiteral("Supercondominio"), supers_, 0, 3);
    }
    // The stretch goes to the first unused row, 8 for a condominium and 7 for a supercondominium,
    // so the fields stay packed at the top.
    grid->setRowStretch(row, 1);
}

void OwnerRecordWindow::buildHeadingsPage(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    const QString captions[] = {QStringLiteral("Rendiconto"), QStringLiteral("Riparto"), QStringLiteral("Circolari")};
    const char *headings[] = {"INTREN", "INTRIP", "INTCIR"};
    // The names end in 1 to 3, such as ASU_INTREN1, and connectSteps() builds the same names to
    // copy the address lines into them.
    for (int h = 0; h < 3; ++h) {
        auto *box = new QGroupBox(captions[h], page);
        auto *lines = new QVBoxLayout(box);
        for (int i = 1; i <= 3; ++i)
            lines->addWidget(line(name(headings[h]) + QString::number(i), 50));
        grid->addWidget(box, h, 0);
    }

    // Radio buttons exclude each other within one parent, so each pair needs its own box; in a
    // shared one, choosing a side would clear the kind of person.
    auto *side = new QGroupBox(QStringLiteral("All. circolari"), page);
    auto *sides = new QVBoxLayout(side);
    options_[0] = new QRadioButton(QStringLiteral("Destra"), side);
    options_[0]->setObjectName(QStringLiteral("Option1"));
    options_[1] = new QRadioButton(QStringLiteral("Sinistra"), side);
    options_[1]->setObjectName(QStringLiteral("Option2"));
    sides->addWidget(options_[0]);
    sides->addWidget(options_[1]);
    grid->addWidget(side, 2, 1);
}

void OwnerRecordWindow::buildOtherPage(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    QLineEdit *codfisc = line(name("CODFISC"), 11);
    installKeyFilter(codfisc, SoloNumeri);
    addRow(grid, 0, QStringLiteral("Codice Fiscale"), codfisc);
    administrators_ = new QComboBox(this);
    administrators_->setObjectName(QStringLiteral("comboAmm"));
    addRow(grid, 1, QStringLiteral("Amministratore"), administrators_, 0, 3);

    // Both kinds need these two buttons, since the constructor and load() use them
    // unconditionally; only their row differs. A supercondominium has them in row 2, which the
    // fiscal domicile takes for a condominium.
    const auto addPerson = [&](int row) {
        auto *person = new QGroupBox(QStringLiteral("Persona"), page);
        auto *persons = new QHBoxLayout(person);
        options_[2] = new QRadioButton(QStringLiteral("Fisica"), person);
        options_[2]->setObjectName(QStringLiteral("Option3"));
        options_[3] = new QRadioButton(QStringLiteral("Giuridica"), person);
        options_[3]->setObjectName(QStringLiteral("Option4"));
        persons->addWidget(options_[2]);
        persons->addWidget(options_[3]);
        grid->addWidget(person, row, 0, 1, 4);
    };
    if (kind_.condominium) {
        auto *domicile = new QGroupBox(QStringLiteral("Domicilio fiscale:"), page);
        auto *d = new QGridLayout(domicile);
        QLineEdit *capdf = line(name("CAPDF"), 5);
        installKeyFilter(capdf, SoloNumeri);
        addRow(d, 0, QStringLiteral("CAP"), capdf);
        addRow(d, 1, QStringLiteral("Città"), add(makeCityList(this, name("CITTADF").toLower())));
        addRow(d, 2, QStringLiteral("Provincia"), line(name("PROVDF"), 2, true));
        addRow(d, 3, QStringLiteral("Via e numero civico"), line(name("DESCRDF"), 50));
        grid->addWidget(domicile, 2, 0, 1, 4);
    } else {
        addPerson(2);
    }

    addRow(grid, 3, QStringLiteral("Codice comune"), line(name("CODCOM"), 5));
    QLineEdit *tu = line(name("TU"), 1, true);
    restrictToLetters(tu, SoloUT);
    addRow(grid, 4, QStringLiteral("T=catasto terreni U=catasto edilizia urbana"), tu);
    QLineEdit *ip = line(name("IP"), 1, true);
    restrictToLetters(ip, SoloPI);
    addRow(grid, 5, QStringLiteral("I=immobile intero P=porzione di immobile"), ip);
    addRow(grid, 6, QStringLiteral("Sezione urbana"), line(name("SEZURB"), 5));
    addRow(grid, 7, QStringLiteral("Foglio"), line(name("FOGLIO"), 5));
    addRow(grid, 8, QStringLiteral("Particella"), line(name("PARTIC1"), 5));
    addRow(grid, 8, QStringLiteral("/"), line(name("PARTIC2"), 4), 2);
    // For a condominium "Subalterno" takes row 9, the notes row 10 and the person box row 11; for
    // a supercondominium the notes take row 9 and nothing follows.
    int row = 9;
    if (kind_.condominium)
        addRow(grid, row++, QStringLiteral("Subalterno"), line(name("SUBALT"), 5));

    auto *note = new QPlainTextEdit(this);
    note->setObjectName(name("NOTE").toLower());
    add(note);
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    note->setTabChangesFocus(true);
    addRow(grid, row++, QStringLiteral("Note"), note, 0, 3);
    if (kind_.condominium)
        addPerson(row);
}

void OwnerRecordWindow::fillLists()
{
    const QStringList cities = LookupOffers::cities(db_);
    // A supercondominium has no CITTADF widget, and the cast of a null pointer gives null, so that
    // name is skipped. Clearing the text removes the city that became current when the items were
    // added.
    for (const char *city : {"CITTA", "CITTADF"})
        if (auto *combo = qobject_cast<QComboBox *>(field(name(city)))) {
            combo->addItems(cities);
            combo->setEditText(QString());
        }

    // The first item added becomes current by itself; with loading_ set, the handlers do not store
    // it as the user's choice.
    loading_ = true;
    if (supers_) {
        for (const Choice &s : Supercondominiums::all(db_))
            supers_->addItem(s.descr, s.code);
        // Choosing this blank item stores an empty code in codsup_, which is how a choice made by
        // mistake is undone.
        supers_->addItem(QStringLiteral("   "), QString());  // no supercondominium
    }
    // In SQL, joining text with a null gives null; IFNULL keeps suppliers without a first name
    // sorted by surname.
    platform::Query suppliers = db_.query(
        QStringLiteral("SELECT AFO_COGNOME, AFO_NOME, AFO_CODFOR FROM ANFORN ORDER BY (AFO_COGNOME || ' ' || IFNULL(AFO_NOME, '')) COLLATE NAMES"));
    while (suppliers.next())
        administrators_->addItem(suppliers.text(0) + QLatin1Char(' ') + suppliers.text(1), suppliers.text(2));
    loading_ = false;
}

QString OwnerRecordWindow::text(const QString &name) const { return fieldText(field(name)); }

void OwnerRecordWindow::set(const QString &name, const QString &value) { setFieldText(field(name), value); }

// Works only for a new record and outside loading, so an existing record's headings are not
// overwritten. Each change of the source replaces the targets whole, including text typed there by
// hand.
void OwnerRecordWindow::copyWhileInserting(const QString &source, const QStringList &targets)
{
    if (loading_ || !isInsert())
        return;
    const QString value = text(source);
    for (const QString &target : targets)
        set(target, value);
}

void OwnerRecordWindow::connectSteps()
{
    // Line edits and combos report edits through different signals. Both also fire when the
    // program sets the text, so load() triggers these steps too and the slots that must stay quiet
    // check loading_.
    auto onText = [this](const QString &name, auto slot) {
        QWidget *w = field(name);
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            connect(edit, &QLineEdit::textChanged, this, slot);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            connect(combo, &QComboBox::editTextChanged, this, slot);
    };
    // The title is DESCRB1 then DESCRB, as they stand side by side on the page: "VIA" and "ROMA"
    // give "VIA ROMA". It ignores loading_, so a loaded record sets the title too.
    for (const char *descrb : {"DESCRB", "DESCRB1"})
        onText(name(descrb), [this] {
            setWindowTitle(text(name("DESCRB1")).trimmed() + QLatin1Char(' ') + text(name("DESCRB")).trimmed());
        });
    // What a new row's address fills while it is typed; only a condominium has a fiscal domicile.
    const bool domicile = kind_.condominium;
    // Address line i feeds line i of the three headings. For i = 2 in a condominium, DESCR2 fills
    // INTREN2, INTRIP2, INTCIR2 and the street of the fiscal domicile, DESCRDF.
    for (int i = 1; i <= 3; ++i) {
        QStringList targets;
        for (const char *heading : {"INTREN", "INTRIP", "INTCIR"})
            targets << name(heading) + QString::number(i);
        if (i == 2 && domicile)
            targets << name("DESCRDF");
        const QString source = name("DESCR") + QString::number(i);
        onText(source, [this, source, targets] { copyWhileInserting(source, targets); });
    }
    if (domicile) {
        onText(name("CAP"), [this] { copyWhileInserting(name("CAP"), {name("CAPDF")}); });
        onText(name("PROV"), [this] { copyWhileInserting(name("PROV"), {name("PROVDF")}); });
    }
    // The province lookup runs when modifying as well as inserting. If no province is found the
    // field keeps its text; if one is, setting PROV fires its own handler, which copies it to
    // PROVDF in a new condominium.
    onText(name("CITTA"), [this, domicile] {
        if (domicile)
            copyWhileInserting(name("CITTA"), {name("CITTADF")});
        if (loading_)
            return;
        runGuarded([this] {
            if (const auto province = LookupOffers::provinceOf(db_, text(name("CITTA"))))
                set(name("PROV"), *province);
        });
    });

    // An index of -1 means no selection and leaves codsup_ alone, so clearing the combo does not
    // erase the stored code.
    if (supers_)
        connect(supers_, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (!loading_ && index >= 0)
                codsup_ = supers_->itemData(index).toString();
        });
    connect(administrators_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!loading_ && index >= 0)
            codamm_ = PadCodice(administrators_->itemData(index), 5);
    });
    // A change of choice fires toggled on both buttons of the pair; testing "on" lets only the
    // newly checked one store its value.
    connect(options_[0], &QRadioButton::toggled, this, [this](bool on) { if (on) cirds_ = QStringLiteral("D"); });
    connect(options_[1], &QRadioButton::toggled, this, [this](bool on) { if (on) cirds_ = QStringLiteral("S"); });
    connect(options_[2], &QRadioButton::toggled, this, [this](bool on) { if (on) pfpg_ = QStringLiteral("0"); });
    connect(options_[3], &QRadioButton::toggled, this, [this](bool on) { if (on) pfpg_ = QStringLiteral("1"); });
}

// Puts a record into the widgets and the four stored choices, with loading_ set so that nothing is
// copied or looked up over the loaded values.
void OwnerRecordWindow::load(const QVariantMap &record)
{
    loading_ = true;
    for (const QString &f : kind_.fields())
        if (QWidget *w = field(f))
            setFieldText(w, record.value(f).toString());
    codamm_ = record.value(name("CODAMM")).toString();
    cirds_ = record.value(name("CIRDS")).toString();
    pfpg_ = record.value(name("PFPG")).toString();
    if (supers_) {
        // The code is stored apart from the selection: if findData() does not find it the combo
        // shows nothing, yet gather() still returns the loaded code. The administrator below works
        // the same way.
        codsup_ = record.value(name("CODSUP")).toString();
        supers_->setCurrentIndex(codsup_.isEmpty() ? -1 : supers_->findData(codsup_));
    }
    administrators_->setCurrentIndex(codamm_.isEmpty() ? -1 : administrators_->findData(codamm_));
    checkOption(options_[0], options_[1], cirds_, QStringLiteral("D"), QStringLiteral("S"));
    checkOption(options_[2], options_[3], pfpg_, QStringLiteral("0"), QStringLiteral("1"));
    loading_ = false;
}

// Builds the map given to the kind's save function, from the widgets first and then from the
// stored choices. When inserting, the record's own code in it is empty.
QVariantMap OwnerRecordWindow::gather() const
{
    QVariantMap record;
    // A condominium's own code is ACO_CODCON; ACO_CODSUP names its supercondominium.
    record.insert(kind_.condominium ? name("CODCON") : name("CODSUP"), code_);
    for (const QString &f : kind_.fields())
        if (QWidget *w = field(f))
            record.insert(f, fieldText(w));
    // Added after the loop so that codsup_ is the value that stays. For a supercondominium the
    // same column is its own key, set above from code_, and must not be replaced.
    if (kind_.condominium)
        record.insert(name("CODSUP"), codsup_);
    record.insert(name("CODAMM"), codamm_);
    record.insert(name("CIRDS"), cirds_);
    record.insert(name("PFPG"), pfpg_);
    return record;
}

void OwnerRecordWindow::activated()
{
    // For the owner "supercondominio", DESCR1 becomes "SUPERCONDOMINIO". Setting it fires the copy
    // step, so the first line of each heading receives the same text.
    if (isInsert())
        set(name("DESCR1"), kind_.owner.toUpper());
}

bool OwnerRecordWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (supers_ && watched == supers_ && event->type() == QEvent::KeyPress) {
        // The list takes no typing; the key still moves it.
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        // Arrow keys carry no text and Tab is excepted, so moving through the list or leaving it
        // shows no message.
        if (!typed.isEmpty() && typed != QLatin1String("\t"))
            platform::MsgBox(QStringLiteral("Selezionare il supercondominio dalla lista!"), platform::Buttons::Ok,
                             platform::Icon::Critical);
    }
    return RecordWindow::eventFilter(watched, event);
}

// Returns the code of the saved record, or an empty string when the description is refused, in
// which case nothing is written.
QString OwnerRecordWindow::save()
{
    // Only an empty text is refused: a description of blanks passes.
    if (text(name("DESCRB")).isEmpty()) {
        // The description is on the first tab, which is brought forward before the refusal points
        // to the field.
        tabs()->setCurrentIndex(0);
        refuseValue(QStringLiteral("Inserire la descrizione per il %1!").arg(kind_.owner), field(name("DESCRB")));
        return {};
    }
    QVariantMap record = gather();
    // A new record has no code until this call returns one; keeping it in code_ makes a later
    // gather() use it.
    code_ = kind_.save(db_, record, isInsert());
    return code_;
}
