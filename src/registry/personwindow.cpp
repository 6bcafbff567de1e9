/*
 * Runs the fields that two kinds of record window share, from their creation to the save. Widgets
 * are registered in a map under their upper-case object names, and filling, linking, loading and
 * gathering find them there, so a derived window must create its fields first, then fill the
 * lists, then show the row. Typing sets off steps that copy the first address, join its two parts
 * or look up a province; a shared loading flag mutes these while stored values are put in. Saving
 * gathers the record and hands it to the writer passed in.
 */
#include "personwindow.h"

#include "forms/fieldwidgets.h"
#include "lookupoffers.h"

#include "platform/msgbox.h"
#include "shell/funzioni.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {


}  // namespace

// The field list is kept by reference, not copied, so it must outlive the window: a static list
// such as the one behind Owners::fields() will do, a temporary will not. When inserting, code_
// stays empty whatever code was passed.
PersonWindow::PersonWindow(RecordWindowParams params, platform::Database &db, bool insert, const QString &code,
                           const QString &prefix, const QString &codeField, const QStringList &fields,
                           QWidget *parent)
    : RecordWindow(std::move(params), insert, parent), db_(db), code_(insert ? QString() : code), prefix_(prefix),
      codeField_(codeField), recordFields_(fields)
{
}

// Gives null for a name not registered through add(), and any letter case finds the field.
QWidget *PersonWindow::field(const QString &name) const { return fields_.value(name.toUpper()); }

QLabel *PersonWindow::addRow(QGridLayout *grid, int row, const QString &label, QWidget *field, int column, int span)
{
    auto *caption = new QLabel(label);
    grid->addWidget(caption, row, column);
    grid->addWidget(field, row, column + 1, 1, span);
    return caption;
}

QLineEdit *PersonWindow::line(const QString &name, int maxLength, bool upperCase)
{
    return add(makeLineEdit(this, name, maxLength, upperCase));
}

QComboBox *PersonWindow::list(const QString &name, int maxLength, bool upperCase)
{
    return add(makeListField(this, name, maxLength, upperCase));
}

QLineEdit *PersonWindow::copyOf(const QString &name)
{
    // The copy of ape_cap is named ape_cap_ind1 and so is found as APE_CAP_IND1. That name is not
    // a record field, so gather() does not pick it up.
    QLineEdit *edit = add(makeLineEdit(this, name + QStringLiteral("_ind1"), 0));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

void PersonWindow::addHiddenFields()
{
    // Both go through line() and are therefore registered: load() can fill them, addressChanged()
    // can write the joined address, and gather() reads it back although nobody sees it.
    for (QLineEdit *hidden : {line(codeField_.toLower(), 5), line(widgetName("indiriza"), 35)}) {
        hidden->hide();
        hidden->setReadOnly(true);
    }
}

QLineEdit *PersonWindow::addBirthDate()
{
    natoil_ = add(makeDateField(this, widgetName("natoil")));
    return natoil_;
}

QPlainTextEdit *PersonWindow::addNote()
{
    auto *note = new QPlainTextEdit(this);
    note->setObjectName(widgetName("note"));
    note_ = add(note);
    note_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    note_->setTabChangesFocus(true);
    return note_;
}

QGridLayout *PersonWindow::phonesGrid(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("Numeri telefonici")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Etichette")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Numeri telefonici")), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Etichette")), 0, 3);
    return grid;
}

void PersonWindow::addHiddenMailLabels()
{
    // These lists must exist even though they are hidden, because fillCommonLists() fills DT1 to
    // DT10 without checking for a missing one, and load() and gather() carry their stored labels
    // through a save.
    for (int i = 7; i <= 10; ++i)
        list(widgetName("dt%1").arg(i), 10)->hide();
}

QGroupBox *PersonWindow::firstAddressGroup(QWidget *page, int namesWidth)
{
    auto *first = new QGroupBox(QStringLiteral("Indirizzo 1"), page);
    auto *g1 = new QGridLayout(first);
    g1->addWidget(line(widgetName("nomsta1"), namesWidth, true), 0, 0, 1, 2);
    g1->addWidget(copyOf(widgetName("indirizb")), 1, 0, 1, 2);
    g1->addWidget(copyOf(widgetName("indiriza")), 2, 0, 1, 2);
    addRow(g1, 3, QStringLiteral("CAP"), copyOf(widgetName("cap")));
    addRow(g1, 4, QStringLiteral("Città"), copyOf(widgetName("citta")));
    addRow(g1, 5, QStringLiteral("Provincia"), copyOf(widgetName("prov")));
    addRow(g1, 6, QStringLiteral("Titolo"), copyOf(widgetName("titolo")));
    addRow(g1, 7, QStringLiteral("Nazione"), copyOf(widgetName("nazione")));
    return first;
}

