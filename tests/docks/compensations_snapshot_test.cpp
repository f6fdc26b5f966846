// Pictures of the compensations panel on both demo devices in voltage and current clamp, for a
// person to look at. They are written only when MORVANE_SNAPSHOT_DIR names a folder, e.g. under
//   xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb MORVANE_SNAPSHOT_DIR=/tmp/x docks_tests
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>

#include "commlib.h"
#include "compensationknob.h"
#include "compensationsdockwidget.h"

namespace {

class CompensationsSnapshots : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        folder = qEnvironmentVariable("MORVANE_SNAPSHOT_DIR");
        if (folder.isEmpty()) {
            GTEST_SKIP() << "MORVANE_SNAPSHOT_DIR not set";
        }
        QDir().mkpath(folder);
        QSettings().clear();
        // Values that lower the compensable maxima, so the needles stand inside the dials.
        QSettings().setValue("Compensations/vcCpipette0", 3.5);
        QSettings().setValue("Compensations/vcCmembrane0", 33.0);
        QSettings().setValue("Compensations/vcRaccess0", 45.0);
        QSettings().setValue("Compensations/vcPcorrection0", 40.0);
        QSettings().setValue("Compensations/vcGleak0", 2.5);
    }
    void TearDown() override { QSettings().clear(); }

    void save(QWidget& widget, const QString& name) {
        widget.adjustSize();
        widget.show();
        QApplication::processEvents();
        EXPECT_TRUE(widget.grab().save(QDir(folder).filePath(name + ".png"))) << name.toStdString();
    }

    QString folder;
};

TEST_P(CompensationsSnapshots, VoltageAndCurrentClamp) {
    dvkCommLib::CommLib lib;
    ASSERT_EQ(lib.connect(GetParam()), 0u);
    const QString stem = QString("compensations_%1").arg(QString(GetParam()).remove(' ').toLower());
    {
        CompensationsDockWidget dock(&lib);
        save(dock, stem + "_vc");
        dock.onSetClampingModality(2);
        save(dock, stem + "_ic");
    }
    (void)lib.disconnect(); // teardown: nothing left to check
}

INSTANTIATE_TEST_SUITE_P(Demos, CompensationsSnapshots, ::testing::Values("Dravik Demo", "Dravik4 Demo"));

} // namespace
