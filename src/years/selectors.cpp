/*
 * Fills combo boxes with entries read from the database and turns the chosen entry back into a
 * code. A fill replaces the whole list without signals and leaves nothing chosen, so the choice
 * has to be made afterwards. Codes are held as numbers, which drops their leading zeros until
 * chosenCode puts them back.
 */
#include "selectors.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace {

void fill(QComboBox *box, platform::Database &db, const QString &sql, const platform::Params &params, bool emptyFirst)
{
    const QSignalBlocker block(box);
    box->clear();
    if (emptyFirst)
        box->addItem(QString(), 0);
    platform::Query q = db.query(sql, params);
    while (q.next())
        box->addItem(q.text(1), q.text(0).trimmed().toLongLong());
    // Qt makes the first entry added to an empty box the current one, so the choice is cleared
    // after filling.
    box->setCurrentIndex(-1);
}

}  // namespace

void fillCondominiums(QComboBox *box, platform::Database &db, bool emptyFirst)
{
    fill(box, db, QStringLiteral("SELECT ACO_CODCON, ACO_DESCRB FROM ANCONDO ORDER BY ACO_DESCRB"), {}, emptyFirst);
}

void fillSupercondominiums(QComboBox *box, platform::Database &db, bool emptyFirst)
{
    fill(box, db, QStringLiteral("SELECT ASU_CODSUP, ASU_DESCRB FROM ANSUPER ORDER BY ASU_DESCRB"), {}, emptyFirst);
}

void fillYears(QComboBox *box, platform::Database &db, bool condo, const QString &owner)
{
    // For a supercondominium, a year that also names a condominium is left out.
    if (condo)
        fill(box, db,
             QStringLiteral("SELECT AGE_CODGES, AGE_DESCR FROM ANGEST WHERE AGE_CODCON = ? ORDER BY AGE_DTINI DESC"),
             {owner}, false);
    else
        fill(box, db,
             QStringLiteral("SELECT AGE_CODGES, AGE_DESCR FROM ANGEST WHERE AGE_CODSUP = ? "
                            "AND TRIM(IFNULL(AGE_CODCON, '')) = '' ORDER BY AGE_DTINI DESC"),
             {owner}, false);
}

QString chosenCode(const QComboBox *box, int width)
{
    // A code of 0 counts as no choice, like the empty entry; 7 with width 3 becomes "007".
    if (box->currentIndex() < 0 || box->currentData().toLongLong() == 0)
        return {};
    return QString::number(box->currentData().toLongLong()).rightJustified(width, QLatin1Char('0'));
}

int lastEntryNamed(const QComboBox *box, const QString &descr)
{
    int found = -1;
    for (int i = 0; i < box->count(); ++i)
        if (!descr.isEmpty() && box->itemText(i) == descr)
            found = i;
    return found;
}

void setChoiceQuietly(QComboBox *box, int index)
{
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
}
