// "Current steps" recorded in current clamp on the demo and cut in the middle of its second
// sweep, by Stop, by Disconnect and by closing the window. Both readers read the same whole
// sweeps, every sample of them one that a second hook on the same protocol took from the
// device, and the labbook says where the last sweep was cut.
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>
#include <memory>

#include "abfdatawriterconsumer.h"
#include "heldending.h"
#include "secondhook.h"
#include "windowondisplay.h"

using namespace windowdriver;

namespace {

enum Cut { ByStop, ByDisconnect, ByClosing };

// One reader's sweeps: [sweep][channel][frame].
using Sweeps = std::vector<std::vector<std::vector<double>>>;

Sweeps sweepsOf(const char* reader, const QString& path) {
    QString file = path;
    if (QByteArray(reader) == "neo") {
        file = path + QStringLiteral(".neo");
        QFile::remove(file);
        EXPECT_TRUE(QFile::copy(path, file));
        abftest::giveClampexCreator(path, file);
    }
    Sweeps sweeps;
    for (const QJsonValue& sweep : abftest::readBack(reader, file)[QStringLiteral("sweeps")].toArray()) {
        sweeps.emplace_back();
        for (const QJsonValue& channel : sweep.toObject()[QStringLiteral("values")].toArray()) {
            sweeps.back().emplace_back();
            for (const QJsonValue& v : channel.toArray()) {
                sweeps.back().back().push_back(v.toDouble());
            }
        }
    }
    return sweeps;
}

class CutSweepTest : public WindowOnDisplayTest {
protected:
    QPushButton* clampButton(const QString& text) {
        for (QPushButton* b : MainWindowAccess{*window}.controls()->findChildren<QPushButton*>()) {
            if (b->text() == text) {
                return b;
            }
        }
        return nullptr;
    }
    bool recordingShown() { return dockButton("Adds a tag to the recorded trace")->isEnabled(); }

    // Records "Current steps" in current clamp on the demo and cuts it in its second sweep.
    void recordAndCut(Cut cut) {
        // A name of its own: the labbook lines stay for later tests, which look for theirs.
        QSettings().setValue(QString::fromLatin1(recordsettings::NameKey), QStringLiteral("cutsweep"));
        openWindow();
        ASSERT_TRUE(processUntil([this] { return combo()->findText("Dravik Demo") >= 0; }));
        ASSERT_NO_FATAL_FAILURE(connectTo("Dravik Demo"));
        MainWindowAccess access{*window};
        click(clampButton(QStringLiteral("I Clamp")));
        ASSERT_TRUE(processUntil([this] { return protocolDock()->windowTitle() == "Current Protocols"; }));
        const int earlierLines = labbookLines().size();

        // A second hook on the recorded run, owned by the session as its own consumers are.
        auto seen = std::make_shared<SecondHook::Seen>();
        SecondHook* second = addSecondHook(access, access.currentList(), seen);
        const ControlsStatus status = *access.controls()->getControlsStatus();
        // The samples are held 0.4 into the second sweep of 320 ms while the run is cut: the
        // recorder's thread may be far ahead of the second hook, or behind it.
        const qint64 heldFrames = std::llround(0.32 * 1.4 * status.realSamplingRate.getNoPrefixValue());
        const AbfDataWriterConsumer* recorder = access.session()->recorder;
        const heldending::Hold hold{access.producer(), heldFrames * 2, [recorder] { return recorder->takenFrames() * 2; },
                                    second};
        hold.arm();
        const QStringList before = recordings(recordsettings::defaultRecordPath());
        ASSERT_NO_FATAL_FAILURE(start("Current steps", "Start and record the selected protocol"));
        ASSERT_TRUE(processUntil([this] { return recordingShown(); })) << "no recording started";
        ASSERT_TRUE(processUntil([&] { return hold.reached(); }, 30000))
            << "the run never got held in its second sweep: " << hold.state().toStdString();

        switch (cut) {
        case ByStop:
            click(dockButton("Stop the protocol currently running"));
            ASSERT_TRUE(processUntil([this] { return !recordingShown(); })) << "the recording goes on";
            access.producer()->releaseData();
            ASSERT_NO_FATAL_FAILURE(disconnect());
            break;
        case ByDisconnect:
            ASSERT_NO_FATAL_FAILURE(disconnect());
            break;
        case ByClosing:
            window->close();
            break;
        }
        window.reset();
        QCoreApplication::processEvents();

        const QString path = newRecording(recordsettings::defaultRecordPath(), before);
        ASSERT_FALSE(path.isEmpty()) << "no recording";

        // The demo's frames hold the voltage first; the file's channels are I1, V1.
        Sweeps demo;
        for (const TestConsumer::Tuple& t : seen->order) {
            const std::size_t sweep = std::size_t(std::get<2>(t));
            demo.resize(std::max(demo.size(), sweep + 1), Sweeps::value_type(2));
            const std::vector<double>& v = seen->values.at(t);
            for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
                demo[sweep][0].push_back(v[i + 1]);
                demo[sweep][1].push_back(v[i]);
            }
        }
        ASSERT_EQ(demo.size(), 2u) << "the sweeps up to the hold";
        const std::size_t whole = demo[0][0].size();
        EXPECT_EQ(qint64(whole + demo[1][0].size()), heldFrames);
        std::size_t wholeSweeps = 0;
        while (wholeSweeps < demo.size() && demo[wholeSweeps][0].size() == whole) {
            wholeSweeps++;
        }
        const double lsb[2] = {status.ccCurrentRange.max / 32768.0, status.ccVoltageRange.max / 32768.0};

