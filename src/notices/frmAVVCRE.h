#pragma once

#include "platform/database.h"

#include <QDialog>

class QLineEdit;
class QTextEdit;

// One stored letter text: its description and its body in rich text. A new text belongs to the
// condominium or supercondominium the list has chosen.
class frmAVVCRE : public QDialog {
    Q_OBJECT

public:
    // CODTES empty: a new text of OWNER (a condominium's code, or a supercondominium's when SUPER).
    frmAVVCRE(platform::Database &db, const QString &codtes, bool super, const QString &owner,
              QWidget *parent = nullptr);

    QLineEdit *txtFields() const { return descr_; }
    QTextEdit *RichTextBox1() const { return body_; }
    QString lastSavedCode() const { return saved_; }

    void salva();

private:
    platform::Database &db_;
    QString codtes_;
    bool super_;
    QString owner_;
    QString saved_;
    QLineEdit *descr_;
    QTextEdit *body_;
};
