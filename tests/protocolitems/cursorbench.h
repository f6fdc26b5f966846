#ifndef CURSORBENCH_H
#define CURSORBENCH_H

// Protocol cursors on a hand-built time line, handed to analysis items as the preview hands
// them its cursor list, and the choices of an item's time points.
#include <QComboBox>
#include <QVector>
#include <initializer_list>

#include "../plots/protocolcursortestsupport.h"
#include "protocoldropanalysisitem.h"
#include "protocoldropanalysisitemparam.h"

// One gap-free sweep: items 0 to 7 once each (100 ms), then a loop of 4 passes of item 8 and,
// after it, a loop of 3 passes of item 9.
class CursorBench {
public:
    CursorBench() {
        std::vector<Occurrence> sweep;
        for (int item = 0; item < 8; ++item) {
            sweep.push_back({item, 0, 1, 0, 100});
        }
        for (int rep = 0; rep < 4; ++rep) {
            sweep.push_back({8, rep, 4, 0, 50});
        }
        for (int rep = 0; rep < 3; ++rep) {
            sweep.push_back({9, rep, 3, 1, 20});
        }
        line = timeLine(1, sweep);
    }
    ~CursorBench() { qDeleteAll(cursors); }
    CursorBench(const CursorBench&) = delete;
    CursorBench& operator=(const CursorBench&) = delete;

    // The next cursor, 10 ms into the first pass of `item`, on every pass of its loop.
    ProtocolCursor* addCursorOn(int item) {
        auto* cursor = new ProtocolCursor(nullptr, nullptr, 0.0, cursors.size() + 1);
        cursor->setSection(line->getSectionByItem(item, 0, 0), 10.0, ProtocolTypeGapFree);
        cursors.append(cursor);
        return cursor;
    }
    void addCursorsOn(std::initializer_list<int> items) {
        for (int item : items) {
            addCursorOn(item);
        }
    }

    // Deletes cursor `number` as the preview plot does; answers the old-to-new index map.
    QVector<int> deleteCursor(int number) {
        QVector<int> map;
        for (int i = 0; i < cursors.size(); ++i) {
            map.append(i < number - 1 ? i : (i == number - 1 ? -1 : i - 1));
        }
        delete cursors.takeAt(number - 1);
        for (int i = number - 1; i < cursors.size(); ++i) {
            cursors[i]->setCursorIdx(i + 1);
        }
        return map;
    }

    QVector<ProtocolCursor*> cursors;
    std::unique_ptr<ProtocolSections> line;
};

// Time point i + 1 takes the entry of cursor numbers[i] (0: none), as the user picks it;
// numbers beyond the item's time points are left over.
inline void chooseCursors(ProtocolDropAnalysisItem* item, std::initializer_list<int> numbers) {
    int index = 0;
    for (int number : numbers) {
        if (index < item->getTimePointsNum()) {
            item->getTimePoint(index++)->getTimePointWidget()->setCurrentIndex(number);
        }
    }
}

inline QVector<int> choices(const ProtocolDropAnalysisItem* item) {
    QVector<int> out;
    for (int i = 0; i < item->getTimePointsNum(); ++i) {
        out.append(item->getTimePoint(i)->getCursorIdx());
    }
    return out;
}

// Tool tips of the analysis rows.
const char* const invalidProtocolTip = "A valid protocol is mandatory to use analysis";
const char* const missingCursorsTip = "One or more of the required cursors\nhaven't been set for this analysis";
const char* const precedenceTip = "This analysis can execute correctly\nonly if cursors are in a given order.\nNote "
                                  "that wrong cursors order may be due\nto cursors repetition or sweep properties";
const char* const loopsTip = "This analysis can execute correctly\nonly if some cursors are activated\nwithin the "
                             "same loops. This means, for\nexample, the if one cursor is active\non all repetitions, "
                             "a coupled cursor\ncan't be active only on 1 repetition.";

#endif
