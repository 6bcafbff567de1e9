/*
 * Main window of the program: it builds menus, tool bar and status bar from static tables, opens
 * the other windows and runs the jobs that concern the whole archive. Each menu entry becomes an
 * action kept by name in actions_, and choosing one leads to triggerEntry, which opens a
 * registered window or calls a method here. What is enabled follows the window registry and
 * archiveMissing_; what is visible follows the edition in ModoOlmeto. The constructor builds the
 * interface, and load then reads the settings into the shared globals and opens the archive. Jobs
 * that close the database connection close the child windows first.
 */
#include "fMDIMain.h"

#include "aboutbox.h"
#include "archivio.h"
#include "compattazione.h"
#include "frmPARSTAMPA.h"
#include "globals.h"
#include "keyboard.h"
#include "listtyping.h"
#include "windows.h"

#include "platform/celltyping.h"
#include "platform/frontwindow.h"
#include "platform/help.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/units.h"
#include "schema/schema.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <vector>

namespace {


// Set by the constructor and cleared by the destructor of the same window, so instance() gives
// null when no main window exists.
fMDIMain *g_instance = nullptr;

// What choosing an entry does; triggerEntry has a case for each value. Menu and Separator only
// shape the tree, and buildMenus connects no trigger to them.
enum class Act {
    Menu,
    Separator,
    Window,       // opens the entry's window by its registered rule
    UnitInsert,   // modal insertion of units, then the question on owners
    SaldiP,       // frmSALGRID in "P" mode
    SaldiC,       // frmSALGRID in "C" mode
    MinimoOn,     // frmASSMIN for minimum charges
    MinimoOff,    // frmASSMIN for the base tariff
    Mora,         // late interest: window by edition
    Compact,
    Reset,
    PrinterSetup,
    Upgrade,
    Help,
    About,
    Tile,
    Cascade,
};

// One line of the menu tree. Its parent is the nearest Menu entry above it with a depth one lower.
// The name is the key in actions_, so it must be unique. A null window means the entry needs no
// registered window and is not disabled for lack of one.
struct Item {
    int depth;
    const char *name;
    const char *caption;
    const char *window;
    Act act;
    bool olmetoOnly;
};

// The whole menu tree, depth first. Entries of depth 0 are the menus of the bar.
const Item kMenu[] = {
    {0, "mnuArc", "&Archivi", nullptr, Act::Menu, false},
    {1, "mnuArcAna", "&Anagrafica", nullptr, Act::Menu, false},
    {2, "mnuArcAnaPro", "&Proprietari", "frmPROGRID", Act::Window, false},
    {2, "mnuArcAnaFor", "&Fornitori", "frmFORGRID", Act::Window, false},
    {1, "mnuArcCon", "&Condominii", "frmCONGRID", Act::Window, false},
    {1, "mnuArcSup", "&Supercondominii", "frmSUPGRID", Act::Window, false},
    {1, "mnuArcProint", "P&roprietari", "frmPROINTGRID", Act::Window, false},
    {1, "mnuArcuni", "&Unità immobiliari", nullptr, Act::Menu, false},
    {2, "mnuArcunins", "&Inserimento", nullptr, Act::Menu, false},
    {3, "mnuArcuninss", "&Sequenziale", "frmINTS", Act::UnitInsert, false},
    {3, "mnuArcuninsa", "&Automatico", "frmINTA", Act::UnitInsert, false},
    {2, "mnuArcunimod", "&Modifica", "frmSPOINTGRID", Act::Window, false},
    {1, "mnuArcCit", "C&ittà/provincie", "frmCITTA", Act::Window, false},
    {1, "mnuArcProv", "&Titoli", "frmPROV", Act::Window, false},
    {1, "mnuArcTip", "T&ipologie", "frmTIPOLOG", Act::Window, false},
    {1, "mnuArcTam", "&Tabelle millesimali", nullptr, Act::Menu, false},
    {2, "mnuArcTamdt", "&Definizione tabelle", "frmTBMILLGRID", Act::Window, false},
    {2, "mnuArcTamvm", "&Valori millesimali", "frmMILLGRID", Act::Window, false},
    {2, "mnuArcTamtd", "&Tabelle derivate", "frmTBMILLDER", Act::Window, false},
    {1, "mnuArcCab", "&Banche", "frmTIPMOVGRID", Act::Window, false},
    {1, "mnuArcGes", "&Gestioni", "frmGESTGRID", Act::Window, false},
    {1, "mnuArcgRat", "&Rate", nullptr, Act::Menu, false},
    {2, "mnuArcgRatUn", "Di &un Condominio", "frmCAUSGRID", Act::Window, false},
    {2, "mnuArcgRatTu", "Di &tutti i Condominii", "frmCAUSGRIDT", Act::Window, false},
    {1, "mnuArcPCP", "Piano dei conti &preventivo", nullptr, Act::Menu, false},
    {2, "mnuArcPCPI", "Creazione &manuale", nullptr, Act::Menu, false},
    {3, "mnuArcPCPIC", "&Conti", "frmPRCOGRID", Act::Window, false},
    {3, "mnuArcPCPIS", "&Sottoconti", "frmPRSOGRID", Act::Window, false},
    {2, "mnuArcPCPG", "Creazione &automatica", nullptr, Act::Menu, false},
    {3, "mnuArcPCPGC", "&Condominio", "frmPRGAUTOC", Act::Window, false},
    {3, "mnuArcPCPS", "&Supercondominio", "frmPRGAUTOS", Act::Window, false},
    {3, "mnuArcPCPCCS", "C&opiatura conti e sottoconti", "frmPRCOPCS", Act::Window, false},
    {2, "mnuArcPCPST", "&Stampa", "frmSTPCP", Act::Window, false},
    {1, "mnuArcPCC", "Piano dei conti &consuntivo", nullptr, Act::Menu, false},
    {2, "mnuArcPCCI", "Creazione &manuale", nullptr, Act::Menu, false},
    {3, "mnuArcPCCIC", "&Conti", "frmCOCOGRID", Act::Window, false},
    {3, "mnuArcPCCIS", "&Sottoconti", "frmCOSOGRID", Act::Window, false},
    {2, "mnuArcPCCG", "Creazione &automatica", nullptr, Act::Menu, false},
    {3, "mnuArcPCCGC", "&Condominio", "frmCOGAUTOC", Act::Window, false},
    {3, "mnuArcPCCGS", "&Supercondominio", "frmCOGAUTOS", Act::Window, false},
    {3, "mnuArcPCCCCS", "C&opiatura conti e sottoconti", "frmCOCOPCS", Act::Window, false},
    {2, "mnuArcPCCST", "&Stampa", "frmSTPCC", Act::Window, false},
    {1, "mnuArcSep1", "-", nullptr, Act::Separator, true},
    {1, "mnuArcTar", "&Targhe / permessi / bus / telecomandi / badge / chiavi", "frmTPBGRID", Act::Window, true},
    {1, "mnuArcCat", "&Catasto", "frmCATGRID", Act::Window, true},

    {0, "mnuCont", "&Contabilità", nullptr, Act::Menu, false},
    {1, "mnuContMov", "&Movimenti", nullptr, Act::Menu, false},
    {2, "mnuContMovIns", "&Inserimento", "frmMOVINS", Act::Window, false},
    {2, "mnuContMovMod", "&Modifica", "frmMOVMOD", Act::Window, false},
    {2, "mnuContMovAnn", "Annullamento", "frmMOVANN", Act::Window, false},
    {2, "mnuContMovSta", "Stampe movimenti", "frmMOVSTA", Act::Window, false},
    {2, "mnuContMovRegC", "&Registro contabilità", "frmREGCON", Act::Window, false},
    {2, "mnuContMovRieF", "Ri&epilogo finanziario", "frmRIEFIN", Act::Window, false},
    {1, "mnuContVer", "Versamenti", "frmVERPROP", Act::Window, false},
    {1, "mnuContRic", "Richieste", "frmRICHPRO", Act::Window, false},
    {1, "mnuContSpe", "Spese &personali", nullptr, Act::Menu, false},
    {2, "mnuContSpeRip", "&Ripartizioni", "frmRIPMOV01", Act::Window, false},
    {2, "mnuContSpeSta", "&Stampe dettaglio", "frmSTDETRIP", Act::Window, false},
    {1, "mnuContSta", "Stampe cassa/banca", nullptr, Act::Menu, false},
    {2, "mnuContStaCas", "Cassa contanti", "frmMOVSTAC", Act::Window, false},
    {2, "mnuContStaCon", "Conti correnti", "frmMOVSTAB", Act::Window, false},
    {2, "mnuContStaAlt", "Altri", "frmMOVSTAA", Act::Window, false},
    {1, "mnuContSca", "Scadenzario", nullptr, Act::Menu, false},
    {2, "mnuContScaRit", "Ritenute da pagare", "frmMOVSTAR", Act::Window, false},
    {2, "mnuContScaFat", "Fatture da pagare", "frmMOVSTAF", Act::Window, false},
    {1, "mnuContRie", "R&iepiloghi", nullptr, Act::Menu, false},
    {2, "mnuContRieVer", "&Versamenti effettuati", nullptr, Act::Menu, false},
    {3, "mnuContRieVerP", "Proprietario", nullptr, Act::Menu, false},
    {4, "mnuContRieVerGlo", "Globali", "frmVERGLO", Act::Window, false},
    {4, "mnuContRieVerRat", "Rate pagate", "frmVERPRO", Act::Window, false},
    {3, "mnuContRieVerC", "&Condominio", "frmVERCOND", Act::Window, false},
    {2, "mnuContRieSco", "Scoperti", nullptr, Act::Menu, false},
    {3, "mnuContRieScoPro", "Proprietario", "frmSCOPRO", Act::Window, false},
    {3, "mnuContRieScoCon", "Condominio / supercondominio", "frmSCOCON", Act::Window, false},
    {2, "mnuContRieEst", "Estratto conto", nullptr, Act::Menu, false},
    {3, "mnuContRieEstPro", "Proprietario", "frmESTPRO", Act::Window, false},
    {3, "mnuContRieEstCon", "Condominio / supercondominio", "frmESTCON", Act::Window, false},
    {1, "mnuContAvv", "Avvisi/solleciti/circolari/etichette", nullptr, Act::Menu, false},
    {2, "mnuContAvvCre", "Creazione - modifica testi", "frmAVVCREGRID", Act::Window, false},
    {2, "mnuContAvvSta", "Stampa avvisi/solleciti", "frmSTA4", Act::Window, false},
    {2, "mnuContAvvStaCir", "Stampa circolari/etichette", "frmCIRETI", Act::Window, false},
    {1, "mnuContMod", "Mo&duli di versamento", nullptr, Act::Menu, false},
    {2, "mnuContModCC", "C/C postale", nullptr, Act::Menu, false},
    {3, "mnuContModCCs", "Modulo singolo", nullptr, Act::Menu, false},
    {4, "mnuContModCCp", "Prestampato", "frmSTCC", Act::Window, false},
    {4, "mnuContModCCp2", "Generico", "frmSTCC2", Act::Window, false},
    {3, "mnuMC", "Modulo continuo", "frmSTCC3", Act::Window, false},
    {2, "mnuContModCCb", "C/C &bancario", "frmSTBB", Act::Window, false},
    {1, "mnuContFEN", "Utenze", nullptr, Act::Menu, false},
    {2, "mnuContFENTA", "Definizione utenze", "frmENELGRID", Act::Window, false},
    {2, "mnuContFENIF", "Inserimento fattura", "frmENELFATT", Act::Window, false},

    {0, "mnuChi", "C&hiusure", nullptr, Act::Menu, false},
    {1, "mnuChiPre", "&Preventivo", nullptr, Act::Menu, false},
    {2, "mnuChiPreStp", "Stampa &preventivo", "frmSTPREV", Act::Window, false},
    {2, "mnuChiPreRir", "&Riparto, rateazione e stampa", "frmRIPPRE", Act::Window, false},
    {2, "mnuChiPreRas", "Rate &supplementari", "frmRATSUP", Act::Window, false},
    {2, "mnuChiPreSts", "Stampa \"su&bito\"", "frmSTSUBITO", Act::Window, false},
    {2, "mnuChiPreAcc", "&Accorpa rate", "frmACCRAT", Act::Window, false},
    {2, "mnuArcRGC2", "&Modifica importi rate", "frmSALGRID", Act::SaldiP, false},
    {1, "mnuChiCon", "&Consuntivo", nullptr, Act::Menu, false},
    {2, "mnuChiConRip", "&Riparto e stampa", "frmRIPCONS", Act::Window, false},
    {2, "mnuChiConStc", "Stampa &consuntivo", "frmSTCONS", Act::Window, false},
    {2, "mnuChiConSts", "Stampa riassuntiva &scale", "frmSTRIASCA", Act::Window, false},
    {2, "mnuArcRGC1", "&Saldi gestione chiusa", "frmSALGRID", Act::SaldiC, false},
    {2, "mnuChiConGen", "&Generazione saldi", "frmGENSAL", Act::Window, false},
    {2, "mnuChiConRec", "R&ecupero saldi", "frmRECSAL", Act::Window, false},
    {2, "mnuChiConDis", "Stampa &distinta assemblea", "frmSTDIST", Act::Window, false},
    {2, "mnuChiConMor", "&Interessi di mora", "frmINMORA", Act::Mora, false},
    {2, "mnuChiConCes", "Cessioni", nullptr, Act::Menu, false},
    {3, "mnuChiConCesSC", "&Stampa cessioni avvenute nella gestione", "frmCES", Act::Window, false},
    {3, "mnuChiConCesSQ", "&Stampa suddivisione quote di spesa per cessioni", "frmSUD", Act::Window, false},
    {2, "mnuChiConRis", "Locatori/conduttori", nullptr, Act::Menu, false},
    {3, "mnuChiConRisSlc", "&Elenco locatori/conduttori", "frmSTLC", Act::Window, false},
    {3, "mnuChiConRisSccl", "Suddivisione spese locatore/conduttore ", "frmCLC", Act::Window, false},
    {3, "mnuChiConRisEsc", "E&stratto spese di competenza", "frmSTESC", Act::Window, false},
    {2, "mnuChiConCon", "C&ontatori", nullptr, Act::Menu, false},
    {3, "mnuChiConConRip", "&Riporto letture", "frmRIPLETACQ", Act::Window, false},
    {3, "mnuChiConConCos", "Prezzo &costante", nullptr, Act::Menu, false},
    {4, "mnuChiConConAss", "&Assegnazione minimo", "frmASSMIN", Act::MinimoOn, false},
    {4, "mnuChiConConCosLet", "Letture contatori", "frmLETTPC", Act::Window, false},
    {3, "mnuChiConConPro", "Prezzo &progressivo", nullptr, Act::Menu, false},
    {4, "mnuChiConConProAsstb", "A&ssegnazione tariffa base", "frmASSMIN", Act::MinimoOff, false},
    {4, "mnuChiConConProAss", "&Assegnazione tariffa agevolata", "frmTARAGE", Act::Window, false},
    {4, "mnuChiConConProLet", "&Letture", "frmLETTPP", Act::Window, false},
    {4, "mnuChiConConProSta", "&Stampa risultati", "frmSTACQPP", Act::Window, false},
    {4, "mnuChiConConTar", "&Tariffe acquedotto", "frmTARACQ", Act::Window, false},

    {0, "mnuMod", "&Moduli fiscali", nullptr, Act::Menu, false},
    {1, "mnuModStaCon", "&Stampe di controllo", nullptr, Act::Menu, false},
    {2, "mnuModStaConFor", "&Fornitori", "frmSTCONTFOR", Act::Window, false},
    {2, "mnuModStaConRit", "&Ritenute", "frmSTCONTRIT", Act::Window, false},
    {2, "mnuModStaConFatFor", "F&atturato fornitori", "frmSTCONTFORFAT", Act::Window, false},
    {1, "mnuModF24", "Modello &F24", "frmF24", Act::Window, false},
    {1, "mnuModCer", "&Certificazioni", "frmSTCERTI", Act::Window, false},
    {1, "mnuMod770", "&Modello 770", nullptr, Act::Menu, false},
    {2, "mnuMod770SX", "&Frontespizio", "frm770SX", Act::Window, false},
    {2, "mnuMod770SC", "&Percipienti", "frm770SC", Act::Window, false},
    {2, "mnuMod770SS", "Prospetto S&S", "frm770SS", Act::Window, false},
    {2, "mnuMod770ST", "Prospetto S&T", "frm770ST", Act::Window, false},
    {1, "mnuModAC", "Mod. &UNICO Quadro AC", "frm770SW", Act::Window, false},
    {1, "mnuModCU", "Modello CU", "frm770CU", Act::Window, false},
    {1, "mnuModD36", "&Detrazioni fiscali", nullptr, Act::Menu, false},
    {2, "mnuModD36RS", "Riparto e stampa", "frmRIPCONS36", Act::Window, false},
    {2, "mnuModD36SC", "Stampa consuntivo", "frmSTCONS36", Act::Window, false},
    {2, "mnuModD36TV", "&Trasferimento dei versamenti eccedenti", "frmTRAVER36", Act::Window, false},
    {2, "mnuModDCAE", "&Comunicazioni all'Agenzia delle Entrate", "frmCOMAGEENT", Act::Window, false},

    {0, "mnuUti", "&Utility", nullptr, Act::Menu, false},
    {1, "mnuUtiPar", "&Parametri posizionamento stampante", "frmPARSTAMPA", Act::Window, false},
    {1, "mnuUtiImp", "&Impostazione stampante", nullptr, Act::PrinterSetup, false},
    {1, "mnuUtiCom", "&Compattazione archivio", nullptr, Act::Compact, false},
    {1, "mnuUtiRes", "&Reset dimensioni finestre ", nullptr, Act::Reset, false},
    {1, "mnuUtiCan", "&Cancellazione dati", "frmDEL", Act::Window, false},
    {1, "mnuUtiAgg", "&Aggiornamento struttura dati", nullptr, Act::Upgrade, false},
    {1, "mnuUtiCop", "C&opia archivi", "frmCOPYBAK", Act::Window, false},
    {1, "mnuUtiSel", "&Selezione archivio", "frmSELARCH", Act::Window, false},

    {0, "mnuFin", "&Finestra", nullptr, Act::Menu, false},
    {1, "mnuFinAff", "&Affianca", nullptr, Act::Tile, false},
    {1, "mnuFinSov", "&Sovrapponi", nullptr, Act::Cascade, false},

    {0, "mnuHelp", "&?", nullptr, Act::Menu, false},
    {1, "mnuHelpGuida", "&Guida", nullptr, Act::Help, false},
    {1, "mnuHelpInfo", "&Informazioni su Tessaro", nullptr, Act::About, false},
};

// A tool bar button. It opens its window directly, without the hooks that triggerEntry sets, so a
// window that needs a mode set before loading cannot simply be listed here.
struct Tool {
    const char *key;
    const char *text;
    const char *toolTip;
    const char *window;
    bool olmetoOnly;
};

const Tool kTools[] = {
    {"Prop", "Proprietari", "Proprietari", "frmPROGRID", false},
    {"Forn", "Fornitori", "Fornitori", "frmFORGRID", false},
    {"Prso", "Sottoconti prev.", "Gestione preventivo sottoconti", "frmPRSOGRID", false},
    {"Coso", "Sottoconti cons.", "Gestione consuntivo sottoconti", "frmCOSOGRID", false},
    {"Movins", "Movimenti", "Inserimento movimenti contabili", "frmMOVINS", false},
    {"Versam", "Versamenti", "Versamenti", "frmVERPROP", false},
    {"Stamov", "Stampa movimenti", "Stampe movimenti", "frmMOVSTA", false},
    {"Cascon", "Cassa", "Cassa contanti", "frmMOVSTAC", false},
    {"Concor", "Conti correnti", "Conti correnti", "frmMOVSTAB", false},
    {"Permessi", "Permessi", "Targhe / permessi / bus", "frmTPBGRID", true},
};

// The menus the failed opening of the database takes away.
const char *const kMenusNeedingArchive[] = {"mnuArc", "mnuCont", "mnuChi", "mnuMod", "mnuFin"};

// ModoOlmeto is read at each call because load sets it after the menus are built. An empty result
// tells updateActions that the entry depends on no registered window.
QString windowFor(const Item &item)
{
    if (item.act == Act::Mora)
        return ModoOlmeto ? QStringLiteral("frmINMORAP") : QStringLiteral("frmINMORA");
    return item.window ? QString::fromLatin1(item.window) : QString();
}

// The keyboard conduct every window of the program shares.
// - Tab leaves a grid for the next control, the arrows move between its cells.
// - Tab enters a group of options on the option chosen.
// - A box that holds a value is entered with it selected (selectValuesOnEntry).
// - A cell typed into is stored however it is left (storeTypedCells).
// - An open drop-down list takes what is typed as a choice, Tab and Enter included (chooseTypedInOpenLists).
// - While a child window holds the focus, its access keys win over those of the menu bar: Qt takes
//   a key that both have as ambiguous, and its first press would only move the focus.
// - A window in front (a preview, a question, a run's progress) holds the keyboard until it closes
//   (keepKeyboardInFront).
class KeyboardConduct : public QObject {
public:
    // The menu bar is the parent, so the filter is destroyed with it and menuBar_ stays valid for
    // as long as the filter exists.
    KeyboardConduct(QMenuBar *menuBar, QMdiArea *area) : QObject(menuBar), menuBar_(menuBar), area_(area)
    {
        // Installed on the application, the filter sees the events of every object before the
        // object does. Qt runs the filter installed last first, and the order of the calls below
        // rests on that.
        qApp->installEventFilter(this);
        selectValuesOnEntry();
        // After the filter above, so that they see a key first: a cell is stored before an access key acts.
        platform::storeTypedCells();
        chooseTypedInOpenLists();
        // Last, so that it sees a key first: none reaches a window that a window in front blocks.
        platform::keepKeyboardInFront();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            // Polish reaches a widget before it is first shown, so the grids and options of
            // windows opened later are set up here without any call of their own. Only checkable
            // buttons count as options; plain push buttons are left alone.
            if (auto *view = qobject_cast<QAbstractItemView *>(watched))
                view->setTabKeyNavigation(false);
            else if (auto *option = qobject_cast<QAbstractButton *>(watched); option && option->isCheckable())
                enterOnChosenOption(option);
            break;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            // The same test serves both events. Only the press acts on the control: acting on the
            // override too would press it twice for one key.
            if (const AccessKey *own = childKeyOverMenuBar(watched, static_cast<QKeyEvent *>(event))) {
                // The override keeps the key from the shortcuts; the press that follows is the window's.
                if (event->type() == QEvent::KeyPress)
                    pressAccessKey(*own);
                event->accept();
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Finds the control of the child window in front that owns the pressed key, when a menu of the
    // bar has the same key. Without such a clash it returns null and Qt's own shortcut handling
    // does the work. The pointer leads into keys_ and holds only until the next call that refills
    // the list.
    const AccessKey *childKeyOverMenuBar(QObject *watched, const QKeyEvent *key)
    {
        // A key event that nobody accepts travels on to the parent widgets, and an application
        // filter sees it again at each. Answering only at the focus widget keeps one key from
        // being handled several times.
        if (!(key->modifiers() & Qt::AltModifier) || watched != QApplication::focusWidget())
            return nullptr;
        const QKeySequence pressed(key->keyCombination());
        QWidget *window = childWindowWithFocus();
        if (!window || !menuBarHas(pressed))
            return nullptr;
        // Built afresh for each key, so controls added, hidden or renamed since the last one are
        // taken into account.
        keys_ = accessKeys(window);
        return accessKeyFor(keys_, pressed);
    }

    // The child window in front, when it holds the focus.
    QWidget *childWindowWithFocus() const
    {
        QMdiSubWindow *front = area_->currentSubWindow();
        // isAncestorOf looks within one window only, so the focus in a dialog opened by the child
        // does not count, and having no focus at all gives null.
        return front && front->isAncestorOf(QApplication::focusWidget()) ? front->widget() : nullptr;
    }

    bool menuBarHas(const QKeySequence &key) const
    {
        const QList<QAction *> menus = menuBar_->actions();
        // The mnemonic of "&Archivi" is Alt+A and that of "C&hiusure" is Alt+H. A hidden or
        // disabled menu does not clash: once a missing archive has disabled mnuArc, Alt+A is no
        // longer taken over here.
        return std::any_of(menus.cbegin(), menus.cend(), [&](const QAction *menu) {
            return menu->isVisible() && menu->isEnabled() && QKeySequence::mnemonic(menu->text()) == key;
        });
    }

    QMenuBar *menuBar_;
    QMdiArea *area_;
    // Owns the keys that childKeyOverMenuBar returns a pointer into; a local list would be gone
    // before eventFilter used it.
    QList<AccessKey> keys_;
};

}  // namespace

// Lets triggerEntry take a table entry in its signature although Item is known only inside the
// unnamed namespace above.
struct fMDIMain::Entry {
    const Item *item;
};

fMDIMain::fMDIMain(QWidget *parent) : QMainWindow(parent)
{
    g_instance = this;
    setObjectName(QStringLiteral("fMDIMain"));
    setWindowTitle(platform::applicationTitle());
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("MDIArea"));
    setCentralWidget(mdiArea_);

