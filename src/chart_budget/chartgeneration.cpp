/*
 * Loads the owner and year lists of the generation windows from the database and turns the chosen
 * entry back into a stored code. Each entry carries its code as an integer, so the padding is
 * dropped in the list and put back by ownerCode. The years depend on the owner: fillYears takes a
 * code that is already padded, so an owner has to be chosen first.
 */
#include "chartgeneration.h"

#include "condominiums/supercondominiums.h"
#include "shell/funzioni.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>

namespace ChartGeneration {

int fillOwners(platform::Database &db, bool supercondominium, QComboBox *target, QComboBox *source)
{
    const std::vector<OwnerName> owners =
        supercondominium ? Supercondominiums::all(db) : Condominiums::all(db);
    int match = -1;
    for (const OwnerName &o : owners) {
        for (QComboBox *combo : {target, source})
            combo->addItem(o.descr, o.code.toInt());
        // Both lists receive the same entries in the same order, so this index fits either. The
        // match is by description, and the last of several equal ones wins.
        if (!supercondominium && o.descr == CondominioCorrente)
            match = target->count() - 1;
    }
    // Adding to an empty combo box makes its first entry current, so the choice is cleared
    // explicitly.
    target->setCurrentIndex(-1);
    source->setCurrentIndex(-1);
    return match;
}

QString ownerCode(const QComboBox *owners, bool supercondominium)
{
    return PadCodice(owners->currentData().toInt(), supercondominium ? 2 : 3);
}

void fillYears(platform::Database &db, bool supercondominium, QComboBox *combo, const QString &ownerCode)
{
    // Holds back the signals of clearing, filling and resetting until the function returns, so
    // handlers never see a passing choice.
    const QSignalBlocker block(combo);
    combo->clear();
    const QString sql = supercondominium ? QStringLiteral("SELECT AGE_DESCR, AGE_CODGES FROM ANGEST WHERE "
                                                          "AGE_CODSUP = ? AND AGE_CODCON = '' ORDER BY AGE_DTINI DESC")
                                         : QStringLiteral("SELECT AGE_DESCR, AGE_CODGES FROM ANGEST WHERE "
                                                          "AGE_CODCON = ? ORDER BY AGE_DTINI DESC");
    for (const QVariantList &y : db.rows(sql, {ownerCode}))
        combo->addItem(y.value(0).toString(), y.value(1).toString().toInt());
    combo->setCurrentIndex(-1);
}

QHBoxLayout *confirmExitButtons(QWidget *parent, QPushButton *&ok, QPushButton *&out)
{
    ok = new QPushButton(QStringLiteral("&Conferma"), parent);
    ok->setObjectName(QStringLiteral("Cmd_ins"));
    out = new QPushButton(QStringLiteral("&Esci"), parent);
    out->setObjectName(QStringLiteral("Cmd_annulla"));
    // Push buttons in a dialog are auto-default, so without this Enter in a field could press one.
    for (QPushButton *b : {ok, out})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(out);
    return buttons;
}

}  // namespace ChartGeneration
