#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;

// The buttons the register prints share, added to BAR in this order (which is also the tab order):
// "A&nteprima" first, the window's own buttons after it, then past a stretch "&Annulla" and "&Esci",
// which closes WINDOW.
QPushButton *addPreviewButton(QDialog *window, QHBoxLayout *bar);
QPushButton *addClosingButtons(QDialog *window, QHBoxLayout *bar);  // returns "&Annulla"
