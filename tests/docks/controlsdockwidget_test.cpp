// The controls panel on the demo devices, on the Rowan board behind a simulated bridge, and on
// a library without a device.
#include "processuntil.h"
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "collapsiblesection.h"
#include "controlsdockwidget.h"
#include "controlsstatus.h"
#include "dockbench.h"
#include "modalanswerer.h"
#include "steppedspinbox.h"

using dvkCommLib::Measurement;
using dvkCommLib::RangedMeasurement_t;

namespace {

// Every signal of the panel, in the order it came, as "name value".
struct SignalLog {
    // Each connection's lambda captures this and has no context object, so the log must stay at
    // this address while the panel can still emit. Ratios, the mode and recordI0 carry no prefix,
    // so they are written with p5 and every entry keeps the same "name value pN" shape.
    explicit SignalLog(ControlsDockWidget& panel) {
        QObject::connect(&panel, &ControlsDockWidget::currentRangeChanged,
                         [this](RangedMeasurement_t r) { add("current", r.max, r.prefix); });
        QObject::connect(&panel, &ControlsDockWidget::voltageRangeChanged,
                         [this](RangedMeasurement_t r) { add("voltage", r.max, r.prefix); });
        QObject::connect(&panel, &ControlsDockWidget::nominalSamplingRateChanged,
                         [this](Measurement m) { add("nominal", m.value, m.prefix); });
        QObject::connect(&panel, &ControlsDockWidget::samplingRateChanged,
                         [this](Measurement m) { add("real", m.value, m.prefix); });
        QObject::connect(&panel, &ControlsDockWidget::filterRatioChanged,
                         [this](double v) { add("filterRatio", v, 5); });
        QObject::connect(&panel, &ControlsDockWidget::upsamplingRatioChanged,
                         [this](double v) { add("upsamplingRatio", v, 5); });
        QObject::connect(&panel, &ControlsDockWidget::setClampingModality,
                         [this](int mode) { add("mode", mode, 5); });
        QObject::connect(&panel, &ControlsDockWidget::recordI0, [this](bool on) { add("recordI0", on, 5); });
    }
    // QString::number uses six significant digits, so a real rate such as 19.53125 is logged as
    // "19.5313". A bool true becomes "1", which gives "recordI0 1 p5".
    void add(const char* name, double value, int prefix) {
        entries.push_back(std::string(name) + " " + QString::number(value).toStdString() + " p" +
                          std::to_string(prefix));
    }
    // Swapping the vector out empties the log, so each call returns only the signals emitted since
    // the previous call. The tests call it once just to throw away signals they do not check.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(entries);
        return out;
    }
    // Entries are kept in emission order, so comparing whole vectors also checks the order of the
    // signals.
    std::vector<std::string> entries;
};

using Strings = std::vector<std::string>;

// The record's option indices, 12 to 20.
std::vector<int> indices(const ControlsStatus& s) {
    // The order is fixed: VC current, CC current, VC voltage, CC voltage, sampling rate, filter
    // ratio, upsampling ratio, VC LPF, CC LPF. For example, {2, 1, 0, 0, 3, 0, 0, 1, 1} means VC
    // current range 2, CC current range 1, sampling rate 3 and both stimulus filters at 1.
    return {s.vcCurrentRangeIdx, s.ccCurrentRangeIdx, s.vcVoltageRangeIdx, s.ccVoltageRangeIdx, s.samplingRateIdx,
            s.filterRatioIdx,    s.upsamplingRatioIdx, s.vcStimulusLpfIdx, s.ccStimulusLpfIdx};
}

// Doubles are compared with exact ==, with no tolerance.
bool sameRange(const RangedMeasurement_t& a, const RangedMeasurement_t& b) {
    return a.min == b.min && a.max == b.max && a.step == b.step && a.prefix == b.prefix && a.unit == b.unit;
}

bool sameMeasurement(const Measurement& a, const Measurement& b) {
    return a.value == b.value && a.prefix == b.prefix && a.unit == b.unit;
}

// The record compared field by field.
bool sameRecord(const ControlsStatus& a, const ControlsStatus& b) {
    // Indices are compared as well as values, so a request that moves only an index, or only a
    // value, still makes the records differ.
    return a.clampingModality == b.clampingModality && sameRange(a.vcCurrentRange, b.vcCurrentRange) &&
           sameRange(a.ccCurrentRange, b.ccCurrentRange) && sameRange(a.vcVoltageRange, b.vcVoltageRange) &&
           sameRange(a.ccVoltageRange, b.ccVoltageRange) &&
           sameMeasurement(a.nominalSamplingRate, b.nominalSamplingRate) &&
           sameMeasurement(a.realSamplingRate, b.realSamplingRate) && sameMeasurement(a.filterRatio, b.filterRatio) &&
           sameMeasurement(a.upsamplingRatio, b.upsamplingRatio) && a.vcStimulusLpf == b.vcStimulusLpf &&
           a.ccStimulusLpf == b.ccStimulusLpf && indices(a) == indices(b);
}

// The button is found by its tooltip, and the first match wins. The result is nullptr when the
// panel built no such button.
QPushButton* recordButtonOf(QWidget& panel) {
    for (QPushButton* b : panel.findChildren<QPushButton*>()) {
        if (b->toolTip() == "Record resting potential") {
            return b;
        }
    }
    return nullptr;
}

