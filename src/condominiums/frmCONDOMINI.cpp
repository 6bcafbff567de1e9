#include "frmCONDOMINI.h"

#include "condominiums.h"
#include "supercondominiums.h"
#include "recordfields.h"

#include "forms/fieldwidgets.h"
#include "registry/lookupoffers.h"

#include "platform/msgbox.h"
#include "shell/funzioni.h"
#include "shell/keyfilters.h"

#include <QComboBox>
#include <QFocusEvent>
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

RecordWindowParams condominiumParams()
{
    RecordWindowParams p;
    p.name = QStringLiteral("frmCONDOMINI");
    p.caption = QStringLiteral("Condominii");
    p.positionKey = QStringLiteral("Condomini");
    p.saveTip = QStringLiteral("Esci dall'anagrafica condomini salvando le modifiche");
    p.cancelTip = QStringLiteral("Esci dall'anagrafica condomini annullando le modifiche");
    p.tabs = {{QStringLiteral("&Informazioni di base"), 163},
              {QStringLiteral("I&ntestazioni"), 164},
              {QStringLiteral("&Varie"), 166}};
    return p;
}

void addRow(QGridLayout *grid, int row, const QString &label, QWidget *field, int column = 0, int span = 1)
{
    grid->addWidget(new QLabel(label), row, column);
    grid->addWidget(field, row, column + 1, 1, span);
}

QStringList headings(int line)
{
    return {QStringLiteral("ACO_INTREN%1").arg(line), QStringLiteral("ACO_INTRIP%1").arg(line),
            QStringLiteral("ACO_INTCIR%1").arg(line)};
}

}  // namespace

frmCONDOMINI::frmCONDOMINI(platform::Database &db, bool insert, const QString &code, QWidget *parent)
    : RecordWindow(condominiumParams(), insert, parent), db_(db), code_(insert ? QString() : code)
{
    buildBasePage(tabPage(0));
    buildHeadingsPage(tabPage(1));
    buildOtherPage(tabPage(2));
    connectSteps();

    QVariantMap record;
    runGuarded([&] {
        fillLists();
        if (!insert)
            record = Condominiums::load(db_, code_);
    });
    if (insert) {
        supers_->setEnabled(true);
        loading_ = true;
        supers_->setCurrentIndex(-1);
        administrators_->setCurrentIndex(-1);
        loading_ = false;
        codsup_.clear();
        options_[1]->setChecked(true);  // "Sinistra"
        options_[2]->setChecked(true);  // "Fisica"
    } else {
        supers_->setEnabled(false);
        load(record);
    }
}

QWidget *frmCONDOMINI::field(const QString &name) const { return fields_.value(name.toUpper()); }

QRadioButton *frmCONDOMINI::option(int n) const { return options_[n - 1]; }

QWidget *frmCONDOMINI::firstField() const { return field(QStringLiteral("ACO_DESCRB1")); }

QLineEdit *frmCONDOMINI::line(const QString &name, int maxLength, bool upperCase)
{
    return add(makeLineEdit(this, name, maxLength, upperCase));
}

void frmCONDOMINI::buildBasePage(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    QLineEdit *left = line(QStringLiteral("aco_descrb1"), 20, true);
    left->setAlignment(Qt::AlignRight);
    grid->addWidget(left, 0, 0, 1, 2);
    grid->addWidget(line(QStringLiteral("aco_descrb"), 20, true), 0, 2, 1, 2);
    addRow(grid, 1, QStringLiteral("Denominazione"), line(QStringLiteral("aco_descr1"), 50), 0, 3);
    addRow(grid, 2, QStringLiteral("Via e numero civico"), line(QStringLiteral("aco_descr2"), 50), 0, 3);
    grid->addWidget(line(QStringLiteral("aco_descr3"), 50), 3, 1, 1, 3);
    QLineEdit *cap = line(QStringLiteral("aco_cap"), 5);
    installKeyFilter(cap, SoloNumeri);
    addRow(grid, 4, QStringLiteral("CAP"), cap);
    addRow(grid, 5, QStringLiteral("Città"), add(makeCityList(this, QStringLiteral("aco_citta"))), 0, 3);
    addRow(grid, 6, QStringLiteral("Provincia"), line(QStringLiteral("aco_prov"), 2, true));

    supers_ = new QComboBox(this);
    supers_->setObjectName(QStringLiteral("comboSup"));
    supers_->installEventFilter(this);
    addRow(grid, 7, QStringLiteral("Supercondominio"), supers_, 0, 3);
    grid->setRowStretch(8, 1);
}

