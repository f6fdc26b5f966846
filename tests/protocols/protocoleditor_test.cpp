// The editor on the demo and a simulated board: combo rules, palettes, the dialog frame, the
// stimulus range reaching the hold, previews and lists, "Ok", and the protocol body in files.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "editorbench.h"
#include "editorcombos.h"
#include "editordrops.h"
#include "editorpalette.h"
#include "plotmouse.h"
#include "protocolbench.h"
#include "protocoldropcontrolitem.h"
#include "protocoleditor.h"
#include "protocolitemdraglist.h"
#include "protocolitemdroplist.h"
#include "protocolitemkinds.h"
#include "protocolcursor.h"
#include "protocolplot.h"
#include "protocolpreview.h"
#include "protocolpropertydialog.h"
#include "protocolwidgets.h"
#include "steppedspinbox.h"

namespace {

// When no entry equals the stored text, matchStoredRange falls back to an older pattern. That
// fallback still returns an entry for "500 nA" and "100 NA" (index 0). It returns -1 for "None"
// when the list has no "None", for "7 kHz", for an invalid pattern and for an empty list.
TEST(EditorCombos, StoredRangeSelectsTheEqualEntryBeforeTheOlderPattern) {
    struct Case {
        QStringList entries;
        QString stored;
        int expected;
    };
    const Case cases[] = {
        {{"100 nA", "200 nA"}, "200 nA", 1},          // the older pattern alone gave 100 nA
        {{"100 nA", "200 nA"}, "100 nA", 0},
        {{"205 nA", "2.5 nA"}, "2.5 nA", 1},          // a dot matched any character
        {{"100 nA", "200 nA"}, "500 nA", 0},          // no equal entry: first character not compared
        {{"100 nA", "200 nA"}, "100 NA", 0},          // no equal entry: case ignored
        {{"None", "300 pA", "3 nA"}, "None", 0},      // equal "None"
        {{"300 pA", "3 nA"}, "None", -1},             // [1-9]one matches nothing
        {{"300 pA", "3 nA"}, "7 kHz", -1},
        {{"300 pA", "3 nA"}, "(", -1},                // an invalid pattern matches nothing
        {{}, "3 nA", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchStoredRange(c.entries, c.stored), c.expected) << c.entries.join("|").toStdString() << " <- "
                                                                     << c.stored.toStdString();
    }
}

TEST(EditorCombos, ARowOffersAChoiceWithTwoEntriesBesideNone) {
    struct Case {
        int entries;
        bool none;
        bool shown;
    };
    // Counts include "None" when present. Two entries without "None" give a choice, two with it do
    // not, and three with it do.
    const Case cases[] = {{0, false, false}, {1, false, false}, {2, false, true}, {1, true, false},
                          {2, true, false},  {3, true, true},   {5, true, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(comboOffersChoice(c.entries, c.none), c.shown) << c.entries << " none " << c.none;
    }
}

// Palette rows: header rows as -1, others their type id.
std::vector<int> rowsOf(const ProtocolItemDragList& palette) {
    std::vector<int> rows;
    for (int i = 0; i < palette.count(); ++i) {
        const int type = palette.item(i)->type();
        rows.push_back(type == PaletteSeparator ? -1 : type);
    }
    return rows;
}

QToolButton* header(ProtocolItemDragList& palette, int row) {
    // Only header rows carry a QToolButton item widget; for any other row the cast yields nullptr.
    return qobject_cast<QToolButton*>(palette.itemWidget(palette.item(row)));
}

TEST(EditorPalettes, GroupsByClampAndCapability) {
    const PaletteCapabilities all{true, true, true};
    // Four groups, each led by a separator row, make 23 rows in all; the current-clamp palette
    // also has 23.
    const std::vector<int> voltage = {-1,   1010, 1008, 1002, 1014, 1016, 1012, -1,   1021, 1023, 1025, 1019,
                                      -1,   1028, 1030, 1031, 1032, -1,   1034, 1035, 1036, 1038, 1039};
    const std::vector<int> current = {-1,   1011, 1009, 1003, 1015, 1017, 1013, -1,   1022, 1024, 1026, -1,
                                      1029, 1030, 1031, 1032, -1,   1034, 1036, 1037, 1039, 1041, 1042};
    struct Case {
        int modality;
        PaletteCapabilities capabilities;
        std::vector<int> rows;
    };
    // Without the third capability, the row at index 5 is dropped, leaving 22 rows.
    std::vector<int> noSine = voltage;
    noSine.erase(noSine.begin() + 5);
    // With only the second capability, the six first-group rows of the current palette (indexes 1
    // to 6) are replaced by the single row 1015.
    std::vector<int> rampsOnly = current;
    rampsOnly.erase(rampsOnly.begin() + 1, rampsOnly.begin() + 7);
    rampsOnly.insert(rampsOnly.begin() + 1, 1015);
    // With no capabilities the first group is left empty, giving 23 - 6 = 17 rows. The header
    // itself stays.
    std::vector<int> nothing = voltage;
    nothing.erase(nothing.begin() + 1, nothing.begin() + 7);
    const Case cases[] = {{0, all, voltage},
                          {2, all, current},
                          {0, {true, true, false}, noSine},
                          {2, {false, true, false}, rampsOnly},
                          {0, {}, nothing}};
    for (const Case& c : cases) {
        ProtocolItemDragList palette;
        const QVector<QToolButton*> headers = fillPalette(&palette, paletteGroups(c.modality, c.capabilities));
        EXPECT_EQ(rowsOf(palette), c.rows) << "modality " << c.modality;
        // There are four headers whatever the capabilities, even when a group has no rows.
        ASSERT_EQ(headers.size(), 4);
        EXPECT_EQ(headers[0]->text(), "Protocol items");
        EXPECT_EQ(headers[3]->text(), "Analysis");
        EXPECT_EQ(header(palette, 0), headers[0]);
    }
}

TEST(EditorPalettes, EachHeaderFoldsExactlyItsGroup) {
    ProtocolItemDragList palette;
    const QVector<QToolButton*> headers = fillPalette(&palette, paletteGroups(0, {true, true, true}));
    // Inclusive row ranges of the four groups in the full voltage palette, taken from the
    // separator positions above.
    const std::vector<std::pair<int, int>> groups = {{1, 6}, {8, 11}, {13, 16}, {18, 22}};
    for (int g = 0; g < 4; ++g) {
        // A click hides exactly the rows of that header's group and leaves the header row visible.
        // A second click shows every row again.
        headers[g]->click();
        for (int row = 0; row < palette.count(); ++row) {
            const bool inGroup = row >= groups[g].first && row <= groups[g].second;
            EXPECT_EQ(palette.item(row)->isHidden(), inGroup) << "group " << g << " row " << row;
        }
        headers[g]->click();
        for (int row = 0; row < palette.count(); ++row) {
            EXPECT_FALSE(palette.item(row)->isHidden());
        }
    }
}

TEST(EditorPalettes, DevicesGiveTheirPalettes) {
    struct Case {
        std::function<dvkCommLib::CommLib&()> lib;
        int voltageRows;
        int currentRows;
    };
    DemoDevice demo;
    DemoDevice demo4("Dravik4 Demo");
    BoardBench rowan;
    dvkCommLib::CommLib offline;
    // The lambdas return references, so each case reads a live device declared above. The counts
    // match the capability cases above: 23 for the demos, 22 for the Rowan board and 17 with no
    // device.
    const Case cases[] = {
        {[&]() -> dvkCommLib::CommLib& { return demo.lib; }, 23, 23},
        {[&]() -> dvkCommLib::CommLib& { return demo4.lib; }, 23, 23},
        {[&]() -> dvkCommLib::CommLib& { return rowan.lib; }, 22, 22},  // no sines
        {[&]() -> dvkCommLib::CommLib& { return offline; }, 17, 17}, // no device: no stimulus rows
    };
    for (const Case& c : cases) {
        EpisodicVoltageProtocolWidget v(&c.lib(), "v", nullptr);
        GapfreeCurrentProtocolWidget i(&c.lib(), "i", nullptr);
        EXPECT_EQ(v.getProtocolEditor()->getPalette()->count(), c.voltageRows);
        EXPECT_EQ(i.getProtocolEditor()->getPalette()->count(), c.currentRows);
    }
    EpisodicVoltageProtocolWidget onRowan(&rowan.lib, "r", nullptr);
    const std::vector<int> rows = rowsOf(*onRowan.getProtocolEditor()->getPalette());
    EXPECT_EQ(std::count(rows.begin(), rows.end(), PaletteVSin), 0);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), PaletteVRamp), 1);
}

