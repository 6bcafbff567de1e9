/*
 * Sets up input controls for the record windows. A key filter gets one key code at a time and
 * returns the one to use, with 0 dropping the key.
 */
#include "recordfields.h"

#include "forms/fieldwidgets.h"
#include "shell/keyfilters.h"

#include <QComboBox>
#include <QRadioButton>

QComboBox *makeCityList(QWidget *parent, const QString &objectName)
{
    QComboBox *combo = makeListField(parent, objectName, 30, true);
    installKeyFilter(combo, [](int key) {
        if (key == '"' || key == '\'')
            return 0;
        return NoNumeri(key);
    });
    return combo;
}

void restrictToLetters(QWidget *field, int (*filter)(int))
{
    // The key is raised before the filter sees it, so a typed 'u' arrives as 'U' and is judged
    // like the capital.
    installKeyFilter(field, [filter](int key) { return filter(QChar(key).toUpper().unicode()); });
}

void checkOption(QRadioButton *first, QRadioButton *second, const QString &value, const QString &firstValue,
                 const QString &secondValue)
{
    // Exclusive buttons cannot be cleared together: lift the rule while setting them.
    first->setAutoExclusive(false);
    second->setAutoExclusive(false);
    first->setChecked(value == firstValue);
    second->setChecked(value == secondValue);
    first->setAutoExclusive(true);
    second->setAutoExclusive(true);
}
