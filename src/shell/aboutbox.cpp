/*
 * Builds the whole dialog in its constructor: title, version and a fixed description stacked above
 * an OK button that accepts and closes it. The widgets are children of the dialog, so Qt deletes
 * them with it.
 */
#include "aboutbox.h"

#include "platform/msgbox.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutBox::AboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    const QString title = platform::applicationTitle();
    setWindowTitle(QStringLiteral("Informazioni su ") + title);

    // The tags make the label rich text, so the title is escaped: a "<" or "&" in it shows as
    // typed.
    auto *name = new QLabel(QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped()), this);
    name->setObjectName(QStringLiteral("lblTitle"));
    const QString version = QCoreApplication::applicationVersion();
    // With no version set the label stays, empty, in its row.
    auto *ver = new QLabel(version.isEmpty() ? QString() : QStringLiteral("Versione ") + version, this);
    ver->setObjectName(QStringLiteral("lblVersion"));
    auto *desc = new QLabel(QStringLiteral("Amministrazione di condominii"), this);
    desc->setObjectName(QStringLiteral("lblDescription"));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(ver);
    layout->addWidget(desc);
    layout->addLayout(buttons);
}