void PersonWindow::fillList(QComboBox *combo, const QStringList &items)
{
    combo->clear();
    combo->addItems(items);
    // Adding items to an empty combo box makes the first one current, which would look like a
    // typed value. Blanking the text undoes that, but it also wipes a loaded value, so the lists
    // are filled before the row is shown.
    combo->setEditText(QString());
}

void PersonWindow::fillCommonLists()
{
    // Each list is read once and reused for all the boxes that offer it.
    const QStringList cities = LookupOffers::cities(db_);
    const QStringList titles = LookupOffers::titles(db_);
    const QStringList labels = LookupOffers::phoneLabels(db_);
    auto combo = [this](const QString &name) { return qobject_cast<QComboBox *>(field(name)); };
    for (const char *f : {"CITTA", "CITTA2", "NATOA"})
        fillList(combo(name(f)), cities);
    for (const char *f : {"TITOLO", "TITOLO2"})
        fillList(combo(name(f)), titles);
    for (int i = 1; i <= 10; ++i)
        fillList(combo(prefix_ + QStringLiteral("DT%1").arg(i)), labels);
    // The derived window must have set sesso_ by now, as it is used unchecked.
    fillList(sesso_, {QStringLiteral("M"), QStringLiteral("F")});
}

// The widget is looked up at the time of connecting, so it must already be registered. A name that
// leads to neither a line edit nor a combo box is passed over silently.
void PersonWindow::onText(const QString &fieldName, const std::function<void()> &slot)
{
    QWidget *w = field(fieldName);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        connect(edit, &QLineEdit::textChanged, this, slot);
    else if (auto *combo = qobject_cast<QComboBox *>(w))
        connect(combo, &QComboBox::editTextChanged, this, slot);
}

void PersonWindow::connectCommonSteps()
{
    for (const char *f : {"COGNOME", "NOME"})
        onText(name(f), [this] { namesChanged(); });
    for (const char *f : {"INDIRIZA_1", "INDIRIZA_2"})
        onText(name(f), [this] { addressChanged(); });
    // The first address shows again on the addresses page and, while inserting, as the second one.
    for (const char *f : {"INDIRIZB", "CAP", "NAZIONE", "CITTA", "PROV", "TITOLO"}) {
        // Captured by value in the slot, because this string is gone by the time the user types.
        const QString source = name(f);
        onText(source,
               [this, source] { follow(source, source + QStringLiteral("_IND1"), source + QLatin1Char('2')); });
    }
    // This runs after the copying step connected above, as Qt calls slots in the order of
    // connection. A province set here changes its own field, whose step in turn passes it on to
    // PROV_IND1 and, while inserting, to PROV2.
    onText(name("CITTA"), [this] { lookUpProvince(name("CITTA"), name("PROV")); });
    onText(name("CITTA2"), [this] { lookUpProvince(name("CITTA2"), name("PROV2")); });
    onText(name("NATOA"), [this] { lookUpProvince(name("NATOA"), name("NATOPR")); });
}

void PersonWindow::showStored(Loader loadRow)
{
    if (isInsert()) {
        natoil_->setText(QString());
        return;
    }
    // Stays empty if the loader finds no row; load() then blanks the text fields, since a missing
    // key reads as an empty text.
    QVariantMap record;
    runGuarded([&] { record = loadRow(db_, code_); });
    load(record);
}

QString PersonWindow::text(const QString &fieldName) const { return fieldText(field(fieldName)); }

void PersonWindow::set(const QString &fieldName, const QString &value) { setFieldText(field(fieldName), value); }

void PersonWindow::follow(const QString &source, const QString &copy, const QString &insertCopy)
{
    if (loading_)
        return;
    const QString value = text(source);
    if (!copy.isEmpty())
        set(copy, value);
    // Only a new row has its second address filled from the first; when modifying, the stored
    // second address is left alone. Typing 20100 into APE_CAP thus reaches APE_CAP_IND1 in both
    // cases but APE_CAP2 only on insertion.
    if (!insertCopy.isEmpty() && isInsert())
        set(insertCopy, value);
}

