/*
 * Checks a proposed control name against the protocol file's naming rules and against the names of
 * the other controls, and returns the first problem found as a message.
 */
#include "protocolctrlnamerule.h"

#include "protocoldropcontrolitem.h"

QString protocolCtrlNameProblem(const QString& name, const QVector<ProtocolDropControlItem*>* others,
                                const ProtocolDropControlItem* self) {
    if (name.isEmpty()) {
        return QStringLiteral("A control needs a name");
    }
    if (name == QLatin1String("0")) {
        return QStringLiteral("\"0\" cannot name a control");
    }
    if (name.startsWith(QLatin1String("- "))) {
        return QStringLiteral("A control's name cannot begin with \"- \"");
    }
    if (others != nullptr) {
        for (ProtocolDropControlItem* other : *others) {
            // Skipping self lets a control keep its current name when that name is checked again.
            if (other != self && other->getName() == name) {
                return QStringLiteral("Another control is named \"%1\"").arg(name);
            }
        }
    }
    return QString();
}
