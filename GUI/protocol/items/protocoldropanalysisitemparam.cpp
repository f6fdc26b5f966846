/*
 * Holds one time point: a label and a combo box whose entry 0 means no cursor and whose entry k
 * reads "Cursor k", so the current index is the chosen cursor number. addCursors grows the list of
 * entries, and removeCursors renames or drops entries through a map of new indexes. Both widgets
 * sit behind QPointers, so the destructor can tell whether a panel or the owning item already
 * deleted them.
 */
#include "protocoldropanalysisitemparam.h"

#include <QComboBox>
#include <QLabel>

namespace {

QString cursorText(int number) {
    return QStringLiteral("Cursor %1").arg(number);
}

} // namespace

ProtocolDropAnalysisItemParam::ProtocolDropAnalysisItemParam(QString name)
    : QObject(nullptr), nameLabel(new QLabel(name)), timePointBox(new QComboBox) {
    timePointBox->addItem(QStringLiteral("<No cursor selected>"));
}

ProtocolDropAnalysisItemParam::~ProtocolDropAnalysisItemParam() {
    if (nameLabel != nullptr && nameLabel->parent() == nullptr) {
        delete nameLabel;
    }
    if (timePointBox != nullptr && timePointBox->parent() == nullptr) {
        delete timePointBox;
    }
}

QLabel* ProtocolDropAnalysisItemParam::getNameWidget() const {
    return nameLabel;
}

QComboBox* ProtocolDropAnalysisItemParam::getTimePointWidget() const {
    return timePointBox;
}

int ProtocolDropAnalysisItemParam::getCursorIdx() const {
    return timePointBox->currentIndex();
}

// Appends until the count exceeds n: from 1 entry with n = 3 it adds "Cursor 1" to "Cursor 3",
// giving 4 entries.
void ProtocolDropAnalysisItemParam::addCursors(int n) {
    while (timePointBox->count() <= n) {
        timePointBox->addItem(cursorText(timePointBox->count()));
    }
}

void ProtocolDropAnalysisItemParam::removeCursors(QVector<int> indexMap) {
    const int entries = timePointBox->count();
    // With fewer than 2 entries no cursor is listed, so there is nothing to map.
    if (entries < 2) {
        return;
    }
    const int selected = timePointBox->currentIndex();
    int mapIdx = indexMap.size() - 1;
    // Walks backwards so that removing an entry never shifts entries still to be visited. For
    // none, C1, C2, C3 with map {0, −1, 1}: entry 3 gets "Cursor 2", entry 2 is removed, and entry
    // 1 stays "Cursor 1".
    for (int entry = entries - 1; entry >= 1 && mapIdx >= 0; entry--, mapIdx--) {
        const int newIdx = indexMap[mapIdx];
        if (newIdx < 0) {
            // A removed selection is moved to none first, so the choice ends at none rather than
            // on some other cursor.
            if (entry == selected) {
                timePointBox->setCurrentIndex(0);
            }
            timePointBox->removeItem(entry);
        } else {
            timePointBox->setItemText(entry, cursorText(newIdx + 1));
        }
    }
}
