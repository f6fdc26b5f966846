#include "unattendedboxes.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>

#include "boxgate.h"
#include "labbookappend.h"

namespace {

// What a person would have read: a message box's texts, or else the labels of the dialog.
QString textOf(QDialog& box) {
    QStringList parts;
    if (auto* message = qobject_cast<QMessageBox*>(&box)) {
        parts << message->text() << message->informativeText() << message->detailedText();
    } else {
        for (const QLabel* label : box.findChildren<QLabel*>()) {
            parts << label->text().trimmed();
        }
    }
    parts.removeAll(QString());
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace

UnattendedBoxes::UnattendedBoxes(const QString& why, QObject* parent) : QObject(parent), why(why) {
    qApp->installEventFilter(this);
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
    tell(box.windowTitle(), textOf(box));
}

void UnattendedBoxes::tell(const QString& title, const QString& text) const {
    qWarning("%s", qPrintable(outputText(why, title, text)));
    const QString failed = LabbookAppend::note(labbookText(why, title, text));
    if (!failed.isEmpty()) {
        qWarning("The labbook could not take it: %s", qPrintable(failed));
    }
}

void UnattendedBoxes::answerOpenBoxes() {
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!popup->close()) {
            break;
        }
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QDialog*>(widget);
        if (box != nullptr && box->isVisible()) {
            tell(*box);
            // As Escape would: a loop the box runs ends, and its caller goes on.
            box->reject();
        }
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