    // The printer offsets window belongs to the shell itself.
    if (!isWindowRegistered(QStringLiteral("frmPARSTAMPA")))
        registerWindow(QStringLiteral("frmPARSTAMPA"), OpenRule::Modal,
                       [](QWidget *p) { return new frmPARSTAMPA(p); });

    // The three builders fill actions_, toolActions_ and toolbar_, which applyEdition and
    // updateActions walk through, so they must come first.
    buildMenus();
    buildToolbar();
    buildStatusBar();
    applyEdition();
    updateActions();
    new KeyboardConduct(menuBar(), mdiArea_);
    // Entries are recomputed on each change of the registry, so a window registered after this
    // point gets its entry enabled without the menus being rebuilt.
    connect(WindowRegistry::instance(), &WindowRegistry::changed, this, &fMDIMain::updateActions);
}

fMDIMain::~fMDIMain()
{
    // A window created later may have taken over the pointer; destroying the older one must not
    // clear it.
    if (g_instance == this)
        g_instance = nullptr;
}

fMDIMain *fMDIMain::instance() { return g_instance; }

void fMDIMain::buildMenus()
{
    // The menus open at this point of the table, outermost first: stack[d] is the menu of depth d.
    std::vector<QMenu *> stack;
    for (const Item &item : kMenu) {
        const QString name = QString::fromLatin1(item.name);
        const QString caption = QString::fromUtf8(item.caption);
        // Cuts the stack back to the ancestors of this entry. After mnuArcAnaFor, of depth 2, it
        // holds mnuArc and mnuArcAna; mnuArcCon, of depth 1, shortens it to mnuArc, which becomes
        // its parent. An entry may be at most one level deeper than the last open menu, or resize
        // would pad the stack with null pointers.
        stack.resize(static_cast<size_t>(item.depth));
        QMenu *parentMenu = item.depth > 0 ? stack.back() : nullptr;
        QAction *action = nullptr;
        if (item.act == Act::Menu) {
            QMenu *menu = parentMenu ? parentMenu->addMenu(caption) : menuBar()->addMenu(caption);
            menu->setObjectName(name);
            action = menu->menuAction();
            stack.push_back(menu);
            if (item.depth == 0 && name == QLatin1String("mnuFin")) {
                windowMenu_ = menu;
                // The list of open windows is rebuilt each time the menu is about to show, so
                // opening, closing or renaming a window needs no notice here.
                connect(menu, &QMenu::aboutToShow, this, &fMDIMain::fillWindowMenu);
            }
        } else if (item.act == Act::Separator) {
            action = parentMenu->addSeparator();
        } else {
            // Separators and plain entries need a depth of at least 1: at depth 0 parentMenu is
            // null, and only a Menu entry can go straight onto the bar.
            action = parentMenu->addAction(caption);
            // Capturing item by reference is sound because it refers to an element of the static
            // kMenu table, not to a copy that ends with the loop pass.
            connect(action, &QAction::triggered, this, [this, &item] { triggerEntry(Entry{&item}); });
        }
        action->setObjectName(name);
        // Kept on the action so that applyEdition can work from actions_ alone, without going back
        // to the table.
        action->setProperty("olmetoOnly", item.olmetoOnly);
        actions_.insert(name, action);
    }
}

void fMDIMain::buildToolbar()
{
    toolbar_ = addToolBar(QStringLiteral("Toolbar1"));
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolbar_->setMovable(false);
    for (const Tool &tool : kTools) {
        QAction *a = toolbar_->addAction(QString::fromUtf8(tool.text));
        const QString key = QString::fromLatin1(tool.key);
        const QString window = QString::fromLatin1(tool.window);
        a->setObjectName(key);
        a->setToolTip(QString::fromUtf8(tool.toolTip));
        a->setProperty("olmetoOnly", tool.olmetoOnly);
        // The name is captured by value, since the local variable ends with this pass of the loop.
        connect(a, &QAction::triggered, this, [window] { openWindow(window); });
        toolActions_.insert(key, a);
        // Keyed like toolActions_, so that updateActions can find the window behind each button.
        toolTargets_.insert(key, window);
    }
}

void fMDIMain::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    const QStringList initial = {QString(), QString(), QStringLiteral("MAIUSC"), QStringLiteral("NUM"),
                                 QStringLiteral("INS"), QStringLiteral("BLOC SCORR"), QString()};
    // The count must match the list of initial texts. Object names start from 1 and panels_ from
    // 0: Panel3, the one reading MAIUSC, is panels_[2].
    for (int i = 0; i < 7; ++i) {
        auto *panel = new QLabel(initial.at(i), bar);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panels_ << panel;
        bar->addPermanentWidget(panel);
    }
    auto tick = [this] {
        const QDateTime now = platform::now();
        panels_[0]->setText(now.date().toString(QStringLiteral("dd/MM/yyyy")));
        panels_[1]->setText(now.time().toString(QStringLiteral("HH:mm")));
    };
    // Run once by hand, or the date and time panels would stay blank until the timer first fires a
    // second later.
    tick();
    // The clock panels follow the time like the status bar of any desktop program.
    auto *clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, tick);
    // The panel shows only hours and minutes; ticking every second keeps a change of minute from
    // showing more than about a second late.
    clock->start(1000);
}

