/*
 * Shows a critical message either through boxgate's diversion or as a modal box that deletes
 * itself when closed. Its "Go to logs" button opens the log folder.
 */
#include "criticalerrorbox.h"

#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "boxgate.h"
#include "messagehandler.h"

void showCriticalErrorBox(const QString& message) {
    const QString text = QStringLiteral("Please report the following error message to Quarnell:");
    // When boxgate::diverted returns true for the title and the joined text (intro, blank line,
    // message), no box is shown.
    if (boxgate::diverted(QStringLiteral("Error detected"), text + QStringLiteral("\n\n") + message)) {
        return;
    }
    auto* box = new QMessageBox;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QStringLiteral("Error detected"));
    box->setText(text);
    box->setInformativeText(message);
    box->setModal(true);
    box->setStandardButtons(QMessageBox::Ok);
    box->setDefaultButton(QMessageBox::Ok);
    // Clicking this button opens the folder and, like Ok, closes the box.
    QPushButton* logs = box->addButton(QStringLiteral("Go to logs"), QMessageBox::AcceptRole);
    QObject::connect(logs, &QPushButton::clicked, &openLogsFolder);
    box->exec();
}

void openLogsFolder() {
    // The path is turned into a local-file URL so that the desktop service opens it in a file
    // browser.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::homePath() + QStringLiteral("/Morvane/Logs/")));
}