void frmCONDOMINI::buildHeadingsPage(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    const QString captions[] = {QStringLiteral("Rendiconto"), QStringLiteral("Riparto"), QStringLiteral("Circolari")};
    const char *prefixes[] = {"ACO_INTREN", "ACO_INTRIP", "ACO_INTCIR"};
    for (int h = 0; h < 3; ++h) {
        auto *box = new QGroupBox(captions[h], page);
        auto *lines = new QVBoxLayout(box);
        for (int i = 1; i <= 3; ++i)
            lines->addWidget(line(QLatin1String(prefixes[h]).toString().toLower() + QString::number(i), 50));
        grid->addWidget(box, h, 0);
    }
    field(QStringLiteral("ACO_INTCIR3"))->installEventFilter(this);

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

void frmCONDOMINI::buildOtherPage(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    QLineEdit *codfisc = line(QStringLiteral("aco_codfisc"), 11);
    installKeyFilter(codfisc, SoloNumeri);
    addRow(grid, 0, QStringLiteral("Codice Fiscale"), codfisc);
    administrators_ = new QComboBox(this);
    administrators_->setObjectName(QStringLiteral("comboAmm"));
    addRow(grid, 1, QStringLiteral("Amministratore"), administrators_, 0, 3);

    auto *domicile = new QGroupBox(QStringLiteral("Domicilio fiscale:"), page);
    auto *d = new QGridLayout(domicile);
    QLineEdit *capdf = line(QStringLiteral("aco_capdf"), 5);
    installKeyFilter(capdf, SoloNumeri);
    addRow(d, 0, QStringLiteral("CAP"), capdf);
    addRow(d, 1, QStringLiteral("Città"), add(makeCityList(this, QStringLiteral("aco_cittadf"))));
    addRow(d, 2, QStringLiteral("Provincia"), line(QStringLiteral("aco_provdf"), 2, true));
    addRow(d, 3, QStringLiteral("Via e numero civico"), line(QStringLiteral("aco_descrdf"), 50));
    grid->addWidget(domicile, 2, 0, 1, 4);

    addRow(grid, 3, QStringLiteral("Codice comune"), line(QStringLiteral("aco_codcom"), 5));
    QLineEdit *tu = line(QStringLiteral("aco_tu"), 1, true);
    restrictToLetters(tu, SoloUT);
    addRow(grid, 4, QStringLiteral("T=catasto terreni U=catasto edilizia urbana"), tu);
    QLineEdit *ip = line(QStringLiteral("aco_ip"), 1, true);
    restrictToLetters(ip, SoloPI);
    addRow(grid, 5, QStringLiteral("I=immobile intero P=porzione di immobile"), ip);
    addRow(grid, 6, QStringLiteral("Sezione urbana"), line(QStringLiteral("aco_sezurb"), 5));
    addRow(grid, 7, QStringLiteral("Foglio"), line(QStringLiteral("aco_foglio"), 5));
    addRow(grid, 8, QStringLiteral("Particella"), line(QStringLiteral("aco_partic1"), 5));
    addRow(grid, 8, QStringLiteral("/"), line(QStringLiteral("aco_partic2"), 4), 2);
    addRow(grid, 9, QStringLiteral("Subalterno"), line(QStringLiteral("aco_subalt"), 5));

    note_ = new QPlainTextEdit(this);
    note_->setObjectName(QStringLiteral("aco_note"));
    add(note_);
    note_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    note_->setTabChangesFocus(true);
    addRow(grid, 10, QStringLiteral("Note"), note_, 0, 3);

    auto *person = new QGroupBox(QStringLiteral("Persona"), page);
    auto *persons = new QHBoxLayout(person);
    options_[2] = new QRadioButton(QStringLiteral("Fisica"), person);
    options_[2]->setObjectName(QStringLiteral("Option3"));
    options_[3] = new QRadioButton(QStringLiteral("Giuridica"), person);
    options_[3]->setObjectName(QStringLiteral("Option4"));
    persons->addWidget(options_[2]);
    persons->addWidget(options_[3]);
    grid->addWidget(person, 11, 0, 1, 4);
}

void frmCONDOMINI::fillLists()
{
    const QStringList cities = LookupOffers::cities(db_);
    for (const char *name : {"ACO_CITTA", "ACO_CITTADF"}) {
        auto *combo = qobject_cast<QComboBox *>(field(QLatin1String(name)));
        combo->addItems(cities);
        combo->setEditText(QString());
    }

    loading_ = true;
    for (const OwnerName &s : Supercondominiums::all(db_))
        supers_->addItem(s.descr, s.code);
    supers_->addItem(QStringLiteral("   "), QString());  // no supercondominium

    platform::Query suppliers = db_.query(
        QStringLiteral("SELECT AFO_COGNOME, AFO_NOME, AFO_CODFOR FROM ANFORN ORDER BY AFO_COGNOME, AFO_NOME"));
    while (suppliers.next())
        administrators_->addItem(suppliers.text(0) + QLatin1Char(' ') + suppliers.text(1), suppliers.text(2));
    loading_ = false;
}

QString frmCONDOMINI::text(const QString &name) const { return fieldText(field(name)); }

void frmCONDOMINI::set(const QString &name, const QString &value) { setFieldText(field(name), value); }

void frmCONDOMINI::copyWhileInserting(const QString &source, const QStringList &targets)
{
    if (loading_ || !isInsert())
        return;
    const QString value = text(source);
    for (const QString &target : targets)
        set(target, value);
}

void frmCONDOMINI::updateCaption()
{
    if (!captionFollows_)
        return;
    setWindowTitle(text(QStringLiteral("ACO_DESCRB1")).trimmed() + QLatin1Char(' ') +
                   text(QStringLiteral("ACO_DESCRB")).trimmed());
}

void frmCONDOMINI::connectSteps()
{
    auto onText = [this](const QString &name, auto slot) {
        QWidget *w = field(name);
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            connect(edit, &QLineEdit::textChanged, this, slot);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            connect(combo, &QComboBox::editTextChanged, this, slot);
    };
    for (const char *name : {"ACO_DESCRB", "ACO_DESCRB1"})
        onText(QLatin1String(name), [this] {
            captionFollows_ = true;
            updateCaption();
        });
    onText(QStringLiteral("ACO_DESCR1"), [this] { copyWhileInserting(QStringLiteral("ACO_DESCR1"), headings(1)); });
    onText(QStringLiteral("ACO_DESCR2"), [this] {
        copyWhileInserting(QStringLiteral("ACO_DESCR2"), headings(2) << QStringLiteral("ACO_DESCRDF"));
    });
    onText(QStringLiteral("ACO_DESCR3"), [this] { copyWhileInserting(QStringLiteral("ACO_DESCR3"), headings(3)); });
    onText(QStringLiteral("ACO_CAP"), [this] { copyWhileInserting(QStringLiteral("ACO_CAP"), {QStringLiteral("ACO_CAPDF")}); });
    onText(QStringLiteral("ACO_PROV"),
           [this] { copyWhileInserting(QStringLiteral("ACO_PROV"), {QStringLiteral("ACO_PROVDF")}); });
    onText(QStringLiteral("ACO_CITTA"), [this] {
        copyWhileInserting(QStringLiteral("ACO_CITTA"), {QStringLiteral("ACO_CITTADF")});
        if (loading_)
            return;
        runGuarded([this] {
            if (const auto province = LookupOffers::provinceOf(db_, text(QStringLiteral("ACO_CITTA"))))
                set(QStringLiteral("ACO_PROV"), *province);
        });
    });

    connect(supers_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!loading_ && index >= 0)
            codsup_ = supers_->itemData(index).toString();
    });
    connect(administrators_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!loading_ && index >= 0)
            codamm_ = PadCodice(administrators_->itemData(index), 5);
    });
    connect(options_[0], &QRadioButton::toggled, this, [this](bool on) { if (on) cirds_ = QStringLiteral("D"); });
    connect(options_[1], &QRadioButton::toggled, this, [this](bool on) { if (on) cirds_ = QStringLiteral("S"); });
    connect(options_[2], &QRadioButton::toggled, this, [this](bool on) { if (on) pfpg_ = QStringLiteral("0"); });
    connect(options_[3], &QRadioButton::toggled, this, [this](bool on) { if (on) pfpg_ = QStringLiteral("1"); });
}

