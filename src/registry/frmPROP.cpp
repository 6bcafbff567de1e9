#include "frmPROP.h"

#include "fieldwidgets.h"
#include "lookupoffers.h"
#include "owners.h"

#include "platform/msgbox.h"
#include "shell/funzioni.h"
#include "shell/keyfilters.h"

#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

namespace {

RecordWindowParams ownerParams()
{
    RecordWindowParams p;
    p.name = QStringLiteral("frmPROP");
    p.caption = QStringLiteral("Proprietari");
    p.positionKey = QStringLiteral("Prop");
    p.hasContinue = true;
    p.saveTip = QStringLiteral("Esci dall'anagrafica proprietari salvando le modifiche");
    p.cancelTip = QStringLiteral("Esci dall'anagrafica proprietari annullando le modifiche");
    p.continueTip = QStringLiteral("Salva il proprietario appena inserito e continua l'inserimento");
    p.tabs = {{QStringLiteral("&Informazioni di base"), 153},
              {QStringLiteral("&Telefoni"), 151},
              {QStringLiteral("&Note"), 157},
              {QStringLiteral("In&dirizzi"), 158}};
    return p;
}

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

void addRow(QGridLayout *grid, int row, const QString &label, QWidget *field, int column = 0, int span = 1)
{
    grid->addWidget(new QLabel(label), row, column);
    grid->addWidget(field, row, column + 1, 1, span);
}

}  // namespace

frmPROP::frmPROP(platform::Database &db, bool insert, const QString &code, QWidget *parent)
    : RecordWindow(ownerParams(), insert, parent), db_(db), code_(insert ? QString() : code)
{
    buildBasePage(tabPage(0));
    buildPhonesPage(tabPage(1));
    buildOtherPage(tabPage(2));
    buildAddressesPage(tabPage(3));
    runGuarded([this] { fillLists(); });
    connectSteps();

    if (insert) {
        natoil_->setText(QString());
    } else {
        QVariantMap record;
        runGuarded([&] { record = Owners::load(db_, code_); });
        load(record);
    }
}

QWidget *frmPROP::field(const QString &name) const { return fields_.value(name.toUpper()); }

QWidget *frmPROP::firstField() const { return field(QStringLiteral("APE_COGNOME")); }

QLineEdit *frmPROP::line(const QString &name, int maxLength, bool upperCase)
{
    return add(makeLineEdit(this, name, maxLength, upperCase));
}

QComboBox *frmPROP::list(const QString &name, int maxLength, bool upperCase)
{
    return add(makeListField(this, name, maxLength, upperCase));
}

QLineEdit *frmPROP::copyOf(const QString &name)
{
    QLineEdit *edit = add(makeLineEdit(this, name + QStringLiteral("_ind1"), 0));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

void frmPROP::buildBasePage(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    addRow(grid, 0, QStringLiteral("Cognome"), line(QStringLiteral("ape_cognome"), 35, true), 0, 3);
    addRow(grid, 1, QStringLiteral("Nome"), line(QStringLiteral("ape_nome"), 35, true), 0, 3);
    addRow(grid, 2, QStringLiteral("(continuazione)"), line(QStringLiteral("ape_indirizb"), 35), 0, 3);
    addRow(grid, 3, QStringLiteral("Indirizzo"), line(QStringLiteral("ape_indiriza_1"), 25));
    grid->addWidget(line(QStringLiteral("ape_indiriza_2"), 9), 3, 2, 1, 2);
    QLineEdit *cap = line(QStringLiteral("ape_cap"), 5);
    installKeyFilter(cap, SoloNumeri);
    addRow(grid, 4, QStringLiteral("CAP"), cap);
    addRow(grid, 5, QStringLiteral("Città"), list(QStringLiteral("ape_citta"), 30, true), 0, 3);
    addRow(grid, 6, QStringLiteral("Provincia"), line(QStringLiteral("ape_prov"), 2, true));
    addRow(grid, 7, QStringLiteral("Titolo"), list(QStringLiteral("ape_titolo"), 20), 0, 3);
    nazione_ = line(QStringLiteral("ape_nazione"), 20, true);
    addRow(grid, 8, QStringLiteral("Nazione"), nazione_, 0, 3);
    nazione_->installEventFilter(this);

    // Kept in the row but not shown: the code, and the address joined from street and number.
    for (QLineEdit *hidden : {line(QStringLiteral("ape_codper"), 5), line(QStringLiteral("ape_indiriza"), 35)}) {
        hidden->hide();
        hidden->setReadOnly(true);
    }
    grid->setRowStretch(9, 1);
}

void frmPROP::buildPhonesPage(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("Numeri telefonici")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Etichette")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Numeri telefonici")), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Etichette")), 0, 3);
    for (int i = 1; i <= 6; ++i) {
        QLineEdit *phone = line(QStringLiteral("ape_tel%1").arg(i), 16);
        installKeyFilter(phone, SoloNumeri);
        QComboBox *label = list(QStringLiteral("ape_dt%1").arg(i), 10);
        connect(label->lineEdit(), &QLineEdit::textEdited, this, [this] { mod_tel = true; });
        const int row = 1 + (i - 1) % 3;
        const int column = (i - 1) / 3 * 2;
        grid->addWidget(phone, row, column);
        grid->addWidget(label, row, column + 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("Indirizzi di posta elettronica")), 4, 0, 1, 4);
    for (int i = 7; i <= 10; ++i)
        grid->addWidget(line(QStringLiteral("ape_tel%1").arg(i), 50), 5 + (i - 7), 0, 1, 4);
    // The labels of the e-mail addresses are kept with the row but not shown.
    for (int i = 7; i <= 10; ++i)
        list(QStringLiteral("ape_dt%1").arg(i), 10)->hide();
    grid->setRowStretch(9, 1);
}

