/*
 * Runs the dialog that collects the data of a condominium's yearly communication and turns them
 * into a control list or a file. Choosing a condominium, a management year or an intermediary
 * stores its code in a txtKey member, and the year also brings its start date and kind of works;
 * stampa() and file() read such members beside the boxes, so the members have to follow the lists.
 * stampa() writes the list and opens it, while file() has the input checked first, asks for a file
 * name and then writes. A refused input leads back to the box that inputBox() finds for it.
 */
#include "frmCOMAGEENT.h"

#include "communication.h"

#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/selectors.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/msgbox.h"
#include "platform/units.h"
#include "platform/waitcursor.h"
#include "shell/funzioni.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"
#include "shell/textfileview.h"

#include <QComboBox>
#include <QFileInfo>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace ComAgeEnt {
namespace {

const QString kListFailure = QStringLiteral("Selezionare Supercondominio o Condominio e gestione");

// Takes left, top, width and height in twips, 1440 to the inch. The last two are a size, as this
// QRect constructor expects, not a right and bottom edge.
QRect twips(int left, int top, int width, int height)
{
    using platform::twipsToPixels;
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

QLabel *placedLabel(const QString &text, const char *name, QWidget *parent, int left, int top, int width = 3000)
{
    auto *label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QLatin1String(name));
    label->setGeometry(twips(left, top, width, 285));
    return label;
}

// 32767 is QLineEdit's own default length, so leaving maxLength out, as the e-mail box does, sets
// no tighter limit.
QLineEdit *placedField(const char *name, QWidget *parent, int left, int top, int width, int maxLength = 32767)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setGeometry(twips(left, top, width, 315));
    field->setMaxLength(maxLength);
    return field;
}

// The control list holds tax codes: it goes to a folder of this user only, removed when the program ends.
QString privateListFolder()
{
    // Being static, the folder is made at the first call and shared by the later ones, whichever
    // window asks. An empty result means that it could not be created.
    static QTemporaryDir folder;
    return folder.isValid() ? folder.path() : QString();
}

}  // namespace
}  // namespace ComAgeEnt

using namespace ComAgeEnt;

std::function<void(const QString &)> frmCOMAGEENT::openInEditor = [](const QString &path) {
    openTextFile(path, QFileInfo(path).completeBaseName());
};