// Joins folder and file name directly, so PercorsoDati must already end with a slash. load sees to
// that before it calls this.
void fMDIMain::updateStatusPath()
{
    QLabel *panel = panels_.at(6);
    panel->setText(PercorsoDati + QStringLiteral("stabiarc.mdb "));
    panel->adjustSize();
}

// Sets visibility in both directions, so it can run again whenever ModoOlmeto changes. It leaves
// the enabled state alone, which is the business of updateActions. The separator mnuArcSep1 is
// marked too, so that it disappears together with the entries below it.
void fMDIMain::applyEdition()
{
    for (QAction *a : std::as_const(actions_))
        if (a->property("olmetoOnly").toBool())
            a->setVisible(ModoOlmeto);
    for (QAction *a : std::as_const(toolActions_))
        if (a->property("olmetoOnly").toBool())
            a->setVisible(ModoOlmeto);
}

// Recomputes the enabled state from scratch, so it may be called at any time after the menus are
// built. First each entry and button follows the registration of its window; then, when the
// archive is missing, a second pass takes away what needs it.
void fMDIMain::updateActions()
{
    for (const Item &item : kMenu) {
        // A submenu has no window to look up, and it stays enabled even when every entry in it is
        // disabled.
        if (item.act == Act::Menu || item.act == Act::Separator)
            continue;
        QAction *a = actions_.value(QString::fromLatin1(item.name));
        const QString window = windowFor(item);
        // An entry without a window, such as the compaction or the guide, stays enabled in this
        // pass.
        a->setEnabled(window.isEmpty() || isWindowRegistered(window));
    }
    for (auto it = toolActions_.constBegin(); it != toolActions_.constEnd(); ++it)
        it.value()->setEnabled(isWindowRegistered(toolTargets_.value(it.key())));

    // Must come after the loops above, which would otherwise enable again what is disabled here.
    if (!archiveMissing_)
        return;
    for (const char *menu : kMenusNeedingArchive)
        actions_.value(QString::fromLatin1(menu))->setEnabled(false);
    // Leaves the archive selection, mnuUtiSel, as the one entry of the menu this pass does not
    // touch. The depth test spares mnuUti itself, whose name starts the same way: with the menu
    // disabled, the selection could not be reached.
    for (const Item &item : kMenu)
        if (item.depth == 1 && QByteArray(item.name).startsWith("mnuUti") && qstrcmp(item.name, "mnuUtiSel") != 0)
            actions_.value(QString::fromLatin1(item.name))->setEnabled(false);
    toolbar_->setEnabled(false);
}