void frmPROP::buildOtherPage(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    addRow(grid, 0, QStringLiteral("Codice Fiscale"), line(QStringLiteral("ape_codfisc"), 16, true));
    addRow(grid, 1, QStringLiteral("Nato a"), list(QStringLiteral("ape_natoa"), 24));
    addRow(grid, 2, QStringLiteral("Provincia"), line(QStringLiteral("ape_natopr"), 2, true));
    natoil_ = add(makeDateField(this, QStringLiteral("ape_natoil")));
    natoil_->installEventFilter(this);
    addRow(grid, 3, QStringLiteral("Il"), natoil_);
    sesso_ = list(QStringLiteral("ape_sesso"), 1);
    sesso_->installEventFilter(this);
    addRow(grid, 4, QStringLiteral("Sesso"), sesso_);
    auto *note = new QPlainTextEdit(this);
    note->setObjectName(QStringLiteral("ape_note"));
    note_ = add(note);
    note_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    note_->setTabChangesFocus(true);
    note_->installEventFilter(this);
    addRow(grid, 5, QStringLiteral("Note"), note_);
}

void frmPROP::buildAddressesPage(QWidget *page)
{
    auto *layout = new QGridLayout(page);

    auto *first = new QGroupBox(QStringLiteral("Indirizzo 1"), page);
    auto *g1 = new QGridLayout(first);
    g1->addWidget(line(QStringLiteral("ape_nomsta1"), 35, true), 0, 0, 1, 2);
    g1->addWidget(copyOf(QStringLiteral("ape_indirizb")), 1, 0, 1, 2);
    g1->addWidget(copyOf(QStringLiteral("ape_indiriza")), 2, 0, 1, 2);
    addRow(g1, 3, QStringLiteral("CAP"), copyOf(QStringLiteral("ape_cap")));
    addRow(g1, 4, QStringLiteral("Città"), copyOf(QStringLiteral("ape_citta")));
    addRow(g1, 5, QStringLiteral("Provincia"), copyOf(QStringLiteral("ape_prov")));
    addRow(g1, 6, QStringLiteral("Titolo"), copyOf(QStringLiteral("ape_titolo")));
    addRow(g1, 7, QStringLiteral("Nazione"), copyOf(QStringLiteral("ape_nazione")));

    auto *second = new QGroupBox(QStringLiteral("Indirizzo 2"), page);
    auto *g2 = new QGridLayout(second);
    g2->addWidget(line(QStringLiteral("ape_nomsta2"), 35, true), 0, 0, 1, 2);
    g2->addWidget(line(QStringLiteral("ape_indirizb2"), 35), 1, 0, 1, 2);
    g2->addWidget(line(QStringLiteral("ape_indiriza2"), 35), 2, 0, 1, 2);
    addRow(g2, 3, QStringLiteral("CAP"), line(QStringLiteral("ape_cap2"), 5));
    addRow(g2, 4, QStringLiteral("Città"), list(QStringLiteral("ape_citta2"), 30, true));
    addRow(g2, 5, QStringLiteral("Provincia"), line(QStringLiteral("ape_prov2"), 2, true));
    addRow(g2, 6, QStringLiteral("Titolo"), list(QStringLiteral("ape_titolo2"), 20));
    addRow(g2, 7, QStringLiteral("Nazione"), line(QStringLiteral("ape_nazione2"), 20, true));

    auto *allocation = new QGroupBox(QStringLiteral("Nel riparto"), page);
    auto *g3 = new QGridLayout(allocation);
    g3->addWidget(line(QStringLiteral("ape_nomrip"), 20, true), 0, 0);

    layout->addWidget(first, 0, 0);
    layout->addWidget(second, 0, 1);
    layout->addWidget(allocation, 1, 0, 1, 2);
}

