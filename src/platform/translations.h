#pragma once

class QCoreApplication;

namespace platform {

// Puts Qt's own texts (standard buttons, the context menu of text fields, file dialogs) in Italian,
// from the translations installed with Qt, with the few words these lack (the type of a folder in the file
// dialogs). False when they are not installed: Qt then speaks English.
bool loadQtTranslations(QCoreApplication &app);

}  // namespace platform
