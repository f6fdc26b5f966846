#ifndef ANALYSISBOXES_H
#define ANALYSISBOXES_H

#include <QString>
#include <QStringList>

#include <functional>

// A box the analysis views show: a question with its button texts, or, without buttons, a
// warning (shown through ErrorManager, with its full stop).
struct AnalysisBoxRequest {
    QString text;
    QStringList buttons;
};

// Answers a box: the index of the chosen button, or -1 when the box was closed otherwise (and
// for a warning).
using AnalysisBoxHandler = std::function<int(const AnalysisBoxRequest&)>;

// Every box of the views goes through here, so a test can answer without a modal loop.
int showAnalysisBox(const AnalysisBoxRequest& request);
// An empty handler restores the real boxes.
void setAnalysisBoxHandler(AnalysisBoxHandler handler);

#endif
