/*
 * At startup, takes the recordings an earlier run still held when it died. It logs one warning for
 * all of them, notes each in the labbook, and defers a box over the window.
 */
#include "lostrecordings.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "heldrecord.h"
#include "labbooknote.h"
#include "warningbox.h"

void tellRecordingsLostLastRun(QWidget& window) {
    const std::vector<heldrecord::Held_t> lost = heldrecord::take();
    if (lost.empty()) {
        return;
    }
    const QString text = heldrecord::lostText(lost);
    qWarning("%s", qPrintable(text));
    for (const heldrecord::Held_t& h : lost) {
        // The labbook's last word on it was that the program holds it.
        noteInLabbook(heldrecord::lostNote(h));
    }
    QPointer<QWidget> over(&window);
    // The zero-delay shot runs once the event loop does. With the window as context it is dropped
    // if the window goes first.
    QTimer::singleShot(0, &window, [over, text] { showWarningBox(over, text); });
}
