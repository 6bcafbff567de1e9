#pragma once

#include "cadastre.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// "Catasto": one cadastral row with the name of its unit's principal owner, changed in place or
// copied into a new row of the same unit.
class frmCAT : public QDialog {
    Q_OBJECT

public:
    frmCAT(platform::Database &db, bool insertion, const QString &codcat, const QString &codper,
           QWidget *parent = nullptr);

    // The box of that index (0 to 12, no 2; 12 is the note).
    QWidget *txtFields(int i) const;
    QRadioButton *Option1(int i) const { return options_[static_cast<size_t>(i)]; }
    // The code of the row inserted, empty when none was.
    QString insertedCode() const { return inserted_; }

    void salva();
    void annulla();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *line(int i) const { return lines_[static_cast<size_t>(i)]; }

    platform::Database &db_;
    const bool insertion_;
    Cadastre::Row row_;
    Cadastre::OwnerName owner_;
    std::vector<QLineEdit *> lines_;  // indexes 0 to 11; 2 stays null
    QPlainTextEdit *note_ = nullptr;
    std::vector<QRadioButton *> options_;
    QString inserted_;
};
