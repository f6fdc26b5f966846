// Closing the window while it records ends the recording: on "Dravik Demo" at 1.25 kHz and
// "Dravik4 Demo" at 20 kHz, for sweeps of one length, sweeps that step up or down, a recording
// cut in its first sweep and a gap-free one. The file holds what its header describes, both
// readers read samples a second hook took from the demo, the labbook says what became of the
// cut sweep, and no box comes: the person chose this ending.
#include <QRadioButton>
#include <QTemporaryDir>

#include <cmath>

#include "abfdatawriterconsumer.h"
#include "endingcheck.h"
#include "heldending.h"
#include "secondhook.h"
#include "soakprotocol.h"
#include "stepprotocol.h"
#include "windowondisplay.h"

using namespace windowdriver;
using namespace endingcheck;

// Named: the unity build shares one unit with the other window tests.
namespace closingending {

struct ClosingCase {
    const char* name;
    const char* device;
    // The rate's button, spaces left out.
    const char* rate;
    double rateHz;
    Shape_t shape;
};

constexpr int SweepsNum = 3;

// Sweep durations in ms. The window is closed a quarter into the second sweep (the first for
// a first-sweep cut, the run for a gap-free one), the samples held there meanwhile: the
// recorder's thread may be far ahead of the second hook, or behind it.
double firstSweepMs(Shape_t shape) {
    switch (shape) {
    case SteppingDown:
        return 600.0;
    case FirstSweepCut:
        return 800.0;
    case GapFree:
        return 1600.0;
    default:
        return 400.0;
    }
}
double sweepStepMs(Shape_t shape) {
    return shape == SteppingUp ? 100.0 : shape == SteppingDown ? -100.0 : 0.0;
}

QString protocolName(Shape_t shape) {
    return QStringLiteral("Closing %1").arg(int(shape));
}

QString protocolSection(Shape_t shape) {
    return stepProtocolSection({protocolName(shape), shape == GapFree, shape == GapFree ? 1 : SweepsNum,
                                firstSweepMs(shape), sweepStepMs(shape)});
}

class ClosingTheWindow : public WindowOnDisplayTest, public ::testing::WithParamInterface<ClosingCase> {
protected:
    void SetUp() override {
        WindowOnDisplayTest::SetUp();
        QString sections;
        for (Shape_t shape : {Equal, SteppingUp, SteppingDown, FirstSweepCut, GapFree}) {
            sections += protocolSection(shape);
        }
        ASSERT_TRUE(soakprotocol::installWithVoltageProtocols(sections));
    }

    void chooseRate(const char* rate) {
        auto* section = window->findChild<QWidget*>(QStringLiteral("samplingRateSection"));
        ASSERT_NE(section, nullptr);
        for (QRadioButton* button : section->findChildren<QRadioButton*>()) {
            if (button->text().remove(QLatin1Char(' ')) == QLatin1String(rate)) {
                // The section may lie below the dock's fold: the button is pressed as the soak run does.
                button->click();
                ASSERT_TRUE(processUntil([button] { return button->isChecked(); })) << rate;
                return;
            }
        }
        FAIL() << "no rate of " << rate;
    }