        // Both readers show the same sweeps, all whole, of samples the demo sent.
        const Sweeps stfio = sweepsOf("stfio", path);
        const Sweeps neo = sweepsOf("neo", path);
        EXPECT_EQ(stfio.size(), wholeSweeps) << "the whole sweeps before the cut";
        ASSERT_EQ(neo.size(), stfio.size());
        for (std::size_t s = 0; s < stfio.size(); s++) {
            for (int k = 0; k < 2; k++) {
                SCOPED_TRACE(testing::Message() << "sweep " << s << " channel " << k);
                ASSERT_EQ(stfio[s][k].size(), neo[s][k].size());
                EXPECT_EQ(stfio[s][k].size(), whole);
                for (std::size_t i = 0; i < stfio[s][k].size(); i++) {
                    ASSERT_NEAR(stfio[s][k][i], neo[s][k][i], lsb[k] / 100) << "frame " << i;
                    ASSERT_LT(i, demo[s][k].size()) << "frame " << i << ", " << stfio[s][k][i] << ", was never sent";
                    ASSERT_NEAR(stfio[s][k][i], demo[s][k][i], lsb[k]) << "frame " << i;
                }
            }
        }
        const QStringList notes =
            labbookLines(earlierLines)
                .filter(QRegularExpression(
                    QStringLiteral(": the last sweep was cut at (\\d+) of %1 samples and is left out$").arg(whole)));
        ASSERT_EQ(notes.size(), wholeSweeps < demo.size() ? 1 : 0)
            << labbookLines(earlierLines).join(QLatin1Char('\n')).toStdString();
        for (const QString& note : notes) {
            EXPECT_TRUE(note.contains(QFileInfo(path).completeBaseName())) << note.toStdString();
        }
        EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(", ").toStdString();
    }
};

TEST_F(CutSweepTest, RecordingCutInASweepKeepsTheWholeSweepsInBothReaders) {
    const struct {
        Cut cut;
        const char* name;
    } cases[] = {{ByStop, "Stop"}, {ByDisconnect, "Disconnect"}, {ByClosing, "closing the window"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recordAndCut(c.cut);
    }
}

} // namespace