frmCOMAGEENT::frmCOMAGEENT(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmCOMAGEENT"));
    setWindowTitle(QStringLiteral("Comunicazioni all'agenzia delle entrate"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(platform::twipsToPixels(9210), platform::twipsToPixels(4845));

    placedLabel(QStringLiteral("Condominio"), "Label1(0)", this, 240, 120);
    condo_ = new QComboBox(this);
    condo_->setObjectName(QStringLiteral("Combokey(0)"));
    condo_->setGeometry(twips(1440, 75, 2655, 315));
    placedLabel(QStringLiteral("Gestione"), "Label1(3)", this, 240, 555);
    years_ = new QComboBox(this);
    years_->setObjectName(QStringLiteral("Combokey(3)"));
    years_->setGeometry(twips(1440, 555, 2655, 315));
    placedLabel(QStringLiteral("Spese anno"), "Label2", this, 4800, 555, 1500);
    year_ = placedField("Text1", this, 6360, 480, 615, 4);

    // Radio buttons with the same parent exclude one another, so each of the two frames keeps its
    // own choice.
    auto *sendingFrame = new QGroupBox(QStringLiteral("Tipologia di invio"), this);
    sendingFrame->setObjectName(QStringLiteral("FrameTI"));
    sendingFrame->setGeometry(twips(120, 960, 9015, 1215));
    const char *sendings[3] = {"Invio ordinario", "Invio sostitutivo", "Annullamento"};
    for (int i = 0; i < 3; ++i) {
        sending_[i] = new QRadioButton(QString::fromUtf8(sendings[i]), sendingFrame);
        sending_[i]->setObjectName(QStringLiteral("OptionTI(%1)").arg(i));
        sending_[i]->setGeometry(twips(240, 360 + 240 * i, 3000, 255));
        // A change of choice makes two buttons emit toggled, and only the one switched on acts.
        // The protocol widgets that sendingChanged() uses do not exist yet, so no button may be
        // checked before they are built.
        connect(sending_[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                sendingChanged();
        });
    }
    protocolLabel_ = placedLabel(QStringLiteral("Protocollo telematico da sostituire / annullare"), "LabelPT",
                                 sendingFrame, 3480, 450, 2700);
    // This platform's font is wider than the design's: the caption takes two lines beside its field.
    protocolLabel_->setWordWrap(true);
    protocolLabel_->setGeometry(twips(3480, 450, 2700, 570));
    protocol_ = placedField("TextPT", sendingFrame, 6240, 600, 2655, 17);

    auto *commitFrame = new QGroupBox(QStringLiteral("Soggetto che assume l'impegno alla trasmissione telematica"), this);
    commitFrame->setObjectName(QStringLiteral("FrameIT"));
    commitFrame->setGeometry(twips(120, 2280, 9015, 1455));
    const char *commits[2] = {"Amministratore di condominio", "Altro"};
    for (int i = 0; i < 2; ++i) {
        commits_[i] = new QRadioButton(QString::fromUtf8(commits[i]), commitFrame);
        commits_[i]->setObjectName(QStringLiteral("OptionIT(%1)").arg(i));
        commits_[i]->setGeometry(twips(240, 360 + 240 * i, 4200, 255));
    }
    intermediaries_ = new QComboBox(commitFrame);
    intermediaries_->setObjectName(QStringLiteral("DBComboFor"));
    intermediaries_->setGeometry(twips(6240, 600, 2655, 315));
    intermediaries_->installEventFilter(this);  // a click on the list takes its current row, if any
    placedLabel(QStringLiteral("E-mail contatto"), "LabelIT", commitFrame, 240, 1080);
    email_ = placedField("TextIT", commitFrame, 6240, 1080, 2655);

    placedLabel(QStringLiteral("Spese con bonifico per detrazioni"), "LabelSB", this, 360, 3960, 3180);
    bank_ = placedField("TextSB", this, 3600, 3960, 1000, 9);
    placedLabel(QStringLiteral("Altre spese"), "LabelSA", this, 360, 4320);
    other_ = placedField("TextSA", this, 3600, 4320, 1000, 9);
    for (QLineEdit *field : {year_, bank_, other_})
        installKeyFilter(field, SoloNumeri);
    bank_->setAlignment(Qt::AlignRight);
    other_->setAlignment(Qt::AlignRight);

    // Each row ties a button to the method it calls. The buttons are 975 twips wide and start 1080
    // apart, which leaves a gap of 105: the first ends at 4920 + 975 = 5895, the next starts at
    // 6000.
    struct {
        const char *name;
        const char *caption;
        const char *tip;
        int left;
        void (frmCOMAGEENT::*action)();
    } buttons[] = {
        {"Cmd_sta", "&Stampa", "Stampa  dati fiscali", 4920, &frmCOMAGEENT::stampa},
        {"Cmd_File", "File", "Produzione file per l'agenzia delle entrate", 6000, &frmCOMAGEENT::file},
        {"Cmd_annulla", "&Annulla", "Annulla i dati impostati", 7080, &frmCOMAGEENT::annulla},
        {"Cmd_esci", "&Esci", "", 8160, &frmCOMAGEENT::esci},
    };
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QLatin1String(b.name));
        button->setToolTip(QString::fromUtf8(b.tip));
        // QDialog would otherwise let Enter in a text box press one of these buttons.
        button->setAutoDefault(false);
        button->setGeometry(twips(b.left, 4200, 975, 495));
        connect(button, &QPushButton::clicked, this, b.action);
    }

    setTabOrder(condo_, years_);
    setTabOrder(years_, year_);
    setTabOrder(year_, sending_[0]);
    setTabOrder(sending_[2], protocol_);
    setTabOrder(protocol_, commits_[0]);
    setTabOrder(commits_[1], intermediaries_);
    setTabOrder(intermediaries_, email_);
    setTabOrder(email_, bank_);
    setTabOrder(bank_, other_);

    // activated comes only from the user's choice, even of the row already shown, and not from
    // filling a list in code. That is why the loading below calls chooseCondominium() itself.
    connect(condo_, qOverload<int>(&QComboBox::activated), this, &frmCOMAGEENT::chooseCondominium);
    connect(years_, qOverload<int>(&QComboBox::activated), this, &frmCOMAGEENT::chooseYear);
    connect(intermediaries_, qOverload<int>(&QComboBox::activated), this, [this](int) { clickIntermediary(); });
    connect(commits_[0], &QRadioButton::toggled, this, [this](bool on) { intermediaries_->setEnabled(!on); });

    // Loading.
    fillCondominiums();
    // Opens on the condominium whose name a closing window left in the global, found by its text.
    // A negative index means that the list has no such entry, and chooseCondominium() is not run.
    const int current = lastEntryNamed(condo_, CondominioCorrente);
    if (current >= 0)
        chooseCondominium(current);
    year_->setText(previousYear());
    fillChoices(intermediaries_, Communication::suppliers(db_));
    bank_->setText(QStringLiteral("0"));
    other_->setText(QStringLiteral("0"));
    sending_[0]->setChecked(true);
    sendingChanged();
    commits_[0]->setChecked(true);
    intermediaries_->setEnabled(false);
}

