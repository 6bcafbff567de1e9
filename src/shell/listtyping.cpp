#include "listtyping.h"

#include "platform/appfilter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>

namespace {

// The drop-down list whose open list W is (or is a part of); none when W is no such list or it is closed.
QComboBox *openListOf(QObject *o)
{
    if (!o || !o->isWidgetType())
        return nullptr;
    for (auto *w = static_cast<QWidget *>(o); w; w = w->parentWidget())
        if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            for (QWidget *p = view->parentWidget(); p; p = p->parentWidget())
                if (auto *combo = qobject_cast<QComboBox *>(p))
                    return combo->view() == view && view->isVisible() ? combo : nullptr;
            return nullptr;
        }
    return nullptr;
}

class ListTyping : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A list opened again starts a new search.
        if (event->type() == QEvent::Show && watched == view_)
            typing_.invalidate();
        if (event->type() != QEvent::KeyPress)
            return false;
        QComboBox *combo = openListOf(watched);
        if (!combo)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            if (modifiers & ~Qt::ShiftModifier)
                return false;
            takeAndMoveOn(combo, key->key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
            return true;
        }
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint() || (modifiers & ~Qt::ShiftModifier))
            return false;
        highlight(combo->view(), text);
        return true;
    }

private:
    // The list takes its highlighted item as Enter takes it, then the focus moves on from the closed list.
    static void takeAndMoveOn(QComboBox *combo, bool forward)
    {
        QAbstractItemView *view = combo->view();
        const QModelIndex current = view->currentIndex();
        if (current.isValid() && (current.flags() & Qt::ItemIsEnabled)) {
            QKeyEvent enter(QEvent::ShortcutOverride, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(view, &enter);
        }
        combo->hidePopup();
        QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                      forward ? Qt::NoModifier : Qt::ShiftModifier);
        QCoreApplication::sendEvent(combo, &tab);
    }

    // Letters typed in quick succession make one search. Its first letter goes to the next item it begins, as the
    // same letter again does; the letters after it look again from the item the search began on, so that a whole
    // name typed over a list whose highlight already stood on it stays there (the pointer resting on an item
    // highlights it as the list opens).
    void highlight(QAbstractItemView *view, const QString &text)
    {
        const bool goesOn = view == view_ && typing_.isValid() && typing_.elapsed() <= QApplication::keyboardInputInterval();
        typing_.start();
        view_ = view;
        const QModelIndex current = view->currentIndex();
        if (!goesOn)
            origin_ = current.isValid() ? current.row() : -1;
        typed_ = goesOn ? typed_ + text : text;
        const bool sameLetter = typed_.size() > 1 && typed_.count(typed_.back()) == typed_.size();
        const QString sought = sameLetter ? QString(typed_.back()) : typed_;
        const int column = current.isValid() ? current.column() : 0;
        int start = 0;
        if (sameLetter || !goesOn)
            start = current.isValid() ? current.row() + 1 : 0;
        else if (origin_ >= 0)
            start = origin_;
        const QModelIndex found = sameLetter ? firstBeginning(view, sought, start, column, Qt::CaseInsensitive)
                                             : firstBeginning(view, sought, start, column, Qt::CaseSensitive);
        const QModelIndex chosen = found.isValid() ? found : firstBeginning(view, sought, start, column, Qt::CaseInsensitive);
        if (chosen.isValid())
            view->setCurrentIndex(chosen);
    }

    // The first enabled item from row START, round to the start of the list, that begins with SOUGHT.
    static QModelIndex firstBeginning(const QAbstractItemView *view, const QString &sought, int start, int column,
                                      Qt::CaseSensitivity cs)
    {
        const QAbstractItemModel *model = view->model();
        const QModelIndex root = view->rootIndex();
        const int rows = model->rowCount(root);
        if (rows == 0)
            return {};
        for (int i = 0; i < rows; ++i) {
            const QModelIndex item = model->index((start + i) % rows, column, root);
            if ((item.flags() & Qt::ItemIsEnabled) && item.data(Qt::DisplayRole).toString().startsWith(sought, cs))
                return item;
        }
        return {};
    }

    QPointer<QAbstractItemView> view_;
    QString typed_;
    int origin_ = -1;  // the row highlighted as the search began
    QElapsedTimer typing_;
};

}  // namespace

void chooseTypedInOpenLists()
{
    platform::installApplicationFilter<ListTyping>("typedChoicesInOpenLists");
}
