/*
 * Builds the window for one cadastral row and its owner's name, fills it from the database and
 * hands the edited values to Cadastre::save. One table of boxes drives the construction, and its
 * indexes tie together the widgets, their object names and the reading and writing of values. The
 * row and the owner as loaded are kept unchanged, and saving works on copies of them. The window
 * closes as accepted only after a save that neither failed nor was refused, and only then can it
 * hold an inserted code.
 */
#include "frmCAT.h"

#include "forms/buttonbar.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "platform/waitcursor.h"
#include "shell/keyfilters.h"
#include "shell/refusal.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// The index is the slot in lines_ and the number in the object name; the length limits the typing
// and also decides how wide the field is laid out.
struct Box {
    int index;
    const char *caption;
    int maxLength;
};

// The order of the entries is the order of the rows on screen, so moving one moves its field. The
// 500 of the note is not enforced while typing, because QPlainTextEdit has no length limit; salva
// cuts the text.
const Box kBoxes[] = {
    {0, "Cognome", 35},  {1, "Nome", 35},   {3, "Particella", 5}, {4, "Sub", 5},      {5, "Categoria", 5},
    {6, "Classe", 3},    {7, "Consistenza", 5}, {8, "Via", 35},   {9, "Num.", 5},     {10, "Piano", 5},
    {11, "Interno", 5},  {12, "Note", 500},
};

constexpr int kNote = 12;
constexpr int kConsistency = 7;

}  // namespace

frmCAT::frmCAT(platform::Database &db, bool insertion, const QString &codcat, const QString &codper, QWidget *parent)
    : QDialog(parent), db_(db), insertion_(insertion)
{
    setObjectName(QStringLiteral("frmCAT"));
    setWindowTitle(QStringLiteral("Catasto"));
    // The slots must exist before the loop, which writes them by index and not by appending.
    lines_.resize(12, nullptr);

    auto *frame = new QGroupBox(this);
    auto *grid = new QGridLayout(frame);
    int row = 0;
    for (const Box &b : kBoxes) {
        auto *label = new QLabel(QString::fromUtf8(b.caption), frame);
        label->setObjectName(QStringLiteral("Label(%1)").arg(b.index));
        grid->addWidget(label, row, 0);
        QWidget *field = nullptr;
        if (b.index == kNote) {
            note_ = new QPlainTextEdit(frame);
            note_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // Tab leaves the note instead of being typed into it.
            note_->setTabChangesFocus(true);
            note_->setFixedHeight(note_->fontMetrics().height() * 4 + 12);
            field = note_;
        } else {
            auto *edit = new QLineEdit(frame);
            edit->setMaxLength(b.maxLength);
            lines_[static_cast<size_t>(b.index)] = edit;
            field = edit;
            if (b.index == kConsistency) {
                edit->setAlignment(Qt::AlignRight);
                installKeyFilter(edit, SoloDecimaliSegno);
            }
            connect(edit, &QLineEdit::returnPressed, this, &frmCAT::salva);
        }
        field->setObjectName(QStringLiteral("txtFields(%1)").arg(b.index));
        if (field == note_)
            field->installEventFilter(this);
        label->setBuddy(field);
        // Long fields span the three columns beside the label, short ones only the first: "Via"
        // with 35 characters spans three, "Sub" with 5 spans one. This leaves room beside
        // "Consistenza" for the rooms box.
        grid->addWidget(field, row, 1, 1, b.index == kNote || b.maxLength > 5 ? 3 : 1);
        ++row;
        if (b.index == kConsistency) {
            auto *rooms = new QGroupBox(QStringLiteral("Vani"), frame);
            rooms->setObjectName(QStringLiteral("FrameV"));
            auto *roomsLayout = new QVBoxLayout(rooms);
            for (int i = 0; i < 2; ++i) {
                auto *option = new QRadioButton(i == 0 ? QStringLiteral("Si") : QStringLiteral("No"), rooms);
                option->setObjectName(QStringLiteral("Option1(%1)").arg(i));
                roomsLayout->addWidget(option);
                options_.push_back(option);
            }
            // The row has already been advanced, hence the minus one: "Consistenza" is in row 6,
            // row is now 7, and the box goes into row 6.
            grid->addWidget(rooms, row - 1, 2, 1, 2);
        }
    }

    auto *save = new QPushButton(QStringLiteral("&Salva"), this);
    save->setObjectName(QStringLiteral("Cmd_salva"));
    auto *cancel = new QPushButton(QStringLiteral("&Annulla"), this);
    cancel->setObjectName(QStringLiteral("Cmd_annulla"));
    connect(save, &QPushButton::clicked, this, &frmCAT::salva);
    connect(cancel, &QPushButton::clicked, this, &frmCAT::annulla);
    pressOnEnterAndEsc(this, save, cancel);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    guarded(objectName(), [&] {
        // When the code has no row, row_ keeps its default values and the boxes are filled from
        // those.
        if (const auto read = Cadastre::readRow(db_, codcat))
            row_ = *read;
        owner_ = Cadastre::readOwner(db_, codper);
    });
    line(0)->setText(owner_.cognome);
    line(1)->setText(owner_.nome);
    line(3)->setText(row_.particella);
    line(4)->setText(row_.sub);
    line(5)->setText(row_.categoria);
    line(6)->setText(row_.classe);
    line(7)->setText(row_.consistenza);
    line(8)->setText(row_.via);
    line(9)->setText(row_.num);
    line(10)->setText(row_.piano);
    line(11)->setText(row_.interno);
    note_->setPlainText(row_.note);
    // Option 0 is "Si" and option 1 "No", so the flag is turned round to give the index.
    Option1(row_.vani ? 0 : 1)->setChecked(true);
    line(0)->setFocus();
}