// The texts of the boxes answered while it lives.
struct BoxLog {
    // Holds, in the order the dialogs were answered, the text of each message box, or the window
    // title of any other dialog.
    QStringList texts;
    // texts is declared before answerer, so it is built before, and destroyed after, the answerer
    // whose callback appends to it.
    ModalAnswerer answerer{[this](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        texts << (box != nullptr ? box->text() : dialog->windowTitle());
    }};
};

// The Rowan boards: the single-channel one, with one LED and no per-channel stimulus switch, and
// the four-channel one, with two LEDs and a stimulus switch per channel.
struct RowanBoard {
    // Used only in SCOPED_TRACE, to tell the boards apart in failure output.
    const char* name;
    // Passed unchanged, together with firmware, to the RowanBench constructor.
    uint16_t versionWord;
    uint16_t firmware;
    // The number of LED buttons the LED section must hold on this board.
    int leds;
    int stimulusChannels; // switched one by one; 0 when the board has no such switch
};

// The second entry is the only board with per-channel stimulus switches; the stimulus-refusal test
// picks it by index 1.
const RowanBoard RowanBoards[] = {{"single-channel", 0x0704, 129, 1, 0}, {"four-channel", 0x0A01, 135, 2, 4}};

// These sections hold one option on the demo device, so they stay hidden. Recording leaves them
// enabled (see RecordingLeavesTheFilterSectionsUsable).
const char* const SingleOptionSections[] = {"vcVoltageRangeSection", "ccVoltageRangeSection", "filterRatioSection",
                                            "upsamplingRatioSection"};

// The default record is the one a panel without a device still holds: zero mode and indices,
// prefix 5, and empty units and filter names.
TEST(ControlsStatus, StartsEmpty) {
    const ControlsStatus s;
    EXPECT_EQ(s.clampingModality, 0);
    EXPECT_EQ(indices(s), std::vector<int>(9, 0));
    EXPECT_EQ(s.vcCurrentRange.prefix, 5);
    EXPECT_EQ(s.vcCurrentRange.unit, "");
    EXPECT_EQ(s.nominalSamplingRate.unit, "");
    EXPECT_EQ(s.vcStimulusLpf, "");
}

// The panel's record must hold option 0 of each library list. The panel must also open in voltage
// clamp, with the voltage-clamp sections showing.
TEST(ControlsPanelOnDravikDemo, RecordHoldsTheFirstOptionsAndTheVoltageClampLook) {
    DemoLib demo("Dravik Demo");
    ControlsDockWidget panel(&demo.lib);
    EXPECT_EQ(panel.windowTitle(), "Controls");
    // The reference points into the panel, so it stays valid only while the panel lives.
    const ControlsStatus& s = *panel.getControlsStatus();

    std::vector<RangedMeasurement_t> vcI, ccI, vcV, ccV;
    std::vector<Measurement> nominal, real, filter, upsampling;
    std::vector<std::string> vLpf, iLpf;
    // Every list is read from the same library the panel was built on, so option 0 of each is what
    // the record should match.
    EXPECT_EQ(demo.lib.getVCCurrentRanges(vcI), dvkCommLib::Success);
    EXPECT_EQ(demo.lib.getCCCurrentRanges(ccI), dvkCommLib::Success);
    EXPECT_EQ(demo.lib.getVCVoltageRanges(vcV), dvkCommLib::Success);
    EXPECT_EQ(demo.lib.getCCVoltageRanges(ccV), dvkCommLib::Success);
    EXPECT_EQ(demo.lib.getSamplingRates(nominal), dvkCommLib::Success);
    EXPECT_EQ(demo.lib.getRealSamplingRates(real), dvkCommLib::Success);
    EXPECT_EQ(demo.lib.getFilterRatios(filter), dvkCommLib::Success);
    EXPECT_EQ(demo.lib.getUpsamplingRatios(upsampling), dvkCommLib::Success);
    EXPECT_EQ(demo.lib.getVoltageStimulusLpfs(vLpf), dvkCommLib::Success);
    EXPECT_EQ(demo.lib.getCurrentStimulusLpfs(iLpf), dvkCommLib::Success);
    EXPECT_EQ(s.clampingModality, 0);
    EXPECT_TRUE(sameRange(s.vcCurrentRange, vcI.at(0)));
    EXPECT_TRUE(sameRange(s.ccCurrentRange, ccI.at(0)));
    EXPECT_TRUE(sameRange(s.vcVoltageRange, vcV.at(0)));
    EXPECT_TRUE(sameRange(s.ccVoltageRange, ccV.at(0)));
    EXPECT_TRUE(sameMeasurement(s.nominalSamplingRate, nominal.at(0)));
    EXPECT_TRUE(sameMeasurement(s.realSamplingRate, real.at(0)));
    EXPECT_TRUE(sameMeasurement(s.filterRatio, filter.at(0)));
    EXPECT_TRUE(sameMeasurement(s.upsamplingRatio, upsampling.at(0)));
    EXPECT_EQ(s.vcStimulusLpf, vLpf.at(0));
    EXPECT_EQ(s.ccStimulusLpf, iLpf.at(0));
    EXPECT_EQ(indices(s), std::vector<int>(9, 0));

    // The checked clamp button is disabled so it cannot be clicked again. The other clamp buttons
    // stay enabled.
    for (const char* text : {"V Clamp", "I0 Clamp", "I Clamp"}) {
        EXPECT_TRUE(shows(buttonText(panel, text), panel)) << text;
    }
    EXPECT_TRUE(buttonText(panel, "V Clamp")->isChecked());
    EXPECT_FALSE(buttonText(panel, "V Clamp")->isEnabled());
    EXPECT_TRUE(buttonText(panel, "I0 Clamp")->isEnabled());

    QPushButton* recordButton = recordButtonOf(panel);
    ASSERT_NE(recordButton, nullptr);
    EXPECT_TRUE(shows(recordButton, panel)) << "the resting potential shows";
    EXPECT_FALSE(recordButton->isEnabled());

    for (const char* name : {"vcCurrentRangeSection", "samplingRateSection", "vcStimulusLpfSection", "zapSection"}) {
        EXPECT_TRUE(shows(child<CollapsibleSection>(panel, name), panel)) << name;
    }
    // A section title joins the section's name with the chosen option. Here the first current
    // range is 300 with a pico prefix, giving "300 pA".
    EXPECT_EQ(sectionTitle(child<CollapsibleSection>(panel, "vcCurrentRangeSection")), "Current range: 300 pA");
    EXPECT_EQ(sectionTitle(child<CollapsibleSection>(panel, "samplingRateSection")), "Sampling rate: 1.25 kHz");
    EXPECT_EQ(sectionTitle(child<CollapsibleSection>(panel, "vcStimulusLpfSection")),
              "Voltage Stimulus Filters: 1 kHz");
    // These sections exist but are not shown: each holds a single option, so there is nothing to
    // choose.
    for (const char* name : SingleOptionSections) {
        auto* section = child<CollapsibleSection>(panel, name);
        EXPECT_TRUE(section->getSingleOption()) << name;
        EXPECT_FALSE(shows(section, panel)) << name;
    }
    // Current-clamp sections stay hidden in voltage clamp. The stimulus and LED sections are also
    // hidden on this device.
    for (const char* name : {"ccCurrentRangeSection", "ccStimulusLpfSection", "stimulusSection", "ledsSection"}) {
        EXPECT_FALSE(shows(child<CollapsibleSection>(panel, name), panel)) << name;
    }

    // The zap section's duration box starts at 20, and one of its labels carries the unit "[ms]".
    auto* zap = child<CollapsibleSection>(panel, "zapSection");
    auto* box = zap->findChild<SteppedSpinBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->value(), 20.0);
    bool unitShown = false;
    for (QLabel* label : zap->findChildren<QLabel*>()) {
        unitShown = unitShown || label->text() == "[ms]";
    }
    EXPECT_TRUE(unitShown);
}

