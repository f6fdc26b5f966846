#ifndef TESTS_MODALANSWERER_H
#define TESTS_MODALANSWERER_H

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <utility>

// While it lives, answers every modal dialog that opens: `inspect` sees it, then the dialog
// is rejected unless `inspect` closed it. No test blocks in a dialog's event loop.
class ModalAnswerer {
public:
    using Inspect = std::function<void(QDialog*)>;

    explicit ModalAnswerer(Inspect inspectDialog = {}, int pollMs = 5) : inspect(std::move(inspectDialog)) {
        timer.setInterval(pollMs);
        QObject::connect(&timer, &QTimer::timeout, [this] { answer(); });
        timer.start();
    }

    int answered() const { return count; }

private:
    void answer() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        count++;
        if (inspect) {
            inspect(dialog);
        }
        if (dialog->isVisible()) {
            dialog->reject();
        }
    }

    Inspect inspect;
    QTimer timer;
    int count = 0;
};

#endif
