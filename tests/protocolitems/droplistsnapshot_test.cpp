// Pictures of the three section lists of a voltage editor, with linked items and the
// context menu, for a person to look at. Written only when MORVANE_SNAPSHOT_DIR names a folder.
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "cursorbench.h"
#include "droplistbench.h"

namespace {

class DropListSnapshots : public ItemFileFixture {
protected:
    void SetUp() override {
        // qEnvironmentVariable gives an empty string when the variable is unset, so the test is
        // skipped rather than failed; mkpath creates the folder and any missing parents, and does
        // nothing if it already exists.
        folder = qEnvironmentVariable("MORVANE_SNAPSHOT_DIR");
        if (folder.isEmpty()) {
            GTEST_SKIP() << "MORVANE_SNAPSHOT_DIR not set";
        }
        QDir().mkpath(folder);
    }
    QString folder;
};

TEST_F(DropListSnapshots, EditorLists) {
    EditorLists lists(lib);
    CursorBench bench;
    bench.addCursorsOn({0, 1});
    // Analysis rows ask for cursors through requestCursors; this handler answers each request with
    // the bench's cursors, so the rows dropped below can choose from them.
    QObject::connect(&lists.analysis, &ProtocolItemDropList::requestCursors,
                     [&bench](ProtocolDropAnalysisItem* item) { item->addCursors(&bench.cursors); });
    ProtocolDropControlItem* a = lists.addControl(PaletteVoltageControl, "A", 20.0);
    lists.addControl(PaletteTimeControl, "T", 30.0);
    lists.addControl(PaletteNaturalNumControl, "N", 3.0);
    ASSERT_NE(a, nullptr);
    for (int id : {PaletteVStepTStep, PaletteVConst, PaletteVSin, PaletteVRepSeqScaled, PaletteVRepSeq}) {
        dropPalette(lists.episodic, id);
    }
    auto* step = dynamic_cast<ProtocolDropXStepTStepItem*>(rowItem(lists.episodic, 0));
    pickLink(step->getX0Param(), 2);
    pickLink(step->getT0Param(), 1);
    // The two links are picked in the step's panel first; accepting the panel then applies them to
    // the step row.
    step->onAcceptPropertyDialog();
    for (int id : {PaletteNoiseReport, PaletteIvGraph}) {
        dropPalette(lists.analysis, id);
    }
    chooseCursors(dynamic_cast<ProtocolDropAnalysisItem*>(rowItem(lists.analysis, 0)), {1, 2});
    lists.analysis.updateCursors();

    // The layouts reparent the lists into this window, which exists only to grab one picture of
    // them side by side.
    QWidget window;
    auto* columns = new QHBoxLayout(&window);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Control items"));
    left->addWidget(&lists.ctrl);
    left->addWidget(new QLabel("Analysis"));
    left->addWidget(&lists.analysis);
    columns->addLayout(left);
    columns->addWidget(&lists.episodic, 2);
    window.resize(900, 420);
    window.show();
    QApplication::processEvents();
    // grab renders the shown window into a pixmap; a failed write fails the expectation, but the
    // test still goes on to take the other pictures.
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath("droplists.png")));

    step->getX0Param()->updateCtrlWidget();
    QDialog* panel = DropItemProbe::panel(step);
    panel->show();
    QApplication::processEvents();
    EXPECT_TRUE(panel->grab().save(QDir(folder).filePath("linkedsteppanel.png")));
    panel->hide();

    QMenu menu;
    // Every QAction parented to the episodic list is added to a standalone menu, so the actions
    // can be pictured without opening a context menu.
    for (QAction* action : lists.episodic.findChildren<QAction*>()) {
        menu.addAction(action);
    }
    menu.show();
    QApplication::processEvents();
    EXPECT_TRUE(menu.grab().save(QDir(folder).filePath("droplistmenu.png")));
    menu.hide();
    // The window is declared after `lists` and so is destroyed first, deleting its child widgets;
    // taking the lists out of the layouts and clearing their parents leaves them to be destroyed
    // only by `lists`.
    columns->removeWidget(&lists.episodic);
    left->removeWidget(&lists.ctrl);
    left->removeWidget(&lists.analysis);
    lists.ctrl.setParent(nullptr);
    lists.analysis.setParent(nullptr);
    lists.episodic.setParent(nullptr);
}

} // namespace
