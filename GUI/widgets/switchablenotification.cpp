/*
 * A dialog that decides at construction whether it is silenced. The value stored under the key,
 * which defaults to true and means "show", is read in the constructor, and exec returns Accepted
 * without showing when that value is false and the notice is switchable. OK runs onAccept, which
 * writes the inverse of the checkbox under the same key. setSwitchable changes both whether exec
 * skips the dialog and whether onAccept writes.
 */
#include "switchablenotification.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QVBoxLayout>

SwitchableNotification::SwitchableNotification(QWidget* parent, QString settingsKey, bool switchable, QString title,
                                               QString text, QString details) :
    QDialog(parent),
    settingsKey(settingsKey),
    switchable(switchable),
    doNotShowAgain(new QCheckBox("Do not show this again")) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    if (!text.isEmpty()) {
        layout->addWidget(new QLabel(text));
    }
    if (!details.isEmpty()) {
        addDetails(layout, details);
    }
    layout->addWidget(doNotShowAgain);

    auto* buttonRow = new QHBoxLayout;
    auto* filler = new QWidget;
    filler->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    auto* ok = new QPushButton("OK");
    ok->setCheckable(false);
    ok->setDefault(true);
    buttonRow->addWidget(filler);
    buttonRow->addWidget(ok);
    layout->addLayout(buttonRow);
    connect(ok, &QPushButton::clicked, this, &SwitchableNotification::onAccept);

    // suppressed is set only when the notice is switchable at construction. A notice built
    // non-switchable and later made switchable therefore still shows.
    if (!QSettings().value(settingsKey, true).toBool() && switchable) {
        suppressed = true;
        hide();
    }
}

void SwitchableNotification::setSwitchable(bool switchable) {
    this->switchable = switchable;
}

int SwitchableNotification::exec() {
    if (suppressed && switchable) {
        return QDialog::Accepted;
    }
    // The checkbox shows only when a choice can be stored. A suppressed notice that reaches this
    // line has since been made non-switchable, so its checkbox stays hidden.
    doNotShowAgain->setVisible(switchable && !suppressed);
    return QDialog::exec();
}

void SwitchableNotification::onAccept() {
    if (switchable) {
        QSettings().setValue(settingsKey, !doNotShowAgain->isChecked());
    }
    accept();
}

void SwitchableNotification::addDetails(QVBoxLayout* layout, QString details) {
    auto* scroll = new QScrollArea;
    scroll->setWidget(new QLabel(details));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    // Widen the area by the bar when it shows, so the text never needs horizontal scrolling.
    QScrollBar* bar = scroll->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, scroll, [scroll, bar](int min, int max) {
        int width = scroll->sizeHint().width();
        if (max > min) {
            width += bar->width();
        }
        scroll->setMinimumWidth(width);
    });
    layout->addWidget(scroll);
}