QString frmCOMAGEENT::previousYear() const
{
    // Relies on a day/month/year text: in 15/03/2026 the four characters from position 6 are 2026,
    // which gives 2025.
    return QString::number(DataTesto(platform::today()).mid(6, 4).toInt() - 1);
}

void frmCOMAGEENT::fillCondominiums()
{
    fillChoices(condo_, Communication::condominiums(db_));
}

// Makes the row current, keeps its code padded to 3 and reloads what depends on it, the management
// years and the administrator's e-mail. A database error ends in a message, and the steps done
// before it are not undone.
void frmCOMAGEENT::chooseCondominium(int index)
{
    try {
        chooseQuietly(condo_, index);
        txtKeyC = PadCodice(chosenCode(condo_), 3);
        fillChoices(years_, Communication::deductionYears(db_, txtKeyC));
        // Emptied before the lookup, so that a failed query does not leave the previous
        // condominium's address in the box.
        email_->clear();
        email_->setText(Communication::administratorEmail(db_, txtKeyC));
    } catch (const platform::DbError &) {
        platform::MsgBox(kListFailure);
    }
}

// Does nothing without a condominium. The start date and kind of works read here are kept for
// file(), which passes them on with the code.
void frmCOMAGEENT::chooseYear(int index)
{
    if (condo_->currentIndex() < 0)
        return;
    try {
        chooseQuietly(years_, index);
        txtKeyG = PadCodice(chosenCode(years_), 4);
        const Communication::YearData year = Communication::yearData(db_, txtKeyG);
        dtIniGes = year.start;
        txtTipInt = year.worksKind;
    } catch (const platform::DbError &) {
        platform::MsgBox(kListFailure);
    }
}

// Replaces the address in the e-mail box, which chooseCondominium() also fills: the later of the
// two choices wins.
void frmCOMAGEENT::clickIntermediary()
{
    guarded(objectName(), [&] {
        txtKeyF = chosenCode(intermediaries_);
        email_->clear();
        email_->setText(Communication::supplierEmail(db_, txtKeyF));
    });
}

void frmCOMAGEENT::sendingChanged()
{
    // Only an ordinary sending has no earlier protocol to name. Disabling the box keeps its text,
    // so it is there again when the user switches back.
    const bool protocol = !sending_[0]->isChecked();
    protocol_->setEnabled(protocol);
    protocolLabel_->setEnabled(protocol);
}

