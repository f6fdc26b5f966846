/*
 * Shows error boxes for the three result-code families by turning each code into its error and
 * advice texts and passing them to one shared static routine. That routine builds the box text,
 * skips it when empty or diverted by boxgate, and otherwise opens a blocking warning with no
 * parent. The free functions act only on device refusals, showing them either at once or from a
 * zero-delay timer.
 */
#include "errormanager.h"

#include "boxgate.h"
#include "errortexts.h"

#include <QTimer>

ErrorManager::ErrorManager(QString error, QString advice) {
    showBox(error, advice);
}

ErrorManager::ErrorManager(dvkCommLib::ErrorCodes_t code, QString advice) {
    showBox(commLibCode2error(code), advice);
}

// The one-argument forms take their advice from the code's own table.
ErrorManager::ErrorManager(dvkCommLib::ErrorCodes_t code) : ErrorManager(code, commLibCode2info(code)) {}

ErrorManager::ErrorManager(ProtocolStatus::ProtocolApplicationStatus_t status, QString advice) {
    showBox(protocolManagerCode2error(status), advice);
}

ErrorManager::ErrorManager(ProtocolStatus::ProtocolApplicationStatus_t status)
    : ErrorManager(status, protocolManagerCode2info(status)) {}

ErrorManager::ErrorManager(ProtocolStatus::ProtocolListStatus_t status, QString advice) {
    showBox(protocolListCode2error(status), advice);
}

ErrorManager::ErrorManager(ProtocolStatus::ProtocolListStatus_t status) : ErrorManager(status, protocolListCode2info(status)) {}

void ErrorManager::showBox(const QString& error, const QString& advice) {
    const QString text = errorBoxText(error, advice);
    // Empty text means a "NONE" error; when boxgate::diverted returns true, the box is not opened.
    if (text.isEmpty() || boxgate::diverted(QStringLiteral("Morvane"), text)) {
        return;
    }
    QMessageBox::warning(nullptr, QStringLiteral("Morvane"), text, QMessageBox::Ok);
}

void reportRefusal(dvkCommLib::ErrorCodes_t code) {
    if (dvkCommLib::isRefusal(code)) {
        ErrorManager box(code);
    }
}

void reportRefusalLater(dvkCommLib::ErrorCodes_t code) {
    if (!dvkCommLib::isRefusal(code)) {
        return;
    }
    // The code is captured by value, so the caller can return and finish before the box appears.
    QTimer::singleShot(0, [code] { ErrorManager box(code); });
}