void PersonWindow::lookUpProvince(const QString &city, const QString &province)
{
    if (loading_)
        return;
    runGuarded([&] {
        // When no province comes back, the one already in the box stays.
        if (const auto pr = LookupOffers::provinceOf(db_, text(city)))
            set(province, *pr);
    });
}

void PersonWindow::addressChanged()
{
    // Without this, loading the two parts would replace the stored joined address, which load()
    // puts in as a field of its own.
    if (loading_)
        return;
    // "Via Roma" and "12" become "Via Roma 12".
    const QString joined = text(name("INDIRIZA_1")) + QLatin1Char(' ') + text(name("INDIRIZA_2"));
    set(name("INDIRIZA"), joined);
    set(name("INDIRIZA_IND1"), joined);
    if (isInsert())
        set(name("INDIRIZA2"), joined);
}

void PersonWindow::load(const QVariantMap &record)
{
    // Filling the fields sets off the same text signals as typing. The flag keeps those steps from
    // overwriting stored provinces and addresses with derived ones.
    loading_ = true;
    set(codeField_, record.value(codeField_).toString());
    const QString birthDate = name("NATOIL");
    for (const QString &f : recordFields_) {
        // Left out of the loop because the record holds it as a date, which DataTesto turns into
        // text below.
        if (f == birthDate)
            continue;
        setFieldText(field(f), record.value(f).toString());
    }
    // The copies of the first address show the same columns.
    for (const char *f : {"INDIRIZB", "INDIRIZA", "CAP", "CITTA", "PROV", "TITOLO", "NAZIONE"})
        set(name(f) + QStringLiteral("_IND1"), text(name(f)));
    natoil_->setText(DataTesto(record.value(birthDate)));
    namesChanged();  // the caption only: the stored names for prints stay as they are
    loading_ = false;
}

QVariantMap PersonWindow::gather() const
{
    QVariantMap record;
    // Taken from code_, not from the hidden field; for a new row it is empty and the writer
    // settles the code.
    record.insert(codeField_, code_);
    const QString birthDate = name("NATOIL");
    for (const QString &f : recordFields_)
        if (f != birthDate)
            record.insert(f, fieldText(field(f)));
    record.insert(birthDate, typedDate(natoil_->displayText()));
    return record;
}

void PersonWindow::clearFields()
{
    // Mutes the copying and the province lookups while the boxes are blanked one after another, in
    // the map's arbitrary order.
    loading_ = true;
    for (QWidget *w : std::as_const(fields_))
        if (w != natoil_)
            setFieldText(w, QString());
    loading_ = false;
}

bool PersonWindow::checkBirthDate() { return checkDateField(natoil_); }

bool PersonWindow::checkSex()
{
    // The comparison minds letter case, so "m" would be refused.
    const QString sex = sesso_->currentText();
    if (sex.isEmpty() || sex == QLatin1String("M") || sex == QLatin1String("F"))
        return true;
    refuseValue(QStringLiteral("Inserire M o F!"), sesso_);
    return false;
}

QString PersonWindow::confirmAndWrite(NameCheck nameExists, Writer write)
{
    // The order of the tests matters: the name is looked up only for a new row, and the question
    // appears only if the name was found. Any answer but Yes ends the save here with an empty code
    // and nothing written.
    if (isInsert() && nameExists(db_, text(name("COGNOME")), text(name("NOME"))) &&
        platform::MsgBox(QStringLiteral("Nominativo già presente, vuoi inserirlo comunque ?"),
                         platform::Buttons::YesNo) != platform::Answer::Yes) {
        // The name typed was not wanted twice: it comes back selected, for another to replace it.
        tabs()->setCurrentIndex(0);
        focusRefused(firstField());
        No_ins = true;
        modo = false;
        return {};
    }
    // The question is asked only if mod_tel is set; otherwise the labels are not offered.
    const bool offerLabels =
        mod_tel && platform::MsgBox(QStringLiteral("Vuoi aggiugerla anche nell'elenco etichette?"),
                                    platform::Buttons::YesNo) == platform::Answer::Yes;
    QVariantMap record = gather();
    // On insertion the writer returns the code it assigned, which then goes into the hidden code
    // field.
    const QString code = write(db_, record, isInsert(), offerLabels);
    set(codeField_, code);
    return code;
}