    QTemporaryDir scratch;
};

TEST_P(ClosingTheWindow, FileHoldsWhatItDescribesAndTheLabbookSaysWhatIsKept) {
    const ClosingCase c = GetParam();
    const bool gapFree = c.shape == GapFree;
    openWindow();
    ASSERT_TRUE(processUntil([&] { return combo()->findText(QString::fromLatin1(c.device)) >= 0; }));
    ASSERT_NO_FATAL_FAILURE(connectTo(QString::fromLatin1(c.device)));
    ASSERT_NO_FATAL_FAILURE(chooseRate(c.rate));
    MainWindowAccess access{*window};
    const ControlsStatus status = *access.controls()->getControlsStatus();
    ASSERT_NEAR(status.realSamplingRate.getNoPrefixValue(), c.rateHz, 1e-6);
    const int currents = int(access.session()->currentChannelsNum);
    const int channels = currents + int(access.voltageChannels());
    const int earlierLines = labbookLines().size();

    // Frames of each whole sweep, worked from the durations: ms × kHz.
    std::vector<qint64> wholeFrames;
    for (int s = 0; s < (gapFree ? 1 : SweepsNum); ++s) {
        wholeFrames.push_back(
            std::llround((firstSweepMs(c.shape) + s * sweepStepMs(c.shape)) * c.rateHz / 1000.0));
    }
    const qint64 cutFrames = c.shape == FirstSweepCut || gapFree ? wholeFrames[0] / 4
                                                                 : wholeFrames[0] + wholeFrames[1] / 4;

    auto seen = std::make_shared<SecondHook::Seen>();
    SecondHook* second = addSecondHook(access, access.voltageList(), seen);
    const AbfDataWriterConsumer* recorder = access.session()->recorder;
    const heldending::Hold hold{access.producer(), cutFrames * channels,
                                [recorder, channels] { return recorder->takenFrames() * channels; },
                                second};
    hold.arm();
    const QStringList before = recordings(recordsettings::defaultRecordPath());
    ASSERT_NO_FATAL_FAILURE(start(protocolName(c.shape), "Start and record the selected protocol"));
    ASSERT_TRUE(processUntil([this] { return dockButton("Adds a tag to the recorded trace")->isEnabled(); }))
        << "no recording started";
    ASSERT_TRUE(processUntil([&] { return hold.reached(); }, 30000))
        << "the run never got held at its cut: " << hold.state().toStdString();
    // The producer's stop lets the held samples go unpublished.
    window->close();
    window.reset();
    QCoreApplication::processEvents();

    const QString path = newRecording(recordsettings::defaultRecordPath(), before);
    ASSERT_FALSE(path.isEmpty()) << "no recording";

    Ending ending;
    ending.path = path;
    ending.stem = QFileInfo(path).completeBaseName();
    ending.channels = channels;
    ending.currents = currents;
    ending.currentMax = status.vcCurrentRange.max;
    ending.voltageMax = status.vcVoltageRange.max;
    ending.shape = c.shape;
    ending.wholeFrames = wholeFrames;
    ending.sent = codesOf(seen->values, RecordedChannels(currents, channels - currents, ending.currentMax,
                                                          ending.voltageMax),
                          channels);
    ending.mayCut = true;
    ending.landing = cutFrames;
    ending.notes = labbookLines(earlierLines);
    ending.readFolder = scratch.filePath(QStringLiteral("read"));
    QString keptSentence;
    ASSERT_NO_FATAL_FAILURE(checkEnding(ending, keptSentence));
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(", ").toStdString();
}

std::vector<ClosingCase> cases() {
    struct Device {
        const char* tag;
        const char* name;
        const char* rate;
        double rateHz;
    };
    const Device devices[] = {{"Dravik_1k25", "Dravik Demo", "1.25kHz", 1250.0},
                              {"Dravik4_20k", "Dravik4 Demo", "20kHz", 20000.0}};
    const std::pair<const char*, Shape_t> shapes[] = {{"Equal", Equal},
                                                      {"SteppingUp", SteppingUp},
                                                      {"SteppingDown", SteppingDown},
                                                      {"FirstSweepCut", FirstSweepCut},
                                                      {"GapFree", GapFree}};
    static std::vector<std::string> names;
    names.reserve(std::size(devices) * std::size(shapes));
    std::vector<ClosingCase> out;
    for (const Device& d : devices) {
        for (const auto& [tag, shape] : shapes) {
            names.push_back(std::string(d.tag) + "_" + tag);
            out.push_back({names.back().c_str(), d.name, d.rate, d.rateHz, shape});
        }
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosingTheWindow, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<ClosingCase>& info) { return std::string(info.param.name); });

} // namespace closingending
