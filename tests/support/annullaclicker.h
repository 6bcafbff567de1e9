#pragma once

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

// While alive, "Annulla" is clicked on a progress dialog as soon as one shows, as an impatient user would.
class AnnullaClicker {
public:
    AnnullaClicker()
    {
        QObject::connect(&timer_, &QTimer::timeout, [] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QProgressDialog *>(top); dialog && dialog->isVisible())
                    if (auto *button = dialog->findChild<QPushButton *>(); button && button->isVisible())
                        button->click();
        });
        timer_.start(0);
    }
    AnnullaClicker(const AnnullaClicker &) = delete;
    AnnullaClicker &operator=(const AnnullaClicker &) = delete;

private:
    QTimer timer_;
};
