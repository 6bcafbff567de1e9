/*
 * Shows a small dialog that offers to print a payment receipt, as many copies as wanted. The
 * constructor loads the stored place and memo into the fields; stampa() prints one copy with what
 * is typed, and reject() stores place and memo before closing. The two meet in number_ and place_,
 * which change only after a copy has really been printed, so a failed or refused attempt leaves
 * the dialog as it was.
 */
#include "frmVERPROPST.h"

#include "forms/guard.h"
#include "forms/printstep.h"
#include "platform/msgbox.h"
#include "platform/units.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

constexpr int kPlaceLength = 40;

// Positions and sizes are given in twips, like the rest of the program's windows.
void setTwipsGeometry(QWidget *widget, int left, int top, int width, int height)
{
    using platform::twipsToPixels;
    widget->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

}  // namespace

// CustomizeWindowHint turns off the default title bar buttons, so the title and the close box have
// to be asked for by name.
frmVERPROPST::frmVERPROPST(platform::Database &db, const ReceiptInput &input, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      db_(db), input_(input)
{
    setObjectName(QStringLiteral("frmVERPROPST"));
    setWindowTitle(QStringLiteral("Stampa ricevuta versamento"));
    setFixedSize(platform::twipsToPixels(8655), platform::twipsToPixels(4065));
    // The size must be fixed before this: rect().center() is half the window's size, taken from
    // the middle of the free screen area. Without a screen the window stays where the system puts
    // it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    question_ = new QLabel(QStringLiteral("Stampi la ricevuta ?"), this);
    question_->setObjectName(QStringLiteral("Label1"));
    question_->setAlignment(Qt::AlignCenter);
    QFont questionFont(QStringLiteral("MS Sans Serif"));
    questionFont.setPointSizeF(13.5);
    question_->setFont(questionFont);
    setTwipsGeometry(question_, 1560, 120, 5055, 375);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("txtFields(0)"));
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A typist leaves the memo with Tab, as every other box.
    memo_->setTabChangesFocus(true);
    memo_->setFont(QFont(QStringLiteral("Courier New"), 12));
    setTwipsGeometry(memo_, 120, 840, 8415, 2535);

    auto *placeCaption = new QLabel(QStringLiteral("Città"), this);
    placeCaption->setObjectName(QStringLiteral("Label2"));
    setTwipsGeometry(placeCaption, 240, 3600, 495, 255);
    placeField_ = new QLineEdit(this);
    placeField_->setObjectName(QStringLiteral("Text1"));
    // The limit also cuts a longer place loaded from the book, but only in the field: place_ keeps
    // the whole text.
    placeField_->setMaxLength(kPlaceLength);
    setTwipsGeometry(placeField_, 840, 3600, 2295, 285);

    auto *print = new QPushButton(QStringLiteral("&Si"), this);
    print->setObjectName(QStringLiteral("Cmd_sta"));
    print->setToolTip(QStringLiteral("Stampa "));
    print->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));
    setTwipsGeometry(print, 6480, 3480, 975, 495);
    exit_ = new QPushButton(QStringLiteral("&No"), this);
    exit_->setObjectName(QStringLiteral("Cmd_esci"));
    exit_->setToolTip(QStringLiteral("Esci"));
    exit_->setIcon(style()->standardIcon(QStyle::SP_DialogNoButton));
    setTwipsGeometry(exit_, 7560, 3480, 975, 495);
    // Enter in the place field must not print a copy.
    print->setAutoDefault(false);
    exit_->setAutoDefault(false);
    connect(print, &QPushButton::clicked, this, &frmVERPROPST::stampa);
    connect(exit_, &QPushButton::clicked, this, &frmVERPROPST::reject);

    guarded(QStringLiteral("Form_Load"), [this] {
        const Receipts::Book book = Receipts::read(db_);
        // Starting from the stored place means that closing without a print writes back the same
        // place.
        place_ = book.place;
        // The editor works with bare LF. The copy is needed because replace() changes its string
        // in place and the book is const.
        memo_->setPlainText(QString(book.memo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        placeField_->setText(book.place);
    });
}

// The memo is kept with CR LF between its lines.
QString frmVERPROPST::memoTyped() const
{
    // Undoes the constructor's conversion: a memo stored as "a\r\nb" is edited as "a\nb" and comes
    // back as "a\r\nb".
    return memo_->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void frmVERPROPST::stampa()
{
    // Both texts are read once, before printing starts, so the stored and the printed ones are the
    // same.
    const QString memo = memoTyped();
    const QString typedPlace = placeField_->text();
    QString number = number_;
    DirectPrint print;
    print.source = QStringLiteral("Cmd_sta_Click");
    print.title = windowTitle();
    print.db = &db_;
    // The number is taken with the first copy and kept only when that copy has been printed; later
    // copies reuse it.
    const PrintOutcome outcome = printDirect(print, [&](platform::Printer &printer) -> std::optional<Refusal> {
        if (number.isEmpty())
            number = Receipts::takeNumber(db_);
        Receipts::storePlaceAndMemo(db_, typedPlace, memo);
        Receipt receipt;
        receipt.input = input_;
        receipt.owner = Receipts::owner(db_, input_.owner);
        receipt.units = Receipts::confirmedUnits(db_);
        receipt.number = number;
        receipt.place = typedPlace;
        receipt.memo = memo;
        printReceipt(printer, receipt);
        return std::nullopt;
    });
    if (outcome != PrintOutcome::Printed)
        return;
    // From here number_ is not empty, so the next copy skips takeNumber().
    number_ = number;
    place_ = typedPlace;
    question_->setText(QStringLiteral("Altra copia ?"));
    exit_->setText(QStringLiteral("&Esci"));
}

// Place and memo are treated differently: with "Roma" loaded and "Milano" typed but not printed,
// "Roma" is stored again, while the memo is stored as it now stands, printed or not.
void frmVERPROPST::reject()
{
    // The place is the one last printed: a place typed but never printed is not kept.
    guarded(QStringLiteral("Cmd_esci_Click"), [this] { Receipts::storePlaceAndMemo(db_, place_, memoTyped()); });
    QDialog::reject();
}