void frmPROP::fillLists()
{
    const QStringList cities = LookupOffers::cities(db_);
    const QStringList titles = LookupOffers::titles(db_);
    const QStringList labels = LookupOffers::phoneLabels(db_);
    auto fill = [](QWidget *w, const QStringList &items) {
        auto *combo = qobject_cast<QComboBox *>(w);
        combo->clear();
        combo->addItems(items);
        combo->setEditText(QString());
    };
    for (const char *f : {"APE_CITTA", "APE_CITTA2", "APE_NATOA"})
        fill(field(QLatin1String(f)), cities);
    for (const char *f : {"APE_TITOLO", "APE_TITOLO2"})
        fill(field(QLatin1String(f)), titles);
    for (int i = 1; i <= 10; ++i)
        fill(field(QStringLiteral("APE_DT%1").arg(i)), labels);
    fill(sesso_, {QStringLiteral("M"), QStringLiteral("F")});
}

QString frmPROP::text(const char *fieldName) const { return fieldText(field(QLatin1String(fieldName))); }

void frmPROP::set(const char *fieldName, const QString &value) { setFieldText(field(QLatin1String(fieldName)), value); }

void frmPROP::follow(const char *source, const char *copy, const char *insertCopy)
{
    if (loading_)
        return;
    const QString value = text(source);
    if (copy)
        set(copy, value);
    if (insertCopy && isInsert())
        set(insertCopy, value);
}

void frmPROP::lookUpProvince(const char *city, const char *province)
{
    if (loading_)
        return;
    runGuarded([&] {
        if (const auto pr = LookupOffers::provinceOf(db_, text(city)))
            set(province, *pr);
    });
}

void frmPROP::namesChanged()
{
    const QString names =
        (text("APE_COGNOME").trimmed() + QLatin1Char(' ') + text("APE_NOME").trimmed()).trimmed();
    setWindowTitle(names);
    if (loading_)
        return;
    set("APE_NOMSTA1", names);
    if (isInsert()) {
        set("APE_NOMSTA2", names);
        set("APE_NOMRIP", names.left(20));
    }
}

void frmPROP::addressChanged()
{
    if (loading_)
        return;
    const QString joined = text("APE_INDIRIZA_1") + QLatin1Char(' ') + text("APE_INDIRIZA_2");
    set("APE_INDIRIZA", joined);
    set("APE_INDIRIZA_IND1", joined);
    if (isInsert())
        set("APE_INDIRIZA2", joined);
}

void frmPROP::connectSteps()
{
    auto onText = [this](const char *name, auto slot) {
        QWidget *w = field(QLatin1String(name));
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            connect(edit, &QLineEdit::textChanged, this, slot);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            connect(combo, &QComboBox::editTextChanged, this, slot);
    };
    onText("APE_COGNOME", [this] { namesChanged(); });
    onText("APE_NOME", [this] { namesChanged(); });
    onText("APE_INDIRIZB", [this] { follow("APE_INDIRIZB", "APE_INDIRIZB_IND1", "APE_INDIRIZB2"); });
    onText("APE_CAP", [this] { follow("APE_CAP", "APE_CAP_IND1", "APE_CAP2"); });
    onText("APE_NAZIONE", [this] { follow("APE_NAZIONE", "APE_NAZIONE_IND1", "APE_NAZIONE2"); });
    onText("APE_INDIRIZA_1", [this] { addressChanged(); });
    onText("APE_INDIRIZA_2", [this] { addressChanged(); });
    onText("APE_CITTA", [this] {
        follow("APE_CITTA", "APE_CITTA_IND1", "APE_CITTA2");
        lookUpProvince("APE_CITTA", "APE_PROV");
    });
    onText("APE_PROV", [this] { follow("APE_PROV", "APE_PROV_IND1", "APE_PROV2"); });
    onText("APE_TITOLO", [this] { follow("APE_TITOLO", "APE_TITOLO_IND1", "APE_TITOLO2"); });
    onText("APE_CITTA2", [this] { lookUpProvince("APE_CITTA2", "APE_PROV2"); });
    onText("APE_NATOA", [this] { lookUpProvince("APE_NATOA", "APE_NATOPR"); });
}

void frmPROP::load(const QVariantMap &record)
{
    loading_ = true;
    set("APE_CODPER", record.value(QStringLiteral("APE_CODPER")).toString());
    for (const QString &f : Owners::fields()) {
        if (f == QLatin1String("APE_NATOIL"))
            continue;
        setFieldText(field(f), record.value(f).toString());
    }
    // The copies of the first address show the same columns.
    for (const char *f : {"APE_INDIRIZB", "APE_INDIRIZA", "APE_CAP", "APE_CITTA", "APE_PROV", "APE_TITOLO",
                          "APE_NAZIONE"})
        set((QLatin1String(f) + QStringLiteral("_IND1")).toLatin1().constData(), text(f));
    natoil_->setText(DataTesto(record.value(QStringLiteral("APE_NATOIL"))));
    namesChanged();  // the caption only: the stored print names stay as they are
    loading_ = false;
}

