#ifndef CURSORSMANAGER_H
#define CURSORSMANAGER_H

#include <QObject>
#include <QVector>

#include <memory>

#include "analysiscursor.h"
#include "triggercursor.h"

class AnalysisProtocolItemDropList;
class ProtocolCursor;
class ProtocolDropAnalysisItem;
class ProtocolPlot;
class ProtocolWidget;

// Turns the preview plot's protocol cursors into the typed analysis cursors and the trigger
// events a run needs, pushes both into the protocol after every change of the cursors, and
// keeps the editor's analysis items told of added, edited and removed cursors.
class CursorsManager : public QObject {
    Q_OBJECT

public:
    CursorsManager(ProtocolPlot* plot, unsigned int maxOutputTriggers);

    void setProtocol(ProtocolWidget* protocol);
    void setAnalysisPidl(AnalysisProtocolItemDropList* list);
    void enableAnalysis(bool enabled);
    // Rebuilds both lists from the plot's cursors.
    void interpretCursors();

    const QVector<std::shared_ptr<AnalysisCursor>>& getAnalysisCursors() const;
    const QVector<std::shared_ptr<TriggerCursor>>& getTriggerCursors() const;

public slots:
    void onAddCursors();
    void onUpdateCursors();
    void onRemoveCursors(QVector<int> cursorsMap);
    void onRequestCursors(ProtocolDropAnalysisItem* item);

private:
    void refreshCursors();

    ProtocolPlot* plot;
    unsigned int maxOutputTriggers;
    ProtocolWidget* protocol = nullptr;
    AnalysisProtocolItemDropList* analysisList = nullptr;
    QVector<ProtocolCursor*>* cursors = nullptr;
    // Shared with the protocol, which holds them until the next push.
    QVector<std::shared_ptr<AnalysisCursor>> analysisCursors;
    QVector<std::shared_ptr<TriggerCursor>> triggerCursors;
};

#endif
