/*
 * Lists the ownership rows of a condominium and starts the work done on them: creating, adding,
 * editing, deleting, printing and checking. The selectors end in rebuild, which turns a filter
 * into SQL, loads the model and keeps the filter in filter_, so that reloadKeeping can run the
 * same list again and find a row by rowid. txtKey and k_codsup are set when a condominium is
 * chosen, and later actions depend on them. Row actions work on the grid's current row, with -1
 * standing for none. Closing offers a check of the owners and is refused when that check finds
 * something.
 */
#include "frmPROINTGRID.h"

#include "frmPROINT.h"
#include "gridrows.h"

#include "condominiums/condominiums.h"
#include "forms/buttonbar.h"
#include "forms/selectors.h"

#include "forms/windowstate.h"
#include "platform/database.h"
#include "forms/guard.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/fMDIMain.h"
#include "shell/globals.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString kWidths = QStringLiteral("ProintgridCol");
// Must equal the number of columns given to setColumns, because widths are loaded and saved by
// this count.
constexpr int kColumns = 19;

}  // namespace

frmPROINTGRID::frmPROINTGRID(platform::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("frmPROINTGRID"));
    setWindowTitle(QStringLiteral("Proprietari / Interni"));
    auto *layout = new QVBoxLayout(this);

    auto *selectors = new QHBoxLayout;
    selectors->addWidget(new QLabel(QStringLiteral("Condominio"), this));
    condo_ = new QComboBox(this);
    condo_->setObjectName(QStringLiteral("Combokey(0)"));
    selectors->addWidget(condo_);
    auto *scalaLabel = new QLabel(ModoOlmeto ? QStringLiteral("Comparto") : QStringLiteral("Scala"), this);
    selectors->addWidget(scalaLabel);
    scala_ = new QComboBox(this);
    scala_->setObjectName(QStringLiteral("Combokey(2)"));
    selectors->addWidget(scala_);

    const QString views[3] = {ModoOlmeto ? QStringLiteral("Comparto U.I.") : QStringLiteral("Scala U.I"),
                              QStringLiteral("Cognome"), QStringLiteral("Descrizione U.I.")};
    auto *viewGroup = new QButtonGroup(this);
    // The index is cast to the View enum, here and in view(), so the buttons must keep the enum's
    // order. The role buttons below follow the same rule.
    for (int i = 0; i < 3; ++i) {
        optionTBP_[i] = new QRadioButton(views[i], this);
        optionTBP_[i]->setObjectName(QStringLiteral("OptionTBP(%1)").arg(i));
        viewGroup->addButton(optionTBP_[i]);
        selectors->addWidget(optionTBP_[i]);
        connect(optionTBP_[i], &QRadioButton::clicked, this,
                [this, i] { scegliVista(static_cast<OwnershipFilter::View>(i)); });
    }
    // Hidden rather than left out, so that the three slots of optionTBP_ are filled and the loops
    // over them need no null test.
    optionTBP_[2]->setVisible(ModoOlmeto);
    const QString roles[3] = {QStringLiteral("Tutti"), QStringLiteral("Principali"), QStringLiteral("Secondari")};
    auto *roleGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        optionSEL_[i] = new QRadioButton(roles[i], this);
        optionSEL_[i]->setObjectName(QStringLiteral("OptionSEL(%1)").arg(i));
        roleGroup->addButton(optionSEL_[i]);
        selectors->addWidget(optionSEL_[i]);
        connect(optionSEL_[i], &QRadioButton::clicked, this,
                [this, i] { scegliRuolo(static_cast<OwnershipFilter::Role>(i)); });
    }
    checkDTV_ = new QCheckBox(QStringLiteral("Nascondi proprietari con data vendita"), this);
    checkDTV_->setObjectName(QStringLiteral("CheckDTV"));
    selectors->addWidget(checkDTV_);
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setMaxLength(30);
    selectors->addWidget(text1_);
    seek_ = new QPushButton(this);
    seek_->setObjectName(QStringLiteral("Cmd_seek"));
    seek_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    seek_->setAutoDefault(false);
    selectors->addWidget(seek_);
    layout->addLayout(selectors);

    model_ = new GridRows(this);
    model_->setObjectName(QStringLiteral("Data"));
    // These are the visible columns. Other code also reads PROP_ROWID, AIN_CODINT, APR_CODPER,
    // ASC_CODCON and ASC_CODSCA from the rows by name, so the list query must go on supplying
    // them.
    model_->setColumns({{QStringLiteral("ASC_DESCR"), ModoOlmeto ? QStringLiteral("Comparto") : QStringLiteral("Scala")},
                        {QStringLiteral("AIN_DESCB"), QStringLiteral("U.I.")},
                        {QStringLiteral("AIN_DESCR"), QStringLiteral("Descrizione U.I.")},
                        {QStringLiteral("APE_COGNOME"), QStringLiteral("Cognome")},
                        {QStringLiteral("APE_NOME"), QStringLiteral("Nome")},
                        {QStringLiteral("APE_CODFISC"), QStringLiteral("Codice fiscale")},
                        {QStringLiteral("APR_TIPOLOGIA"), QStringLiteral("Tipologia")},
                        {QStringLiteral("APR_TIPOBENEFIC"), QStringLiteral("Beneficiario 0=Normale 1=Altro")},
                        {QStringLiteral("AIN_UFFICIO"), QStringLiteral("Ufficio 0=No 1=Si")},
                        {QStringLiteral("APR_PRISEC"), QStringLiteral("P/S")},
                        {QStringLiteral("APR_DETRAZIONE"), QStringLiteral("Detrazione")},
                        {QStringLiteral("APR_RESID"), ModoOlmeto ? QStringLiteral("Aderente") : QStringLiteral("Residente")},
                        {QStringLiteral("APR_LOCACOND"), QStringLiteral("L/C")},
                        {QStringLiteral("APR_DTVEN"), QStringLiteral("Data vendita")},
                        {QStringLiteral("APR_DTACQ"), QStringLiteral("Data acquisto")},
                        {QStringLiteral("AIN_FOGLIO"), QStringLiteral("Foglio")},
                        {QStringLiteral("AIN_PARTIC1"), QStringLiteral("Particella (1)")},
                        {QStringLiteral("AIN_PARTIC2"), QStringLiteral("Particella (2)")},
                        {QStringLiteral("AIN_SUBALT"), QStringLiteral("Subalterno")}});
    model_->setDateFields({QStringLiteral("APR_DTVEN"), QStringLiteral("APR_DTACQ")});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->setColumnHidden(1, ModoOlmeto);
    layout->addWidget(grid_, 1);

    auto *buttons = new QHBoxLayout;
    auto button = [&](const char *name, const QString &caption, const QString &tip, auto action) {
        connect(addButton(this, buttons, name, caption, tip), &QPushButton::clicked, this, action);
    };
    button("Cmd_ini", QStringLiteral("&Inizializza"),
           QStringLiteral("Inizializza l'archivio proprietari / interni per un nuovo condominio"), [this] { inizializza(); });
    button("Cmd_ins", QStringLiteral("I&nserimento"), QStringLiteral("Inserisci un proprietario / interno"),
           [this] { inserimento(); });
    button("Cmd_mod", QStringLiteral("&Modifica"), QStringLiteral("Modifica i proprietari / interni"),
           [this] { modifica(); });
    button("Cmd_del", QStringLiteral("E&limina"), QStringLiteral("Elimina un proprietario / interno"),
           [this] { elimina(); });
    button("Amd_statel", QStringLiteral("&Age. Tel."), QStringLiteral("Stampa agenda telefonica proprietari"),
           [this] { stampaAgenda(); });
    button("Amd_staui", QStringLiteral("&Prop. U.I"), QStringLiteral("Stampa proprietari U.I."),
           [this] { stampaProprietari(); });
    button("Cmd_esci", QStringLiteral("&Esci"), QStringLiteral("Esci dai proprietari / interni"), [this] { esci(); });
    layout->addLayout(buttons);

    // activated reports a choice by the user and not a setCurrentIndex call, which is why the
    // constructor calls scegliCondominio itself after chooseNamed.
    connect(condo_, &QComboBox::activated, this, [this] { scegliCondominio(); });
    connect(scala_, &QComboBox::activated, this, [this] { scegliScala(); });
    connect(checkDTV_, &QCheckBox::clicked, this, [this] { scegliCondominio(); });
    connect(seek_, &QPushButton::clicked, this, [this] { cerca(); });
    connect(grid_, &QTableView::clicked, this, [this] { text1_->clear(); });
    connect(grid_, &QTableView::doubleClicked, this, [this] { modifica(); });

    loadColumnWidths(grid_, kWidths, kColumns);
    // Set before the first listing, which reads them through view() and role(). The search field
    // starts disabled because it belongs to the other views.
    optionTBP_[0]->setChecked(true);
    optionSEL_[0]->setChecked(true);
    text1_->setEnabled(false);
    seek_->setEnabled(false);
    fillChoices(condo_, Condominiums::all(db_));
    if (chooseNamed(condo_, CondominioCorrente) >= 0)
        scegliCondominio();
}

