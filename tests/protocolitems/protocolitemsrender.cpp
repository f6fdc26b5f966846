// Draws a palette of three groups (one folded) and an item's property panel to PNG files,
// for a person to look at: protocolitems_render <output folder>.
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QToolButton>
#include <cstdio>

#include "commlib.h"
#include "protocoldraganalysisitems.h"
#include "protocoldragloopitems.h"
#include "protocoldragstimulusitems.h"
#include "protocolitemdraglist.h"
#include "protocolitemkinds.h"
#include "testdropitem.h"

namespace {

// Adds a separator row, turns it into a coloured header button, appends the rows after it and
// hands their row indices to the header so it can fold and unfold exactly those rows.
QToolButton* addGroup(ProtocolItemDragList& palette, const QString& title, const QColor& colour,
                      const QVector<QListWidgetItem*>& rows) {
    palette.addItem(new ProtocolDragSeparator(PaletteSeparator));
    QToolButton* header = palette.setSeparator(title, colour);
    QVector<int> numbers;
    for (QListWidgetItem* row : rows) {
        palette.addItem(row);
        // Right after addItem the new row is the last one, so count() - 1 is its index.
        numbers.append(palette.count() - 1);
    }
    palette.setSeparatorItems(header, numbers);
    return header;
}

bool save(QWidget& widget, const QString& path) {
    // grab() renders the widget as it is now laid out; save() returns false if the file cannot be
    // written.
    const bool saved = widget.grab().save(path);
    std::printf("%s %s (%d x %d)\n", saved ? "wrote" : "could not write", qPrintable(path), widget.width(),
                widget.height());
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The C locale fixes the decimal point in the panel's numbers whatever the machine's locale
    // is.
    QLocale::setDefault(QLocale::c());
    // With no folder argument, the images go to the system temp folder.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();

    ProtocolItemDragList palette;
    addGroup(palette, "Stimulus items", QColor(229, 191, 255),
             {new ProtocolDragVStepTStepItem(PaletteVStepTStep), new ProtocolDragVConstItem(PaletteVConst),
              new ProtocolDragVHoldItem(PaletteVHold), new ProtocolDragVRestItem(PaletteVRest),
              new ProtocolDragVRampItem(PaletteVRamp), new ProtocolDragVSinItem(PaletteVSin)});
    QToolButton* loops = addGroup(palette, "Loop items", QColor(191, 255, 191),
                                  {new ProtocolDragVRepSeqScaledItem(PaletteVRepSeqScaled),
                                   new ProtocolDragVRepSeqItem(PaletteVRepSeq),
                                   new ProtocolDragVInfRepSeqItem(PaletteVInfRepSeq)});
    addGroup(palette, "Analysis items", QColor(255, 255, 191),
             {new ProtocolDragNoiseReportItem(PaletteNoiseReport), new ProtocolDragIvGraphItem(PaletteIvGraph),
              new ProtocolDragMembraneTestItem(PaletteMembraneTest)});
    // Clicking the loop header folds its rows before the palette is shown and drawn.
    loops->click();
    palette.resize(220, 720);
    palette.show();
    // Processing events lets the widgets lay out and paint before they are grabbed.
    app.processEvents();

    dvkCommLib::CommLib lib;
    // The property panel needs a connected device; without one the program exits with 1 and writes
    // no files.
    if (lib.connect("Dravik Demo") != dvkCommLib::Success) {
        std::fprintf(stderr, "The demo device did not connect\n");
        return 1;
    }
    TestDropItem item(&lib, 0);
    item.addLevelRow(2, "First voltage", 30.0);
    item.addLevelRow(3, "Voltage step", 0.0);
    item.addDurationRow(4, "First duration", 100.0);
    // The last row is built through the general addRow, with the item's time unit, a symmetric
    // range and the time control type.
    item.addRow(5, "Duration step", 0.0, item.time(), SteppedSpinBox::RangeSymmetric, ProtocolItemCtrlTime);
    item.panel()->show();
    app.processEvents();

    // The && means the panel is not saved when the palette image fails, and either failure gives
    // exit code 1.
    const bool ok = save(palette, folder + "/protocolitems_palette.png") &&
                    save(*item.panel(), folder + "/protocolitems_panel.png");
    (void)lib.disconnect(); // teardown: nothing left to check
    return ok ? 0 : 1;
}