QVariantMap frmPROP::gather() const
{
    QVariantMap record;
    record.insert(QStringLiteral("APE_CODPER"), code_);
    for (const QString &f : Owners::fields())
        if (f != QLatin1String("APE_NATOIL"))
            record.insert(f, fieldText(field(f)));
    const QString date = natoil_->displayText();
    record.insert(QStringLiteral("APE_NATOIL"),
                  date == kEmptyDate ? QDate() : QDate::fromString(date, kDateFormat));
    return record;
}

void frmPROP::activated()
{
    if (isInsert())
        nazione_->setText(QStringLiteral("ITALIA"));
    firstField()->setFocus();
}

bool frmPROP::checkBirthDate()
{
    QString date = natoil_->displayText();
    if (date == kEmptyDate)
        return true;
    date = CompletaAnno(date);
    natoil_->setText(date);
    if (DataValida(date) && QDate::fromString(date, kDateFormat).isValid())
        return true;
    platform::MsgBox(QStringLiteral("Data non corretta !"));
    return false;
}

bool frmPROP::checkSex()
{
    const QString sex = sesso_->currentText();
    if (sex.isEmpty() || sex == QLatin1String("M") || sex == QLatin1String("F"))
        return true;
    platform::MsgBox(QStringLiteral("Inserire M o F!"), platform::Buttons::Ok, platform::Icon::Critical);
    return false;
}

bool frmPROP::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (watched == natoil_ && !checkBirthDate()) {
            QTimer::singleShot(0, natoil_, [this] { natoil_->setFocus(); });
        } else if (watched == sesso_ && !checkSex()) {
            QTimer::singleShot(0, sesso_, [this] { sesso_->setFocus(); });
        } else if (watched == nazione_ && reason == Qt::TabFocusReason) {
            tabs()->setCurrentIndex(1);
            field(QStringLiteral("APE_TEL1"))->setFocus();
        } else if (watched == note_ && reason == Qt::TabFocusReason) {
            tabs()->setCurrentIndex(3);
            field(QStringLiteral("APE_NOMSTA1"))->setFocus();
        }
    }
    return RecordWindow::eventFilter(watched, event);
}

QString frmPROP::save()
{
    No_ins = false;
    if (text("APE_COGNOME").trimmed().isEmpty()) {
        platform::MsgBox(QStringLiteral("Inserire il cognome!"), platform::Buttons::Ok, platform::Icon::Critical);
        tabs()->setCurrentIndex(0);
        firstField()->setFocus();
        modo = false;
        return {};
    }
    // A birth date that is not a date could not be stored: the save stops on it as leaving the field does.
    if (!checkBirthDate()) {
        tabs()->setCurrentIndex(2);
        natoil_->setFocus();
        modo = false;
        return {};
    }
    if (isInsert() && Owners::nameExists(db_, text("APE_COGNOME"), text("APE_NOME")) &&
        platform::MsgBox(QStringLiteral("Nominativo già presente, vuoi inserirlo comunque ?"),
                         platform::Buttons::YesNo) != platform::Answer::Yes) {
        tabs()->setCurrentIndex(0);
        firstField()->setFocus();
        No_ins = true;
        modo = false;
        return {};
    }
    const bool offerLabels =
        mod_tel && platform::MsgBox(QStringLiteral("Vuoi aggiugerla anche nell'elenco etichette?"),
                                    platform::Buttons::YesNo) == platform::Answer::Yes;
    QVariantMap record = gather();
    const QString code = Owners::save(db_, record, isInsert(), offerLabels);
    set("APE_CODPER", code);
    return code;
}

void frmPROP::beginNewRow()
{
    // Carried over to the next person: the address, its country, city and province.
    const char *carried[] = {"APE_INDIRIZA_1", "APE_INDIRIZA_2", "APE_INDIRIZA", "APE_INDIRIZB",
                             "APE_CAP",        "APE_NAZIONE",    "APE_CITTA",    "APE_PROV"};
    QHash<QString, QString> kept;
    for (const char *f : carried)
        kept.insert(QLatin1String(f), text(f));

    loading_ = true;
    for (QWidget *w : std::as_const(fields_))
        if (w != natoil_)
            setFieldText(w, QString());
    loading_ = false;
    namesChanged();
    for (const char *f : carried)
        set(f, kept.value(QLatin1String(f)));
    natoil_->setText(QString());
}