// The stimulus section has one checked button per channel. The missing fifth button shows that
// there are exactly four.
TEST(ControlsPanelOnDravik4Demo, EveryChannelStimulusIsEnabled) {
    DemoLib demo("Dravik4 Demo");
    ControlsDockWidget panel(&demo.lib);
    auto* section = child<CollapsibleSection>(panel, "stimulusSection");
    EXPECT_TRUE(shows(section, panel));
    for (int channel = 1; channel <= 4; channel++) {
        QAbstractButton* button = buttonText(*section, QString("Stimulus on channel %1").arg(channel));
        ASSERT_NE(button, nullptr) << channel;
        EXPECT_TRUE(button->isChecked()) << channel;
    }
    EXPECT_EQ(buttonText(*section, "Stimulus on channel 5"), nullptr);
}

// Besides the button's look, this test checks that the panel switched the LED on while it was
// built and that a click reaches the device.
TEST(ControlsPanelOnRowan, OneGreenLedSwitchedOn) {
    RowanBench bench;
    ControlsDockWidget panel(&bench.lib);
    auto* section = child<CollapsibleSection>(panel, "ledsSection");
    EXPECT_TRUE(shows(section, panel));
    // The only push buttons in the LED section are the LEDs, so the count of push buttons is the
    // count of LEDs.
    const QList<QPushButton*> leds = section->findChildren<QPushButton*>();
    ASSERT_EQ(leds.size(), 1);
    EXPECT_TRUE(leds[0]->isChecked());
    EXPECT_EQ(leds[0]->styleSheet(), "background-color: rgb(0, 255, 0)");
    EXPECT_EQ(leds[0]->size(), QSize(20, 20));
    // The switch words act as a fingerprint of the device's switches; the names are discarded.
    // Comparing two reads tells whether anything on the device changed.
    const auto switches = [&]() {
        std::vector<unsigned short> words;
        std::vector<std::vector<std::string>> names;
        EXPECT_EQ(bench.lib.getSwitchesStatus(words, names), dvkCommLib::Success);
        return words;
    };
    // Turning the LED on through the library leaves the words unchanged, so the panel's build had
    // already turned it on.
    const std::vector<unsigned short> built = switches();
    ASSERT_EQ(bench.lib.turnLedOn(0, true), dvkCommLib::Success);
    EXPECT_EQ(switches(), built) << "the device's LED is on";

    // The click must change the words, and the library's own switch-off must give the same words
    // as the click did.
    leds[0]->click();
    EXPECT_FALSE(leds[0]->isChecked());
    const std::vector<unsigned short> clickedOff = switches();
    EXPECT_NE(clickedOff, built) << "and switched off by the button";
    ASSERT_EQ(bench.lib.turnLedOn(0, false), dvkCommLib::Success);
    EXPECT_EQ(switches(), clickedOff) << "as the library switches it off";
}