void fMDIMain::disableForMissingArchive()
{
    // Kept as a flag because registry changes call updateActions again; a single round of
    // disabling would be undone by the next one.
    archiveMissing_ = true;
    updateActions();
}

// An unknown name gives null, as does an unknown key in toolButton below.
QAction *fMDIMain::menuItem(const QString &name) const { return actions_.value(name); }

QAction *fMDIMain::toolButton(const QString &key) const { return toolActions_.value(key); }

// Panels are counted from 1 here, matching their object names; an index outside 1 to 7 gives null.
QLabel *fMDIMain::statusPanel(int index) const { return panels_.value(index - 1); }

// Carries out the chosen entry. Where a window depends on a mode or has a follow-up, the case
// passes it to openWindow as a hook instead of acting around the call, so that it takes effect
// only at the right moment of the opening.
void fMDIMain::triggerEntry(const Entry &entry)
{
    const Item &item = *entry.item;
    const QString window = windowFor(item);
    switch (item.act) {
    case Act::Window:
    case Act::Mora:
        openWindow(window);
        break;
    case Act::UnitInsert: {
        OpenHooks hooks;
        // The question is handed over as a hook because it belongs after the insertion window, not
        // before it. Answering anything but Yes opens nothing more.
        hooks.afterModal = [] {
            if (platform::MsgBox(QStringLiteral("Vuoi definire i proprietari?"), platform::Buttons::YesNo,
                                 platform::Icon::Question, 97) == platform::Answer::Yes) {
                OpenHooks child;
                child.skipCountTest = true;
                openWindow(QStringLiteral("frmPROINTGRID"), child);
            }
        };
        openWindow(window, hooks);
        break;
    }
    case Act::SaldiP:
    case Act::SaldiC: {
        // Set only for a window about to load: an open one keeps the mode it was loaded in.
        const QString mode = item.act == Act::SaldiP ? QStringLiteral("P") : QStringLiteral("C");
        OpenHooks hooks;
        // The mode is captured by value, so the hook does not depend on this scope still being
        // alive when it runs.
        hooks.beforeLoad = [mode] { TipoSaldi = mode; };
        openWindow(window, hooks);
        break;
    }
    case Act::MinimoOn:
    case Act::MinimoOff: {
        const bool minimo = item.act == Act::MinimoOn;
        OpenHooks hooks;
        // Two entries share frmASSMIN and differ only in this flag. It goes in the hook for the
        // same reason as TipoSaldi above: set before openWindow, it would change under a window
        // already open.
        hooks.beforeLoad = [minimo] { ModoMinimo = minimo; };
        openWindow(window, hooks);
        break;
    }
    case Act::Compact:
        compattaArchivio();
        break;
    case Act::Reset:
        resetDimensioniFinestre();
        break;
    case Act::PrinterSetup:
        impostaStampante();
        break;
    case Act::Upgrade:
        aggiornaStrutturaDati();
        break;
    case Act::Help:
        platform::Help::show(0);
        break;
    case Act::About:
        informazioni();
        break;
    case Act::Tile:
        mdiArea_->tileSubWindows();
        break;
    case Act::Cascade:
        mdiArea_->cascadeSubWindows();
        break;
    // Not reached from the menus, since buildMenus connects no trigger to these kinds; they are
    // listed so that the switch names every value.
    case Act::Menu:
    case Act::Separator:
        break;
    }
}

