#include "frmSUPCONDOMINI.h"

#include "recordfields.h"
#include "supercondominiums.h"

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
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

RecordWindowParams supercondominiumParams()
{
    RecordWindowParams p;
    p.name = QStringLiteral("frmSUPCONDOMINI");
    p.caption = QStringLiteral("Supercondominii");
    p.positionKey = QStringLiteral("Supcondomini");
    p.saveTip = QStringLiteral("Esci dall'anagrafica supercondomini salvando le modifiche");
    p.cancelTip = QStringLiteral("Esci dall'anagrafica supercondomini annullando le modifiche");
    p.tabs = {{QStringLiteral("&Informazioni di base"), 189},
              {QStringLiteral("I&ntestazioni"), 190},
              {QStringLiteral("&Varie"), 191}};
    return p;
}

void addRow(QGridLayout *grid, int row, const QString &label, QWidget *field, int column = 0, int span = 1)
{
    grid->addWidget(new QLabel(label), row, column);
    grid->addWidget(field, row, column + 1, 1, span);
}

}  // namespace

frmSUPCONDOMINI::frmSUPCONDOMINI(platform::Database &db, bool insert, const QString &code, QWidget *parent)
    : RecordWindow(supercondominiumParams(), insert, parent), db_(db), code_(insert ? QString() : code)
{
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    buildPages();
    connectSteps();
    QVariantMap record;
    runGuarded([&] {
        fillLists();
        if (!insert)
            record = Supercondominiums::load(db_, code_);
    });
    if (insert) {
        loading_ = true;
        administrators_->setCurrentIndex(-1);
        loading_ = false;
        options_[1]->setChecked(true);  // "Sinistra"
        options_[2]->setChecked(true);  // "Fisica"
    } else {
        load(record);
    }
}

QWidget *frmSUPCONDOMINI::field(const QString &name) const { return fields_.value(name.toUpper()); }

QRadioButton *frmSUPCONDOMINI::option(int n) const { return options_[n - 1]; }

QWidget *frmSUPCONDOMINI::firstField() const { return field(QStringLiteral("ASU_DESCRB1")); }

QLineEdit *frmSUPCONDOMINI::line(const QString &name, int maxLength, bool upperCase)
{
    return add(makeLineEdit(this, name, maxLength, upperCase));
}

