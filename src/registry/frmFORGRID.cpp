/*
 * Puts the suppliers in a list window that can be narrowed by class, sorted, searched and printed.
 * The current choice is kept in class_ and order_: setSupplierClass() and setOrder() store a value
 * and call reopen(), which replaces the recordset behind the grid. The search prints are given the
 * same two values, so they follow the selection, while the two register prints ignore it. Texts,
 * columns and the first query reach ListWindow through suppliersParams(), before the constructor
 * body adds the selector bar and the buttons.
 */
#include "frmFORGRID.h"

#include "frmFORN.h"
#include "forms/guard.h"
#include "forms/likesearch.h"
#include "searchbuttons.h"

#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>

namespace {

ListWindowParams suppliersParams()
{
    ListWindowParams p;
    p.name = QStringLiteral("frmFORGRID");
    p.caption = QStringLiteral("Anagrafica Fornitori");
    // The same pair that class_ and order_ start with in the header. Change one without the other
    // and the first list would differ from the selection the search prints are given.
    p.recordSource = Suppliers::recordSource(Suppliers::All, Suppliers::BySurname);
    p.typeAheadField = QStringLiteral("afo_cognome");
    p.codeField = QStringLiteral("afo_codfor");
    p.widthKeyPrefix = QStringLiteral("ForgridCol");
    p.columns = {{QStringLiteral("afo_cognome"),
                  ModoOlmeto ? QStringLiteral("Cognome") : QStringLiteral("Denom. / Cognome"), 4350},
                 {QStringLiteral("afo_nome"), QStringLiteral("Nome"), 3330},
                 {QStringLiteral("afo_indirizb"), QStringLiteral("Qualifica"), 3205},
                 {QStringLiteral("afo_indiriza"), QStringLiteral("Indirizzo"), 3515},
                 {QStringLiteral("afo_cap"), QStringLiteral("CAP"), 1090},
                 {QStringLiteral("afo_citta"), QStringLiteral("Città"), 2285}};
    p.emptySelectionMessage = QStringLiteral("Selezionare un fornitore!");
    p.insertTip = QStringLiteral("Inserisci un nuovo fornitore");
    p.modifyTip = QStringLiteral("Modifica il  fornitore");
    p.deleteTip = QStringLiteral("Elimina il fornitore");
    p.exitTip = QStringLiteral("Esci dall'anagrafica fornitori");
    return p;
}

// The position of a caption is cast to Suppliers::Class in buildSelectorBar(), so the order here
// must follow that enum: "Quadro AC", at position 4, selects the class whose value is 4.
const char *const kClassCaptions[Suppliers::kClassCount] = {
    "Tutti", "Professionisti", "Spa, Srl, Coop", "Sas, Snc, Ditte individuali", "Quadro AC", "Altri"};

}  // namespace

frmFORGRID::frmFORGRID(platform::Database &db, QWidget *parent) : ListWindow(db, suppliersParams(), parent)
{
    setSelectorBar(buildSelectorBar());

    // Must come before the findChild() below: it returns null for a button that does not exist
    // yet, and its result is used at once.
    addSearchButtons(this, buttonBar(), Suppliers::searches(), [this](int n) { ricerca(n); });
    // Every letter of "Email" is another button's access key here: Tab reaches it.
    findChild<QPushButton *>(QStringLiteral("Cmd_ric7"))->setText(QStringLiteral("Email"));
    connect(addButton(QStringLiteral("Cmd_staana"), QStringLiteral("&Anagrafica"),
                      QStringLiteral("Stampa dell'anagrafica fornitori")),
            &QPushButton::clicked, this, [this] { stampaAnagrafica(); });
    connect(addButton(QStringLiteral("Amd_statel"), QStringLiteral("A&ge. Tel."),
                      QStringLiteral("Stampa agenda telefonica fornitori")),
            &QPushButton::clicked, this, [this] { stampaAgenda(); });

    // The qualification column belongs to the Olmeto edition.
    if (!ModoOlmeto)
        grid()->setColumnHidden(MyRS().fieldIndex(QStringLiteral("afo_indirizb")), true);
}

