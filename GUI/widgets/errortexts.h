#ifndef ERRORTEXTS_H
#define ERRORTEXTS_H

#include "errorcodes.h"
#include "protocolstatus.h"

#include <QString>

// What failed (error) and what to do about it (advice) for each result code; a code that
// none of the tables lists gives two empty texts. Success gives the error text "NONE".
QString commLibCode2error(dvkCommLib::ErrorCodes_t code);
QString commLibCode2info(dvkCommLib::ErrorCodes_t code);
QString protocolManagerCode2error(ProtocolStatus::ProtocolApplicationStatus_t status);
QString protocolManagerCode2info(ProtocolStatus::ProtocolApplicationStatus_t status);
// The texts that name a program protocol file follow the home folder at call time.
QString protocolListCode2error(ProtocolStatus::ProtocolListStatus_t status);
QString protocolListCode2info(ProtocolStatus::ProtocolListStatus_t status);

// The text of the box that shows an error and its advice; empty when the error is "NONE"
// (no box). Any other error gives at least ".".
QString errorBoxText(const QString& error, const QString& advice);

#endif
