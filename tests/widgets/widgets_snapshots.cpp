// Saves pictures of the generic widgets and the small dialogs, for a person to look at:
//   widgets_snapshots [output folder]   (run under xvfb-run, or with QT_QPA_PLATFORM=offscreen)
#include <QApplication>
#include <cstdio>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

#include "aboutdialog.h"
#include "activationbutton.h"
#include "collapsiblesection.h"
#include "commlib.h"
#include "copyabletable.h"
#include "debugconsole.h"
#include "deviceinfodialog.h"
#include "lcddisplay.h"
#include "quarnelllogowidget.h"
#include "steppedspinbox.h"
#include "supportdialog.h"
#include "switchablenotification.h"
#include "timerdisplay.h"

namespace {

// The folder every picture is written to; main sets it once, before any save runs.
QString folder;

// Shows the widget and processes pending events so its layout and painting settle before grab() is
// taken; the picture goes to the folder as name plus ".png" (e.g. "displays" becomes
// displays.png), and the widget is hidden again afterwards.
void save(QWidget& widget, const QString& name) {
    widget.show();
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(name + ".png");
    widget.grab().save(path);
    widget.hide();
}

// Stacks four sections in one panel; the layout parents each section to the panel, so all of them
// go when the panel leaves scope.
void saveSection() {
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    auto* clamp = new CollapsibleSection("Clamp mode", Qt::Vertical);
    clamp->setParametricTitle(true);
    clamp->addRadioButton("Voltage clamp", true);
    clamp->addRadioButton("Zero current clamp", false);
    clamp->addRadioButton("Current clamp", false);
    clamp->addClosingSpacer();
    // Only clamp and leds get this call; folded and single keep their default state, so the
    // picture shows both kinds side by side.
    clamp->onHideShowBtnClick(true);
    auto* leds = new CollapsibleSection("LEDs", Qt::Horizontal);
    leds->setExclusiveControls(false);
    for (const char* text : {"Green", "Red"}) {
        auto* button = new QPushButton(text);
        button->setCheckable(true);
        leds->addPushButton(button, false);
    }
    leds->onHideShowBtnClick(true);
    auto* folded = new CollapsibleSection("Sampling rate", Qt::Vertical);
    folded->setParametricTitle(true);
    folded->addRadioButton("1.25 kHz", false);
    folded->addRadioButton("5 kHz", true);
    auto* single = new CollapsibleSection("Current range", Qt::Vertical);
    single->setSingleOption("200 nA");
    // The casts give the initializer list a single element type, QWidget*, across the
    // CollapsibleSection pointers.
    for (QWidget* w : {static_cast<QWidget*>(clamp), static_cast<QWidget*>(leds), static_cast<QWidget*>(folded),
                       static_cast<QWidget*>(single)}) {
        layout->addWidget(w);
    }
    // The width is fixed at 260, and the height is taken from the size hint once all four sections
    // are in.
    panel.resize(260, panel.sizeHint().height());
    save(panel, "collapsible_section");
}

// Builds a label-and-widget grid in rows 0 to 4: enabled and disabled LCDs, a timer, both switch
// states and a stepped spin box.
void saveDisplays() {
    QWidget panel;
    auto* grid = new QGridLayout(&panel);
    auto* lcd = new LcdDisplay;
    lcd->setDigitCount(7);
    lcd->display("-12.50");
    lcd->setFixedHeight(25);
    auto* disabledLcd = new LcdDisplay;
    disabledLcd->setDigitCount(7);
    disabledLcd->display("100.0");
    disabledLcd->setFixedHeight(25);
    disabledLcd->setEnabled(false);
    auto* timer = new TimerDisplay(nullptr, "hh.mm.ss");
    timer->displayTime(QTime(1, 23, 45));
    auto* off = new ActivationButton;
    auto* on = new ActivationButton;
    on->setChecked(true);
    auto* box = new SteppedSpinBox;
    // The range runs from -100 to 100 in steps of 0.5, so the value -12.5 falls on a step (25
    // steps below zero).
    dvkCommLib::RangedMeasurement_t range;
    range.min = -100;
    range.max = 100;
    range.step = 0.5;
    range.prefix = 4;
    range.unit = "V";
    box->setRangedMeasurement(range, SteppedSpinBox::RangeMinMax);
    box->setValue(-12.5);
    grid->addWidget(new QLabel("LCD"), 0, 0);
    grid->addWidget(lcd, 0, 1);
    grid->addWidget(new QLabel("LCD (disabled)"), 1, 0);
    grid->addWidget(disabledLcd, 1, 1);
    grid->addWidget(new QLabel("Timer"), 2, 0);
    grid->addWidget(timer, 2, 1);
    grid->addWidget(new QLabel("Switch off / on"), 3, 0);
    auto* switches = new QHBoxLayout;
    switches->addWidget(off);
    switches->addWidget(on);
    switches->addStretch();
    grid->addLayout(switches, 3, 1);
    grid->addWidget(new QLabel("V-Hold"), 4, 0);
    auto* hold = new QHBoxLayout;
    hold->addWidget(box);
    // The unit label is read from the box after the range is set, so it shows what the box holds.
    hold->addWidget(new QLabel(box->getUnit()));
    grid->addLayout(hold, 4, 1);
    save(panel, "displays");
}

// The empty SD cell in the last row shows how the table draws a blank item.
void saveTable() {
    CopyableTable table;
    table.setColumnCount(3);
    table.setRowCount(3);
    table.setHorizontalHeaderLabels({"Mean", "SD", "Channel"});
    const char* cells[3][3] = {{"12.5 pA", "1.02 pA", "1"}, {"-3.75 pA", "0.98 pA", "2"}, {"1000 pA", "", "3"}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            table.setItem(r, c, new QTableWidgetItem(cells[r][c]));
        }
    }
    // Columns size themselves to their contents once the table is laid out.
    table.show();
    QApplication::processEvents();
    // This resize comes after the first show and event pass, so the size hint already covers the
    // sized columns.
    table.resize(table.sizeHint());
    save(table, "copyable_table");
}

} // namespace

// Returns 1 when the demo device fails to connect; the about and support pictures are already
// saved by then.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();

    AboutDialog about;
    save(about, "about_dialog");
    SupportDialog support;
    save(support, "support_dialog");
    dvkCommLib::CommLib lib;
    // The device info dialog is built only after a successful connect, because it is given the
    // connected library.
    if (lib.connect("Dravik Demo") != dvkCommLib::Success) {
        std::fprintf(stderr, "The demo device did not connect\n");
        return 1;
    }
    DeviceInfoDialog info(&lib, "Dravik Demo");
    save(info, "device_info_dialog");
    // A null library with an empty name gives the dialog's no-device picture.
    DeviceInfoDialog none(nullptr, "");
    save(none, "device_info_dialog_none");
    (void)lib.disconnect(); // teardown: nothing left to check

    SwitchableNotification notice(nullptr, "Notifications/snapshot/notice", true, "Upgradable device",
                                  "An upgrade is available for this device.",
                                  "Firmware 1.3:\n- faster offset compensation\n- fixed the LED timing\n"
                                  "- longer protocols\n- sine items up to 10 kHz");
    save(notice, "notice");

    saveSection();
    saveDisplays();
    saveTable();

    QuarnellLogoWidget logo;
    logo.resize(700, 400);
    save(logo, "logo_widget");

    DebugConsole console;
    console.addLine("Info:     Connected to <Dravik Demo>");
    console.addLine("Debug:    protocol 3 started");
    console.resize(420, 200);
    save(console, "debug_console");
    return 0;
}
