#ifndef MODALSCRIPT_H
#define MODALSCRIPT_H

// Answers the modal dialogs and boxes that open while it lives, in order: step n sees the
// n-th one and may fill and close it; one it leaves open, or any beyond the steps, is
// rejected. Keeps what each showed: a box as its text, any other dialog as its title.
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

class ModalScript {
public:
    using Step = std::function<void(QDialog*)>;

    explicit ModalScript(std::vector<Step> script = {}) : steps(std::move(script)) {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] { answer(); });
        timer.start();
    }

    QStringList seen;

private:
    void answer() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(dialog);
        seen << (box != nullptr ? box->text() : dialog->windowTitle());
        if (next < steps.size() && steps[next]) {
            steps[next](dialog);
        }
        ++next;
        if (dialog->isVisible()) {
            dialog->reject();
        }
    }

    std::vector<Step> steps;
    size_t next = 0;
    QTimer timer;
};

inline void acceptDialog(QDialog* dialog) {
    dialog->accept();
}

#endif