// Rebuilds the part of the menu that lists the open windows. The entries it adds carry the
// windowEntry property, which tells them apart from the fixed ones: the next run removes only
// those and leaves Affianca and Sovrapponi in place.
void fMDIMain::fillWindowMenu()
{
    const QList<QAction *> current = windowMenu_->actions();
    for (QAction *a : current)
        if (a->property("windowEntry").toBool()) {
            windowMenu_->removeAction(a);
            // Taking an action out of a menu does not destroy it. Without this, each opening of
            // the menu would leave another set of actions behind.
            a->deleteLater();
        }
    const QList<QMdiSubWindow *> subs = mdiArea_->subWindowList();
    // Returns before the separator is added, so the menu does not end in a bare line when no
    // window is open.
    if (subs.isEmpty())
        return;
    QAction *sep = windowMenu_->addSeparator();
    sep->setProperty("windowEntry", true);
    int n = 0;
    for (QMdiSubWindow *sub : subs) {
        ++n;
        QString title = sub->windowTitle();
        // The frame may carry no title of its own; the title of the window inside it is then used,
        // so that the entry is not just a number.
        if (title.isEmpty() && sub->widget())
            title = sub->widget()->windowTitle();
        // A second window titled Banche becomes "&2 Banche" and can be chosen with the key 2. The
        // title goes in last, so a "%1" inside it is not taken as a place to fill.
        QAction *a = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(n).arg(title));
        a->setProperty("windowEntry", true);
        a->setCheckable(true);
        a->setChecked(sub == mdiArea_->activeSubWindow());
        // The entry outlives its window if that is closed before the menu is next rebuilt; the
        // guarded pointer then turns null and the click does nothing.
        QPointer<QMdiSubWindow> target(sub);
        connect(a, &QAction::triggered, this, [this, target] {
            if (!target)
                return;
            // Activating a minimised window would not by itself bring it back to its normal size.
            if (target->isMinimized())
                target->showNormal();
            mdiArea_->setActiveSubWindow(target);
        });
    }
}

