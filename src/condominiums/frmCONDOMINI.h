#pragma once

#include "forms/recordwindow.h"

#include "platform/database.h"

#include <QHash>
#include <QVariantMap>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// The record window of one condominium: base data, headings of its documents and fiscal data on
// three pages. While a new condominium is typed, its name and address fill the headings and the
// fiscal domicile.
class frmCONDOMINI : public RecordWindow {
    Q_OBJECT

public:
    // `code` names the condominium to modify; ignored when inserting.
    frmCONDOMINI(platform::Database &db, bool insert, const QString &code, QWidget *parent = nullptr);

    // A field by its upper-case field name (ACO_DESCRB ...).
    QWidget *field(const QString &name) const;
    QComboBox *supercondominiumList() const { return supers_; }
    QComboBox *administratorList() const { return administrators_; }
    QRadioButton *option(int n) const;  // Option1 "Destra" ... Option4 "Giuridica"

protected:
    QString save() override;
    void beginNewRow() override {}
    QWidget *firstField() const override;
    void activated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildBasePage(QWidget *page);
    void buildHeadingsPage(QWidget *page);
    void buildOtherPage(QWidget *page);
    void fillLists();
    void connectSteps();
    void load(const QVariantMap &record);
    QVariantMap gather() const;
    QString text(const QString &name) const;
    void set(const QString &name, const QString &value);
    void copyWhileInserting(const QString &source, const QStringList &targets);
    void updateCaption();
    QLineEdit *line(const QString &name, int maxLength, bool upperCase = false);
    template <class W> W *add(W *widget) { fields_.insert(widget->objectName().toUpper(), widget); return widget; }

    platform::Database &db_;
    QString code_;
    QHash<QString, QWidget *> fields_;
    QComboBox *supers_ = nullptr;
    QComboBox *administrators_ = nullptr;
    QRadioButton *options_[4] = {};
    QPlainTextEdit *note_ = nullptr;
    // Fields the window sets, not typed.
    QString codsup_, cirds_, codamm_, pfpg_;
    bool loading_ = false;
    bool captionFollows_ = false;
};
