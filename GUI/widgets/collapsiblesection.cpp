/*
 * Builds a panel with a header row (fold arrow, title, filler) above a group box that holds option
 * buttons and stays hidden until the arrow is checked. Each button added through the add methods
 * joins one button group under sequential ids from 0. Every toggle in the group passes through
 * onButtonToggled, which re-emits it and, with a parametric title, writes the checked button's
 * text into the title. The exclusive and parametric settings are linked: turning parametric on
 * forces exclusivity, and turning exclusivity off clears parametric.
 */
#include "collapsiblesection.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

CollapsibleSection::CollapsibleSection(QString title, Qt::Orientation orientation) :
    title(title),
    orientation(orientation) {
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    auto* topLayout = new QVBoxLayout(this);
    topLayout->setContentsMargins(0, 0, 0, 0);

    auto* header = new QHBoxLayout;
    foldButton = new QToolButton;
    foldButton->setStyleSheet("QToolButton {border: none;}");
    // Starts unchecked with a right arrow to match the hidden body. Its checked state is the value
    // clicked passes to onHideShowBtnClick as show.
    foldButton->setArrowType(Qt::RightArrow);
    foldButton->setCheckable(true);
    foldButton->setChecked(false);
    titleLabel = new QLabel(title);
    titleLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    // Takes the spare width, so the arrow and the title stay at the left edge.
    auto* filler = new QWidget;
    filler->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    header->addWidget(foldButton);
    header->addWidget(titleLabel);
    header->addWidget(filler);
    topLayout->addLayout(header);

    body = new QGroupBox;
    // The orientation fixes the body layout for good; addClosingSpacer reads it again to pick the
    // spacer's expanding direction.
    if (orientation == Qt::Vertical) {
        bodyLayout = new QVBoxLayout(body);
    } else {
        bodyLayout = new QHBoxLayout(body);
    }
    bodyLayout->setContentsMargins(3, 3, 3, 3);
    bodyLayout->setSpacing(3);
    body->hide();
    topLayout->addWidget(body);

    buttonGroup = new QButtonGroup(this);
    connect(foldButton, &QToolButton::clicked, this, &CollapsibleSection::onHideShowBtnClick);
    // idToggled carries the id given at addButton, which is the counter value from the add
    // methods.
    connect(buttonGroup, &QButtonGroup::idToggled, this, &CollapsibleSection::onButtonToggled);
}

void CollapsibleSection::addRadioButton(QString text, bool checked) {
    auto* button = new QRadioButton(text);
    buttonGroup->addButton(button, nextButtonId++);
    bodyLayout->addWidget(button);
    // Checked only after joining the group, so the toggle reaches onButtonToggled. A new radio
    // button starts unchecked, so passing false emits nothing.
    button->setChecked(checked);
}

void CollapsibleSection::addPushButton(QPushButton* button, bool checked) {
    if (button == nullptr) {
        return;
    }
    const int id = nextButtonId++;
    buttonGroup->addButton(button, id);
    bodyLayout->addWidget(button);
    // Nothing toggles when the state is already the requested one: report it all the same.
    if (button->isChecked() == checked) {
        onButtonToggled(id, checked);
    }
    button->setChecked(checked);
}

void CollapsibleSection::addLayout(QBoxLayout* layout) {
    bodyLayout->addLayout(layout);
}

void CollapsibleSection::addLayout(QGridLayout* layout) {
    bodyLayout->addLayout(layout);
}

// A 1x1 spacer that expands along the layout's direction pushes the earlier items to its start.
void CollapsibleSection::addClosingSpacer() {
    if (orientation == Qt::Vertical) {
        bodyLayout->addItem(new QSpacerItem(1, 1, QSizePolicy::Fixed, QSizePolicy::Expanding));
    } else {
        bodyLayout->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Fixed));
    }
}

// Turning exclusivity off also drops the parametric title, since one title cannot name several
// checked buttons.
void CollapsibleSection::setExclusiveControls(bool exclusive) {
    buttonGroup->setExclusive(exclusive);
    if (!exclusive) {
        parametricTitle = false;
    }
}

// Forcing exclusivity keeps at most one checked button for the title to show.
void CollapsibleSection::setParametricTitle(bool parametric) {
    parametricTitle = parametric;
    if (parametric) {
        buttonGroup->setExclusive(true);
    }
}

// Emits id 0 as checked whether or not a button with that id exists. It disables the fold button,
// so the body's visibility can no longer be changed from the header.
void CollapsibleSection::setSingleOption(QString option) {
    titleLabel->setText(title + ": " + option);
    foldButton->setEnabled(false);
    singleOption = true;
    emit buttonToggled(0, true);
}

bool CollapsibleSection::getSingleOption() const {
    return singleOption;
}

// click() behaves like a user click, toggling and emitting clicked. Ids never handed out, or whose
// button is gone, are ignored.
void CollapsibleSection::onClickButton(int idx) {
    if (isAddedId(idx)) {
        buttonGroup->button(idx)->click();
    }
}

void CollapsibleSection::onCheckButton(int idx, bool checked) {
    if (isAddedId(idx)) {
        buttonGroup->button(idx)->setChecked(checked);
    }
}

// A single-option section keeps whatever enabled state it had.
void CollapsibleSection::onSetEnabled(bool flag) {
    if (!singleOption) {
        setEnabled(flag);
    }
}

void CollapsibleSection::onHideShowBtnClick(bool show) {
    body->setVisible(show);
    foldButton->setArrowType(show ? Qt::DownArrow : Qt::RightArrow);
}

// Also called directly from addPushButton. The title changes only on a check with a known button;
// an uncheck leaves the last checked text in place.
void CollapsibleSection::onButtonToggled(int idx, bool checked) {
    QAbstractButton* button = buttonGroup->button(idx);
    emit buttonToggled(idx, checked);
    if (checked && parametricTitle && button != nullptr) {
        titleLabel->setText(title + ": " + button->text());
    }
}

bool CollapsibleSection::isAddedId(int idx) const {
    // A button deleted by its owner leaves its id behind without a button.
    return idx >= 0 && idx < nextButtonId && buttonGroup->button(idx) != nullptr;
}
