/*
 * Lays out a window that prints a return: two owner lists, where a choice in one clears the other,
 * with an optional year box and tick box. Choosing an owner stores its padded code in chosenCode_.
 * The print button goes through printAction() to stampa(), which has checkedAgent() freeze the
 * entries into a ReturnAgent and passes that to the derived window's gather(), prepare() and
 * templateName(). The condominium's text carries over between windows in CondominioCorrente, read
 * by load() and written by esci().
 */
#include "returnwindow.h"

#include "forms/buttonbar.h"
#include "forms/caption.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/printstep.h"
#include "forms/windowstate.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The lists carry the codes as numbers: a code is written back with its zeros on the left.
QString paddedAgentCode(const QString &code, int width)
{
    // With width 3, "7" becomes "007" and "1234" stays whole, since padding does not cut. An empty
    // or non-numeric code fails the conversion and comes back unchanged.
    bool ok = false;
    const int number = code.toInt(&ok);
    return ok ? QString::number(number).rightJustified(width, QLatin1Char('0')) : code;
}

}  // namespace

ReturnWindow::ReturnWindow(platform::Database &db, const OwnerLists &lists, const ReturnWindowShape &shape,
                           QWidget *parent)
    : QDialog(parent), db_(db), lists_(lists), shape_(shape)
{
    setObjectName(shape.name);
    setWindowTitle(shape.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // The grid gets its owner when addLayout puts it into the main layout below; its widgets are
    // children of the window from the start.
    grid_ = new QGridLayout;
    condo_ = new QComboBox(this);
    super_ = new QComboBox(this);
    for (int i = 0; i < 2; ++i) {
        QComboBox *box = i == 0 ? condo_ : super_;
        box->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
        box->setMinimumContentsLength(20);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // List i takes two grid columns, caption then box: 0 and 1 for the condominium, 2 and 3
        // for the supercondominium.
        grid_->addWidget(makeCaption(this, i, i == 0 ? QStringLiteral("Condominio") : QStringLiteral("Supercondominio")),
                         0, i * 2);
        grid_->addWidget(box, 0, i * 2 + 1);
    }
    // QComboBox sends activated for a user's choice, not for setCurrentIndex, so the handlers can
    // set both lists without calling each other.
    connect(condo_, &QComboBox::activated, this, &ReturnWindow::chooseCondominium);
    connect(super_, &QComboBox::activated, this, &ReturnWindow::chooseSupercondominium);

    if (shape.yearBox) {
        year_ = new QLineEdit(this);
        year_->setObjectName(QStringLiteral("Text1"));
        year_->setMaxLength(4);
        year_->setMaximumWidth(year_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
        installKeyFilter(year_, SoloNumeri);
        grid_->addWidget(makeCaption(this, 2, QStringLiteral("Anno")), 1, 0);
        grid_->addWidget(year_, 1, 1, Qt::AlignLeft);
    }
    if (shape.truncateBox) {
        truncate_ = new QCheckBox(QStringLiteral("Importi in euro troncati"), this);
        truncate_->setObjectName(QStringLiteral("Check1"));
        truncate_->setChecked(true);
        grid_->addWidget(truncate_, 2, 1, 1, 2);
    }

    buttons_ = new QHBoxLayout;
    print_ = shape.previewButton
                 ? addButton(this, buttons_, "Cmd_vis", QStringLiteral("A&nteprima"),
                             QStringLiteral("Visualizza l'anteprima di stampa "))
                 : addButton(this, buttons_, "Cmd_sta", QStringLiteral("&Stampa"), QStringLiteral("Stampa "));
    buttons_->addStretch(1);
    exit_ = addButton(this, buttons_, "Cmd_esci", QStringLiteral("&Esci"), QStringLiteral("Esci"));
    connect(print_, &QPushButton::clicked, this, [this] { printAction(); });
    connect(exit_, &QPushButton::clicked, this, &ReturnWindow::esci);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid_);
    layout->addLayout(buttons_);

    // Tab order: the lists, the year box, then the buttons; the tick box comes last.
    QWidget *previous = condo_;
    // year_ and truncate_ are null when the shape leaves them out. The chain then closes over the
    // gap: without a year box, super_ is followed directly by print_.
    for (QWidget *next : {static_cast<QWidget *>(super_), static_cast<QWidget *>(year_),
                          static_cast<QWidget *>(print_), static_cast<QWidget *>(exit_),
                          static_cast<QWidget *>(truncate_)}) {
        if (!next)
            continue;
        setTabOrder(previous, next);
        previous = next;
    }

    load();
    fixDesignedSize(this, 8900, shape.truncateBox ? 1800 : 1600);
    condo_->setFocus();
}

void ReturnWindow::load()
{
    guarded(objectName(), [&] {
        fillChoices(condo_, lists_.condominiums(db_));
        fillChoices(super_, lists_.supercondominiums(db_));
        // The lists match by text, not by code. When nothing matches, -1 leaves both lists without
        // a choice.
        const int match = lastEntryNamed(condo_, CondominioCorrente);
        if (match >= 0)
            chooseCondominium(match);
    });
    // The year needs no database, so it is set outside the guarded part: in 2024 the box starts
    // with "2023".
    if (year_)
        year_->setText(QString::number(platform::today().year() - 1));
}

bool ReturnWindow::agentChosen() const { return condo_->currentIndex() >= 0 || super_->currentIndex() >= 0; }

bool ReturnWindow::super() const { return condo_->currentIndex() < 0 && super_->currentIndex() >= 0; }

std::optional<int> ReturnWindow::year() const
{
    if (!year_)
        return std::nullopt;
    // An empty box or a lone "-" fails the conversion and gives nothing, the same answer as a
    // window without the box; checkedAgent() tells the two apart by testing year_ first.
    bool ok = false;
    const int value = year_->text().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

void ReturnWindow::chooseCondominium(int index)
{
    // An index of -1 empties this list but leaves the other list and chosenCode_ as they were, so
    // agentChosen() must be checked before the code is relied on.
    chooseQuietly(condo_, index);
    if (condo_->currentIndex() >= 0) {
        chooseQuietly(super_, -1);
        // The :: is needed because the member chosenCode() hides the free function that reads a
        // list.
        chosenCode_ = paddedAgentCode(::chosenCode(condo_), 3);
    }
}

void ReturnWindow::chooseSupercondominium(int index)
{
    chooseQuietly(super_, index);
    if (super_->currentIndex() >= 0) {
        chooseQuietly(condo_, -1);
        chosenCode_ = paddedAgentCode(::chosenCode(super_), 2);
    }
}

std::optional<ReturnAgent> ReturnWindow::checkedAgent()
{
    if (!agentChosen()) {
        platform::MsgBox(QStringLiteral("Selezionare condominio e supercondominio!"), platform::Buttons::Ok,
                         platform::Icon::Information);
        return std::nullopt;
    }
    ReturnAgent agent;
    agent.super = super();
    agent.code = chosenCode_;
    agent.truncated = truncate_ && truncate_->isChecked();
    if (year_) {
        // The selections bind the year as a number: a box that holds none cannot be printed.
        const std::optional<int> typed = year();
        if (!typed) {
            refuseValue(QStringLiteral("Selezionare anno!"), year_, platform::Icon::Information);
            return std::nullopt;
        }
        agent.year = *typed;
    }
    return agent;
}

void ReturnWindow::printAction() { stampa(); }

void ReturnWindow::stampa()
{
    if (!printerInstalled())
        return;
    // The entries are copied once, so that the rows gathered, the query prepared and the template
    // picked refer to the same agent and year.
    const std::optional<ReturnAgent> agent = checkedAgent();
    if (!agent)
        return;
    guarded(objectName(), [&] {
        // Gathering comes before the question, so an empty selection is reported without asking
        // for confirmation. It also means that answering No leaves whatever gather() has already
        // written, while prepare() has not run.
        if (gather(*agent) == 0) {
            platform::MsgBox(QStringLiteral("Nessun record selezionato."), platform::Buttons::Ok,
                             platform::Icon::Information);
            return;
        }
        if (platform::MsgBox(QStringLiteral("Confermi lancio stampa?"), platform::Buttons::YesNo) !=
            platform::Answer::Yes)
            return;
        // Created after both message boxes, so it is not in force while they wait for an answer.
        platform::WaitCursor wait;
        prepare(*agent);
        platform::Report::preview(db_, platform::templatePath(templateName(*agent)), printTitle(), this);
    });
}

QString ReturnWindow::truncatedOrNot(const QString &baseName, bool truncated)
{
    return truncated ? baseName : baseName + QStringLiteral("notronca");
}

void ReturnWindow::esci()
{
    // The text is stored because load() looks the entry up by its text. With a supercondominium
    // chosen, or nothing, the current condominium becomes empty.
    CondominioCorrente = condo_->currentIndex() >= 0 ? condo_->currentText() : QString();
    close();
}
