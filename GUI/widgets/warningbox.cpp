#include "warningbox.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "boxgate.h"

namespace {
// The one box about what the program holds, while it is shown.
QPointer<QMessageBox> retryBox;
} // namespace

void showWarningBox(QWidget* parent, const QString& text) {
    if (boxgate::diverted(QStringLiteral("Warning"), text)) {
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    box->show();
}

void showRetryBox(QWidget* parent, const QString& text, const std::function<void()>& tryAgain) {
    // One box: a newer text replaces the one shown, never a stack of them.
    closeRetryBox();
    if (boxgate::diverted(QStringLiteral("Warning"), text)) {
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, parent);
    QAbstractButton* retry =
        tryAgain ? box->addButton(QStringLiteral("Try again"), QMessageBox::ActionRole) : nullptr;
    box->setAttribute(Qt::WA_DeleteOnClose);
    // What it tells of may take a while to mend: meanwhile the window, its Stop among all,
    // stays usable.
    box->setWindowModality(Qt::NonModal);
    QObject::connect(box, &QMessageBox::finished, box, [box, retry, tryAgain] {
        // Closed first, so that the box the try brings is a new one.
        if (retryBox == box) {
            retryBox = nullptr;
        }
        if (retry != nullptr && box->clickedButton() == retry) {
            tryAgain();
        }
    });
    retryBox = box;
    box->show();
}

void closeRetryBox() {
    if (QMessageBox* box = retryBox) {
        retryBox = nullptr;
        // Without its answer: "Try again" is not pressed by closing it.
        // (A message box without an escape button ignores close().)
        QObject::disconnect(box, &QMessageBox::finished, nullptr, nullptr);
        box->hide();
        box->deleteLater();
    }
}

void showFinalWarningBox(QWidget* parent, const QString& text) {
    if (boxgate::diverted(QStringLiteral("Warning"), text)) {
        return;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, parent);
    box.exec();
}