// Brings the shared state to its starting values, then the window, then the archive. The order
// matters: ApriArchivio comes after PercorsoDati has been read and completed, and the status path
// is written last, from the folder finally in use.
void fMDIMain::load()
{
    FinestreAmmesse = 0;
    ModoMinimo = false;
    ModoRate.clear();
    GestioneCorrente.clear();
    // Only the exact value "1" turns this edition on; a missing or different value leaves it off.
    ModoOlmeto = platform::InstallationSettings::get(QStringLiteral("Olmeto")) == QLatin1String("1");
    // The constructor already applied the edition, but before this setting was read.
    applyEdition();

    restorePosition();

    CondominioCorrente = platform::Settings::get(platform::Settings::kMain, QStringLiteral("defCondominio"));
    // Asked separately because the call below returns the default folder when nothing is stored,
    // and the two cases could then no longer be told apart. The answer decides further down
    // whether an empty database may be created.
    const bool folderChosen = platform::Settings::contains(platform::Settings::kMain, QStringLiteral("Percorso"));
    // A folder stored as "C:/dati" becomes "C:/dati/" below, so that the file name can be appended
    // directly. One that already ends in a slash is left as it is.
    PercorsoDati = platform::Settings::get(platform::Settings::kMain, QStringLiteral("Percorso"), defaultDataFolder());
    // The database file is the folder followed directly by its name.
    if (!PercorsoDati.endsWith(QLatin1Char('/')))
        PercorsoDati += QLatin1Char('/');
    PercorsoBackup = platform::Settings::get(platform::Settings::kMain, QStringLiteral("PercorsoBak"), programFolder());
    // Text that is not a number turns into 0, which means no offset.
    setPrinterOffsets(platform::Settings::get(platform::Settings::kMain, QStringLiteral("LeftST"), QStringLiteral("0")).toInt(),
                      platform::Settings::get(platform::Settings::kMain, QStringLiteral("TopST"), QStringLiteral("0")).toInt());
    // Only a stored "0" hides the bar; a missing value counts as "1". saveSettings writes the same
    // two values, and the status bar below follows the same rule.
    toolbar_->setVisible(platform::Settings::get(platform::Settings::kMain, QStringLiteral("MainToolbar"), QStringLiteral("1")) !=
                         QLatin1String("0"));
    statusBar()->setVisible(platform::Settings::get(platform::Settings::kMain, QStringLiteral("MainStatusBar"), QStringLiteral("1")) !=
                            QLatin1String("0"));

    // On the first start the default folder gets a new, empty database; a folder the user chose is
    // never filled behind his back.
    if (!folderChosen)
        createArchiveIfMissing();
    ApriArchivio();

    updateStatusPath();
}

