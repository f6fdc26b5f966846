#ifndef APPVERSION_H
#define APPVERSION_H

#include <QString>

// The program's name and version as users see them.
namespace AppVersion {

constexpr int Major = 1;
constexpr int Minor = 2;
constexpr int Patch = 23;

inline QString productName() {
    return QStringLiteral("Morvane");
}

inline QString versionText() {
    return QStringLiteral("%1.%2.%3").arg(Major).arg(Minor).arg(Patch);
}

} // namespace AppVersion

#endif