// Tests on the demo device. The temporary folder holds the kryl files written and read by the body
// tests.
class EditorOnDemo : public ::testing::Test {
protected:
    // Returns the first child label whose text matches exactly, or nullptr if none does.
    QLabel* gridLabel(ProtocolEditor* editor, const QString& text) {
        for (QLabel* label : editor->findChildren<QLabel*>()) {
            if (label->text() == text) {
                return label;
            }
        }
        return nullptr;
    }
    QPushButton* button(QWidget* parent, const QString& text) {
        for (QPushButton* b : parent->findChildren<QPushButton*>()) {
            if (b->text() == text) {
                return b;
            }
        }
        return nullptr;
    }

    DemoDevice demo;
    QTemporaryDir dir;
};

TEST_F(EditorOnDemo, FrameTitleFlagsGeometryAndHiddenRows) {
    EpisodicVoltageProtocolWidget v(&demo.lib, "Steps", nullptr);
    GapfreeCurrentProtocolWidget i(&demo.lib, "Clamp", nullptr);
    ProtocolEditor* ve = v.getProtocolEditor();
    EXPECT_EQ(ve->windowTitle(), "Steps editor");
    EXPECT_TRUE(ve->isModal());
    EXPECT_TRUE(ve->windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(ve->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(ve->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    // The editor is a modal dialog with a title bar but no close or help button. It opens at the
    // fixed geometry 100,100 with size 900x700.
    EXPECT_EQ(ve->geometry(), QRect(100, 100, 900, 700));
    for (const char* title : {"Library", "Protocol wide controls", "Sweeps items", "Control items", "Analysis"}) {
        ASSERT_NE(gridLabel(ve, title), nullptr) << title;
        // Every section title label uses a 12 pt font.
        EXPECT_EQ(gridLabel(ve, title)->font().pointSize(), 12) << title;
    }
    ASSERT_NE(gridLabel(i.getProtocolEditor(), "Gap-free items"), nullptr);
    ASSERT_NE(button(ve, "Ok"), nullptr);
    ASSERT_NE(button(ve, "Cancel"), nullptr);

    // The demo has one voltage-clamp voltage range (hidden), four current ranges (shown);
    // in current clamp two current ranges (shown) and "None" with one voltage range (hidden).
    struct Case {
        ProtocolEditor* editor;
        const char* label;
        QComboBox* combo;
        bool shown;
    };
    ProtocolEditor* ie = i.getProtocolEditor();
    const Case cases[] = {
        {ve, "Set voltage range", ve->getVoltageRangeEdit(), false},
        {ve, "Set current range", ve->getCurrentRangeEdit(), true},
        {ve, "Set sampling rate", ve->getSamplingRateEdit(), true},
        {ie, "Set voltage range", ie->getVoltageRangeEdit(), false},
        {ie, "Set current range", ie->getCurrentRangeEdit(), true},
        {ie, "Sweeps", nullptr, false},
        {ve, "Sweeps", nullptr, true},
    };
    for (const Case& c : cases) {
        QLabel* label = gridLabel(c.editor, c.label);
        ASSERT_NE(label, nullptr) << c.label;
        // The editor is never shown, so isVisible would be false for everything. isVisibleTo
        // reports what the editor would show.
        EXPECT_EQ(label->isVisibleTo(c.editor), c.shown) << c.label;
        if (c.combo != nullptr) {
            EXPECT_EQ(c.combo->isVisibleTo(c.editor), c.shown) << c.label;
        }
    }
}

TEST_F(EditorOnDemo, SecondStimulusRangeReachesHoldPreviewsItemsAndControls) {
    dvkCommLib::RangedMeasurement_t none;
    // The panel is built with default ranges and is used only as the protocol's parent.
    ProtocolPropertyDialog panel(&demo.lib, none, none);
    EpisodicCurrentProtocolWidget p(&demo.lib, "I", &panel);
    ProtocolEditor* editor = p.getProtocolEditor();
    ASSERT_TRUE(dropPalette(*editor->getItemsList(), PaletteIStepTStep));
    ASSERT_TRUE(dropPalette(*editor->getCtrlList(), PaletteCurrentControl));
    ASSERT_TRUE(dropPalette(*editor->getAnalysisList(), PaletteNoiseReport));
    // Sets the hold while the first range is active. The later range switch then has to convert
    // it: 500 in the first range becomes 0.5 in the second.
    editor->setHold(500.0);

    dvkCommLib::RangedMeasurement_t second;
    ASSERT_EQ(demo.lib.getCurrentProtocolRange(1, second), dvkCommLib::Success);
    // Item texts are recorded before the switch, so any difference afterwards comes from the new
    // range.
    const QString stepText = editor->getItemsList()->item(0)->text();
    const QString analysisText = editor->getAnalysisList()->item(0)->text();
    // Selecting range 1 sets the hold spin box's limits, step and prefix from that range, with 2
    // decimals. The allowed window of both previews is also set from the range.
    editor->getCurrentRangeEdit()->setCurrentIndex(1);

    SteppedSpinBox* hold = editor->getHoldEdit();
    EXPECT_EQ(hold->minimum(), second.min);
    EXPECT_EQ(hold->maximum(), second.max);
    EXPECT_DOUBLE_EQ(hold->singleStep(), second.step);
    EXPECT_EQ(hold->decimals(), 2);
    EXPECT_EQ(hold->getPrefix(), second.prefix);
    EXPECT_DOUBLE_EQ(hold->value(), 0.5) << "500 pA is 0.5 nA";
    for (ProtocolPreview* preview : {editor->getPreview(), p.getProtocolPreview()}) {
        EXPECT_DOUBLE_EQ(preview->getAllowedWindow().max, second.max);
        EXPECT_DOUBLE_EQ(preview->getAllowedWindow().min, second.min);
    }
    // The step item shows its values in the new range, so its text changes, while the analysis
    // item's text does not.
    EXPECT_NE(editor->getItemsList()->item(0)->text(), stepText);
    ProtocolDropControlItem* control = editor->getCtrlItems()->at(0);
    EXPECT_EQ(control->getDoubleEdit()->getPrefix(), second.prefix);
    EXPECT_EQ(editor->getAnalysisList()->item(0)->text(), analysisText);
}

TEST_F(EditorOnDemo, OkRedrawsBeforeAcceptingAndCancelRejects) {
    GapfreeVoltageProtocolWidget p(&demo.lib, "ok", nullptr);
    ProtocolEditor* editor = p.getProtocolEditor();
    // A stale status pushed before Ok. It is replaced only if Ok interprets the items again before
    // the dialog is accepted.
    p.pushProcessingStatus(ItemsProcAboveMax);
    ItemsProcStatus_t atAccept = ItemsProcNotProcessed;
    // Reads the status at the moment accepted fires, which happens before the dialog closes.
    QObject::connect(editor, &QDialog::accepted, [&] { atAccept = p.setProcessingStatus(); });
    editor->show();
    button(editor, "Ok")->click();
    EXPECT_EQ(atAccept, ItemsProcNoItems) << "the empty protocol was interpreted again";
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_FALSE(editor->isVisible());

    editor->show();
    editor->getSweepsNumEdit()->setValue(4);
    button(editor, "Cancel")->click();
    EXPECT_EQ(editor->result(), QDialog::Rejected);
    // The sweeps value typed before Cancel is still on the protocol afterwards.
    EXPECT_EQ(p.getSweepsNum(), 4) << "Cancel undoes nothing by itself";
}

// Everything a body holds, set on a protocol of the demo.
struct BodyValues {
    double hold;
    bool holdRef;
    int sweeps;
    int currentRange, voltageRange, samplingRate;
};

void setValues(ProtocolWidget& p, const BodyValues& v) {
    ProtocolEditor* e = p.getProtocolEditor();
    // Ranges are set before the hold. Changing a range rescales the hold (500 becomes 0.5 in the
    // previous test), so setting the hold afterwards keeps it as given.
    e->getCurrentRangeEdit()->setCurrentIndex(v.currentRange);
    e->getVoltageRangeEdit()->setCurrentIndex(v.voltageRange);
    e->getSamplingRateEdit()->setCurrentIndex(v.samplingRate);
    e->setHold(v.hold);
    e->getHoldRefEdit()->setChecked(v.holdRef);
    e->setSweepsNum(v.sweeps);
}

TEST_F(EditorOnDemo, BodyLinesAndRoundTrip) {
    struct Case {
        std::function<ProtocolWidget*(const QString&)> make;
        const char* type;
        const char* unit;
        BodyValues values;
        double holdRead;
    };
    dvkCommLib::CommLib* lib = &demo.lib;
    // holdRead is what the editor keeps after writing and reading: -12.3456789 comes back as
    // -12.35, while 100.0 and 0.55 come back unchanged.
    const Case cases[] = {
        {[lib](const QString& n) { return new EpisodicVoltageProtocolWidget(lib, n, nullptr); }, "Episodic", "v",
         {-12.3456789, true, 7, 2, 0, 3}, -12.35},
        {[lib](const QString& n) { return new GapfreeVoltageProtocolWidget(lib, n, nullptr); }, "Gap Free", "v",
         {100.0, false, 3, 0, 0, 0}, 100.0},
        {[lib](const QString& n) { return new EpisodicCurrentProtocolWidget(lib, n, nullptr); }, "Episodic", "i",
         {0.55, true, 2, 1, 1, 4}, 0.55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<ProtocolWidget> source(c.make("P"));
        ProtocolEditor* se = source->getProtocolEditor();
        setValues(*source, c.values);
        // The unit letter picks the matching step item for the voltage or current palette.
        ASSERT_TRUE(dropPalette(*se->getItemsList(), c.unit[0] == 'v' ? PaletteVStepTStep : PaletteIStepTStep));
        ASSERT_TRUE(dropPalette(*se->getCtrlList(), PaletteTimeControl));
        ASSERT_TRUE(dropPalette(*se->getAnalysisList(), PaletteNoiseReport));

        bool written = false;
        const QString path = dir.filePath(QString("body%1.kryl").arg(c.type));
        const QStringList lines = writeBody(*source, path, written);
        ASSERT_TRUE(written);
        // The body's key section starts at the two-tab "<type>" line. Each key has an opening tag,
        // its value indented by three tabs, and a closing tag.
        const int at = lines.indexOf("\t\t<type>");
        ASSERT_GE(at, 0);
        const QString u = QString::fromLatin1(c.unit);
        const QStringList expected = {
            "\t\t<type>", "\t\t\t" + QString::fromLatin1(c.type), "\t\t</type>",
            "\t\t<" + u + "hold>", "\t\t\t" + QString::number(se->getHold(), 'g', 6), "\t\t</" + u + "hold>",
            "\t\t<" + u + "holdref>", c.values.holdRef ? "\t\t\ttrue" : "\t\t\tfalse", "\t\t</" + u + "holdref>",
            "\t\t<sweeps>", "\t\t\t" + QString::number(c.values.sweeps), "\t\t</sweeps>",
            "\t\t<currentrange>", "\t\t\t" + se->getCurrentRangeEdit()->currentText(), "\t\t</currentrange>",
            "\t\t<voltagerange>", "\t\t\t" + se->getVoltageRangeEdit()->currentText(), "\t\t</voltagerange>",
            "\t\t<samplingrate>", "\t\t\t" + se->getSamplingRateEdit()->currentText(), "\t\t</samplingrate>",
            "\t\t<controls>"};
        // The hold is written with 6 significant digits; ranges and rate are written as their
        // combo text.
        EXPECT_EQ(lines.mid(at, expected.size()), expected);
        QStringList sections;
        // Collects only the opening tags two tabs deep. The four sections must follow the keys in
        // this order.
        for (const QString& line : lines) {
            if (line.startsWith("\t\t<") && !line.startsWith("\t\t</")) {
                sections << line.trimmed();
            }
        }
        EXPECT_EQ(sections.mid(sections.indexOf("<controls>")),
                  QStringList({"<controls>", "<phases>", "<cursors>", "<analysis>"}));

        // A fresh widget of the same kind reads the file, so every value checked below came from
        // the file.
        std::unique_ptr<ProtocolWidget> copy(c.make("P"));
        KrylStatus_t status = KrylOk;
        ASSERT_TRUE(readBody(*copy, path, status)) << status;
        ProtocolEditor* ce = copy->getProtocolEditor();
        EXPECT_NEAR(ce->getHold(), c.holdRead, 1e-9);
        EXPECT_EQ(ce->getHoldRef(), c.values.holdRef);
        EXPECT_EQ(ce->getSweepsNum(), c.values.sweeps);
        EXPECT_EQ(ce->getCurrentRangeEdit()->currentIndex(), c.values.currentRange);
        EXPECT_EQ(ce->getVoltageRangeEdit()->currentIndex(), c.values.voltageRange);
        EXPECT_EQ(ce->getSamplingRateEdit()->currentIndex(), c.values.samplingRate);
        EXPECT_EQ(ce->getHoldEdit()->getPrefix(), se->getHoldEdit()->getPrefix());
        EXPECT_EQ(ce->getItemsList()->count(), 1);
        EXPECT_EQ(ce->getCtrlList()->count(), 1);
        EXPECT_TRUE(ce->analysisRequested(ProtocolConsumerNoiseReport));
    }
}

TEST_F(EditorOnDemo, CursorsComeBackOnTheItemsReadBeforeThem) {
    EpisodicVoltageProtocolWidget source(&demo.lib, "P", nullptr);
    ProtocolEditor* editor = source.getProtocolEditor();
    ASSERT_TRUE(dropPalette(*editor->getItemsList(), PaletteVStepTStep));
    editor->show();
    // Events are processed so the shown editor lays out its plot before the axis interval is read.
    QApplication::processEvents();
    ProtocolPlot* plot = editor->getPreview()->getPlot();
    plot->replot();
    // Cursors can be added only while cursor management is enabled. The double-click in the middle
    // of the x axis adds one cursor.
    plot->onEnableCursorManagement(true);
    const double end = plot->axisInterval(QwtPlot::xBottom).maxValue();
    PlotMouse(plot).doubleClick(end / 2);
    ASSERT_EQ(plot->getProtocolCursors()->size(), 1);
    editor->hide();

    bool written = false;
    const QString path = dir.filePath("cursor.kryl");
    writeBody(source, path, written);
    ASSERT_TRUE(written);
    EpisodicVoltageProtocolWidget copy(&demo.lib, "P", nullptr);
    KrylStatus_t status = KrylOk;
    ASSERT_TRUE(readBody(copy, path, status));
    ASSERT_EQ(copy.getProtocolEditor()->getPreview()->getPlot()->getProtocolCursors()->size(), 1);
    // The cursor read back is attached to item 0, the step item read before the cursors section.
    EXPECT_EQ(copy.getProtocolEditor()->getPreview()->getPlot()->getProtocolCursors()->at(0)->getItemIdx(), 0);
}

TEST_F(EditorOnDemo, ReadingTable) {
    // Empty opening and closing tags for the four sections; without() removes both tags of one
    // section.
    const QStringList sections = keyLines({{"controls", nullptr}, {"phases", nullptr}, {"cursors", nullptr},
                                           {"analysis", nullptr}});
    auto without = [&](const QString& section) {
        QStringList lines = sections;
        lines.removeAll("<" + section + ">");
        lines.removeAll("</" + section + ">");
        return lines;
    };
    struct Case {
        const char* what;
        QStringList body;
        bool read;
        int status;
        double hold;
        int sweeps;
        int currentIndex;
        int rateIndex;
        std::function<void(ProtocolEditor*)> prepare;
    };
    const auto keys = [](std::initializer_list<std::pair<const char*, const char*>> k) { return keyLines(k); };
    // Key order does not matter, unknown keys are ignored, and for a repeated key the last value
    // wins (sweeps 5). Missing keys leave the defaults: hold 0, one sweep, index 0.
    const Case cases[] = {
        {"written order", keys({{"vhold", "20"}, {"vholdref", "false"}, {"sweeps", "3"}, {"currentrange", "3 nA"},
                                {"voltagerange", "500 mV"}, {"samplingrate", "5 kHz"}}) + sections,
         true, KrylOk, 20.0, 3, 2, 2, nullptr},
        {"other order", keys({{"samplingrate", "5 kHz"}, {"sweeps", "3"}, {"currentrange", "3 nA"}, {"vhold", "20"}}) +
                            sections,
         true, KrylOk, 20.0, 3, 2, 2, nullptr},
        {"extra key", keys({{"vhold", "20"}, {"colour", "blue"}, {"sweeps", "3"}}) + sections, true, KrylOk, 20.0, 3,
         0, 0, nullptr},
        {"duplicate", keys({{"sweeps", "3"}, {"vhold", "20"}, {"sweeps", "5"}}) + sections, true, KrylOk, 20.0, 5, 0,
         0, nullptr},
        {"missing keys", sections, true, KrylOk, 0.0, 1, 0, 0, nullptr},
        {"no controls", keys({{"vhold", "20"}}) + without("controls"), false, KrylFormatError, 0.0, 1, 0, 0, nullptr},
        {"no phases", keys({{"vhold", "20"}}) + without("phases"), false, KrylFormatError, 20.0, 1, 0, 0, nullptr},
        {"no cursors", keys({{"vhold", "20"}}) + without("cursors"), false, KrylFormatError, 20.0, 1, 0, 0, nullptr},
        {"no analysis", keys({{"vhold", "20"}}) + without("analysis"), false, KrylFormatError, 20.0, 1, 0, 0,
         nullptr},
        {"sweeps not an integer", keys({{"sweeps", "three"}}) + sections, false, KrylFormatError, 0.0, 1, 0, 0,
         nullptr},
        {"hold not a number", keys({{"vhold", "x"}}) + sections, false, KrylFormatError, 0.0, 1, 0, 0, nullptr},
        {"None range", keys({{"currentrange", "None"}, {"voltagerange", "None"}}) + sections, true, KrylOk, 0.0, 1, 0,
         0, nullptr},
        {"unknown rate", keys({{"samplingrate", "7 kHz"}}) + sections, true, KrylOk, 0.0, 1, 0, 0, nullptr},
        {"rate None", keys({{"samplingrate", "None"}}) + sections, true, KrylOk, 0.0, 1, 0, 0,
         [](ProtocolEditor* e) { e->getSamplingRateEdit()->setCurrentIndex(2); }},
        {"equal entry first", keys({{"currentrange", "200 nA"}}) + sections, true, KrylOk, 0.0, 1, 2, 0,
         [](ProtocolEditor* e) {
             e->getCurrentRangeEdit()->clear();
             e->getCurrentRangeEdit()->addItems({"None", "100 nA", "200 nA"});
         }},
        {"dot compared as a dot", keys({{"currentrange", "2.5 nA"}}) + sections, true, KrylOk, 0.0, 1, 2, 0,
         [](ProtocolEditor* e) {
             e->getCurrentRangeEdit()->clear();
             e->getCurrentRangeEdit()->addItems({"None", "205 nA", "2.5 nA"});
         }},
        {"older first-character reading", keys({{"currentrange", "900 nA"}}) + sections, true, KrylOk, 0.0, 1, 1, 0,
         [](ProtocolEditor* e) {
             e->getCurrentRangeEdit()->clear();
             e->getCurrentRangeEdit()->addItems({"None", "100 nA", "200 nA"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath("table.kryl");
        // Every case rewrites the same file with the same type line and its own body.
        writeFile(path, "Episodic", c.body);
        EpisodicVoltageProtocolWidget p(&demo.lib, "P", nullptr);
        ProtocolEditor* e = p.getProtocolEditor();
        if (c.prepare) {
            c.prepare(e);
        }
        KrylStatus_t status = KrylOk;
        // The status is checked only on failure. Hold and sweeps are checked in every case, so
        // whatever a failed read leaves behind is also fixed.
        EXPECT_EQ(readBody(p, path, status), c.read);
        if (!c.read) {
            EXPECT_EQ(status, c.status);
        }
        EXPECT_DOUBLE_EQ(e->getHold(), c.hold);
        EXPECT_EQ(e->getSweepsNum(), c.sweeps);
        // Combo indexes are checked only after a successful read. The voltage range is never in a
        // body here, so it must stay at 0.
        if (c.read) {
            EXPECT_EQ(e->getCurrentRangeEdit()->currentIndex(), c.currentIndex);
            EXPECT_EQ(e->getSamplingRateEdit()->currentIndex(), c.rateIndex);
            EXPECT_EQ(e->getVoltageRangeEdit()->currentIndex(), 0);
        }
    }
}

} // namespace
