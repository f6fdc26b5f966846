// The property dialog of a protocol cursor and the reactions of its controls.
#include "protocolcursor.h"

#include "cursordevicelimits.h"
#include "protocolsection.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItem>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <limits>

namespace {

// Minimum widths in pixels of the number boxes and the navigation buttons.
const int BoxMinimumWidth = 70;
const int NavigationMinimumWidth = 40;

// Number boxes are 1-based: 1 to maximum.
QSpinBox* numberBox(int maximum, int value) {
    auto* box = new QSpinBox;
    box->setRange(1, maximum);
    box->setValue(value);
    box->setSingleStep(1);
    box->setMinimumWidth(BoxMinimumWidth);
    return box;
}

// A choice row: combo (stretch 1), "#" and the number box (stretch 1).
QGroupBox* choiceGroup(const QString& title, QComboBox* combo, QSpinBox* box) {
    auto* group = new QGroupBox(title);
    auto* row = new QHBoxLayout(group);
    row->addWidget(combo, 1);
    row->addWidget(new QLabel(QStringLiteral("#")), 0);
    row->addWidget(box, 1);
    return group;
}

// Order matches Choice_t, as the combo index is stored as the choice.
const QStringList& choiceTexts() {
    static const QStringList texts{QStringLiteral("All"), QStringLiteral("Last"), QStringLiteral("Select one")};
    return texts;
}

} // namespace

void ProtocolCursor::initializePropertyDialog() {
    // No parent: a top-level window, deleted by the destructor.
    propertyDialog = new QDialog(nullptr);
    // A title bar without the close button, so the dialog closes through its buttons or Escape.
    propertyDialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    propertyDialog->setWindowModality(Qt::ApplicationModal);
    propertyDialog->setWindowTitle(QStringLiteral("Cursor %1 properties").arg(cursorIdx));
    auto* layout = new QVBoxLayout(propertyDialog);

    // The protocol time step sets the delay's decimals and arrow step; a step of 0 or less keeps
    // the box's default step.
    const double stepMs = protocolTimeStepMs(lib);
    locationCombo = new QComboBox;
    delayBox = new QDoubleSpinBox;
    delayBox->setDecimals(timeStepDecimals(stepMs));
    // No real maximum until a binding calls setMaxDuration.
    delayBox->setRange(0.0, std::numeric_limits<double>::max());
    if (stepMs > 0.0) {
        delayBox->setSingleStep(stepMs);
    }
    delayBox->setValue(locationDelay);
    delayBox->setMinimumWidth(BoxMinimumWidth);
    auto* locationGroup = new QGroupBox(QStringLiteral("Location"));
    auto* locationRow = new QHBoxLayout(locationGroup);
    locationRow->addWidget(locationCombo, 1);
    locationRow->addWidget(delayBox, 1);
    locationRow->addWidget(new QLabel(QStringLiteral("ms")), 0);
    // Connected before the entries go in, so the first entry reports index 0 (without a
    // section the reaction changes nothing).
    connect(locationCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ProtocolCursor::onLocationTypeChanged);
    locationCombo->addItems({QStringLiteral("from item start"), QStringLiteral("to item end")});
    layout->addWidget(locationGroup);

    repetitionCombo = new QComboBox;
    // Filled before the connections below: their reactions use repetitionBox, which does not exist
    // yet.
    repetitionCombo->addItems(choiceTexts());
    repetitionCombo->setCurrentIndex(ChoiceAll);
    repetitionType = ChoiceAll;
    // Caches the Last entry's item.
    getLastRepComboItem();
    repetitionBox = numberBox(INT_MAX, repetitionNumber);
    // Only Select one enables the number box.
    repetitionBox->setEnabled(false);
    layout->addWidget(choiceGroup(QStringLiteral("Repetitions"), repetitionCombo, repetitionBox));
    connect(repetitionCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ProtocolCursor::onRepetitionTypeChanged);
    connect(repetitionBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &ProtocolCursor::onRepetitionIdxChanged);

    sweepCombo = new QComboBox;
    // Filled before connecting, for the same reason as the repetitions.
    sweepCombo->addItems(choiceTexts());
    sweepCombo->setCurrentIndex(ChoiceAll);
    sweepType = ChoiceAll;
    sweepBox = numberBox(INT_MAX, sweepNumber);
    sweepBox->setEnabled(false);
    sweepsGroup = choiceGroup(QStringLiteral("Sweeps"), sweepCombo, sweepBox);
    // protocolType still holds its default here, so the group stays hidden until an episodic
    // binding.
    sweepsGroup->setVisible(protocolType == ProtocolTypeEpisodic);
    layout->addWidget(sweepsGroup);
    connect(sweepCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ProtocolCursor::onSweepTypeChanged);
    connect(sweepBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &ProtocolCursor::onSweepIdxChanged);

    triggerCombo = new QComboBox;
    // The box ranges over the device's output triggers, at least 1.
    triggerBox = numberBox(std::max(1, outputTriggersCount(lib)), triggerNumber);
    layout->addWidget(choiceGroup(QStringLiteral("Digital trigger output"), triggerCombo, triggerBox));
    // As for the location: the first entry reports index 0 and disables the trigger box.
    connect(triggerCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ProtocolCursor::onTriggerTypeChanged);
    triggerCombo->addItems({QStringLiteral("None"), QStringLiteral("Rising"), QStringLiteral("Falling")});

    auto* navigationGroup = new QGroupBox(QStringLiteral("Navigation panel"));
    auto* navigationRow = new QHBoxLayout(navigationGroup);
    // Targets are 0-based cursor indexes computed at click time, so a renumbered cursor navigates
    // from its new number; cursorIdx itself is 1-based. For cursor 3, < asks for 1 (cursor 2) and
    // > for 3 (cursor 4); for cursor 1, < gives -1, the value the signal uses for the last cursor.
    const auto addNavigation = [&](const QString& text, auto target) {
        auto* button = new QPushButton(text);
        button->setMinimumWidth(NavigationMinimumWidth);
        // Not auto-default, so Enter still means OK.
        button->setAutoDefault(false);
        navigationRow->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, target]() { onNavigate(target()); });
    };
    addNavigation(QStringLiteral("<<"), []() { return 0; });
    addNavigation(QStringLiteral("<"), [this]() { return cursorIdx - 2; });
    addNavigation(QStringLiteral(">"), [this]() { return cursorIdx; });
    addNavigation(QStringLiteral(">>"), []() { return -1; });
    layout->addWidget(navigationGroup);

    // The button row sits in a widget of its own, so that its preferred width can set the
    // dialog's width.
    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    auto* okButton = new QPushButton(QStringLiteral("OK"));
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"));
    cancelButton->setAutoDefault(false);
    auto* deleteButton = new QPushButton(QStringLiteral("DELETE"));
    deleteButton->setAutoDefault(false);
    buttonRow->addWidget(okButton);
    buttonRow->addWidget(cancelButton);
    buttonRow->addWidget(deleteButton);
    layout->addWidget(buttons);
    connect(okButton, &QPushButton::clicked, this, &ProtocolCursor::onAcceptPropertyDialog);
    connect(cancelButton, &QPushButton::clicked, this, &ProtocolCursor::onRejectPropertyDialog);
    connect(deleteButton, &QPushButton::clicked, this, &ProtocolCursor::onDelete);
    // propertiesAccepted is only sent when the dialog accepts, not on Cancel.
    connect(propertyDialog, &QDialog::accepted, this, &ProtocolCursor::propertiesAccepted);
    // Escape rejects the dialog directly: it must restore the stored values as Cancel does.
    connect(propertyDialog, &QDialog::rejected, this, &ProtocolCursor::onRejectPropertyDialog);

    // As wide as the button row wants, unless a row above could not fit in that width (its
    // combo texts would be cut).
    const QMargins margins = layout->contentsMargins();
    propertyDialog->setFixedWidth(std::max(buttons->sizeHint().width() + margins.left() + margins.right(),
                                           layout->minimumSize().width()));
}

