#ifndef PROTOCOLITEMVALUEKEYS_H
#define PROTOCOLITEMVALUEKEYS_H

#include <QString>
#include <QVector>

#include "kryltypes.h"

class KrylManager;
class ProtocolDropItemParam;
class QCheckBox;

// The depth-4 keys of one item section: value keys, each followed by its link key (the value
// key followed by "ctrl", holding the linked control's name, "- " and the name when negated,
// or "0"), and boolean keys backed by a flag and its check box. Stimulus and loop items read
// and write their values through it.
class ProtocolItemValueKeys {
public:
    // A real or an integer parameter, in the order the keys are written.
    void addValue(const QString& key, ProtocolDropItemParam* param);
    void addBool(const QString& key, bool* flag, QCheckBox* box);

    // Reads keys below `itemTag` until the item ends; keys come in any order, the last of a
    // repeated key wins. True once the walk finds no further key (the caller judges the
    // status it left); false with status 10 at an unknown key, a value key without its link
    // key, or any value that cannot be read, so a damaged file never loads as success.
    bool read(KrylManager* manager, const QString& itemTag, KrylStatus_t& status) const;
    // Writes the keys of the shown parameters and of the enabled check boxes.
    void write(KrylManager* manager) const;

    static constexpr int KeyDepth = KrylItemKeyDepth;

private:
    struct ValueKey {
        QString key;
        ProtocolDropItemParam* param;
    };
    struct BoolKey {
        QString key;
        bool* flag;
        QCheckBox* box;
    };

    bool readValue(KrylManager* manager, const QString& itemTag, const ValueKey& entry, KrylStatus_t& status) const;
    bool readBool(KrylManager* manager, const BoolKey& entry, KrylStatus_t& status) const;

    QVector<ValueKey> values;
    QVector<BoolKey> bools;
};

#endif