// Shows the window where it was last left. All four values must be stored: if even one is missing,
// the window starts maximised, since a partial rectangle could not be used. saveSettings relies on
// this when it removes the four keys.
void fMDIMain::restorePosition()
{
    const QStringList keys = {QStringLiteral("MainLeft"), QStringLiteral("MainTop"), QStringLiteral("MainWidth"),
                              QStringLiteral("MainHeight")};
    bool stored = true;
    for (const QString &k : keys)
        stored = stored && platform::Settings::contains(platform::Settings::kMain, k);
    if (!stored) {
        showMaximized();
        return;
    }
    auto px = [](const QString &key) {
        return platform::twipsToPixels(platform::Settings::get(platform::Settings::kMain, key).toInt());
    };
    const QRect r(px(keys[0]), px(keys[1]), px(keys[2]), px(keys[3]));
    // Size and place are set before show, so that the window does not first appear elsewhere and
    // then jump.
    resize(r.size());
    move(r.topLeft());
    show();
}

void fMDIMain::saveSettings()
{
    platform::Settings::set(platform::Settings::kMain, QStringLiteral("defCondominio"), CondominioCorrente);
    // A maximised window starts maximised again, as when nothing is stored.
    const QStringList keys = {QStringLiteral("MainLeft"), QStringLiteral("MainTop"), QStringLiteral("MainWidth"),
                              QStringLiteral("MainHeight")};
    if (isMaximized()) {
        // All four keys go, which restorePosition reads as a request to start maximised.
        for (const QString &k : keys)
            platform::Settings::remove(platform::Settings::kMain, k);
    } else {
        const QRect g = geometry();
        const int values[] = {g.x(), g.y(), g.width(), g.height()};
        // The order of values must match that of keys, and both must match restorePosition. Pixels
        // are converted to twips here and back again there.
        for (int i = 0; i < 4; ++i)
            platform::Settings::set(platform::Settings::kMain, keys[i], platform::pixelsToTwips(values[i]));
    }
    // isVisibleTo asks whether the bar would show if the main window did. isVisible would say no
    // whenever the window itself is hidden, and the bar would then be stored as switched off.
    platform::Settings::set(platform::Settings::kMain, QStringLiteral("MainToolbar"), toolbar_->isVisibleTo(this) ? 1 : 0);
    platform::Settings::set(platform::Settings::kMain, QStringLiteral("MainStatusBar"), statusBar()->isVisibleTo(this) ? 1 : 0);
}

