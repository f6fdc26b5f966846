#include "recordsettings.h"

#include <QDir>
#include <QRegularExpression>

namespace recordsettings {

const char PathKey[] = "Protocol/Settings/recordPath";
const char NameKey[] = "Protocol/Settings/recordName";
const char AddDateKey[] = "Protocol/Settings/addDate";
const char FormatKey[] = "Protocol/Settings/recordFormat";
const char NamePattern[] = "^[a-zA-Z0-9_ ]*$";
const char DefaultName[] = "file";

QString defaultRecordPath() {
    return QDir::homePath() + QStringLiteral("/Morvane/Recordings/");
}

bool isValidRecordName(const QString& name) {
    // Anchored as a whole: "$" alone would also let a name end in a line feed.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QString::fromLatin1(NamePattern)));
    return pattern.match(name).hasMatch();
}

} // namespace recordsettings
