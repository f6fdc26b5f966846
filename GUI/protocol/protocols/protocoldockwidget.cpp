/*
 * Builds the protocols dock: the voltage and current lists stacked above a shared property panel,
 * a button grid, a recording-path button, sweep and level labels with a run timer, a tag dialog
 * and, when the device reports a secondary modality, a device selector. The buttons and the Return
 * key look up the list through getProtocolList at the moment they fire, so a modality change
 * retargets them without reconnecting. The sweep, stimulusApplied and holdApplied signals reach
 * the labels through ReadoutPacer objects. The dock deletes the lists, panel, tag dialog and timer
 * itself, the lists before the panel.
 */
#include "protocoldockwidget.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QUrl>
#include <QVBoxLayout>

#include "addtagdialog.h"
#include "commlib.h"
#include "docklabels.h"
#include "elidingbutton.h"
#include "errormanager.h"
#include "folderrefusal.h"
#include "heldlists.h"
#include "programfiles.h"
#include "protocollists.h"
#include "protocolpropertydialog.h"
#include "protocolssettingsdialog.h"
#include "readoutpacer.h"
#include "timerdisplay.h"

namespace {

// Emitted through saveTagString in place of a tag when the tag dialog is rejected.
const char InvalidTag[] = "__INVALIDTAG__";

// The panel's preview measures time in ms.
dvkCommLib::RangedMeasurement_t panelTimeRange(dvkCommLib::CommLib* lib) {
    dvkCommLib::RangedMeasurement_t range;
    // The unit is set before asking the device, so even the empty default range is in seconds.
    range.unit = "s";
    // A device that does not answer leaves the empty default range.
    if (lib != nullptr) {
        (void)lib->getTimeProtocolRange(range);
    }
    // One prefix below UnitPfxNone rescales the range from seconds to the milliseconds the preview
    // uses; this runs even when the device gave no range.
    range.convertValue(dvkCommLib::UnitPfxNone - 1);
    return range;
}

// The range at index 0: current ranges for any modality but 0, voltage ranges for 0. A null lib
// returns the default range unchanged.
dvkCommLib::RangedMeasurement_t panelStimulusRange(dvkCommLib::CommLib* lib, int clampingModality) {
    dvkCommLib::RangedMeasurement_t range;
    if (lib == nullptr) {
        return range;
    }
    // As above: the empty default range when the device does not answer.
    if (clampingModality != 0) {
        (void)lib->getCurrentProtocolRange(0, range);
    } else {
        (void)lib->getVoltageProtocolRange(0, range);
    }
    return range;
}

} // namespace

