/*
 * Declares the about dialog, whose constructor builds all its content.
 */
#pragma once

#include <QDialog>

// "&?" > "&Informazioni su Tessaro".
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);
};
