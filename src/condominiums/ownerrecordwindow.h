#pragma once

#include "forms/recordwindow.h"

#include "platform/database.h"

#include <QHash>
#include <QStringList>
#include <QVariantMap>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QRadioButton;

// The record window of a condominium or a supercondominium: base data, headings of its documents and
// fiscal data on three pages. While a new one is typed, its name and address fill the headings (and a
// condominium's fiscal domicile). Only a condominium has a fiscal domicile, a cadastral sub-unit and a
// supercondominium of its own.
class OwnerRecordWindow : public RecordWindow {
    Q_OBJECT

public:
    struct Kind {
        QString name;         // "frmCONDOMINI"
        QString caption;
        QString positionKey;
        QString registry;     // "condomini": named in the tips of the buttons
        int help[3];          // help context of each page
        QString prefix;  // of the field names: "ACO", "ASU"
        QString owner;   // "condominio", "supercondominio"
        bool condominium = false;
        const QStringList &(*fields)();
        QVariantMap (*load)(platform::Database &, const QString &code);
        QString (*save)(platform::Database &, QVariantMap &record, bool insert);
    };

    // `code` names the row to modify; ignored when inserting.
    OwnerRecordWindow(platform::Database &db, const Kind &kind, bool insert, const QString &code, QWidget *parent);

    QWidget *field(const QString &name) const;  // by upper-case field name (ACO_DESCRB ...)
    QComboBox *administratorList() const { return administrators_; }
    QRadioButton *option(int n) const;  // Option1 "Destra" ... Option4 "Giuridica"

protected:
    QString save() override;
    void beginNewRow() override {}
    QWidget *firstField() const override;
    void activated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QComboBox *supers_ = nullptr;  // condominiums only

private:
    static RecordWindowParams params(const Kind &kind);
    QString name(const char *suffix) const;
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
    QLineEdit *line(const QString &name, int maxLength, bool upperCase = false);
    template <class W> W *add(W *widget) { fields_.insert(widget->objectName().toUpper(), widget); return widget; }

    platform::Database &db_;
    const Kind kind_;
    QString code_;
    QHash<QString, QWidget *> fields_;
    QComboBox *administrators_ = nullptr;
    QRadioButton *options_[4] = {};
    // Fields the window sets, not typed.
    QString codsup_, cirds_, codamm_, pfpg_;
    bool loading_ = false;
};
