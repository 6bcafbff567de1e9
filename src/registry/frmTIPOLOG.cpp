/*
 * Opens the shared ordered-list window of OrderedLookupDialog on the typologies.
 */
#include "frmTIPOLOG.h"

frmTIPOLOG::frmTIPOLOG(platform::Database &db, QWidget *parent)
    : OrderedLookupDialog(db, OrderedLookup::Kind::Typologies, parent)
{
}