frmPROINTGRID::~frmPROINTGRID() = default;

void frmPROINTGRID::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!showFirstTimeMaximized(this, shownOnce_))
        return;
}

OwnershipFilter::View frmPROINTGRID::view() const
{
    for (int i = 0; i < 3; ++i)
        if (optionTBP_[i]->isChecked())
            return static_cast<OwnershipFilter::View>(i);
    return OwnershipFilter::View::StaircaseUnit;
}

OwnershipFilter::Role frmPROINTGRID::role() const
{
    for (int i = 0; i < 3; ++i)
        if (optionSEL_[i]->isChecked())
            return static_cast<OwnershipFilter::Role>(i);
    return OwnershipFilter::Role::All;
}

int frmPROINTGRID::currentRow() const
{
    const QModelIndex index = grid_->currentIndex();
    return index.isValid() && index.row() < model_->size() ? index.row() : -1;
}

// Takes a row out of range as a request to clear the selection, so callers can pass on -1 from a
// failed search directly.
void frmPROINTGRID::setCurrentRow(int row)
{
    if (row < 0 || row >= model_->size()) {
        grid_->selectionModel()->clearCurrentIndex();
        grid_->clearSelection();
        return;
    }
    grid_->setCurrentIndex(model_->index(row, grid_->currentIndex().isValid() ? grid_->currentIndex().column() : 0));
    grid_->selectRow(row);
}