TEST(ControlsPanelOnRowan, ALedSwitchTheDeviceRefusesIsShownAndStaysAsTheDeviceKeptIt) {
    RowanBench bench;
    ControlsDockWidget panel(&bench.lib);
    QStringList texts;
    // Each dialog shown modally while this answerer lives is answered, and its text is recorded.
    ModalAnswerer answerer([&texts](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        texts << (box != nullptr ? box->text() : dialog->windowTitle());
    });
    QPushButton* led = child<CollapsibleSection>(panel, "ledsSection")->findChild<QPushButton*>();
    ASSERT_NE(led, nullptr);
    ASSERT_TRUE(led->isChecked());
    // Discards what the build sent, so the next list holds only what the click sent.
    bench.takeSent();

    // The device stops acknowledging: the LED message runs out of retries.
    bench.amp.dropAllAcks(true);
    led->click();
    bench.amp.dropAllAcks(false);
    // Exactly one box, and the button is put back to checked.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("Failed to send")) << texts[0].toStdString();
    EXPECT_TRUE(led->isChecked()) << "the device kept its LED on";
    // Every message in the list must be identical: the refused switch and its resends. If
    // restoring the button sent a message of its own, it would show up here as a different entry.
    const auto refused = bench.takeSent();
    ASSERT_FALSE(refused.empty());
    for (const auto& message : refused) {
        EXPECT_EQ(message, refused.front()) << "the refused switch and its resends; the put-back sends nothing";
    }

    // Answering again, the device takes the next click.
    led->click();
    EXPECT_FALSE(led->isChecked());
    EXPECT_EQ(bench.takeSent().size(), 1u);
    EXPECT_EQ(texts.size(), 1);
}

// A device that stops answering while the panel is built: every switch of the build is refused.
// The panel comes up whole first, showing the LEDs and stimuli as the device kept them (off),
// and only then one box says so; a box per refusal, each with its own event loop over the
// half-built panel and the window around it, would come first otherwise.
TEST(ControlsPanelOnRowan, ADeviceThatStopsAnsweringGivesOneBoxOnceThePanelIsBuilt) {
    // Both boards run the same checks; on the single-channel board the stimulus loop runs zero
    // times.
    for (const RowanBoard& board : RowanBoards) {
        SCOPED_TRACE(board.name);
        RowanBench bench(board.versionWord, board.firmware);
        BoxLog boxes;
        // Acks are dropped before construction, so every switch message sent during the build is
        // refused.
        bench.amp.dropAllAcks(true);
        ControlsDockWidget panel(&bench.lib);
        // No box may appear while the constructor runs. The box is expected only after the event
        // loop turns, below.
        EXPECT_TRUE(boxes.texts.isEmpty())
            << "no box while the panel is built: " << boxes.texts.join(" | ").toStdString();
        // The device answers again before the checks, so nothing else is refused.
        bench.amp.dropAllAcks(false);

        // The LED count must match the board even though every LED switch failed.
        const QList<QPushButton*> leds = child<CollapsibleSection>(panel, "ledsSection")->findChildren<QPushButton*>();
        EXPECT_EQ(leds.size(), board.leds);
        for (QPushButton* led : leds) {
            EXPECT_FALSE(led->isChecked()) << "the device kept its LED off";
        }
        auto* stimuli = child<CollapsibleSection>(panel, "stimulusSection");
        for (int channel = 1; channel <= board.stimulusChannels; channel++) {
            QAbstractButton* button = buttonText(*stimuli, QString("Stimulus on channel %1").arg(channel));
            ASSERT_NE(button, nullptr) << channel;
            EXPECT_FALSE(button->isChecked()) << "the device kept the stimulus of channel " << channel << " off";
        }

        // processUntil turns the event loop until the first box has been answered, or gives up,
        // which makes the ASSERT fail.
        ASSERT_TRUE(processUntil([&boxes] { return !boxes.texts.isEmpty(); })) << "one box once the panel stands";
        // Every box the build could have left is due at once: a few more rounds show them all.
        for (int round = 0; round < 20; round++) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(" | ").toStdString();
        EXPECT_TRUE(boxes.texts[0].startsWith("Failed to send")) << boxes.texts[0].toStdString();
    }
}

