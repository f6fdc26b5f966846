#ifndef MODALSCRIPT_H
#define MODALSCRIPT_H

// Answers the modal dialogs and boxes that open while it lives, in order: step n sees the
// n-th one and may fill and close it; one it leaves open, or any beyond the steps, is
// rejected. Keeps what each showed: a box as its text, any other dialog as its title.
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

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

// Answers a file chooser with `path` as a person types it: its own selection waits for its
// file model, which fills in on another thread, and may still be empty when the answer comes.
inline void answerFileChooser(QDialog* dialog, const QString& path) {
    auto* chooser = qobject_cast<QFileDialog*>(dialog);
    QLineEdit* name = chooser != nullptr ? chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    if (name == nullptr) {
        ADD_FAILURE() << "not a file chooser: " << dialog->windowTitle().toStdString();
        return;
    }
    name->setText(path);
    dialog->accept();
}

#endif
