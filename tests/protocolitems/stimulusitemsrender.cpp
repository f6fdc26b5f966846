// Draws the property panels of a step item, a sine item and a voltage control, and a list of
// stimulus and control rows, to PNG files for a person to look at:
// stimulusitems_render <output folder>.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QLocale>
#include <cstdio>

#include "commlib.h"
#include "itemfilefixture.h"
#include "panelrender.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();

    dvkCommLib::CommLib lib;
    if (lib.connect("Dravik Demo") != 0) {
        std::printf("could not connect the demo device\n");
        return 1;
    }
    bool ok = true;
    {
        auto step = makeItem(&lib, 1102, -70);
        auto sine = makeItem(&lib, 1116, -70);
        auto voltage = makeItem(&lib, 1128, -70);
        ok = savePanel(app, step.get(), folder + "/stimulusitems_step_panel.png") &&
             savePanel(app, sine.get(), folder + "/stimulusitems_sine_panel.png") &&
             savePanel(app, voltage.get(), folder + "/stimulusitems_voltage_control_panel.png");
    }

    // The list owns its rows.
    QListWidget list;
    for (int type : {1128, 1130, 1102, 1105, 1106, 1108, 1110, 1113, 1114, 1117}) {
        list.addItem(makeItem(&lib, type, -70).release());
    }
    list.resize(320, 240);
    list.show();
    app.processEvents();
    ok = save(list, folder + "/stimulusitems_rows.png") && ok;

    (void)lib.disconnect(); // teardown: nothing left to check
    return ok ? 0 : 1;
}