// Closes the child windows and returns true only when none is left open. A window may refuse, and
// those that agreed are then already gone. Callers must stop on false, because going on would
// close the connection under a window still using it.
bool fMDIMain::closeChildWindows()
{
    mdiArea_->closeAllSubWindows();
    // Modeless windows are top-level children of this window; a hidden one is still loaded.
    const QList<QWidget *> children = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Direct children include ordinary parts such as the tool bar and the status bar; isWindow
    // picks out only the ones that are windows in their own right.
    for (QWidget *w : children)
        if (w->isWindow())
            w->close();
    // Windows that delete themselves on closing do so only when control returns to the event loop.
    // Running those deletions now releases what they hold before the caller closes the database,
    // and brings the list tested next up to date.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!mdiArea_->subWindowList().isEmpty())
        return false;
    // The children are looked up again because the deletions above may have left dangling pointers
    // in the earlier list. A window that is closed but merely hidden does not count as a refusal.
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isWindow() && w->isVisible())
            return false;
    return true;
}

void fMDIMain::closeEvent(QCloseEvent *event)
{
    // One child that refuses keeps the whole program open, before any setting is saved or the
    // archive closed.
    if (!closeChildWindows()) {
        event->ignore();
        return;
    }
    // When minimised, nothing at all is saved: the position, CondominioCorrente and the state of
    // the bars all stay as last stored.
    if (!isMinimized())
        saveSettings();
    // The children are gone by now, so no window still uses the connection; closed is emitted only
    // after this.
    closeArchive();
    event->accept();
    emit closed();
}

void resetWindowSettings()
{
    // Matches by the end of the key. "MainLeft", "Col3" and "Col 12" are removed, while the
    // printer offsets "LeftST" and "TopST" stay, because there the word does not close the name.
    static const QRegularExpression sizeKey(QStringLiteral("(Left|Top|Width|Height)$|Col\\s*\\d*$"));
    QSettings store(platform::Settings::file(), QSettings::IniFormat);
    store.beginGroup(platform::Settings::kMain);
    // The names are copied out first, so removing keys in the loop below does not disturb the list
    // being walked.
    const QStringList keys = store.childKeys();
    store.endGroup();
    for (const QString &key : keys)
        if (sizeKey.match(key).hasMatch())
            platform::Settings::remove(platform::Settings::kMain, key);
}

void fMDIMain::resetDimensioniFinestre()
{
    if (platform::MsgBox(QStringLiteral("Confermi reset dimensioni finestre e colonne ?"), platform::Buttons::YesNo,
                         platform::Icon::Question, platform::kHelpIndex) != platform::Answer::Yes)
        return;
    // Only stored values go; open windows keep their size. The main window's own place is stored
    // again at closing, unless it is then maximised or minimised.
    resetWindowSettings();
}

// Upgrades the structure of the database on a freshly opened connection and then reports what was
// done. Each way out after the connection is closed goes through ApriArchivio, so the program
// tries to return to an open archive whatever the outcome.
void fMDIMain::aggiornaStrutturaDati()
{
    // The item stands beside others the user clicks often; the upgrade closes every window and rewrites
    // the structure, so it runs only once confirmed.
    if (platform::MsgBox(QStringLiteral("Confermi aggiornamento struttura dati ?"), platform::Buttons::YesNo,
                         platform::Icon::Question, platform::kNoHelp, {}, 2) != platform::Answer::Yes)
        return;
    // Windows hold record sets on the connection that the upgrade closes.
    if (!closeChildWindows())
        return;
    closeArchive();
    QString error;
    // Without a connection there is nothing to upgrade, so the usual opening is tried and the
    // upgrade is given up.
    if (!openArchive(&error)) {
        ApriArchivio();
        return;
    }
    schema::UpgradeResult result;
    // An empty list of steps means the structure was already up to date, so a failure cannot be
    // read from the result and needs a flag of its own.
    bool done = false;
    QString failure;
    try {
        result = schema::upgradeDatabase(DbArchivio, PercorsoDati, ModoOlmeto, archiveKey());
        done = true;
    } catch (const platform::DbError &e) {
        // Database errors keep their own text, while the handler below gives any other standard
        // exception the general wording. This one comes first so that the specific message is not
        // lost if both would match.
        failure = e.message();
    } catch (const std::exception &) {
        failure = platform::dbErrorText(platform::DbError::Kind::General);
    }
    // Done before any message appears, on success and on failure alike, so the user does not read
    // the outcome while the upgrade's connection is still in use.
    closeArchive();
    ApriArchivio();
    if (!done) {
        platform::showError(QStringLiteral("Aggiornamento struttura dati"), failure);
        return;
    }
    QString text;
    if (result.stepsApplied.isEmpty()) {
        text = QStringLiteral("La struttura dati è già aggiornata.");
    } else {
        text = QStringLiteral("Aggiornamento struttura dati eseguito:\n") + result.stepsApplied.join(QLatin1Char('\n'));
    }
    // Independent of the steps: the files are listed after either of the two texts above, and only
    // when some were written.
    if (!result.filesWritten.isEmpty())
        text += QStringLiteral("\n\nIndirizzi da dividere a mano in via e numero civico, elencati nei file:\n") +
                result.filesWritten.join(QLatin1Char('\n'));
    platform::MsgBox(text, platform::Buttons::Ok, platform::Icon::Information);
}

void fMDIMain::compattaArchivio()
{
    // Windows hold record sets on the connection that the compaction closes.
    if (!closeChildWindows())
        return;
    // The free function of compattazione.h, told apart from this method only by its capital
    // letter. It deals with the messages and reopens the database itself, so nothing is left to do
    // here.
    CompattaArchivio();
}

void fMDIMain::impostaStampante()
{
    // Created on first use and then kept, so that the choices made in the dialog are still there
    // the next time it opens, for as long as this window lives.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPageSetupDialog dialog(printer_.get(), this);
    dialog.exec();
}

void fMDIMain::informazioni()
{
    AboutBox box(this);
    box.exec();
}
