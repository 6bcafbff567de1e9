/*
 * Edits one letter text in a modal box and stores it through Texts. The constructor builds the
 * fields and, when it gets a code, loads that text's description and body; an empty code leaves
 * both blank for a new text. salva then inserts or updates by the same test on codtes_, and puts
 * the resulting code in saved_. The caller reads that code after the box closes, and it is empty
 * when nothing was saved.
 */
#include "frmAVVCRE.h"

#include "texts.h"

#include "forms/buttonbar.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "platform/msgbox.h"
#include "platform/units.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

frmAVVCRE::frmAVVCRE(platform::Database &db, const QString &codtes, bool super, const QString &owner,
                     QWidget *parent)
    : QDialog(parent), db_(db), codtes_(codtes), super_(super), owner_(owner)
{
    setObjectName(QStringLiteral("frmAVVCRE"));
    setWindowTitle(QStringLiteral("Avvisi / solleciti / circolari creazione - modifica"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *label = new QLabel(QStringLiteral("Descrizione testo"), this);
    label->setObjectName(QStringLiteral("lblLabels(0)"));
    descr_ = new QLineEdit(this);
    descr_->setObjectName(QStringLiteral("txtFields(0)"));
    descr_->setMaxLength(20);
    label->setBuddy(descr_);
    body_ = new QTextEdit(this);
    body_->setObjectName(QStringLiteral("RichTextBox1"));
    body_->setAcceptRichText(true);
    // Tab moves on to the buttons, as in every other box; the printed text is laid out with blanks.
    body_->setTabChangesFocus(true);
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(9.75);
    // Set before any text is loaded; it applies wherever the text carries no font of its own.
    body_->document()->setDefaultFont(font);
    body_->setMinimumSize(platform::twipsToPixels(10755), platform::twipsToPixels(3000));

    auto *buttons = new QHBoxLayout;
    QPushButton *save = addButton(this, buttons, "Cmd_salva", QStringLiteral("&Salva"),
                                  QStringLiteral("Esci dagli avvisi / solleciti  salvando le modifiche"));
    buttons->addStretch(1);
    QPushButton *cancel = addButton(this, buttons, "Cmd_annulla", QStringLiteral("&Annulla"),
                                    QStringLiteral("Esci dagli avvisi / sollecitii annullando le modifiche"));
    auto *top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(descr_);
    top->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(body_);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &frmAVVCRE::salva);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    if (!codtes_.isEmpty()) {
        auto q = db_.query(QStringLiteral("SELECT ATA_DESCR, ATA_TESTO FROM ANTESTI WHERE ATA_CODTES = ?"), {codtes_});
        if (q.next()) {
            descr_->setText(q.text(0));
            const QString stored = q.text(1);
            // A body can be stored as HTML or as plain text. Plain text passed to setHtml would
            // lose its line breaks and runs of blanks, so each kind has its own setter.
            if (Qt::mightBeRichText(stored))
                body_->setHtml(stored);
            else
                body_->setPlainText(stored);
        }
    }
}

void frmAVVCRE::salva()
{
    if (descr_->text().isEmpty()) {
        refuseValue(QStringLiteral("Inserire la descrizione!"), descr_);
        return;
    }
    // toHtml returns a whole HTML skeleton even for an empty document, so an empty body is passed
    // on as an empty string instead.
    const QString body = body_->document()->isEmpty() ? QString() : body_->toHtml();
    const bool done = guarded(objectName(), [&] {
        if (codtes_.isEmpty()) {
            const auto result = Texts::insert(db_, super_, owner_, descr_->text(), body);
            // The return leaves only the lambda: guarded still ends normally, but saved_ stays
            // empty.
            if (const Refusal *refusal = std::get_if<Refusal>(&result)) {
                showRefusal(*refusal);
                return;
            }
            saved_ = std::get<QString>(result);
        } else {
            Texts::update(db_, codtes_, descr_->text(), body);
            saved_ = codtes_;
        }
    });
    // Both tests are needed: done is false after a failure, while a refused insert shows up only
    // as an empty saved_. In either case the box stays open with what was typed.
    if (done && !saved_.isEmpty())
        accept();
}