void frmCONDOMINI::load(const QVariantMap &record)
{
    loading_ = true;
    for (const QString &f : Condominiums::fields())
        if (QWidget *w = field(f))
            setFieldText(w, record.value(f).toString());
    codsup_ = record.value(QStringLiteral("ACO_CODSUP")).toString();
    codamm_ = record.value(QStringLiteral("ACO_CODAMM")).toString();
    cirds_ = record.value(QStringLiteral("ACO_CIRDS")).toString();
    pfpg_ = record.value(QStringLiteral("ACO_PFPG")).toString();
    supers_->setCurrentIndex(codsup_.isEmpty() ? -1 : supers_->findData(codsup_));
    administrators_->setCurrentIndex(codamm_.isEmpty() ? -1 : administrators_->findData(codamm_));
    checkOption(options_[0], options_[1], cirds_, QStringLiteral("D"), QStringLiteral("S"));
    checkOption(options_[2], options_[3], pfpg_, QStringLiteral("0"), QStringLiteral("1"));
    loading_ = false;
}

QVariantMap frmCONDOMINI::gather() const
{
    QVariantMap record;
    record.insert(QStringLiteral("ACO_CODCON"), code_);
    for (const QString &f : Condominiums::fields())
        if (QWidget *w = field(f))
            record.insert(f, fieldText(w));
    record.insert(QStringLiteral("ACO_CODSUP"), codsup_);
    record.insert(QStringLiteral("ACO_CODAMM"), codamm_);
    record.insert(QStringLiteral("ACO_CIRDS"), cirds_);
    record.insert(QStringLiteral("ACO_PFPG"), pfpg_);
    return record;
}