QString frmPROINTGRID::condominiumText() const { return condo_->currentText(); }

// Loads a new list and selects its first row, or nothing when it is empty. The filter is kept so
// that reloadKeeping repeats this list even if the controls have changed since.
void frmPROINTGRID::rebuild(const OwnershipFilter &filter)
{
    filter_ = filter;
    QVariantList params;
    const QString sql = Ownerships::listSql(filter, params);
    model_->load(db_, sql, params);
    setCurrentRow(model_->size() > 0 ? 0 : -1);
}

// Runs the last filter again and makes the row with this rowid current. A row that no longer fits
// the filter gives a negative result and leaves nothing selected; frmPROINT and inserimento test
// for that.
int frmPROINTGRID::reloadKeeping(qint64 rowid)
{
    QVariantList params;
    model_->load(db_, Ownerships::listSql(filter_, params), params);
    const int row = model_->find(QStringLiteral("PROP_ROWID"), rowid);
    setCurrentRow(row);
    return row;
}

// Starts the listing over for the chosen condominium: sets txtKey and k_codsup, refills the
// staircases and lists without a staircase. The box that hides sold ownerships and the role
// buttons come here too, so using them drops the staircase from the filter.
void frmPROINTGRID::scegliCondominio()
{
    if (condo_->currentIndex() < 0)
        return;  // nothing chosen: no code to list by
    txtKey = chosenCode(condo_);
    k_codsup = Condominiums::supercondominiumOf(db_, txtKey);
    fillChoices(scala_, Condominiums::staircases(db_, txtKey, ModoOlmeto));
    txtKeySc.clear();
    rebuild({txtKey, {}, role(), checkDTV_->isChecked(), view(), false});
}

// The argument is not used: by the time clicked arrives the button is checked, and role() reads it
// from there.
void frmPROINTGRID::scegliRuolo(OwnershipFilter::Role) { scegliCondominio(); }

void frmPROINTGRID::scegliScala()
{
    if (condo_->currentIndex() < 0 || scala_->currentIndex() < 0)
        return;
    txtKeySc = chosenCode(scala_);
    rebuild({txtKey, txtKeySc, role(), checkDTV_->isChecked(), view(), false});
}

// Switches between choosing by condominium and staircase and searching by text; enabling one set
// of controls disables the other. With no condominium chosen the controls still switch, but
// nothing is listed.
void frmPROINTGRID::scegliVista(OwnershipFilter::View v)
{
    text1_->clear();
    platform::WaitCursor wait;
    const bool byStaircase = v == OwnershipFilter::View::StaircaseUnit;
    optionTBP_[static_cast<int>(v)]->setChecked(true);
    condo_->setEnabled(byStaircase);
    scala_->setEnabled(byStaircase);
    text1_->setEnabled(!byStaircase);
    seek_->setEnabled(!byStaircase);
    if (condo_->currentIndex() < 0)
        return;
    const QString codsca = scala_->currentIndex() >= 0 ? chosenCode(scala_) : QString();
    rebuild({txtKey, codsca, role(), checkDTV_->isChecked(), v, true});
}