void frmCOMAGEENT::stampa()
{
    guarded(objectName(), [&] {
        Communication::ListRequest request{year_->text(), years_->currentIndex() >= 0, txtKeyC, condo_->currentText(),
                                           years_->currentText()};
        QString path;
        std::optional<Refusal> refusal;
        {
            // The inner block ends the wait cursor before a message or the viewer appears.
            platform::WaitCursor wait;
            refusal = Communication::writeControlList(db_, request, privateListFolder(), path);
        }
        if (refusal) {
            refuseValue(*refusal, inputBox(refusal->field));
            return;
        }
        openInEditor(path);
    });
}

void frmCOMAGEENT::file()
{
    guarded(objectName(), [&] {
        Communication::Request r;
        r.expenseYear = year_->text();
        // Asked of the list and not of txtKeyG, since chooseCondominium() leaves the former year's
        // code in that member.
        r.yearChosen = years_->currentIndex() >= 0;
        r.codcon = txtKeyC;
        r.codges = txtKeyG;
        r.worksKind = txtTipInt;
        r.yearStart = dtIniGes;
        r.sending = sending_[1]->isChecked()   ? AmcRecords::Sending::Replacement
                    : sending_[2]->isChecked() ? AmcRecords::Sending::Cancellation
                                               : AmcRecords::Sending::Ordinary;
        r.protocol = protocol_->text();
        r.administratorCommits = commits_[0]->isChecked();
        r.intermediary = txtKeyF;
        r.email = email_->text();
        r.bankTransfers = bank_->text();
        r.otherExpenses = other_->text();

        QStringList records;
        std::optional<Refusal> refusal;
        {
            platform::WaitCursor wait;
            // Runs before the save dialog, so the user is not asked for a file name while the
            // input is still refused.
            refusal = Communication::prepare(db_, r, records);
        }
        if (refusal) {
            refuseValue(*refusal, inputBox(refusal->field));
            return;
        }
        const QString chosen = platform::chooseSaveFile(
            Communication::kDialogTitle, Communication::proposedFolder(),
            Communication::proposedName(r.expenseYear, condo_->currentText(), years_->currentText()));
        // An empty name ends the run with no message and nothing written.
        if (chosen.isEmpty())
            return;
        QString path;
        // From here on a refusal concerns the file and not an input, so it is shown without
        // pointing to a box.
        if ((refusal = Communication::filePathOf(chosen, path))) {
            showRefusal(*refusal);
            return;
        }
        {
            platform::WaitCursor wait;
            refusal = Communication::writeFile(db_, r, path);
        }
        if (refusal)
            showRefusal(*refusal);
    });
}

QWidget *frmCOMAGEENT::inputBox(int field) const
{
    switch (field) {
    case Communication::ExpenseYearField: return year_;
    case Communication::ProtocolField: return protocol_;
    case Communication::EmailField: return email_;
    case Communication::BankTransfersField: return bank_;
    case Communication::OtherExpensesField: return other_;
    // A field without its own case ends here and points to no box.
    default: return nullptr;
    }
}

void frmCOMAGEENT::annulla()
{
    guarded(objectName(), [&] {
        condo_->clear();
        years_->clear();
        // The codes go with the lists, because stampa() and file() read txtKeyC and not the list's
        // row. Unlike at opening, no condominium is chosen again afterwards.
        txtKeyC.clear();
        txtKeyG.clear();
        fillCondominiums();
        year_->setText(previousYear());
    });
}

void frmCOMAGEENT::esci()
{
    // With no current row the global is emptied and does not keep the previous name.
    CondominioCorrente = condo_->currentIndex() >= 0 ? condo_->currentText() : QString();
    close();
}

bool frmCOMAGEENT::eventFilter(QObject *watched, QEvent *event)
{
    // The filter also sees presses on a disabled list, hence the last test. The press then goes on
    // to the base class, so the list still opens.
    if (watched == intermediaries_ && event->type() == QEvent::MouseButtonPress && intermediaries_->isEnabled())
        clickIntermediary();
    return QDialog::eventFilter(watched, event);
}