ProtocolDockWidget::ProtocolDockWidget(dvkCommLib::CommLib* lib, int clampingModality, QWidget* widget)
    : QDockWidget(nullptr), lib(lib), clampingModality(clampingModality) {
    auto* content = new QWidget(this);
    auto* box = new QVBoxLayout(content);
    box->setSpacing(1);
    box->setContentsMargins(1, 1, 1, 1);
    setWindowTitle(QStringLiteral("Voltage Protocols"));
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    grid->setContentsMargins(1, 1, 1, 1);
    box->addLayout(grid);
    // The dock watches its own events so that Return and Enter can start protocols, as eventFilter
    // does.
    installEventFilter(this);

    // Runs before the lists are constructed, so the folder is prepared and the held lists told its
    // state first.
    sayProtocolsFolder();
    // The panel is made first because both lists take it; its preview ranges are read from the
    // device once, here.
    panel = new ProtocolPropertyDialog(lib, panelTimeRange(lib), panelStimulusRange(lib, clampingModality));
    voltageList = new VoltageProtocolList(lib, panel, widget);
    currentList = new CurrentProtocolList(lib, panel, widget);

    // A deep folder shows its start and its end.
    recordFileButton = new ElidingButton(Qt::ElideMiddle);
    recordFileButton->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    recordFileButton->setStyleSheet(QStringLiteral("Text-align:left"));
    // The settings come from the list of the modality in force at construction.
    ProtocolsSettingsDialog* settings = getProtocolList()->getProtocolsSettingsDialog();
    setRecordFile(settings->getRecordPath(), settings->getRecordName());
    connect(recordFileButton, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(recordFolder)); });
    box->addWidget(recordFileButton);

    auto* status = new QHBoxLayout;
    status->setSpacing(1);
    status->setContentsMargins(1, 1, 1, 1);
    sweepLabel = new QLabel;
    sweepLabel->setStyleSheet(QStringLiteral("font-weight:bold"));
    // The label is sized to the sample "Vhold 1000mV  " and then emptied, so later levels up to
    // that length keep its width.
    levelLabel = new QLabel(QStringLiteral("Vhold 1000mV  "));
    levelLabel->setStyleSheet(QStringLiteral("font-weight:bold"));
    levelLabel->setFixedWidth(levelLabel->fontMetrics().horizontalAdvance(levelLabel->text()));
    levelLabel->clear();
    runTimer = new TimerDisplay(nullptr, QStringLiteral("hh.mm.ss"));
    // As tall as the row: with its width fixed too, a new level never asks for a relayout.
    levelLabel->setFixedHeight(runTimer->minimumHeight());
    status->addWidget(sweepLabel);
    status->addWidget(levelLabel);
    status->addWidget(runTimer);
    box->addLayout(status);
    // Levels change with every protocol item, sweeps may too: shown at a pace one can read.
    auto* sweepPacer = new ReadoutPacer(this);
    auto* levelPacer = new ReadoutPacer(this);
    connect(this, &ProtocolDockWidget::sweep, this, [this, sweepPacer](int n, int total) {
        // The text is built when the signal arrives and captured by value, so the pacer can show
        // it later without n and total.
        sweepPacer->change([this, text = sweepLabelText(n, total)] { sweepLabel->setText(text); });
    });
    // Stimulus and holding level share the label: whichever came last shows.
    auto showLevel = [this, levelPacer](const QString& text) {
        levelPacer->change([this, text] { levelLabel->setText(text); });
    };
    connect(this, &ProtocolDockWidget::stimulusApplied, this,
            [this, showLevel](double value, dvkCommLib::RangedMeasurement_t range) {
                // `this->` names the member, which the constructor parameter hides; it is read at
                // every signal, so the text follows onSetClampingModality.
                showLevel(stimulusLabelText(this->clampingModality, value, range));
            });
    connect(this, &ProtocolDockWidget::holdApplied, this,
            [this, showLevel](double value, dvkCommLib::RangedMeasurement_t range) {
                showLevel(holdLabelText(this->clampingModality, value, range));
            });

    // Whichever list changed its record path updates the button from its own settings, then the
    // other list's settings dialog is synchronized with it.
    connect(voltageList, &ProtocolList::newRecordPath, this, [this] { refreshRecordFile(voltageList, currentList); });
    connect(currentList, &ProtocolList::newRecordPath, this, [this] { refreshRecordFile(currentList, voltageList); });

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(voltageList);
    splitter->addWidget(currentList);
    // At this point both lists are in the splitter; this sets the title and each list's modality
    // before the panel is added.
    setProtocolListVisibility();
    splitter->addWidget(panel);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    // The panel gets three shares of the height, against one for each list.
    splitter->setStretchFactor(2, 3);
    box->addWidget(splitter);

    // Needs both lists: its last connections reach them.
    buildButtons(grid);

    tagDialog = new AddTagDialog;
    connect(tagDialog, &QDialog::accepted, this, [this] { emit saveTagString(tagDialog->getTag()); });
    connect(tagDialog, &QDialog::rejected, this, [this] { emit saveTagString(QString::fromLatin1(InvalidTag)); });

    // Only a Success from hasSlaveModality adds the selector; any other code, or no device, leaves
    // deviceSelector null.
    if (lib != nullptr && lib->hasSlaveModality() == dvkCommLib::Success) {
        buildDeviceSelector(grid);
    }
    setWidget(content);
}