// Searches the loaded rows, not the database, by surname or by unit description depending on the
// view. An empty text or a search without a match ends on row 0.
void frmPROINTGRID::cerca()
{
    if (model_->size() == 0)
        return;
    setCurrentRow(0);
    const QString text = text1_->text().trimmed();
    if (text.isEmpty())
        return;
    const QString field = view() == OwnershipFilter::View::Surname ? QStringLiteral("APE_COGNOME")
                                                                    : QStringLiteral("AIN_DESCR");
    const int row = model_->findPrefix(field, text);
    setCurrentRow(row >= 0 ? row : 0);
}

bool frmPROINTGRID::ensureCondominium()
{
    if (condo_->currentIndex() >= 0)
        return true;
    critical(QStringLiteral("Selezionare un condominio !"));
    return false;
}

void frmPROINTGRID::inizializza()
{
    if (!ensureCondominium())
        return;
    try {
        platform::WaitCursor wait;
        if (Ownerships::initialize(db_, txtKey, k_codsup) < 0) {
            // Gives the normal cursor back before the message box, which would otherwise open
            // under the wait cursor.
            wait.restore();
            critical(QStringLiteral("Non ci sono interni definiti per il condominio selezionato !"));
            return;
        }
        // Role and view are fixed here instead of read from the buttons, so a role choice cannot
        // hide part of the rows just created.
        rebuild({txtKey, {}, OwnershipFilter::Role::All, checkDTV_->isChecked(), OwnershipFilter::View::StaircaseUnit,
                 false});
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
    }
}

// Adds an ownership to the unit of the current row: the unit, condominium and staircase codes are
// copied from it, so an empty list gives nothing to start from. The record dialog then opens,
// where the person can be picked.
void frmPROINTGRID::inserimento()
{
    if (!ensureCondominium())
        return;
    const int row = currentRow();
    if (row < 0) {
        critical(QStringLiteral("Proprietari / interni non presenti, funzione non disponibile !"));
        return;
    }
    try {
        const qint64 rowid = Ownerships::addRow(db_, model_->value(row, QStringLiteral("AIN_CODINT")).toString(),
                                                model_->value(row, QStringLiteral("ASC_CODCON")).toString(),
                                                model_->value(row, QStringLiteral("ASC_CODSCA")).toString(), k_codsup);
        // The row just added, not an earlier one still waiting for its person.
        if (reloadKeeping(rowid) < 0)
            setCurrentRow(model_->size() > 0 ? 0 : -1);
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
        return;
    }
    modifica();
}

void frmPROINTGRID::modifica()
{
    if (currentRow() < 0) {
        critical(QStringLiteral("Nessun proprietario / interno da modificare !"));
        return;
    }
    try {
        // The dialog works on this window's list and moves its current row. Its construction is
        // inside the try because it already queries the lookup lists.
        frmPROINT record(db_, *this, this);
        record.exec();
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
    }
}

// Deletes the current row after three gates in this order: the refusal rule for its role and unit,
// the user's confirmation, and the search for related data of the person and unit.
void frmPROINTGRID::elimina()
{
    const int row = currentRow();
    if (row < 0) {
        critical(QStringLiteral("Nessun proprietario / interno da cancellare !"));
        return;
    }
    const QString codint = model_->value(row, QStringLiteral("AIN_CODINT")).toString();
    const QString codper = model_->value(row, QStringLiteral("APR_CODPER")).toString();
    try {
        if (const auto refusal = Ownerships::deletionRefusal(
                db_, model_->value(row, QStringLiteral("APR_PRISEC")).toString(), codint)) {
            showRefusal(*refusal);
            return;
        }
        if (platform::MsgBox(QStringLiteral("Confermi cancellazione ?"), platform::Buttons::YesNo)
            != platform::Answer::Yes)
            return;
        if (const auto related = Ownerships::relatedData(db_, codper, codint)) {
            showRefusal(*related);
            return;
        }
        // Database first, list second: if the removal fails with a DbError, the row is still shown
        // and the list agrees with what is stored.
        Ownerships::remove(db_, model_->value(row, QStringLiteral("PROP_ROWID")).toLongLong());
        model_->removeRowAt(row);
        // The following row slides into the same index: removing row 2 of 5 selects the old row 3.
        // Removing row 4, the last, leaves size 4, so 4 < 4 fails and the selection is cleared.
        setCurrentRow(row < model_->size() ? row : -1);
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
    }
}

