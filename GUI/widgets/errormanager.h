#ifndef ERRORMANAGER_H
#define ERRORMANAGER_H

#include "errorcodes.h"
#include "protocolstatus.h"

#include <QMessageBox>
#include <QString>

// Shows an error and its advice in a modal warning box titled "Morvane" while it is being
// constructed; the error text "NONE" (every family's success) shows nothing. Callers make a
// local object; the object itself is never shown.
class ErrorManager : private QMessageBox {
    Q_OBJECT

public:
    ErrorManager(QString error, QString advice);
    ErrorManager(dvkCommLib::ErrorCodes_t code, QString advice);
    explicit ErrorManager(dvkCommLib::ErrorCodes_t code);
    ErrorManager(ProtocolStatus::ProtocolApplicationStatus_t status, QString advice);
    explicit ErrorManager(ProtocolStatus::ProtocolApplicationStatus_t status);
    ErrorManager(ProtocolStatus::ProtocolListStatus_t status, QString advice);
    explicit ErrorManager(ProtocolStatus::ProtocolListStatus_t status);

private:
    static void showBox(const QString& error, const QString& advice);
};

// A device refusal (dvkCommLib::isRefusal) in the box above, at once. Success, and the answer of
// a model that lacks the switch or feature, show nothing.
void reportRefusal(dvkCommLib::ErrorCodes_t code);
// The same for a refusal met while objects are still being built: the box opens once control is
// back in the event loop, so its own loop runs nothing against half-built objects.
void reportRefusalLater(dvkCommLib::ErrorCodes_t code);

#endif