void ProtocolDockWidget::sayProtocolsFolder() {
    // However the program was started, the lists find the files it ships; a folder that cannot
    // take files is said once a spell, and the lists hold their protocols meanwhile.
    const programfiles::FolderState state = programfiles::prepareFolder();
    // Shipped files are installed only when the folder is both readable and writable.
    if (state.unreadable.isEmpty() && state.unwritable.isEmpty()) {
        programfiles::installShippedFiles();
    }
    // The held lists learn whether the folder reads, whether it both reads and writes, and
    // state.made, on every connection and whatever the state.
    heldlists::atConnection(state.unreadable.isEmpty(), state.unreadable.isEmpty() && state.unwritable.isEmpty(),
                            state.made);
    // An unreadable folder's reason wins over an unwritable one's; both empty leaves nothing to
    // say.
    const QString reason = state.unreadable.isEmpty() ? state.unwritable : state.unreadable;
    // folderrefusal::told() keeps the message to one per spell, and toldAtConnection marks it said
    // before the box is built.
    if (reason.isEmpty() || folderrefusal::told()) {
        return;
    }
    folderrefusal::toldAtConnection(reason);
    // The last character of folder() is dropped from the name shown.
    const QString folder = programfiles::folder().chopped(1);
    // When some list holds protocols not yet written, the message ends with the shared keeping
    // text instead of the fixed sentence.
    const bool held = heldlists::anyUnwritten();
    if (!state.unreadable.isEmpty()) {
        ErrorManager box(QStringLiteral("Morvane cannot use the folder ") + folder,
                         reason + (held ? QStringLiteral(".\n") + folderrefusal::keepingText()
                                        : QStringLiteral(".\nThe protocols shipped with Morvane are loaded; changes "
                                                         "to them are not kept until the folder can be used.")));
    } else {
        ErrorManager box(QStringLiteral("Morvane cannot write the folder ") + folder,
                         reason + (held ? QStringLiteral(".\n") + folderrefusal::keepingText()
                                        : QStringLiteral(".\nThe protocols in it are loaded; changes to them are "
                                                         "not kept until the folder can be written.")));
    }
}

ProtocolDockWidget::~ProtocolDockWidget() {
    delete voltageList;
    delete currentList;
    // After the lists: their protocols let go of the panel as they are destroyed.
    delete panel;
    // tagDialog was made without a parent, so only this delete frees it.
    delete tagDialog;
    delete runTimer;
}

// Buttons are a fixed 32 by 32 pixels with 30-pixel icons; `icon` is a resource path, and both
// strings are taken as Latin-1.
QPushButton* ProtocolDockWidget::addButton(QGridLayout* grid, int row, int column, const char* icon,
                                           const char* tooltip) {
    auto* button = new QPushButton;
    button->setFixedSize(32, 32);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setIconSize(QSize(30, 30));
    button->setCheckable(false);
    button->setToolTip(QString::fromLatin1(tooltip));
    grid->addWidget(button, row, column);
    return button;
}

void ProtocolDockWidget::buildButtons(QGridLayout* grid) {
    // Every action goes to the list of the modality in force at the click.
    auto onList = [this](QPushButton* button, void (ProtocolList::*action)()) {
        // The member pointer is captured and called on the list looked up at the click; only
        // actions taking no argument fit.
        connect(button, &QPushButton::clicked, this, [this, action] { (getProtocolList()->*action)(); });
    };
    onList(addButton(grid, 0, 0, ":/imgs/add protocol.png", "Create a new protocol"), &ProtocolList::onAddProtocol);
    onList(addButton(grid, 0, 1, ":/imgs/remove protocol.png", "Delete the selected protocol"),
           &ProtocolList::onRemoveProtocol);
    onList(addButton(grid, 0, 2, ":/imgs/edit protocol.png", "Edit the selected protocol"),
           &ProtocolList::onEditProtocol);
    onList(addButton(grid, 0, 3, ":/imgs/copy protocol.png", "Make a copy of the selected protocol"),
           &ProtocolList::onCopyProtocol);
    onList(addButton(grid, 0, 4, ":/imgs/protocols shortcuts.png", "Set protocols shortcuts"),
           &ProtocolList::onSetProtocolsShortCuts);
    onList(addButton(grid, 0, 5, ":/imgs/import protocol.png", "Import protocols"), &ProtocolList::onImportProtocols);
    onList(addButton(grid, 0, 6, ":/imgs/export protocol.png", "Export protocols"), &ProtocolList::onExportProtocols);
    auto* filler = new QWidget;
    filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Column 7 takes the spare width, so the buttons stay packed to the left.
    grid->addWidget(filler, 0, 7);

    QPushButton* start = addButton(grid, 1, 0, ":/imgs/start protocol.png", "Start the selected protocol");
    // Start passes false to onStartProtocol, so it cannot go through onList.
    connect(start, &QPushButton::clicked, this, [this] { getProtocolList()->onStartProtocol(false); });
    recordButton = addButton(grid, 1, 1, ":/imgs/record protocol.png", "Start and record the selected protocol");
    onList(recordButton, &ProtocolList::onRecordProtocol);
    onList(addButton(grid, 1, 2, ":/imgs/stop protocol.png", "Stop the protocol currently running"),
           &ProtocolList::onStopProtocol);
    addTagButton = addButton(grid, 1, 3, ":/imgs/add tag.png", "Adds a tag to the recorded trace");
    // Stays disabled until enableTags(true) is emitted.
    addTagButton->setEnabled(false);
    connect(addTagButton, &QPushButton::clicked, this, [this] {
        tagDialog->open();
        // open() returns at once, so the tag time is marked at the click while the tag is still
        // being typed.
        emit markTagTime();
    });
    saveLastButton = addButton(grid, 1, 4, ":/imgs/save last protocol.png",
                               "Save the last run protocol to disk\nNOTE: changing the controls will invalidate\n"
                               "the possibility to save the last protocol");
    // Enabled only through a list's enableSaveLastProtocol; onSetClampingModality disables it
    // again.
    saveLastButton->setEnabled(false);
    onList(saveLastButton, &ProtocolList::onSaveLastProtocol);
    onList(addButton(grid, 1, 5, ":/imgs/folder settings.png", "Set file properties"),
           &ProtocolList::onProtocolsSettings);

    // Both lists drive the one button, and the later signal from either wins.
    connect(voltageList, &ProtocolList::enableSaveLastProtocol, saveLastButton, &QPushButton::setEnabled);
    connect(currentList, &ProtocolList::enableSaveLastProtocol, saveLastButton, &QPushButton::setEnabled);
    connect(this, &ProtocolDockWidget::enableTags, addTagButton, &QPushButton::setEnabled);
}