void frmSUPCONDOMINI::buildPages()
{
    auto *base = new QGridLayout(tabPage(0));
    QLineEdit *left = line(QStringLiteral("asu_descrb1"), 20, true);
    left->setAlignment(Qt::AlignRight);
    base->addWidget(left, 0, 0, 1, 2);
    base->addWidget(line(QStringLiteral("asu_descrb"), 20, true), 0, 2, 1, 2);
    addRow(base, 1, QStringLiteral("Denominazione"), line(QStringLiteral("asu_descr1"), 50), 0, 3);
    addRow(base, 2, QStringLiteral("Via e numero civico"), line(QStringLiteral("asu_descr2"), 50), 0, 3);
    base->addWidget(line(QStringLiteral("asu_descr3"), 50), 3, 1, 1, 3);
    QLineEdit *cap = line(QStringLiteral("asu_cap"), 5);
    installKeyFilter(cap, SoloNumeri);
    addRow(base, 4, QStringLiteral("CAP"), cap);
    addRow(base, 5, QStringLiteral("Città"), add(makeCityList(this, QStringLiteral("asu_citta"))), 0, 3);
    addRow(base, 6, QStringLiteral("Provincia"), line(QStringLiteral("asu_prov"), 2));
    base->setRowStretch(7, 1);

    auto *heads = new QGridLayout(tabPage(1));
    const QString captions[] = {QStringLiteral("Rendiconto"), QStringLiteral("Riparto"), QStringLiteral("Circolari")};
    const char *prefixes[] = {"asu_intren", "asu_intrip", "asu_intcir"};
    for (int h = 0; h < 3; ++h) {
        auto *box = new QGroupBox(captions[h], tabPage(1));
        auto *lines = new QVBoxLayout(box);
        for (int i = 1; i <= 3; ++i)
            lines->addWidget(line(QLatin1String(prefixes[h]) + QString::number(i), 50));
        heads->addWidget(box, h, 0);
    }
    field(QStringLiteral("ASU_INTCIR3"))->installEventFilter(this);
    auto *side = new QGroupBox(QStringLiteral("All. circolari"), tabPage(1));
    auto *sides = new QVBoxLayout(side);
    options_[0] = new QRadioButton(QStringLiteral("Destra"), side);
    options_[0]->setObjectName(QStringLiteral("Option1"));
    options_[1] = new QRadioButton(QStringLiteral("Sinistra"), side);
    options_[1]->setObjectName(QStringLiteral("Option2"));
    sides->addWidget(options_[0]);
    sides->addWidget(options_[1]);
    heads->addWidget(side, 2, 1);

    auto *other = new QGridLayout(tabPage(2));
    QLineEdit *codfisc = line(QStringLiteral("asu_codfisc"), 11);
    installKeyFilter(codfisc, SoloNumeri);
    addRow(other, 0, QStringLiteral("Codice Fiscale"), codfisc);
    administrators_ = new QComboBox(this);
    administrators_->setObjectName(QStringLiteral("comboAmm"));
    addRow(other, 1, QStringLiteral("Amministratore"), administrators_, 0, 3);
    auto *person = new QGroupBox(QStringLiteral("Persona"), tabPage(2));
    auto *persons = new QHBoxLayout(person);
    options_[2] = new QRadioButton(QStringLiteral("Fisica"), person);
    options_[2]->setObjectName(QStringLiteral("Option3"));
    options_[3] = new QRadioButton(QStringLiteral("Giuridica"), person);
    options_[3]->setObjectName(QStringLiteral("Option4"));
    persons->addWidget(options_[2]);
    persons->addWidget(options_[3]);
    other->addWidget(person, 2, 0, 1, 4);
    addRow(other, 3, QStringLiteral("Codice comune"), line(QStringLiteral("asu_codcom"), 5));
    QLineEdit *tu = line(QStringLiteral("asu_tu"), 1, true);
    restrictToLetters(tu, SoloUT);
    addRow(other, 4, QStringLiteral("T=catasto terreni U=catasto edilizia urbana"), tu);
    QLineEdit *ip = line(QStringLiteral("asu_ip"), 1, true);
    restrictToLetters(ip, SoloPI);
    addRow(other, 5, QStringLiteral("I=immobile intero P=porzione di immobile"), ip);
    addRow(other, 6, QStringLiteral("Sezione urbana"), line(QStringLiteral("asu_sezurb"), 5));
    addRow(other, 7, QStringLiteral("Foglio"), line(QStringLiteral("asu_foglio"), 5));
    addRow(other, 8, QStringLiteral("Particella"), line(QStringLiteral("asu_partic1"), 5));
    addRow(other, 8, QStringLiteral("/"), line(QStringLiteral("asu_partic2"), 4), 2);
    auto *note = new QPlainTextEdit(this);
    note->setObjectName(QStringLiteral("asu_note"));
    add(note);
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    note->setTabChangesFocus(true);
    addRow(other, 9, QStringLiteral("Note"), note, 0, 3);
}

void frmSUPCONDOMINI::fillLists()
{
    auto *city = qobject_cast<QComboBox *>(field(QStringLiteral("ASU_CITTA")));
    city->addItems(LookupOffers::cities(db_));
    city->setEditText(QString());
    loading_ = true;
    platform::Query suppliers = db_.query(
        QStringLiteral("SELECT AFO_COGNOME, AFO_NOME, AFO_CODFOR FROM ANFORN ORDER BY AFO_COGNOME, AFO_NOME"));
    while (suppliers.next())
        administrators_->addItem(suppliers.text(0) + QLatin1Char(' ') + suppliers.text(1), suppliers.text(2));
    loading_ = false;
}

QString frmSUPCONDOMINI::text(const QString &name) const { return fieldText(field(name)); }