// Each set of options has its own group box because radio buttons exclude one another among
// siblings: with one common parent, choosing an order would uncheck the class.
QWidget *frmFORGRID::buildSelectorBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("SelectorBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);

    auto *classes = new QGroupBox(bar);
    classes->setObjectName(QStringLiteral("FrameSEL"));
    auto *classRow = new QHBoxLayout(classes);
    for (int i = 0; i < Suppliers::kClassCount; ++i) {
        auto *option = new QRadioButton(QString::fromUtf8(kClassCaptions[i]), classes);
        option->setObjectName(QStringLiteral("OptionSEL%1").arg(i));
        // setChecked() does not emit clicked(), so marking the first option opens nothing. A click
        // on the option already marked does emit it, and reads the list again.
        option->setChecked(i == 0);
        classRow->addWidget(option);
        connect(option, &QRadioButton::clicked, this,
                [this, i] { setSupplierClass(static_cast<Suppliers::Class>(i)); });
    }
    row->addWidget(classes);

    auto *orders = new QGroupBox(bar);
    orders->setObjectName(QStringLiteral("FrameTBP"));
    auto *orderRow = new QHBoxLayout(orders);
    const QString orderCaptions[] = {QStringLiteral("Cognome"), QStringLiteral("Qualifica")};
    for (int i = 0; i < 2; ++i) {
        auto *option = new QRadioButton(orderCaptions[i], orders);
        option->setObjectName(QStringLiteral("OptionTBP%1").arg(i));
        option->setChecked(i == 0);
        orderRow->addWidget(option);
        connect(option, &QRadioButton::clicked, this, [this, i] { setOrder(static_cast<Suppliers::Order>(i)); });
    }
    row->addWidget(orders);

    // Created in both editions, even where it is hidden below, because reopen() clears it without
    // asking which edition is running.
    search_ = new QLineEdit(bar);
    search_->setObjectName(QStringLiteral("Text1"));
    row->addWidget(search_);
    auto *seek = new QPushButton(bar);
    seek->setObjectName(QStringLiteral("Cmd_seek"));
    seek->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    seek->setAutoDefault(false);
    connect(seek, &QPushButton::clicked, this, [this] { cerca(); });
    row->addWidget(seek);
    row->addStretch(1);

    // The order and the search box belong to the Olmeto edition.
    for (QWidget *w : {static_cast<QWidget *>(orders), static_cast<QWidget *>(search_), static_cast<QWidget *>(seek)})
        w->setVisible(ModoOlmeto);
    return bar;
}

void frmFORGRID::setSupplierClass(Suppliers::Class c)
{
    class_ = c;
    reopen();
}

void frmFORGRID::setOrder(Suppliers::Order o)
{
    order_ = o;
    reopen();
}

// Runs the query for class_ and order_, so the callers must store the new value before calling
// this.
void frmFORGRID::reopen()
{
    search_->clear();
    try {
        // Built apart and moved in only when complete: if the query throws, MyRS() still holds the
        // previous rows and the grid keeps showing them.
        platform::Recordset fresh(db(), Suppliers::recordSource(class_, order_));
        MyRS() = std::move(fresh);
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
        return;
    }
    // Reads the new selection into the grid with its first row current; the type-ahead text stays.
    activate();
}

// Goes to the first row whose sort field matches the typed prefix. The search always restarts from
// the top, so pressing the button again finds the same row and not the next one. With an empty
// text or no match the first row becomes current.
void frmFORGRID::cerca()
{
    try {
        platform::Recordset &rs = MyRS();
        const QString text = search_->text().trimmed();
        if (rs.recordCount() > 0)
            rs.moveFirst();
        if (!text.isEmpty() && rs.recordCount() > 0) {
            // The field searched is the one the list is sorted by. With " ros " typed and the
            // order by surname, the pattern is made from "ros" and compared with AFO_COGNOME.
            const QString field =
                order_ == Suppliers::ByQualification ? QStringLiteral("AFO_INDIRIZB") : QStringLiteral("AFO_COGNOME");
            rs.findFirst(likeCondition(field), {likePrefixPattern(text)});
            if (rs.noMatch())
                rs.moveFirst();
        }
        showCurrent();
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
    }
}

// Buttons count from 1 and the search table from 0: button 7 uses entry 6 and the template
// stRicFor7. The lambda holds n by reference, so it has to be run before this method returns.
void frmFORGRID::ricerca(int n)
{
    const SearchButton &button = Suppliers::searches().at(static_cast<size_t>(n - 1));
    runSearchPrint(this, db(), QStringLiteral("stRicFor%1").arg(n), button.title,
                   [&](const QString &text) { return Suppliers::prepareSearch(db(), n, class_, order_, text); });
}

// Common path of the two register prints. The data is prepared before the preview opens, and the
// wait cursor lasts until the preview call returns or an error leaves the block.
void frmFORGRID::printList(const QString &templateName, const QString &title)
{
    guarded(objectName(), [&] {
        platform::WaitCursor wait;
        Suppliers::prepareListPrint(db());
        platform::Report::preview(db(), platform::templatePath(templateName), title, this);
    });
}

void frmFORGRID::stampaAnagrafica() { printList(QStringLiteral("stFornitori"), QStringLiteral("Stampa fornitori")); }

void frmFORGRID::stampaAgenda()
{
    printList(QStringLiteral("stTelFornitori"), QStringLiteral("Stampa agenda telefonica fornitori"));
}

QString frmFORGRID::runRecordWindow()
{
    return runRecord<frmFORN>();
}

std::optional<Refusal> frmFORGRID::deleteRow(const QString &code) { return Suppliers::remove(db(), code); }