// A stimulus switch the device refuses, either way: one box, and the button shows the state the
// device kept, while the other channels' buttons stay as they were.
TEST(ControlsPanelOnRowan, AStimulusSwitchTheDeviceRefusesIsShownAndStaysAsTheDeviceKeptIt) {
    // Index 1 is the four-channel board, the one with per-channel stimulus switches.
    const RowanBoard& board = RowanBoards[1];
    RowanBench bench(board.versionWord, board.firmware);
    ControlsDockWidget panel(&bench.lib);
    // Created after the panel, so it counts only boxes from the clicks below.
    BoxLog boxes;
    auto* stimuli = child<CollapsibleSection>(panel, "stimulusSection");
    std::vector<QAbstractButton*> buttons;
    for (int channel = 1; channel <= board.stimulusChannels; channel++) {
        buttons.push_back(buttonText(*stimuli, QString("Stimulus on channel %1").arg(channel)));
        ASSERT_NE(buttons.back(), nullptr) << channel;
        ASSERT_TRUE(buttons.back()->isChecked()) << channel;
    }
    // Channel 2 is switched off while the device answers, so each way can be refused.
    buttons[1]->click();
    ASSERT_FALSE(buttons[1]->isChecked());
    ASSERT_TRUE(boxes.texts.isEmpty());

    const struct {
        const char* what;
        int button;
        bool kept;
    } cases[] = {{"switching channel 3 off", 2, true}, {"switching channel 2 on", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Captures every button's state before the refused click; after the refusal all of them
        // must match it.
        std::vector<bool> expected;
        for (QAbstractButton* button : buttons) {
            expected.push_back(button->isChecked());
        }
        // Acks are dropped for this one click only, so the put-back and the next click run against
        // a device that answers.
        bench.amp.dropAllAcks(true);
        buttons[c.button]->click();
        bench.amp.dropAllAcks(false);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].startsWith("Failed to send")) << boxes.texts[0].toStdString();
        // Cleared so that the second case can check for exactly one box again.
        boxes.texts.clear();
        EXPECT_EQ(buttons[c.button]->isChecked(), c.kept);
        std::vector<bool> shown;
        for (QAbstractButton* button : buttons) {
            shown.push_back(button->isChecked());
        }
        EXPECT_EQ(shown, expected) << "every button as the device kept it";

        // Answering again, the device takes the next click.
        bench.takeSent();
        buttons[c.button]->click();
        // The same button now flips to the other state, with exactly one message and no box.
        EXPECT_EQ(buttons[c.button]->isChecked(), !c.kept);
        EXPECT_EQ(bench.takeSent().size(), 1u);
        EXPECT_TRUE(boxes.texts.isEmpty());
    }
}

// A request, and what it should do to the record's indices and the signals.
struct RequestCase {
    const char* name;
    // Written into the record's clampingModality before the request. 0 is voltage clamp, 1
    // zero-current clamp, 2 current clamp (see the mode signals from the clamp buttons).
    int mode;
    std::function<void(ControlsDockWidget&)> request;
    // Empty in the ignored cases, whose test compares against the record from before instead.
    std::vector<int> changedIndices; // the record's indices 12..20 after an accepted request
    // The exact signal log, in order, that the request must produce.
    Strings emitted;
};

// Worked example: current range 2 in mode 0 sets vcCurrentRangeIdx to 2 and emits "current 30 p2".
// Zero-current clamp (mode 1) moves the CC index, as current clamp does. Sampling rate 4 emits
// both the nominal and the real rate, here both 50 p6.
std::vector<RequestCase> requestCases() {
    return {
        {"new current range in voltage clamp", 0, [](ControlsDockWidget& p) { p.onRequestCurrentRange(2); },
         {2, 0, 0, 0, 0, 0, 0, 0, 0}, {"current 30 p2"}},
        {"new current range in current clamp", 2, [](ControlsDockWidget& p) { p.onRequestCurrentRange(1); },
         {0, 1, 0, 0, 0, 0, 0, 0, 0}, {"current 100 p2"}},
        {"new current range in zero-current clamp", 1, [](ControlsDockWidget& p) { p.onRequestCurrentRange(1); },
         {0, 1, 0, 0, 0, 0, 0, 0, 0}, {"current 100 p2"}},
        {"new sampling rate", 0, [](ControlsDockWidget& p) { p.onRequestSamplingRate(4); },
         {0, 0, 0, 0, 4, 0, 0, 0, 0}, {"nominal 50 p6", "real 50 p6"}},
    };
}

// Each entry must leave the record, the log and the sent messages untouched. The cases cover: the
// already-checked index 0, an index past the list, a negative index, a single-option section, mode
// 3 (none of 0 to 2), and a toggle handler called with an index past the list or with checked
// false.
std::vector<RequestCase> ignoredRequests() {
    return {
        {"checked current range", 0, [](ControlsDockWidget& p) { p.onRequestCurrentRange(0); }, {}, {}},
        {"current range past the list", 0, [](ControlsDockWidget& p) { p.onRequestCurrentRange(4); }, {}, {}},
        {"negative current range", 0, [](ControlsDockWidget& p) { p.onRequestCurrentRange(-1); }, {}, {}},
        {"checked sampling rate", 0, [](ControlsDockWidget& p) { p.onRequestSamplingRate(0); }, {}, {}},
        {"sampling rate past the list", 0, [](ControlsDockWidget& p) { p.onRequestSamplingRate(7); }, {}, {}},
        {"single-option voltage range", 0, [](ControlsDockWidget& p) { p.onRequestVoltageRange(0); }, {}, {}},
        {"unknown mode", 3, [](ControlsDockWidget& p) { p.onRequestCurrentRange(1); }, {}, {}},
        {"handler past the list", 0, [](ControlsDockWidget& p) { p.onVCCurrentRangeToggled(4, true); }, {}, {}},
        {"handler told off", 0, [](ControlsDockWidget& p) { p.onVCCurrentRangeToggled(2, false); }, {}, {}},
    };
}

