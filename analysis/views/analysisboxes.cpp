/*
 * Routes every analysis-view box through one handler: a function set by setAnalysisBoxHandler
 * answers it, otherwise a real message box does, or ErrorManager for a request without buttons.
 */
#include "analysisboxes.h"

#include "errormanager.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

int showRealBox(const AnalysisBoxRequest& request) {
    if (request.buttons.isEmpty()) {
        ErrorManager(request.text, QString());
        return -1;
    }
    QMessageBox box;
    box.setText(request.text);
    QList<QPushButton*> buttons;
    for (const QString& text : request.buttons) {
        buttons.append(box.addButton(text, QMessageBox::NoRole));
    }
    box.exec();
    // indexOf gives -1 when the box closed without one of the added buttons.
    return buttons.indexOf(static_cast<QPushButton*>(box.clickedButton()));
}

AnalysisBoxHandler& handler() {
    // A function-local static, created on first use.
    static AnalysisBoxHandler current;
    return current;
}

} // namespace

int showAnalysisBox(const AnalysisBoxRequest& request) {
    if (handler()) {
        return handler()(request);
    }
    return showRealBox(request);
}

void setAnalysisBoxHandler(AnalysisBoxHandler newHandler) {
    handler() = std::move(newHandler);
}