void frmCONDOMINI::activated()
{
    if (isInsert())
        set(QStringLiteral("ACO_DESCR1"), QStringLiteral("CONDOMINIO"));
}

bool frmCONDOMINI::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == supers_ && event->type() == QEvent::KeyPress) {
        // The list takes no typing; the key still moves it.
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        if (!typed.isEmpty() && typed != QLatin1String("\t"))
            platform::MsgBox(QStringLiteral("Selezionare il supercondominio dalla lista!"), platform::Buttons::Ok,
                             platform::Icon::Critical);
    } else if (tabbedOut(watched, event)) {
        if (watched == supers_) {
            tabs()->setCurrentIndex(1);
            field(QStringLiteral("ACO_INTREN1"))->setFocus();
        } else if (watched == field(QStringLiteral("ACO_INTCIR3"))) {
            tabs()->setCurrentIndex(2);
            field(QStringLiteral("ACO_CODFISC"))->setFocus();
        }
    }
    return RecordWindow::eventFilter(watched, event);
}

QString frmCONDOMINI::save()
{
    if (text(QStringLiteral("ACO_DESCRB")).isEmpty()) {
        platform::MsgBox(QStringLiteral("Inserire la descrizione per il condominio!"), platform::Buttons::Ok,
                         platform::Icon::Critical);
        tabs()->setCurrentIndex(0);
        field(QStringLiteral("ACO_DESCRB"))->setFocus();
        return {};
    }
    QVariantMap record = gather();
    code_ = Condominiums::save(db_, record, isInsert());
    return code_;
}