// Every test runs on the bench's board, with a fresh panel and signal log per case.
class ControlsPanelRequests : public ::testing::Test {
protected:
    // The amp's messages are cleared after the panel is built, so the build's own messages are not
    // counted. Tests call SetUp again for each case. That replaces the panel and the log, but not
    // the bench, so the simulated device keeps what earlier cases set.
    void SetUp() override {
        panel = std::make_unique<ControlsDockWidget>(&bench.lib);
        log = std::make_unique<SignalLog>(*panel);
        bench.amp.clearMessages();
    }
    // A mutable reference: tests write clampingModality straight into it to pick which mode a
    // request acts on. Clicking a clamp button instead would also emit signals and send messages.
    ControlsStatus& record() { return *panel->getControlsStatus(); }

    RowanBench bench;
    std::unique_ptr<ControlsDockWidget> panel;
    std::unique_ptr<SignalLog> log;
};

// For each case there must be exactly the expected indices and signals, and at least one message
// to the device.
TEST_F(ControlsPanelRequests, NewIndexChangesTheRecordSendsAndEmitsOnce) {
    for (const RequestCase& c : requestCases()) {
        SetUp();
        SCOPED_TRACE(c.name);
        record().clampingModality = c.mode;
        c.request(*panel);
        EXPECT_EQ(indices(record()), c.changedIndices);
        EXPECT_EQ(log->take(), c.emitted);
        EXPECT_FALSE(bench.takeSent().empty()) << "the device was asked";
    }
}

// Comparing against a copy taken before the request catches a change in any compared field, not
// only the indices.
TEST_F(ControlsPanelRequests, IgnoredRequestsChangeAndSendNothing) {
    for (const RequestCase& c : ignoredRequests()) {
        SetUp();
        SCOPED_TRACE(c.name);
        record().clampingModality = c.mode;
        const ControlsStatus before = record();
        c.request(*panel);
        EXPECT_TRUE(sameRecord(record(), before));
        EXPECT_EQ(log->take(), Strings());
        EXPECT_TRUE(bench.takeSent().empty());
    }
}

// While recording, each request is ignored entirely. After onRecording(false), the same request
// must apply as if there had been no recording.
TEST_F(ControlsPanelRequests, RecordingLocksRangesAndRatesUntilItEnds) {
    for (const RequestCase& c : requestCases()) {
        SetUp();
        SCOPED_TRACE(c.name);
        record().clampingModality = c.mode;
        panel->onRecording(true);
        const ControlsStatus before = record();
        c.request(*panel);
        EXPECT_TRUE(sameRecord(record(), before));
        EXPECT_EQ(log->take(), Strings());
        EXPECT_TRUE(bench.takeSent().empty());

        panel->onRecording(false);
        c.request(*panel);
        EXPECT_EQ(indices(record()), c.changedIndices) << "works again after the recording";
        EXPECT_EQ(log->take(), c.emitted);
    }
}

// Recording disables the sampling-rate section but not the stimulus filter section. A click on the
// filter section's second option still updates the index and the filter name.
TEST_F(ControlsPanelRequests, RecordingLeavesTheFilterSectionsUsable) {
    panel->onRecording(true);
    auto* lpf = child<CollapsibleSection>(*panel, "vcStimulusLpfSection");
    EXPECT_TRUE(lpf->isEnabled());
    lpf->onClickButton(1);
    EXPECT_EQ(record().vcStimulusLpfIdx, 1);
    EXPECT_EQ(record().vcStimulusLpf, "100 Hz");
    EXPECT_FALSE(child<CollapsibleSection>(*panel, "samplingRateSection")->isEnabled());
    EXPECT_TRUE(child<CollapsibleSection>(*panel, "vcVoltageRangeSection")->isEnabled())
        << "a single-option section is left alone";
}

// A refused option is shown in a box, and its section shows again the option the device kept.
TEST_F(ControlsPanelRequests, RefusedOptionLeavesTheRecord) {
    // The answerer records each box answered during the refused request.
    QStringList texts;
    ModalAnswerer answerer([&texts](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        texts << (box != nullptr ? box->text() : dialog->windowTitle());
    });
    // These are the VC current range options; more than two are needed, because option 2 is
    // requested.
    const QList<QRadioButton*> ranges =
        child<CollapsibleSection>(*panel, "vcCurrentRangeSection")->findChildren<QRadioButton*>();
    ASSERT_GT(ranges.size(), 2);
    const ControlsStatus before = record();
    // Acks are dropped only around the request, so the device refuses just this one.
    bench.amp.dropAllAcks(true);
    panel->onRequestCurrentRange(2);
    bench.amp.dropAllAcks(false);
    // A refusal changes neither the record nor the signal log.
    EXPECT_TRUE(sameRecord(record(), before));
    EXPECT_EQ(log->take(), Strings());
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("Failed to send")) << texts[0].toStdString();
    // The section shows option 0 again, the one the device still holds.
    EXPECT_TRUE(ranges[0]->isChecked()) << "the range the device kept";
    EXPECT_FALSE(ranges[2]->isChecked());

    // Answering again, the device takes the next request, and nothing more is shown.
    panel->onRequestCurrentRange(2);
    EXPECT_TRUE(ranges[2]->isChecked());
    EXPECT_EQ(record().vcCurrentRangeIdx, 2);
    EXPECT_EQ(texts.size(), 1);
}

