#include "recordsettings.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>

namespace recordsettings {

const char PathKey[] = "Protocol/Settings/recordPath";
const char NameKey[] = "Protocol/Settings/recordName";
const char AddDateKey[] = "Protocol/Settings/addDate";
const char FormatKey[] = "Protocol/Settings/recordFormat";
const char NamePattern[] = "^[a-zA-Z0-9_ ]*$";
const char DefaultName[] = "file";
const char AbfExtension[] = ".abf";
const char DateSuffixFormat[] = "_yyyy_MM_dd";
const char FirstCounter[] = "_000";

QString defaultRecordPath() {
    return QDir::homePath() + QStringLiteral("/Morvane/Recordings/");
}

bool isValidRecordName(const QString& name) {
    // Anchored as a whole: "$" alone would also let a name end in a line feed.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QString::fromLatin1(NamePattern)));
    return pattern.match(name).hasMatch();
}

int longestRecordName(bool addDate) {
    // Any date takes as many bytes: the format's fields are fixed-width digits.
    const int date = addDate ? QDate(2000, 1, 1).toString(QString::fromLatin1(DateSuffixFormat)).toUtf8().size() : 0;
    return FileNameBytes - date - int(qstrlen(FirstCounter)) - int(qstrlen(AbfExtension));
}

} // namespace recordsettings
