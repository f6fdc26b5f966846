/*
 * Shows one of two pictures, each scaled to 20 pixels high, for the on and off states. A mouse
 * press or click() toggles the state and emits clicked, while setChecked changes it without a
 * signal.
 */
#include "activationbutton.h"

namespace {

constexpr int PictureHeight = 20;

QPixmap loadPicture(const QString& path) {
    return QPixmap(path).scaledToHeight(PictureHeight, Qt::SmoothTransformation);
}

} // namespace

ActivationButton::ActivationButton(QWidget* parent) :
    QLabel(parent),
    onPicture(loadPicture(":/imgs/activation button on.png")),
    offPicture(loadPicture(":/imgs/activation button off.png")) {
    setPixmap(offPicture);
    // The widget takes the off picture's size; the on picture has the same height after scaling,
    // but its width is not taken into account.
    setFixedSize(offPicture.size());
}

bool ActivationButton::isActivated() const {
    return activated;
}

void ActivationButton::click() {
    click(!activated);
}

void ActivationButton::click(bool flag) {
    setChecked(flag);
    // The state changes before the signal, so handlers that read isActivated see the new value.
    emit clicked(flag);
}

void ActivationButton::setChecked(bool flag) {
    activated = flag;
    showState();
}

void ActivationButton::mousePressEvent(QMouseEvent*) {
    click();
}

void ActivationButton::showState() {
    setPixmap(activated ? onPicture : offPicture);
}