// Prints the phone book for the condominium of the current row, or with an empty code for the
// whole archive after a second question; two refusals print nothing. The data must be prepared
// before the preview, which shows the result.
void frmPROINTGRID::stampaAgenda()
{
    const int row = currentRow();
    if (row < 0) {
        critical(QStringLiteral("Nessun proprietario / interno da stampare !"));
        return;
    }
    QString codcon = model_->value(row, QStringLiteral("ASC_CODCON")).toString();
    if (platform::MsgBox(QStringLiteral("Vuoi stampare i proprietari del condominio corrente ? "),
                         platform::Buttons::YesNo)
        != platform::Answer::Yes) {
        if (platform::MsgBox(QStringLiteral("Vuoi stampare i proprietari di tutti i condomini ? "),
                             platform::Buttons::YesNo)
            != platform::Answer::Yes)
            return;
        codcon.clear();
    }
    guarded(objectName(), [&] {
        platform::WaitCursor wait;
        Ownerships::preparePhoneBook(db_, codcon, role());
        platform::Report::preview(db_, platform::templatePath(QStringLiteral("stTelProprietari")),
                                  QStringLiteral("Stampa agenda telefonica proprietari"), this);
    });
}

void frmPROINTGRID::stampaProprietari()
{
    const int row = currentRow();
    if (row < 0) {
        critical(QStringLiteral("Nessun proprietario / interno da stampare !"));
        return;
    }
    guarded(objectName(), [&] {
        platform::WaitCursor wait;
        // The combo tells whether to limit the print to a staircase, while the code itself comes
        // from the current row.
        const QString codsca =
            scala_->currentIndex() >= 0 ? model_->value(row, QStringLiteral("ASC_CODSCA")).toString() : QString();
        Ownerships::prepareOwnersByUnit(db_, model_->value(row, QStringLiteral("ASC_CODCON")).toString(), codsca,
                                        role(), view());
        platform::Report::preview(db_, platform::templatePath(QStringLiteral("stUiProprietari")),
                                  QStringLiteral("Stampa proprietari u.i."), this);
    });
}

// Runs Ownerships::check on the listed rows and returns its refusal, if there is one, after
// selecting the row concerned. With no current row the check gets an empty set of rows but still
// runs for txtKey.
std::optional<Refusal> frmPROINTGRID::ControllaProp()
{
    std::vector<Ownerships::ListRow> rows;
    if (currentRow() >= 0)
        for (int r = 0; r < model_->size(); ++r)
            rows.push_back({model_->value(r, QStringLiteral("AIN_CODINT")).toString(),
                            model_->value(r, QStringLiteral("APR_DTACQ")).toString(),
                            model_->value(r, QStringLiteral("APR_DTVEN")).toString()});
    platform::WaitCursor wait;
    std::optional<Refusal> refusal = Ownerships::check(db_, txtKey, rows);
    if (refusal) {
        // rows was filled in grid order from 0, so the index in the refusal is also the grid row.
        setCurrentRow(refusal->row);
        grid_->setFocus();
    }
    return refusal;
}

// Remembers the condominium text for the next window's constructor, which passes it to
// chooseNamed. close() then runs closeEvent, so leaving this way offers the same check as the
// close box.
void frmPROINTGRID::esci()
{
    CondominioCorrente = condo_->currentText();
    if (fMDIMain *main = fMDIMain::instance())
        main->stmpform = nullptr;
    close();
}

// Answering no closes without a check. A refusal or a database error during the check keeps the
// window open.
void frmPROINTGRID::closeEvent(QCloseEvent *event)
{
    bool refuse = false;
    if (platform::MsgBox(QStringLiteral("Vuoi eseguire il controllo sui proprietari?"), platform::Buttons::YesNo,
                         platform::Icon::None, 21)
        == platform::Answer::Yes) {
        try {
            if (const std::optional<Refusal> refusal = ControllaProp()) {
                showRefusal(*refusal);
                // Holds the user on the condominium that failed; scegliVista enables the combo
                // again when the staircase view is chosen.
                condo_->setEnabled(false);
                refuse = true;
            }
        } catch (const platform::DbError &e) {
            platform::showError(objectName(), e.message());
            refuse = true;
        }
    }
    // Done before the refusal is acted on, so the widths are stored even when the window stays
    // open.
    saveColumnWidths(grid_, kWidths, kColumns);
    if (refuse) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
