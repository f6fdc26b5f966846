#ifndef LOGLINE_H
#define LOGLINE_H

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The prefix of a log line by level; warnings and fatal messages have none.
QString logPrefix(QtMsgType type);

// One line of standard output: the prefix, the message in UTF-8 and a line end.
QByteArray logLine(QtMsgType type, const QString& message);

#endif
