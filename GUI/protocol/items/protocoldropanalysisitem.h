#ifndef PROTOCOLDROPANALYSISITEM_H
#define PROTOCOLDROPANALYSISITEM_H

#include <QString>
#include <QVector>

#include "protocoldropitem.h"

class ProtocolCursor;
class ProtocolDropAnalysisItemParam;

// An analysis the protocol asks for, with the protocol cursors that open and close its
// windows: one time point per cursor choice. The item follows the protocol's cursor list as
// cursors come, go and are renumbered, checks that its choice can work, and shows the outcome
// as its row's text and tool tip. The kinds fix the number of time points, the tests that
// follow the common check, and the row text of a choice that works.
class ProtocolDropAnalysisItem : public ProtocolDropItem {
    Q_OBJECT

public:
    ProtocolDropAnalysisItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                             int clamp, int type);
    ~ProtocolDropAnalysisItem() override;

    // "timepointsnum", then one "timepoint" per time point: its choice (0 none, k cursor k).
    bool importKryl(KrylManager* manager, QString tag, KrylStatus_t& status) override;
    bool exportKryl(KrylManager* manager, KrylStatus_t& status) override;
    void openPropertyDialog() override;
    QString getName() override;
    void setStimulusRange(dvkCommLib::RangedMeasurement_t& range) override;

    virtual void initializeWidgets();
    // Only the I/V graph changes its number of time points; the fixed kinds keep theirs.
    virtual void updateTimePointsNum(int count);

    // Keeps the protocol's cursor list (not owned) and lists its new cursors in every time
    // point; choices and the row text stay.
    void addCursors(QVector<ProtocolCursor*>* cursors);
    // `map` holds per old cursor its new 0-based index, -1 when deleted. A time point on a
    // deleted cursor returns to none; the others follow their cursor's new number.
    void removeCursors(QVector<ProtocolCursor*>* cursors, QVector<int> map);
    // Per time point the 0-based index of its cursor in the protocol's list, -1 for none.
    QVector<int> getCursorMapping() const;
    int getTimePointsNum() const;
    ProtocolDropAnalysisItemParam* getTimePoint(int index) const;

    static QString validText();

    // Which ordering tests follow the common check.
    enum class CheckShape_t {
        TwoPoint,  // 1 precedes 2; 1 and 2 share loops
        FourPoint, // 1-2, 2-3, 3-4 in order, then the same three pairs share loops
        Pairwise   // each neighbouring pair of the intervals' time points: order, then loops
    };

    // What a kind fixes. The summary of the fixed kinds is filled with the cursor numbers of
    // the time points in order; the pairwise kind prints one line per interval.
    struct AnalysisKindLook_t {
        ProtocolConsumerType_t consumer;
        int paletteId; // icon
        int timePoints;
        CheckShape_t shape;
        const char* summary;
        const char* title;
        const char* description;
    };

public slots:
    void onSetString() override;
    // Refreshes the row and reports the change; the panel closes only when it is shown.
    void onAcceptPropertyDialog() override;
    // Restores nothing: choices made in the panel stay.
    void onRejectPropertyDialog() override;
    void onUpdateHold(double value) override;
    // Whether the protocol is valid; the row text follows at once.
    void setEnabled(bool enabled);
    // "OK" when the choice can work, else the text the row shows.
    virtual QString onCheckCursorsValidity();

protected:
    // One ordering test between two time points (numbered from 1).
    struct CursorTest {
        bool precedence; // else: the same loops
        int first;
        int second;
    };

    // Sets the kind's look, consumer type and count, then builds the time-point rows.
    void defineKind(const AnalysisKindLook_t& look);
    // The tests after the common check, in order; the first failing one is reported.
    QVector<CursorTest> cursorTests() const;
    // The row text of a choice that works.
    QString summary() const;

    // The common check: enabled, then every time point on a cursor of the list. On success
    // the chosen cursors are taken from the list.
    QString checkTimePoints();
    bool allTimePointsSet() const;
    void setInvalidProtocolToolTip();
    void setMissingCursorsToolTip();
    void setInvalidPrecedenceToolTip();
    void setInvalidLoopsToolTip();
    void setValidToolTip();

    // The cursor number chosen for time point `timePoint` (from 1).
    int cursorNumber(int timePoint) const;
    // Appends time point `number` (from 1) in grid row number + 1.
    void appendTimePoint(int number);
    // Takes time points beyond `count` out of the panel and deletes them.
    void removeTimePointsFrom(int count);
    // Lists the cursors of the held list in every time point.
    void listCursors();

    bool enabled;
    int timePointsNum;
    QVector<ProtocolDropAnalysisItemParam*> timePoints;
    QVector<ProtocolCursor*>* protocolCursors;
    QVector<ProtocolCursor*> chosenCursors;

private:
    QString runCursorTests();
    bool readTimePoints(KrylManager* manager, const QString& tag, KrylStatus_t& status);

    QString summaryFormat;
    CheckShape_t shape;
};

#endif
