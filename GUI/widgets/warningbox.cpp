#include "warningbox.h"

#include <QMessageBox>
#include <QPushButton>

void showWarningBox(QWidget* parent, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    box->show();
}

void showRetryBox(QWidget* parent, const QString& text, const std::function<void()>& tryAgain) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, parent);
    QAbstractButton* retry = box->addButton(QStringLiteral("Try again"), QMessageBox::ActionRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(box, &QMessageBox::buttonClicked, box, [retry, tryAgain](QAbstractButton* clicked) {
        if (clicked == retry && tryAgain) {
            tryAgain();
        }
    });
    box->show();
}

void showFinalWarningBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, parent);
    box.exec();
}
