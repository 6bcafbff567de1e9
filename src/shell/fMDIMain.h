#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QPrinter;
class QToolBar;

// The main window: menus, toolbar, status bar and the child windows of the program.
class fMDIMain : public QMainWindow {
    Q_OBJECT
public:
    explicit fMDIMain(QWidget *parent = nullptr);
    ~fMDIMain() override;

    static fMDIMain *instance();

    // Start-up: position and size, settings, the database, status bar, short date format check.
    void load();

    // After the database could not be opened: only the choice of another data folder stays usable
    // (and help). A later successful opening does not enable the rest again.
    void disableForMissingArchive();
    bool archiveMissing() const { return archiveMissing_; }

    // Closes every child and modeless window; false when one of them refused to close.
    bool closeChildWindows();

    QMdiArea *mdiArea() const { return mdiArea_; }
    QToolBar *toolbar() const { return toolbar_; }
    QAction *menuItem(const QString &name) const;   // a menu item or submenu by object name
    QAction *toolButton(const QString &key) const;  // a toolbar button by key
    QLabel *statusPanel(int index) const;           // 1 to 7

    // The window a menu item or toolbar button is opening; nothing once it is shown (modal: closed).
    QPointer<QWidget> stmpform;

    // Utility actions, reachable for the menu and for tests.
    void resetDimensioniFinestre();
    void aggiornaStrutturaDati();
    void compattaArchivio();
    void updateStatusPath();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct Entry;
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void applyEdition();
    void updateActions();
    void triggerEntry(const Entry &entry);
    void fillWindowMenu();
    void restorePosition();
    void saveSettings();
    void impostaStampante();
    void informazioni();

    QMdiArea *mdiArea_ = nullptr;
    QToolBar *toolbar_ = nullptr;
    QMenu *windowMenu_ = nullptr;
    QHash<QString, QAction *> actions_;
    QHash<QString, QAction *> toolActions_;
    QHash<QString, QString> toolTargets_;
    QList<QLabel *> panels_;
    std::unique_ptr<QPrinter> printer_;  // the printer set-up lasts for the session
    bool archiveMissing_ = false;
};

// Deletes the stored window positions and sizes and the grid column widths, and nothing else.
void resetWindowSettings();
