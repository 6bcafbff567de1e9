/*
 * Chooses the year whose text equals GestioneCorrente in a final-accounts list, at once and again
 * after each ownerChosen signal.
 */
#include "currentyear.h"

#include "forms/chartlist.h"

#include "shell/globals.h"

#include <QComboBox>

namespace {

void chooseCurrentYear(ChartListWindow &list)
{
    if (!list.selection().condominiumChosen())
        return;
    QComboBox *years = list.combo(2);
    int found = -1;
    for (int i = 0; i < years->count(); ++i)
        if (years->itemText(i) == GestioneCorrente)
            found = i;
    // Without a match the year choice stays as it is.
    if (found >= 0)
        list.selection().chooseYear(found);
}

}  // namespace

void followCurrentYear(ChartListWindow &list)
{
    QObject::connect(&list.selection(), &OwnerSelection::ownerChosen, &list, [&list] { chooseCurrentYear(list); });
    chooseCurrentYear(list);
}
