/*
 * Builds the shared property panel as a vertical splitter. The top part holds a scroll area with
 * the three-column grid and a button row beneath it. The bottom part holds a minimal preview. The
 * grid and button layouts start empty and are handed out to whichever protocol owns the panel, and
 * that protocol fills and empties them. The panel itself only records its owner and reports
 * whether it is shown.
 */
#include "protocolpropertydialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "protocolpreview.h"
#include "protocolwidget.h"

ProtocolPropertyDialog::ProtocolPropertyDialog(dvkCommLib::CommLib* lib, dvkCommLib::RangedMeasurement_t timeRange,
                                               dvkCommLib::RangedMeasurement_t stimulusRange)
    : controlsLayout(new QGridLayout), buttonsLayout(new QHBoxLayout) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    auto* top = new QWidget;
    top->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* box = new QGroupBox(QStringLiteral("Protocol properties panel"));
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    box->setLayout(controlsLayout);
    controlsLayout->setContentsMargins(1, 1, 1, 1);
    controlsLayout->setSpacing(2);
    // The 3:2:1 stretch gives the label, value and unit columns a half, a third and a sixth of any
    // spare width.
    controlsLayout->setColumnStretch(0, 3);
    controlsLayout->setColumnStretch(1, 2);
    controlsLayout->setColumnStretch(2, 1);
    scroll->setWidget(box);
    topLayout->addWidget(scroll);
    buttonsLayout->setContentsMargins(1, 1, 1, 1);
    buttonsLayout->setSpacing(2);
    topLayout->addLayout(buttonsLayout);
    splitter->addWidget(top);

    preview = new MinimalProtocolPreview(lib, timeRange, stimulusRange, QStringLiteral("Preview"));
    preview->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    splitter->addWidget(preview);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    // The panel starts hidden, so isOpened reports false until an owner shows it.
    hide();
}

ProtocolPropertyDialog::~ProtocolPropertyDialog() {
    // Deleting the preview explicitly removes it from the splitter's children, so Qt does not
    // delete it a second time when the widget tree is torn down.
    delete preview;
}

QGridLayout* ProtocolPropertyDialog::getControlsLayout() const {
    return controlsLayout;
}

QHBoxLayout* ProtocolPropertyDialog::getButtonsLayout() const {
    return buttonsLayout;
}

MinimalProtocolPreview* ProtocolPropertyDialog::getProtocolPreview() const {
    return preview;
}

void ProtocolPropertyDialog::setOwner(ProtocolWidget* newOwner) {
    owner = newOwner;
}

ProtocolWidget* ProtocolPropertyDialog::getOwner() const {
    return owner;
}

bool ProtocolPropertyDialog::isOpened(QString& name) const {
    // Shown by its owner, whether or not the dock around it is on screen.
    const bool opened = !isHidden();
    // A shown panel with no owner still reports true, but with an empty name.
    name = opened && owner != nullptr ? owner->getName() : QString();
    return opened;
}