void ProtocolDockWidget::buildDeviceSelector(QGridLayout* grid) {
    deviceSelector = new QComboBox;
    deviceSelector->addItem(QStringLiteral("Main device"));
    deviceSelector->addItem(QStringLiteral("Secondary device"));
    // buildButtons filled columns 0 to 7, so the selector spans all eight columns of row 2.
    grid->addWidget(deviceSelector, 2, 0, 1, grid->columnCount());
    connect(deviceSelector, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        // Index 1 is the secondary device.
        const bool secondary = index == 1;
        const dvkCommLib::ErrorCodes_t code = this->lib->setSlave(secondary);
        // A refused switch puts the selector back to the other index under a signal blocker, so
        // this handler does not run again, and the code is reported through reportRefusalLater.
        if (dvkCommLib::isRefusal(code)) {
            // The device keeps its role, and so do the lists and the selector.
            const QSignalBlocker blocker(deviceSelector);
            deviceSelector->setCurrentIndex(secondary ? 0 : 1);
            reportRefusalLater(code);
            return;
        }
        // Any code isRefusal does not flag is taken as applied, and both lists switch.
        voltageList->setSecondaryDevice(secondary);
        currentList->setSecondaryDevice(secondary);
    });
    // The first addItem made index 0 current before the connection existed; this change to 1 runs
    // the handler and asks for the secondary role at startup, falling back to 0 if refused.
    deviceSelector->setCurrentIndex(1);
}

void ProtocolDockWidget::refreshRecordFile(ProtocolList* from, ProtocolList* other) {
    ProtocolsSettingsDialog* settings = from->getProtocolsSettingsDialog();
    setRecordFile(settings->getRecordPath(), settings->getRecordName());
    other->getProtocolsSettingsDialog()->synchronizeSettings();
}

VoltageProtocolList* ProtocolDockWidget::getVoltageProtocolList() const {
    return voltageList;
}

CurrentProtocolList* ProtocolDockWidget::getCurrentProtocolList() const {
    return currentList;
}

ProtocolList* ProtocolDockWidget::getProtocolList() const {
    if (clampingModality != 0) {
        return currentList;
    }
    return voltageList;
}

void ProtocolDockWidget::setRecordFile(QString folder, QString fileName) {
    recordFolder = folder;
    // The tooltip joins folder and fileName with nothing between, so the folder comes with its
    // trailing '/', as onRecordFilePath passes it.
    recordFileButton->setText(QStringLiteral("Recording path: ") + folder + QStringLiteral("\nFile: ") + fileName);
    recordFileButton->setToolTip(folder + fileName);
}

