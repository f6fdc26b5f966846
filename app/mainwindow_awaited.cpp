// Causes whose flows wait for the device's answer: the firmware reset and the offset
// compensation. Without an answer in time the flow unwinds, so the docks never stay disabled.
#include "mainwindow.h"

#include <QtGlobal>

#include "answerdeadline.h"
#include "errormanager.h"

void MainWindow::raiseAwaitedCause(GlbGuiControlsDisabler_t cause) {
    disablerCauses[static_cast<size_t>(cause)] = true;
    answerDeadline(cause)->start();
    enableGuiControls();
}

void MainWindow::lowerCause(GlbGuiControlsDisabler_t cause) {
    disablerCauses[static_cast<size_t>(cause)] = false;
    AnswerDeadline* deadline = answerDeadlines[static_cast<size_t>(cause)];
    if (deadline != nullptr) {
        deadline->stop();
    }
}

AnswerDeadline* MainWindow::answerDeadline(GlbGuiControlsDisabler_t cause) {
    AnswerDeadline*& deadline = answerDeadlines[static_cast<size_t>(cause)];
    if (deadline == nullptr) {
        deadline = new AnswerDeadline(this);
        connect(deadline, &AnswerDeadline::expired, this, [this, cause] { onAnswerMissing(cause); });
    }
    return deadline;
}

void MainWindow::onAnswerMissing(GlbGuiControlsDisabler_t cause) {
    // The answer may have come in the meantime, or the device gone with its docks.
    if (!disablerCauses[static_cast<size_t>(cause)] || commLibs.empty() || session == nullptr) {
        return;
    }
    const int seconds = answerDeadline(cause)->interval() / 1000;
    if (cause == DisablerFwReset) {
        qWarning("No answer from the device to the firmware reset within %d s: the controls are sent again "
                 "and enabled.",
                 seconds);
        // The reset was sent: the device may well have reset and lost its settings.
        endFirmwareReset();
    } else {
        qWarning("No answer from the device to the offset compensation within %d s: the controls are "
                 "enabled again.",
                 seconds);
        endOffsetFlow();
    }
}

void MainWindow::showRefusal(dvkCommLib::ErrorCodes_t code) {
    ErrorManager box(code);
}