QWidget *frmCAT::txtFields(int i) const
{
    // The note is not in lines_, whose last index is 11, so it is answered first. Index 2 gives
    // null, as does an index out of range.
    if (i == kNote)
        return note_;
    return i >= 0 && i < 12 ? lines_[static_cast<size_t>(i)] : nullptr;
}

bool frmCAT::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the note starts a new line, as in every text of several lines; Ctrl+Enter does so too.
    if (event->type() == QEvent::KeyPress && watched == note_) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && key->modifiers().testFlag(Qt::ControlModifier)) {
            note_->insertPlainText(QStringLiteral("\n"));
            // Returning true ends the handling here, so the editor does not see the key as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmCAT::salva()
{
    // Starting from the loaded row keeps the values that have no box, such as its code. After a
    // refusal row_ is still as loaded, and the next attempt starts from it again.
    Cadastre::Row row = row_;
    row.particella = line(3)->text();
    row.sub = line(4)->text();
    row.categoria = line(5)->text();
    row.classe = line(6)->text();
    row.consistenza = line(7)->text();
    row.vani = Option1(0)->isChecked();
    row.via = line(8)->text();
    row.num = line(9)->text();
    row.piano = line(10)->text();
    row.interno = line(11)->text();
    // A note of 620 characters is saved as its first 500.
    row.note = note_->toPlainText().left(500);
    Cadastre::OwnerName after = owner_;
    after.cognome = line(0)->text();
    after.nome = line(1)->text();

    std::optional<Refusal> refusal;
    QString code;
    const bool done = guarded(objectName(), [&] {
        platform::WaitCursor busy;
        // The owner goes in twice, as loaded and as typed, so the save can tell whether the name
        // was changed.
        refusal = Cadastre::save(db_, insertion_, row, owner_, after, &code);
    });
    // After a failure the window stays open with the typed text.
    if (!done)
        return;
    if (refusal) {
        // Only the surname and the consistency have a box to return to; a refusal about anything
        // else is passed on with a null box.
        QWidget *box = nullptr;
        if (refusal->field == static_cast<int>(Cadastre::Field::Cognome))
            box = line(0);
        else if (refusal->field == static_cast<int>(Cadastre::Field::Consistenza))
            box = line(kConsistency);
        refuseValue(*refusal, box);
        return;
    }
    // In modification insertedCode stays empty, even after a successful save.
    if (insertion_)
        inserted_ = code;
    accept();
}

void frmCAT::annulla()
{
    inserted_.clear();
    reject();
}