// Each option section with several options: an option the device accepted first, so that the
// option it keeps is not the first one, then another that it refuses. The section shows again the
// option the device kept, and the record keeps it.
TEST_F(ControlsPanelRequests, ARefusedOptionIsPutBackToTheOptionTheDeviceKept) {
    // For each section: first accept option kept, so that the option the device holds is not 0,
    // then refuse option refused. recorded reads that section's index from the record.
    const struct {
        const char* section;
        int mode;
        int kept;
        int refused;
        std::function<int(const ControlsStatus&)> recorded;
    } cases[] = {
        {"vcCurrentRangeSection", 0, 2, 1, [](const ControlsStatus& s) { return s.vcCurrentRangeIdx; }},
        {"ccCurrentRangeSection", 2, 1, 0, [](const ControlsStatus& s) { return s.ccCurrentRangeIdx; }},
        {"samplingRateSection", 0, 3, 1, [](const ControlsStatus& s) { return s.samplingRateIdx; }},
        {"vcStimulusLpfSection", 0, 1, 0, [](const ControlsStatus& s) { return s.vcStimulusLpfIdx; }},
        {"ccStimulusLpfSection", 0, 1, 0, [](const ControlsStatus& s) { return s.ccStimulusLpfIdx; }},
    };
    // The CC stimulus filter case runs in mode 0: onClickButton drives the section directly,
    // whether or not it is shown.
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE(c.section);
        // Made anew for each case, so each case counts only its own boxes.
        BoxLog boxes;
        record().clampingModality = c.mode;
        auto* section = child<CollapsibleSection>(*panel, c.section);
        const QList<QRadioButton*> options = section->findChildren<QRadioButton*>();
        // Both indices must be valid options of the section.
        ASSERT_GT(options.size(), std::max(c.kept, c.refused));
        section->onClickButton(c.kept);
        ASSERT_EQ(c.recorded(record()), c.kept);
        // Drops the accepted option's signals, so the refused click must add none.
        log->take();

        bench.amp.dropAllAcks(true);
        section->onClickButton(c.refused);
        bench.amp.dropAllAcks(false);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].startsWith("Failed to send")) << boxes.texts[0].toStdString();
        EXPECT_EQ(c.recorded(record()), c.kept);
        EXPECT_EQ(log->take(), Strings());
        // Exactly one option is checked after the put-back: the kept one.
        for (int i = 0; i < options.size(); i++) {
            EXPECT_EQ(options[i]->isChecked(), i == c.kept) << "option " << i;
        }
    }
}

// Runs in voltage clamp (0) and current clamp (2). The handlers are called with checked true to
// set non-default indices for both modes' ranges, before the mode is written.
TEST_F(ControlsPanelRequests, SetAllControlsReappliesTheRecordInOrder) {
    for (int mode : {0, 2}) {
        SetUp();
        SCOPED_TRACE(mode);
        panel->onVCCurrentRangeToggled(2, true);
        panel->onCCCurrentRangeToggled(1, true);
        panel->onSamplingRateToggled(3, true);
        panel->onVcStimulusLpfToggled(1, true);
        panel->onCcStimulusLpfToggled(1, true);
        record().clampingModality = mode;
        // The recorded options sent by hand, in order: 12 and 14 (or 13 and 15), then 16 to 20.
        const auto byHand = [&]() {
            if (mode == 0) {
                EXPECT_EQ(bench.lib.setVCCurrentRange(2), dvkCommLib::Success);
                EXPECT_EQ(bench.lib.setVCVoltageRange(0), dvkCommLib::Success);
            } else {
                EXPECT_EQ(bench.lib.setCCCurrentRange(1), dvkCommLib::Success);
                EXPECT_EQ(bench.lib.setCCVoltageRange(0), dvkCommLib::Success);
            }
            EXPECT_EQ(bench.lib.setSamplingRate(3), dvkCommLib::Success);
            EXPECT_EQ(bench.lib.setFilterRatio(0), dvkCommLib::Success);
            EXPECT_EQ(bench.lib.setUpsamplingRatio(0), dvkCommLib::Success);
            EXPECT_EQ(bench.lib.setVoltageStimulusLpf(1), dvkCommLib::Success);
            EXPECT_EQ(bench.lib.setCurrentStimulusLpf(1), dvkCommLib::Success);
            EXPECT_EQ(bench.lib.setConstantSwitches(), dvkCommLib::Success);
            return bench.takeSent();
        };
        byHand(); // the first pass may also flush register writes that the range change left pending
        log->take();

        // The reapplied messages are compared with a second pass by hand. That pass starts from a
        // device already in the same state, so nothing is left pending from earlier steps.
        panel->setAllControls();
        const auto reapplied = bench.takeSent();
        EXPECT_EQ(reapplied, byHand()) << "the same messages as the calls in order";
        // Only the current mode's ranges are emitted: in mode 0, VC range 2 gives 30 pA and the VC
        // voltage range gives 500. Sampling rate 3 gives nominal 20, and the real rate is printed
        // to six digits.
        if (mode == 0) {
            EXPECT_EQ(log->take(), (Strings{"current 30 p2", "voltage 500 p4", "nominal 20 p6", "real 19.5313 p6",
                                            "filterRatio 2 p5", "upsamplingRatio 1 p5"}));
        } else {
            EXPECT_EQ(log->take(), (Strings{"current 100 p2", "voltage 700 p4", "nominal 20 p6", "real 19.5313 p6",
                                            "filterRatio 2 p5", "upsamplingRatio 1 p5"}));
        }
        // Both modes' indices survive: VC 2 and CC 1, whichever mode was reapplied.
        EXPECT_EQ(indices(record()), (std::vector<int>{2, 1, 0, 0, 3, 0, 0, 1, 1}));
    }
}

