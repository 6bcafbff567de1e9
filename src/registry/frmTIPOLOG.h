#pragma once

#include "registry/frmPROV.h"

// Archivi > "T&ipologie": the typologies of an ownership, kept as the titles are.
class frmTIPOLOG : public OrderedLookupDialog {
    Q_OBJECT

public:
    explicit frmTIPOLOG(platform::Database &db, QWidget *parent = nullptr);
};
