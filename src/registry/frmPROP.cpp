/*
 * Builds the four pages of a person's record window and adds the steps particular to it on top of
 * PersonWindow. The constructor creates the widgets before it fills the lists, connects the common
 * steps and shows the stored row. While the user types, namesChanged() carries the names into the
 * fields derived from them, and eventFilter() checks the sex when its field is left. save() turns
 * away a row without surname or with an unusable birth date before it hands over to
 * confirmAndWrite(). beginNewRow() empties the window for the next person but keeps the base
 * address.
 */
#include "frmPROP.h"

#include "owners.h"

#include "forms/fieldwidgets.h"
#include "platform/msgbox.h"
#include "schema/rowwriter.h"
#include "shell/keyfilters.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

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

}  // namespace

frmPROP::frmPROP(platform::Database &db, bool insert, const QString &code, QWidget *parent)
    : PersonWindow(ownerParams(), db, insert, code, QStringLiteral("APE_"), QStringLiteral("APE_CODPER"),
                   Owners::fields(), parent)
{
    // The page indexes follow the order of p.tabs. save() uses the same indexes to bring up the
    // page of a refused field, so reordering the tabs means changing them there too.
    buildBasePage(tabPage(0));
    buildPhonesPage(tabPage(1));
    buildOtherPage(tabPage(2));
    buildAddressesPage(tabPage(3));
    runGuarded([this] { fillCommonLists(); });
    connectCommonSteps();
    showStored(&Owners::load);
}

QWidget *frmPROP::firstField() const { return field(QStringLiteral("APE_COGNOME")); }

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
    // Kept in a member because activated() presets it for a new person.
    nazione_ = line(QStringLiteral("ape_nazione"), 20, true);
    addRow(grid, 8, QStringLiteral("Nazione"), nazione_, 0, 3);
    addHiddenFields();
    // The empty row 9 takes the spare height, so the rows above stay together at the top.
    grid->setRowStretch(9, 1);
}

void frmPROP::buildPhonesPage(QWidget *page)
{
    QGridLayout *grid = phonesGrid(page);
    for (int i = 1; i <= 6; ++i) {
        QLineEdit *phone = line(QStringLiteral("ape_tel%1").arg(i), 16);
        installKeyFilter(phone, SoloNumeri);
        QComboBox *label = list(QStringLiteral("ape_dt%1").arg(i), 10);
        // textEdited comes from the user's typing and not from setText(), so filling the labels
        // from a stored row leaves mod_tel alone. The box has to be editable, since lineEdit() is
        // null otherwise.
        connect(label->lineEdit(), &QLineEdit::textEdited, this, [this] { mod_tel = true; });
        // The six phones fill two blocks from top to bottom: 1 to 3 take rows 1 to 3 in columns 0
        // and 1, 4 to 6 the same rows in columns 2 and 3. For i = 5 the row is 1 + 4 % 3 = 2 and
        // the column 4 / 3 * 2 = 2, by integer division.
        const int row = 1 + (i - 1) % 3;
        const int column = (i - 1) / 3 * 2;
        grid->addWidget(phone, row, column);
        grid->addWidget(label, row, column + 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("Indirizzi di posta elettronica")), 4, 0, 1, 4);
    // The ape_tel fields 7 to 10 hold mail addresses, so they get no digit filter; they take rows
    // 5 to 8 across all four columns.
    for (int i = 7; i <= 10; ++i)
        grid->addWidget(line(QStringLiteral("ape_tel%1").arg(i), 50), 5 + (i - 7), 0, 1, 4);
    addHiddenMailLabels();
    grid->setRowStretch(9, 1);
}

void frmPROP::buildOtherPage(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    addRow(grid, 0, QStringLiteral("Codice Fiscale"), line(QStringLiteral("ape_codfisc"), 16, true));
    addRow(grid, 1, QStringLiteral("Nato a"), list(QStringLiteral("ape_natoa"), 24));
    addRow(grid, 2, QStringLiteral("Provincia"), line(QStringLiteral("ape_natopr"), 2, true));
    addRow(grid, 3, QStringLiteral("Il"), addBirthDate());
    sesso_ = list(QStringLiteral("ape_sesso"), 1);
    // Lets eventFilter() see the focus leave this box.
    sesso_->installEventFilter(this);
    addRow(grid, 4, QStringLiteral("Sesso"), sesso_);
    addRow(grid, 5, QStringLiteral("Note"), addNote());
}

void frmPROP::buildAddressesPage(QWidget *page)
{
    auto *layout = new QGridLayout(page);
    QGroupBox *first = firstAddressGroup(page, 35);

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

void frmPROP::namesChanged()
{
    // The outer trim removes the joining space when one part is empty: "ROSSI" with no first name
    // gives "ROSSI".
    const QString names =
        (text("APE_COGNOME").trimmed() + QLatin1Char(' ') + text("APE_NOME").trimmed()).trimmed();
    setWindowTitle(names);
    // While loading_ is set only the title follows the names; going on would overwrite the stored
    // print name with the derived one.
    if (loading_)
        return;
    set("APE_NOMSTA1", names);
    // For an existing person the second print name and the allocation name keep their own text,
    // which may differ from the names on purpose.
    if (isInsert()) {
        set("APE_NOMSTA2", names);
        set("APE_NOMRIP", rowwriter::cut(QStringLiteral("ANPERS"), QStringLiteral("APE_NOMRIP"), names));
    }
}

void frmPROP::activated()
{
    if (isInsert())
        nazione_->setText(QStringLiteral("ITALIA"));
    firstField()->setFocus();
}

bool frmPROP::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed here: it goes on to the base class in either case, so checkSex()
    // does not hold up the change of focus.
    if (watched == sesso_ && focusLeftByUser(event))
        checkSex();
    return PersonWindow::eventFilter(watched, event);
}

QString frmPROP::save()
{
    No_ins = false;
    if (text("APE_COGNOME").trimmed().isEmpty()) {
        // The page comes forward before the message, so that the user sees the field it speaks of.
        tabs()->setCurrentIndex(0);
        refuseValue(QStringLiteral("Inserire il cognome!"), firstField());
        modo = false;
        return {};
    }
    // A birth date that is not a date could not be stored: the save stops on it as leaving the field does.
    if (!checkBirthDate()) {
        // Index 2 is the page made by buildOtherPage(), which holds the birth date.
        tabs()->setCurrentIndex(2);
        modo = false;
        return {};
    }
    return confirmAndWrite(&Owners::nameExists, &Owners::save);
}

void frmPROP::beginNewRow()
{
    // Carried over to the next person: the address, its country, city and province.
    const char *carried[] = {"APE_INDIRIZA_1", "APE_INDIRIZA_2", "APE_INDIRIZA", "APE_INDIRIZB",
                             "APE_CAP",        "APE_NAZIONE",    "APE_CITTA",    "APE_PROV"};
    // The values have to be read before clearFields() empties their fields.
    QHash<QString, QString> kept;
    for (const char *f : carried)
        kept.insert(QLatin1String(f), text(f));

    clearFields();
    // Run on the emptied name fields, so that the title and the derived names of the previous
    // person do not stay behind.
    namesChanged();
    for (const char *f : carried)
        set(f, kept.value(QLatin1String(f)));
    natoil_->setText(QString());
}