// Example: duration 100 with 30 from start becomes 70 to end. Unbound, the delay is left as it is.
void ProtocolCursor::onLocationTypeChanged(int) {
    if (section != nullptr) {
        // The same point in time, now measured from the other end of the item.
        delayBox->setValue(section->duration() - delayBox->value());
    }
}

void ProtocolCursor::onRepetitionTypeChanged(int index) {
    repetitionBox->setEnabled(index == ChoiceOne);
    if (section != nullptr && index == ChoiceLast) {
        // Last shows the bound item's pass count, and the box reaction binds that last pass.
        repetitionBox->setValue(section->repetitions);
    }
    // All and one occurrence allow different delay maximums.
    setMaxDuration();
}

void ProtocolCursor::onSweepTypeChanged(int index) {
    sweepBox->setEnabled(index == ChoiceOne);
    if (section != nullptr && index == ChoiceLast) {
        sweepBox->setValue(section->sweeps);
    }
    setMaxDuration();
}

void ProtocolCursor::onTriggerTypeChanged(int index) {
    // The trigger number only matters for Rising or Falling.
    triggerBox->setEnabled(index != TriggerNone);
}

void ProtocolCursor::onNavigate(int targetIdx) {
    // The current edits are stored and the dialog closed before another cursor's dialog is
    // requested.
    onAcceptPropertyDialog();
    emit cursorOpenPropertiesRequest(targetIdx);
}

void ProtocolCursor::onDelete() {
    // 0-based index of this cursor, taken before anything else runs.
    const int idx = cursorIdx - 1;
    onAcceptPropertyDialog();
    // The receiver may delete this cursor: nothing of it is touched after the signal.
    emit cursorDeleteRequest(idx);
}
