#ifndef SUPPORTCONTACT_H
#define SUPPORTCONTACT_H

#include <QString>

// Where users write for help: named by the error advices and the Support dialog alike.
namespace SupportContact {

inline QString emailAddress() {
    return QStringLiteral("support@morvane.com");
}

} // namespace SupportContact

#endif
