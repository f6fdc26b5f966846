#ifndef PROTOCOLCTRLNAMERULE_H
#define PROTOCOLCTRLNAMERULE_H

#include <QString>
#include <QVector>

class ProtocolDropControlItem;

// Protocol files name a parameter's control by its name, "- " and the name for a negated
// link, and "0" for none; so a name a user gives a control must be unique, not empty, not
// "0" and must not begin with "- ". Answers why `name` cannot be given to `self` beside
// `others`, or an empty text when it can.
QString protocolCtrlNameProblem(const QString& name, const QVector<ProtocolDropControlItem*>* others,
                                const ProtocolDropControlItem* self);

#endif
