// Draws the P/N and repeat panels, the I/V graph panel with three intervals, and a list of
// loop and analysis rows to PNG files for a person to look at:
// loopanalysisitems_render <output folder>.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QLocale>
#include <QSpinBox>
#include <cstdio>

#include "commlib.h"
#include "cursorbench.h"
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
    CursorBench bench;
    bench.addCursorsOn({0, 1, 2, 3, 4, 5, 6});
    bool ok = true;
    {
        auto pn = makeItem(&lib, 1119, -70);
        auto repeat = makeItem(&lib, 1123, -70);
        auto iv = makeItem(&lib, 1139, -70);
        auto* ivItem = dynamic_cast<ProtocolDropAnalysisItem*>(iv.get());
        ivItem->addCursors(&bench.cursors);
        DropItemProbe::panel(iv.get())->findChild<QSpinBox*>()->setValue(3);
        chooseCursors(ivItem, {1, 2, 3, 4, 5, 7});
        ivItem->onAcceptPropertyDialog();
        ok = savePanel(app, pn.get(), folder + "/loopitems_pn_panel.png") &&
             savePanel(app, repeat.get(), folder + "/loopitems_repeat_steps_panel.png") &&
             savePanel(app, iv.get(), folder + "/analysisitems_ivgraph_panel.png");
    }

    // The list owns its rows.
    QListWidget list;
    for (int type : {1119, 1122, 1125, 1134, 1138, 1139}) {
        auto item = makeItem(&lib, type, -70);
        if (auto* analysis = dynamic_cast<ProtocolDropAnalysisItem*>(item.get())) {
            analysis->addCursors(&bench.cursors);
            chooseCursors(analysis, {1, 2, 3, 4});
            analysis->onAcceptPropertyDialog();
        }
        list.addItem(item.release());
    }
    list.resize(360, 300);
    list.show();
    app.processEvents();
    ok = save(list, folder + "/loopanalysisitems_rows.png") && ok;

    (void)lib.disconnect(); // teardown: nothing left to check
    return ok ? 0 : 1;
}
