#include "unattendedboxes.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMetaObject>

#include <algorithm>

#include "boxgate.h"
#include "dialogtext.h"
#include "heldrecordings.h"
#include "labbooknote.h"
#include "warningbox.h"

namespace {

// How many windows `widget` is shown over.
int windowsUnder(const QWidget* widget) {
    int n = 0;
    for (const QWidget* w = widget->parentWidget(); w != nullptr; w = w->parentWidget()) {
        n += w->isWindow() ? 1 : 0;
    }
    return n;
}

} // namespace

UnattendedBoxes::UnattendedBoxes(const QString& why, QObject* parent) : QObject(parent), why(why) {
    qApp->installEventFilter(this);
    // What becomes of the held recordings is told once, by the window's last try.
    HeldRecordings::instance().programEnds();
    // The program's own boxes are not even made.
    boxgate::divert([this](const QString& title, const QString& text) { tell(title, text); });
}

UnattendedBoxes::~UnattendedBoxes() {
    boxgate::divert({});
    qApp->removeEventFilter(this);
}

QString UnattendedBoxes::outputText(const QString& why, const QString& title, const QString& text) {
    return QStringLiteral("Not shown, the program ending on %1: \"%2\"\n%3").arg(why, title, text);
}

QString UnattendedBoxes::labbookText(const QString& why, const QString& title, const QString& text) {
    return QStringLiteral("Not shown, the program ending on %1: \"%2\": %3").arg(why, title, text);
}

void UnattendedBoxes::tell(QDialog& box) const {
    tell(box.windowTitle(), dialogText(box));
}

void UnattendedBoxes::tell(const QString& title, const QString& text) const {
    qWarning("%s", qPrintable(outputText(why, title, text)));
    noteInLabbook(labbookText(why, title, text));
}

void UnattendedBoxes::answerOpenBoxes() {
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!popup->close()) {
            break;
        }
    }
    // The box about the held recordings offers what the program would try later: the window's
    // last try replaces it with what became of them.
    if (!HeldRecordings::instance().isEmpty()) {
        closeRetryBox();
    }
    QList<QDialog*> open;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QDialog*>(widget);
        if (box != nullptr && box->isVisible()) {
            open << box;
        }
    }
    // A dialog before the boxes shown over it, as a person reads them.
    std::stable_sort(open.begin(), open.end(),
                     [](const QDialog* a, const QDialog* b) { return windowsUnder(a) < windowsUnder(b); });
    for (QDialog* box : open) {
        tell(*box);
        // As Escape would: a loop the box runs ends, and its caller goes on.
        box->reject();
    }
}

bool UnattendedBoxes::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* box = qobject_cast<QDialog*>(watched);
        if (box != nullptr && box->isWindow() && !box->testAttribute(Qt::WA_DontShowOnScreen)) {
            // Shown now, before the screen has it: it never gets there.
            box->setAttribute(Qt::WA_DontShowOnScreen);
            tell(*box);
            // Once the loop it may start runs, which it does only after this event.
            QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}