void frmSUPCONDOMINI::set(const QString &name, const QString &value) { setFieldText(field(name), value); }

void frmSUPCONDOMINI::connectSteps()
{
    auto onText = [this](const QString &name, auto slot) {
        QWidget *w = field(name);
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            connect(edit, &QLineEdit::textChanged, this, slot);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            connect(combo, &QComboBox::editTextChanged, this, slot);
    };
    for (const char *name : {"ASU_DESCRB", "ASU_DESCRB1"})
        onText(QLatin1String(name), [this] {
            setWindowTitle(text(QStringLiteral("ASU_DESCRB1")).trimmed() + QLatin1Char(' ') +
                           text(QStringLiteral("ASU_DESCRB")).trimmed());
        });
    for (int i = 1; i <= 3; ++i)
        onText(QStringLiteral("ASU_DESCR%1").arg(i), [this, i] {
            if (loading_ || !isInsert())
                return;
            const QString value = text(QStringLiteral("ASU_DESCR%1").arg(i));
            for (const char *heading : {"ASU_INTREN", "ASU_INTRIP", "ASU_INTCIR"})
                set(QLatin1String(heading) + QString::number(i), value);
        });
    onText(QStringLiteral("ASU_CITTA"), [this] {
        if (loading_)
            return;
        runGuarded([this] {
            if (const auto province = LookupOffers::provinceOf(db_, text(QStringLiteral("ASU_CITTA"))))
                set(QStringLiteral("ASU_PROV"), *province);
        });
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

void frmSUPCONDOMINI::load(const QVariantMap &record)
{
    loading_ = true;
    for (const QString &f : Supercondominiums::fields())
        if (QWidget *w = field(f))
            setFieldText(w, record.value(f).toString());
    codamm_ = record.value(QStringLiteral("ASU_CODAMM")).toString();
    cirds_ = record.value(QStringLiteral("ASU_CIRDS")).toString();
    pfpg_ = record.value(QStringLiteral("ASU_PFPG")).toString();
    administrators_->setCurrentIndex(codamm_.isEmpty() ? -1 : administrators_->findData(codamm_));
    checkOption(options_[0], options_[1], cirds_, QStringLiteral("D"), QStringLiteral("S"));
    checkOption(options_[2], options_[3], pfpg_, QStringLiteral("0"), QStringLiteral("1"));
    loading_ = false;
}

QVariantMap frmSUPCONDOMINI::gather() const
{
    QVariantMap record;
    record.insert(QStringLiteral("ASU_CODSUP"), code_);
    for (const QString &f : Supercondominiums::fields())
        if (QWidget *w = field(f))
            record.insert(f, fieldText(w));
    record.insert(QStringLiteral("ASU_CODAMM"), codamm_);
    record.insert(QStringLiteral("ASU_CIRDS"), cirds_);
    record.insert(QStringLiteral("ASU_PFPG"), pfpg_);
    return record;
}

void frmSUPCONDOMINI::activated()
{
    if (isInsert())
        set(QStringLiteral("ASU_DESCR1"), QStringLiteral("SUPERCONDOMINIO"));
}

bool frmSUPCONDOMINI::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == field(QStringLiteral("ASU_INTCIR3")) && tabbedOut(watched, event)) {
        tabs()->setCurrentIndex(2);
        field(QStringLiteral("ASU_CODFISC"))->setFocus();
    }
    return RecordWindow::eventFilter(watched, event);
}

QString frmSUPCONDOMINI::save()
{
    // Only an empty text is refused: a description of blanks passes.
    if (text(QStringLiteral("ASU_DESCRB")).isEmpty()) {
        platform::MsgBox(QStringLiteral("Inserire la descrizione per il supercondominio!"), platform::Buttons::Ok,
                         platform::Icon::Critical);
        tabs()->setCurrentIndex(0);
        field(QStringLiteral("ASU_DESCRB"))->setFocus();
        return {};
    }
    QVariantMap record = gather();
    code_ = Supercondominiums::save(db_, record, isInsert());
    return code_;
}