// The resting-potential readout can be switched on only in zero-current clamp. Switching mode
// announces that mode's ranges.
TEST(ControlsPanelClamp, ZeroCurrentClampAnnouncesItsRangesAndActivatesTheReadout) {
    DemoLib demo("Dravik Demo");
    ControlsDockWidget panel(&demo.lib);
    SignalLog log(panel);
    QPushButton* record = recordButtonOf(panel);
    ASSERT_NE(record, nullptr);

    // Zero-current clamp emits mode 1, then the current-clamp ranges: current 2500 p1 and voltage
    // 700 p4.
    buttonText(panel, "I0 Clamp")->click();
    EXPECT_EQ(log.take(), (Strings{"mode 1 p5", "current 2500 p1", "voltage 700 p4"}));
    EXPECT_TRUE(record->isEnabled());
    EXPECT_FALSE(buttonText(panel, "I0 Clamp")->isEnabled());
    EXPECT_FALSE(buttonText(panel, "V Clamp")->isChecked());
    EXPECT_TRUE(buttonText(panel, "V Clamp")->isEnabled());
    // In zero-current clamp the VC sections, both stimulus filter sections and the zap section are
    // hidden. So is the CC voltage range, since it holds a single option.
    for (const char* name : {"vcCurrentRangeSection", "ccVoltageRangeSection", "vcStimulusLpfSection",
                             "ccStimulusLpfSection", "zapSection"}) {
        EXPECT_FALSE(shows(child<CollapsibleSection>(panel, name), panel)) << name;
    }
    // The panel emits the mode but leaves its own record's mode at 0.
    EXPECT_EQ(panel.getControlsStatus()->clampingModality, 0) << "the main window records the mode";

    record->click();
    EXPECT_EQ(log.take(), Strings{"recordI0 1 p5"});

    // Current clamp shares the ranges of zero-current clamp. The record button is unchecked and
    // disabled, and no recordI0 signal is emitted.
    buttonText(panel, "I Clamp")->click();
    EXPECT_EQ(log.take(), (Strings{"mode 2 p5", "current 2500 p1", "voltage 700 p4"}));
    EXPECT_FALSE(record->isEnabled());
    EXPECT_FALSE(record->isChecked()) << "leaving zero-current clamp stops the button";
    EXPECT_TRUE(shows(child<CollapsibleSection>(panel, "ccStimulusLpfSection"), panel));
    EXPECT_FALSE(shows(child<CollapsibleSection>(panel, "ccVoltageRangeSection"), panel)) << "single option";

    // The readout is switched on again before leaving for voltage clamp; log.take drops those
    // signals so the next check sees only the switch.
    buttonText(panel, "I0 Clamp")->click();
    record->click();
    log.take();
    buttonText(panel, "V Clamp")->click();
    // Voltage clamp announces the VC ranges: 300 p1 and 500 p4.
    EXPECT_EQ(log.take(), (Strings{"mode 0 p5", "current 300 p1", "voltage 500 p4"}))
        << "no recordI0(false) on leaving";
    EXPECT_FALSE(record->isChecked());
    EXPECT_FALSE(record->isEnabled());
    // The zap section shows again in voltage clamp.
    EXPECT_TRUE(shows(child<CollapsibleSection>(panel, "zapSection"), panel));
}

// A device lost under the panel: what the user asks of it is refused in a box, nothing else.
TEST(ControlsPanelWithoutDevice, BuildsNoSection) {
    QStringList texts;
    ModalAnswerer answerer([&texts](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        texts << (box != nullptr ? box->text() : dialog->windowTitle());
    });
    // A default CommLib that no device was opened on.
    dvkCommLib::CommLib lib;
    ControlsDockWidget panel(&lib);
    // No section is shown, and no clamp buttons are built at all.
    for (CollapsibleSection* section : panel.findChildren<CollapsibleSection*>()) {
        EXPECT_FALSE(shows(section, panel)) << section->objectName().toStdString();
    }
    EXPECT_EQ(buttonText(panel, "V Clamp"), nullptr);
    // The record keeps its defaults, as in ControlsStatus.StartsEmpty.
    EXPECT_EQ(indices(*panel.getControlsStatus()), std::vector<int>(9, 0));
    // The log is attached after the build, so it sees only what the calls below emit.
    SignalLog log(panel);
    // Each of these entry points must emit nothing without a device.
    panel.setAllControls();
    panel.onRequestCurrentRange(1);
    panel.onRequestSamplingRate(1);
    panel.onZapClicked();
    panel.onRecording(true);
    EXPECT_EQ(log.take(), Strings());
    // The resting potential keeps the default prefix 5.
    EXPECT_EQ(panel.getRestingPotential().prefix, 5);
    // At least one box must appear, and every box answered must start with "Device not connected".
    ASSERT_FALSE(texts.isEmpty()) << "the zap the device never got";
    for (const QString& text : texts) {
        EXPECT_TRUE(text.startsWith("Device not connected")) << text.toStdString();
    }
}

} // namespace