void ProtocolDockWidget::setProtocolListVisibility() {
    // Only modalities 0 and 2 change anything; for any other the title and both lists' modality
    // stay as they were.
    if (clampingModality == 2) {
        setWindowTitle(QStringLiteral("Current Protocols"));
    } else if (clampingModality == 0) {
        setWindowTitle(QStringLiteral("Voltage Protocols"));
    } else {
        return;
    }
    for (ProtocolList* list : {static_cast<ProtocolList*>(voltageList), static_cast<ProtocolList*>(currentList)}) {
        list->setClampingModality(clampingModality);
        // Every list, shown or not, saves and closes its property dialog.
        list->saveAndClosePropertyDialog();
    }
}

bool ProtocolDockWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift with Return or Enter records; the plain key starts without recording.
            if (key->modifiers() & Qt::ShiftModifier) {
                getProtocolList()->onRecordProtocol();
            } else {
                getProtocolList()->onStartProtocol(false);
            }
        }
    }
    // Passed on whatever the key: the focused widget still sees it.
    return QDockWidget::eventFilter(watched, event);
}

void ProtocolDockWidget::onSetClampingModality(int modality) {
    clampingModality = modality;
    // Disabled before the lists switch; a list turns it back on through enableSaveLastProtocol.
    saveLastButton->setEnabled(false);
    setProtocolListVisibility();
}

void ProtocolDockWidget::onNewRecordFile(QString fileName) {
    // The folder comes from the settings of the list in force, the name from the caller.
    setRecordFile(getProtocolList()->getProtocolsSettingsDialog()->getRecordPath(), fileName);
}

void ProtocolDockWidget::onRecordFilePath(QString path) {
    const QFileInfo file(path);
    // Example: "/data/run/cell.2.abf" gives folder "/data/run/" and name "cell.2", since
    // completeBaseName drops only the last suffix.
    setRecordFile(file.absolutePath() + QLatin1Char('/'), file.completeBaseName());
}

void ProtocolDockWidget::onRecordFileFailed() {
    setRecordFile(getProtocolList()->getProtocolsSettingsDialog()->getRecordPath(), QStringLiteral("not recorded"));
}

void ProtocolDockWidget::onPlotting(bool plotting, ProtocolType_t type) {
    if (plotting) {
        // Gap-free runs restart the timer and pass true to onStopTimer at their end; every other
        // type starts from 00:00 and stops with false.
        if (type == ProtocolTypeGapFree) {
            runTimer->onRestartTimer();
        } else {
            runTimer->onStartTimer(true, QTime(0, 0));
        }
    } else {
        runTimer->onStopTimer(type == ProtocolTypeGapFree);
    }
}

void ProtocolDockWidget::onNullProtocol() {
    runTimer->onStopTimer(false);
}

void ProtocolDockWidget::onRecording(bool recording) {
    // Recording restarts the timer from 00:00 and swaps the record icon; stopping restores the
    // plain icon.
    if (recording) {
        runTimer->onStartTimer(true, QTime(0, 0));
        recordButton->setIcon(QIcon(QStringLiteral(":/imgs/recording protocol.png")));
    } else {
        runTimer->onStopTimer(false);
        recordButton->setIcon(QIcon(QStringLiteral(":/imgs/record protocol.png")));
    }
}

void ProtocolDockWidget::onProtocolEnded() {
    // Goes to the list of the modality in force when the run ends.
    getProtocolList()->onProtocolEnded();
}

QPushButton* ProtocolDockWidget::getRecordFileButton() const {
    return recordFileButton;
}

QPushButton* ProtocolDockWidget::getRecordButton() const {
    return recordButton;
}

QPushButton* ProtocolDockWidget::getSaveLastButton() const {
    return saveLastButton;
}

QPushButton* ProtocolDockWidget::getAddTagButton() const {
    return addTagButton;
}

QLabel* ProtocolDockWidget::getSweepLabel() const {
    return sweepLabel;
}

QLabel* ProtocolDockWidget::getLevelLabel() const {
    return levelLabel;
}

TimerDisplay* ProtocolDockWidget::getRunTimer() const {
    return runTimer;
}

AddTagDialog* ProtocolDockWidget::getTagDialog() const {
    return tagDialog;
}

QComboBox* ProtocolDockWidget::getDeviceSelector() const {
    return deviceSelector;
}
