/*
 * Builds the widgets that the allocation windows have in common and carries out a few steps on
 * their lists. The two builders create every widget with the window or one of its frames as
 * parent, but return layouts that nothing holds yet, so the caller has to place them. The option
 * builder also ties its radio buttons to two strings of the caller, which then follow the user's
 * clicks. The remaining functions read a list's choice, refill the lists that depend on a
 * supercondominium, and run the check of names.
 */
#include "allocationcontrols.h"

#include "allocation.h"
#include "ripprints.h"

#include "forms/guard.h"
#include "forms/selectors.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/funzioni.h"
#include "years/years.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QGridLayout *makeAllocationLists(QWidget *window, QComboBox *(&combos)[4])
{
    auto *grid = new QGridLayout;
    const char *captions[4] = {"Condominio", "Supercondominio", "Scala", "Gestione"};
    for (int i = 0; i < 4; ++i) {
        combos[i] = new QComboBox(window);
        combos[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
        combos[i]->setMinimumWidth(220);
        auto *label = new QLabel(QString::fromLatin1(captions[i]), window);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        grid->addWidget(label, i, 0);
        grid->addWidget(combos[i], i, 1);
    }
    return grid;
}

// Entries of checks outside shown are not touched, so a caller that tests them must have set them
// to null beforehand. The clicks write through references to tiposel and tipoPO, so both strings
// must live as long as the window.
AllocationOptions makeAllocationOptions(QWidget *window, QCheckBox *(&checks)[4], std::initializer_list<int> shown,
                                        QString &tiposel, QString &tipoPO, const QString &print1,
                                        const QString &print2)
{
    auto *allocation = new QGroupBox(QStringLiteral("Riparto"), window);
    auto *allocationLayout = new QVBoxLayout(allocation);
    const char *checkCaptions[4] = {"senza millesimi", "accorpato per proprietario", "visualizza bozza",
                                    "solo millesimi"};
    // The index picks caption and object name alike, without renumbering: {0, 2} gives Check1(0)
    // "senza millesimi" and Check1(2) "visualizza bozza", and no Check1(1).
    for (int i : shown) {
        checks[i] = new QCheckBox(QString::fromLatin1(checkCaptions[i]), allocation);
        checks[i]->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        allocationLayout->addWidget(checks[i]);
    }

    auto *format = new QGroupBox(QStringLiteral("Formato stampa"), window);
    auto *formatLayout = new QVBoxLayout(format);
    const char *formats[3] = {"A4", "A3", "A4 -> A3"};
    const char *formatKeys[3] = {"A4", "A3", "A4A3"};
    for (int i = 0; i < 3; ++i) {
        auto *option = new QRadioButton(QString::fromLatin1(formats[i]), format);
        option->setObjectName(QStringLiteral("OptionSR(%1)").arg(i));
        // Checking a button from code does not emit clicked, so tiposel keeps the caller's value
        // until the user clicks; it has to start as "A4" to agree with the button shown. The same
        // holds for tipoPO and "V" below.
        option->setChecked(i == 0);
        formatLayout->addWidget(option);
        QObject::connect(option, &QRadioButton::clicked, window,
                         [&tiposel, key = QString::fromLatin1(formatKeys[i])] { tiposel = key; });
    }
    auto *together = new QGroupBox(QStringLiteral("Mantieni unite"), window);
    auto *togetherLayout = new QVBoxLayout(together);
    const char *keeps[2] = {"le U.I.", "le colonne"};
    for (int i = 0; i < 2; ++i) {
        auto *option = new QRadioButton(QString::fromLatin1(keeps[i]), together);
        option->setObjectName(QStringLiteral("OptionPO(%1)").arg(i));
        option->setChecked(i == 0);
        togetherLayout->addWidget(option);
        QObject::connect(option, &QRadioButton::clicked, window,
                         [&tipoPO, i] { tipoPO = i == 0 ? QStringLiteral("V") : QStringLiteral("O"); });
    }
    AllocationOptions out{};
    out.frames = new QHBoxLayout;
    out.frames->addWidget(allocation);
    out.frames->addWidget(format);
    out.frames->addWidget(together);

    out.buttons = new QHBoxLayout;
    out.buttons->addStretch(1);
    const char *names[6] = {"Cmd_rip", "Cmd_sta", "Cmd_sta1", "Cmd_stanom", "Cmd_annulla", "Cmd_esci"};
    const QString texts[6] = {QStringLiteral("&Ripartisci"), print1, print2, QStringLiteral("&Nominativi"),
                              QStringLiteral("&Annulla"), QStringLiteral("&Esci")};
    for (int i = 0; i < 6; ++i) {
        out.button[i] = new QPushButton(texts[i], window);
        out.button[i]->setObjectName(QString::fromLatin1(names[i]));
        // In a dialog an auto-default button answers the Enter key; with this off, Enter typed in
        // a list starts no allocation or print.
        out.button[i]->setAutoDefault(false);
        out.buttons->addWidget(out.button[i]);
    }
    return out;
}

bool hasSelection(const QComboBox *box) { return box->currentIndex() >= 0; }

QString entryCode(const QComboBox *box, int index, int width) { return PadCodice(box->itemData(index), width); }

void fillSupercondominiumLists(platform::Database &db, QComboBox *(&combos)[4], const QString &codsup)
{
    fillChoices(combos[0], Allocation::condominiumsOf(db, codsup));
    // Staircases belong to one condominium, and the condominiums have just been replaced, so the
    // old entries would no longer fit.
    combos[2]->clear();
    fillChoices(combos[3], Years::ofOwner(db, {false, codsup}));
}

void namesCheck(platform::Database &db, const QString &codcon, QWidget *window)
{
    if (codcon.isEmpty()) {
        showRefusal(Refusal{RipPrints::kChooseCondominium});
        return;
    }
    guarded(window->objectName(), [&] {
        // False means that no name differs. The return leaves only the lambda, before the wait
        // cursor is set, so the message appears under the normal cursor.
        if (!RipPrints::prepareNamesCheck(db, codcon)) {
            showRefusal(Refusal{RipPrints::kNamesCorrect, platform::Icon::Information});
            return;
        }
        platform::WaitCursor wait;
        platform::Report::preview(db, platform::templatePath(RipPrints::kNamesTemplate), RipPrints::kNamesTitle,
                                  window);
    });
}
