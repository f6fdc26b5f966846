#ifndef TESTS_MODALANSWERER_H
#define TESTS_MODALANSWERER_H

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <utility>

// While it lives, answers every modal dialog that opens: `inspect` sees it, then the dialog
// is rejected unless `inspect` closed it. No test blocks in a dialog's event loop.
class ModalAnswerer {
public:
    using Inspect = std::function<void(QDialog*)>;

    // A patient answerer leaves a dialog to the others for one poll: when a busy thread makes
    // every timer late, a slow catch-all must not take a box before the test's own answerer.
    explicit ModalAnswerer(Inspect inspectDialog = {}, int pollMs = 5, bool patient = false)
        : inspect(std::move(inspectDialog)), patient(patient) {
        timer.setInterval(pollMs);
        QObject::connect(&timer, &QTimer::timeout, [this] { answer(); });
        timer.start();
    }

    int answered() const { return count; }
    // Dialogs `keep` picks are inspected once and left open: a test sees what they block.
    void leaveOpen(std::function<bool(QDialog*)> pick) { keep = std::move(pick); }

private:
    void answer() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        if (keep && keep(dialog)) {
            if (dialog != kept) {
                kept = dialog;
                count++;
                if (inspect) {
                    inspect(dialog);
                }
            }
            return;
        }
        if (patient && dialog != seen) {
            seen = dialog;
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
    const bool patient;
    QPointer<QDialog> seen;
    std::function<bool(QDialog*)> keep;
    QPointer<QDialog> kept;
    QTimer timer;
    int count = 0;
};

#endif
