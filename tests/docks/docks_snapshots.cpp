// Saves pictures of the controls panel on both demo devices in each clamp mode, with every
// section opened, and of the acquisition info and timer docks, for a person to look at:
//   docks_snapshots [output folder]   (run under xvfb-run, or with QT_QPA_PLATFORM=offscreen)
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <cstdio>

#include "acquisitioninfodockwidget.h"
#include "collapsiblesection.h"
#include "commlib.h"
#include "controlsdockwidget.h"
#include "timersdockwidget.h"

namespace {

// Output folder read by save(); main sets it before any picture is taken, from the first argument
// or else the system temporary folder.
QString folder;

// Showing the widget and letting pending events run lets the layout settle before the grab, so the
// picture shows the final sizes. The PNG's save result is not checked. For each scroll area a line
// is printed with the horizontal bar's range and the content width against the view width; a range
// of 0..0 means nothing had to scroll sideways.
void save(QWidget& widget, const QString& name) {
    widget.show();
    QApplication::processEvents();
    widget.grab().save(QDir(folder).filePath(name + ".png"));
    // The panel must never need a horizontal scroll bar.
    for (QScrollArea* area : widget.findChildren<QScrollArea*>()) {
        const QScrollBar* bar = area->horizontalScrollBar();
        std::printf("%s: %dx%d, horizontal scroll range %d..%d, content %d wide in a %d wide view\n",
                    name.toUtf8().constData(), widget.width(), widget.height(), bar->minimum(), bar->maximum(),
                    area->widget()->minimumSizeHint().width(), area->viewport()->width());
    }
}

// Opens each section through its own slot and also sets its arrow button to checked and pointing
// down, so the picture shows every section expanded with a matching arrow.
void openSections(QWidget& panel) {
    for (CollapsibleSection* section : panel.findChildren<CollapsibleSection*>()) {
        section->onHideShowBtnClick(true);
        if (auto* arrow = section->findChild<QToolButton*>()) {
            arrow->setChecked(true);
            arrow->setArrowType(Qt::DownArrow);
        }
    }
}

// Clicks every button whose text matches, not only the first one, so a label shared by several
// buttons presses them all.
void clickText(QWidget& panel, const QString& text) {
    for (QAbstractButton* button : panel.findChildren<QAbstractButton*>()) {
        if (button->text() == text) {
            button->click();
        }
    }
}

// Each device gets a fresh library. If the connection fails, one line is printed and that device
// is skipped, so the other pictures still come out. The inner block destroys the panel before the
// disconnect.
void savePanel(const char* device, const QString& stem) {
    dvkCommLib::CommLib lib;
    if (lib.connect(device) != dvkCommLib::Success) {
        std::printf("%s: not connected\n", device);
        return;
    }
    {
        ControlsDockWidget panel(&lib);
        openSections(panel);
        // The width comes from the panel's own size hint, and the height is fixed so the three
        // clamp-mode pictures match.
        panel.resize(panel.sizeHint().width(), 760);
        const char* modes[3][2] = {{"V Clamp", "vc"}, {"I0 Clamp", "i0"}, {"I Clamp", "ic"}};
        for (const auto& mode : modes) {
            clickText(panel, mode[0]);
            save(panel, stem + "_" + mode[1]);
        }
        // Back in voltage clamp, a panel only 300 high shows how it looks when the opened sections
        // no longer fit.
        clickText(panel, "V Clamp");
        panel.resize(panel.width(), 300);
        save(panel, stem + "_vc_short");
    }
    (void)lib.disconnect(); // teardown: nothing left to check
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    savePanel("Dravik Demo", "controls_dravik");
    savePanel("Dravik4 Demo", "controls_dravik4");

    // The info docks get a library that was never connected; their numbers come straight through
    // the slots, and the second dock is given small rates for a second picture.
    dvkCommLib::CommLib none;
    AcquisitionInfoDockWidget info(&none);
    info.onSamplingRateChanged(dvkCommLib::Measurement{200.0, 6, "Hz"});
    info.onBitRateComputed(400000.0);
    save(info, "acquisition_info");
    AcquisitionInfoDockWidget slow(&none);
    slow.onSamplingRateChanged(dvkCommLib::Measurement{1.25, 6, "Hz"});
    slow.onBitRateComputed(2500.0);
    save(slow, "acquisition_info_slow");
    TimersDockWidget timer;
    save(timer, "timer");
    return 0;
}
