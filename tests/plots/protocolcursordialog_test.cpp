// The protocol cursor's marker, property dialog, binding and buttons (offscreen).
#include "cursordevicelimits.h"
#include "protocolcursortestsupport.h"

#include "commlib.h"

#include <gtest/gtest.h>
#include <qwt_plot.h>
#include <qwt_text.h>

#include <QApplication>
#include <QLabel>
#include <QStandardItem>
#include <QStringList>

#include <cfloat>
#include <climits>
#include <memory>

using dvkCommLib::CommLib;
using P = ProtocolCursorProbe;

namespace {

// Shares one connected device library across the suite. Each test gets its own plot to hold the
// cursor markers.
class ProtocolCursorDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        demo = new CommLib;
        // connect is expected to return 0 once for the whole suite; every test's cursor uses this
        // library.
        ASSERT_EQ(demo->connect("Dravik Demo"), 0u);
    }
    static void TearDownTestSuite() {
        (void)demo->disconnect(); // teardown: nothing left to check
        delete demo;
        demo = nullptr;
    }
    void TearDown() override {
        // No dialog stays open for the next test.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            w->hide();
        }
    }

    std::unique_ptr<ProtocolCursor> cursor(int number = 1) {
        // Each cursor gets the shared library, the fixture's plot, position 0.0 and the given
        // number.
        return std::make_unique<ProtocolCursor>(demo, &plot, 0.0, number);
    }

    static CommLib* demo;
    QwtPlot plot;
};

CommLib* ProtocolCursorDialogTest::demo = nullptr;

QStringList comboTexts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) {
        texts << combo->itemText(i);
    }
    return texts;
}

template <typename W>
QStringList texts(const QWidget* parent) {
    QStringList out;
    // findChildren searches the whole tree, so widgets nested in group boxes are included, in the
    // order findChildren returns them.
    for (const W* w : parent->findChildren<W*>()) {
        out << w->text();
    }
    return out;
}

TEST_F(ProtocolCursorDialogTest, DialogTitlesEntriesAndButtons) {
    auto c = cursor(1);
    c->setCursorIdx(3);
    QDialog* d = P::dialog(*c);
    // The title follows the number set by setCursorIdx, not the 1 passed to the constructor.
    EXPECT_EQ(d->windowTitle(), "Cursor 3 properties");
    EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(d->windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(d->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(d->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(d->minimumWidth(), d->maximumWidth());

    QStringList groups;
    for (const QGroupBox* g : d->findChildren<QGroupBox*>()) {
        groups << g->title();
    }
    EXPECT_EQ(groups, QStringList({"Location", "Repetitions", "Sweeps", "Digital trigger output", "Navigation panel"}));
    EXPECT_EQ(comboTexts(P::locationCombo(*c)), QStringList({"from item start", "to item end"}));
    EXPECT_EQ(comboTexts(P::repetitionCombo(*c)), QStringList({"All", "Last", "Select one"}));
    EXPECT_EQ(comboTexts(P::sweepCombo(*c)), QStringList({"All", "Last", "Select one"}));
    EXPECT_EQ(comboTexts(P::triggerCombo(*c)), QStringList({"None", "Rising", "Falling"}));
    EXPECT_EQ(texts<QLabel>(d), QStringList({"ms", "#", "#", "#"}));
    EXPECT_EQ(texts<QPushButton>(d), QStringList({"<<", "<", ">", ">>", "OK", "Cancel", "DELETE"}));
    EXPECT_TRUE(P::button(*c, "OK")->isDefault());

    QDoubleSpinBox* delay = P::delayBox(*c);
    EXPECT_EQ(delay->minimum(), 0.0);
    EXPECT_EQ(delay->maximum(), DBL_MAX);
    EXPECT_EQ(delay->decimals(), 1); // the demo's 0.1 ms step
    EXPECT_NEAR(delay->singleStep(), 0.1, 1e-12);
    // The repetition and sweep boxes start at 1 and disabled while their combos stay on All.
    for (QSpinBox* box : {P::repetitionBox(*c), P::sweepBox(*c)}) {
        EXPECT_EQ(box->minimum(), 1);
        EXPECT_EQ(box->maximum(), INT_MAX);
        EXPECT_EQ(box->value(), 1);
        EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(box->minimumWidth(), 70);
    }
    EXPECT_EQ(delay->minimumWidth(), 70);
    EXPECT_EQ(P::triggerBox(*c)->minimumWidth(), 70);
    for (const char* nav : {"<<", "<", ">", ">>"}) {
        EXPECT_GE(P::button(*c, nav)->minimumWidth(), 40) << nav;
    }
    // The index changes reported while building: the trigger box starts disabled.
    EXPECT_EQ(P::triggerCombo(*c)->currentIndex(), 0);
    EXPECT_FALSE(P::triggerBox(*c)->isEnabled());
    EXPECT_EQ(P::locationCombo(*c)->currentIndex(), 0);
    EXPECT_EQ(P::repetitionCombo(*c)->currentIndex(), 0);
    EXPECT_EQ(P::sweepCombo(*c)->currentIndex(), 0);
    EXPECT_EQ(c->getRepetitionType(), 0);
    EXPECT_EQ(c->getSweepType(), 0);
    // Choosing Rising enables the trigger box, which None kept disabled.
    P::triggerCombo(*c)->setCurrentIndex(ProtocolCursor::TriggerRising);
    EXPECT_TRUE(P::triggerBox(*c)->isEnabled());
}

TEST_F(ProtocolCursorDialogTest, MarkerLooksAndRenumbers) {
    auto c = cursor(2);
    const QwtPlotMarker* m = P::marker(*c);
    EXPECT_EQ(m->plot(), &plot);
    EXPECT_EQ(m->lineStyle(), QwtPlotMarker::VLine);
    EXPECT_EQ(m->linePen().color(), QColor("darkgray"));
    EXPECT_EQ(m->linePen().widthF(), 2.0);
    EXPECT_EQ(m->linePen().style(), Qt::DotLine);
    EXPECT_EQ(m->labelAlignment(), Qt::AlignRight | Qt::AlignBottom);
    // The marker's label text is the cursor number given to the constructor.
    EXPECT_EQ(m->label().text(), "2");

    c->setCursorIdx(5);
    const QwtText label = m->label();
    // Renumbering rewrites the label text.
    EXPECT_EQ(label.text(), "5");
    EXPECT_EQ(label.color(), QColor("#333333"));
    EXPECT_EQ(label.borderPen().style(), Qt::NoPen);
    // The background has the label's own colour at alpha 50 of 255.
    EXPECT_EQ(label.backgroundBrush().color().alpha(), 50);
    EXPECT_EQ(label.backgroundBrush().color().rgb(), QColor("#333333").rgb());
    EXPECT_EQ(label.backgroundBrush().style(), Qt::SolidPattern);

    c->setXValue(42.5);
    EXPECT_EQ(c->getXValue(), 42.5);
    c->setVisible(false);
    EXPECT_FALSE(m->isVisible());
}

TEST_F(ProtocolCursorDialogTest, TriggerBoxRangeFollowsTheModelOutputs) {
    CommLib unconnected;
    struct Case {
        const char* name;
        CommLib* lib;
    };
    // In all three cases the trigger box range is 1 to 1: the connected demo with one output, an
    // unconnected library whose output count is 0, and no library at all.
    for (const Case& c : {Case{"Dravik Demo, one output", demo}, Case{"nothing connected", &unconnected},
                          Case{"no device library", nullptr}}) {
        SCOPED_TRACE(c.name);
        ProtocolCursor pc(c.lib, &plot, 0.0, 1);
        EXPECT_EQ(P::triggerBox(pc)->minimum(), 1);
        EXPECT_EQ(P::triggerBox(pc)->maximum(), 1);
        EXPECT_EQ(P::triggerBox(pc)->value(), 1);
    }
    EXPECT_EQ(outputTriggersCount(demo), 1);
    EXPECT_EQ(outputTriggersCount(&unconnected), 0);
}

TEST(ProtocolCursorTimeStep, DecimalsFromTheStep) {
    const struct {
        double stepMs;
        int decimals;
    } cases[] = {{0.1, 1}, {0.25, 2}, {1, 0}, {0.125, 3}, {2, 0}, {0.01, 2}, {1.0 / 10.24, 3}, {0.0, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(timeStepDecimals(c.stepMs), c.decimals) << c.stepMs;
    }
}

TEST_F(ProtocolCursorDialogTest, SweepsGroupOnlyForEpisodicProtocols) {
    const auto line = timeLine(2, {{0, 0, 1, 0, 100}});
    auto c = cursor();
    EXPECT_TRUE(P::sweepsGroup(*c)->isHidden());
    // The episodic type shows the Sweeps group. The sweep box then shows the section's sweep
    // counted from 1 (2), while getSweepIdx counts from 0 (1).
    c->setSection(line->getSectionByItem(0, 0, 1), 10, ProtocolTypeEpisodic);
    EXPECT_FALSE(P::sweepsGroup(*c)->isHidden());
    EXPECT_EQ(c->getProtocolType(), ProtocolTypeEpisodic);
    EXPECT_EQ(P::sweepBox(*c)->maximum(), 2);
    EXPECT_EQ(P::sweepBox(*c)->value(), 2);
    EXPECT_EQ(c->getSweepIdx(), 1);
    c->setSection(line->getSectionByItem(0, 0, 0), 10, ProtocolTypeGapFree);
    EXPECT_TRUE(P::sweepsGroup(*c)->isHidden());
    EXPECT_EQ(c->getProtocolType(), ProtocolTypeGapFree);
}

// The item runs from 50 to 150 ms. At 30 ms from its start, x = 80. Switching to "to item end"
// turns the box value into 100 - 30 = 70. The stored location type, the delay and x stay unchanged
// until OK is pressed.
TEST_F(ProtocolCursorDialogTest, LocationSwitchKeepsTheTimeAndMovesTheMarkerOnlyOnAccept) {
    // A 100 ms item from 50 to 150 ms.
    const auto line = timeLine(1, {{0, 0, 1, 0, 50}, {1, 0, 1, 0, 100}});
    auto c = cursor();
    c->setSection(line->getSectionByItem(1, 0, 0), 30, ProtocolTypeGapFree);
    EXPECT_EQ(P::delayBox(*c)->value(), 30);
    EXPECT_EQ(P::delayBox(*c)->maximum(), 100);
    EXPECT_EQ(c->getXValue(), 80);
    EXPECT_EQ(c->getItemIdx(), 1);

    c->openPropertyDialog();
    P::locationCombo(*c)->setCurrentIndex(ProtocolCursor::LocationToEnd);
    EXPECT_EQ(P::delayBox(*c)->value(), 70);
    EXPECT_EQ(c->getXValue(), 80);
    EXPECT_EQ(c->getLocationType(), ProtocolCursor::LocationFromStart);
    P::delayBox(*c)->setValue(60);
    EXPECT_EQ(c->getXValue(), 80);
    EXPECT_EQ(c->getLocationDelay(), 30);

    P::button(*c, "OK")->click();
    // 60 ms before the item's end at 150 gives x = 150 - 60 = 90.
    EXPECT_EQ(c->getXValue(), 90);
    EXPECT_EQ(c->getLocationType(), ProtocolCursor::LocationToEnd);
    EXPECT_EQ(c->getLocationDelay(), 60);
    EXPECT_FALSE(P::dialog(*c)->isVisible());
}

TEST_F(ProtocolCursorDialogTest, LastRepetitionOfAFiniteLoop) {
    // A 10 ms item is followed by a loop of five 20 ms repetitions.
    std::vector<Occurrence> sweep{{0, 0, 1, 0, 10}};
    for (int r = 0; r < 5; ++r) {
        sweep.push_back({1, r, 5, 0, 20});
    }
    const auto line = timeLine(1, sweep);
    auto c = cursor();
    c->setSection(line->getSectionByItem(1, 0, 0), 5, ProtocolTypeGapFree);
    EXPECT_TRUE(c->getLastRepComboItem()->isEnabled());
    EXPECT_EQ(P::repetitionBox(*c)->maximum(), 5);

    // Choosing Last rebinds the cursor to the fifth repetition (index 4) and disables the box.
    P::repetitionCombo(*c)->setCurrentIndex(ProtocolCursor::ChoiceLast);
    EXPECT_EQ(P::repetitionBox(*c)->value(), 5);
    EXPECT_FALSE(P::repetitionBox(*c)->isEnabled());
    EXPECT_EQ(P::section(*c), line->getSectionByItem(1, 4, 0));
    c->onAcceptPropertyDialog();
    EXPECT_EQ(c->getRepetitionType(), ProtocolCursor::ChoiceLast);
    EXPECT_EQ(c->getRepetitionIdx(), 4);
    EXPECT_EQ(c->getRepetitionsNum(), 5);
    // x = the 10 ms first item + four earlier 20 ms repetitions + the 5 ms delay = 95.
    EXPECT_EQ(c->getXValue(), 10 + 4 * 20 + 5);

    // A section that is not the last repetition turns the choice back to Select one. The box shows
    // index 2 as 3.
    c->setSection(line->getSectionByItem(1, 2, 0), 5, ProtocolTypeGapFree);
    EXPECT_EQ(P::repetitionCombo(*c)->currentText(), "Select one");
    EXPECT_EQ(P::repetitionBox(*c)->value(), 3);
    EXPECT_TRUE(P::repetitionBox(*c)->isEnabled());
    EXPECT_EQ(c->getRepetitionIdx(), 2);
    EXPECT_EQ(c->getRepetitionType(), ProtocolCursor::ChoiceOne);
}

TEST_F(ProtocolCursorDialogTest, InfiniteLoopKeepsItsRepetitionNumberAndUsesTheSecondPass) {
    // Two drawn passes of 40 and 60 ms.
    const auto line = timeLine(1, {{0, 0, 1, 0, 100}, {1, 0, 0, 0, 40}, {1, 1, 0, 0, 60}});
    ProtocolSection* pass1 = line->getSectionByItem(1, 0, 0);
    ProtocolSection* pass2 = line->getSectionByItem(1, 1, 0);
    auto c = cursor();
    c->setSection(pass1, 5, ProtocolTypeGapFree);
    EXPECT_FALSE(c->getLastRepComboItem()->isEnabled());
    EXPECT_EQ(P::repetitionBox(*c)->maximum(), INT_MAX);

    P::repetitionCombo(*c)->setCurrentIndex(ProtocolCursor::ChoiceOne);
    // Repetition 7 lies past the first drawn pass, so the cursor binds to the second pass and the
    // delay maximum becomes its 60 ms.
    P::repetitionBox(*c)->setValue(7);
    EXPECT_EQ(P::section(*c), pass2);
    EXPECT_EQ(P::delayBox(*c)->maximum(), 60);
    P::locationCombo(*c)->setCurrentIndex(ProtocolCursor::LocationToEnd);
    // A delay of 5 from the start of a 60 ms pass becomes 60 - 5 = 55 to its end.
    EXPECT_EQ(P::delayBox(*c)->value(), 55);
    c->onAcceptPropertyDialog();
    EXPECT_EQ(c->getRepetitionIdx(), 6);
    EXPECT_EQ(c->getOffset(), 5);

    // On a later pass the number stays; back on the first pass it follows the section.
    c->setSection(pass2, 5, ProtocolTypeGapFree);
    EXPECT_EQ(P::repetitionBox(*c)->value(), 7);
    EXPECT_EQ(c->getRepetitionIdx(), 6);
    c->setSection(pass1, 5, ProtocolTypeGapFree);
    EXPECT_EQ(P::repetitionBox(*c)->value(), 1);
    EXPECT_EQ(c->getRepetitionIdx(), 0);

    // A "Last" read from a file cannot stay on an infinite loop.
    P::repetitionCombo(*c)->setCurrentIndex(ProtocolCursor::ChoiceLast);
    c->setSection(pass1, 5, ProtocolTypeGapFree);
    // The repetition combo is back on Select one after this setSection.
    EXPECT_EQ(P::repetitionCombo(*c)->currentIndex(), ProtocolCursor::ChoiceOne);
}

// With All, the delay maximum drops to the shortest occurrence the choice spans, and the value is
// clamped to it.
TEST_F(ProtocolCursorDialogTest, AllLowersTheDelayMaximumToTheShortestOccurrence) {
    // Gap-free: a 3-repetition loop of 10, 20 and 30 ms. Episodic: 4 sweeps of 50 to 80 ms.
    auto gapFree = std::make_unique<ProtocolSections>();
    // Gap-free case: three repetitions lasting 10, 20 and 30 ms.
    appendSweep(*gapFree, 0, 1, {{0, 0, 1, 0, 5}, {1, 0, 3, 0, 10}, {1, 1, 3, 0, 20}, {1, 2, 3, 0, 30}});
    auto episodic = std::make_unique<ProtocolSections>();
    for (int s = 0; s < 4; ++s) {
        // Episodic case: sweep s gives item 1 a length of 50 + 10·s ms, that is 50, 60, 70 and 80.
        appendSweep(*episodic, s, 4, {{0, 0, 1, 0, 5}, {1, 0, 1, 0, 50.0 + 10 * s}});
    }
    struct Case {
        const char* name;
        ProtocolSections* line;
        ProtocolSection* section;
        ProtocolType_t type;
        QComboBox* (*spanning)(const ProtocolCursor&);
        QComboBox* (*other)(const ProtocolCursor&);
        double longest, shortest;
    };
    // Both sections are the longest occurrence, so with Select one the maximum is the longest of
    // them.
    const Case cases[] = {
        {"gap-free: repetitions", gapFree.get(), gapFree->getSectionByItem(1, 2, 0), ProtocolTypeGapFree,
         &P::repetitionCombo, &P::sweepCombo, 30, 10},
        {"episodic: sweeps", episodic.get(), episodic->getSectionByItem(1, 0, 3), ProtocolTypeEpisodic, &P::sweepCombo,
         &P::repetitionCombo, 80, 50},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        auto c = cursor();
        c->setSection(tc.section, 0, tc.type);
        tc.spanning(*c)->setCurrentIndex(ProtocolCursor::ChoiceOne);
        EXPECT_EQ(P::delayBox(*c)->maximum(), tc.longest);
        P::delayBox(*c)->setValue(tc.longest);
        // The other choice spans nothing that bounds the delay.
        tc.other(*c)->setCurrentIndex(ProtocolCursor::ChoiceOne);
        tc.other(*c)->setCurrentIndex(ProtocolCursor::ChoiceAll);
        EXPECT_EQ(P::delayBox(*c)->maximum(), tc.longest);
        tc.spanning(*c)->setCurrentIndex(ProtocolCursor::ChoiceAll);
        // Switching the spanning combo to All lowers the maximum to 10 or 50 and pulls the value
        // of 30 or 80 down with it.
        EXPECT_EQ(P::delayBox(*c)->maximum(), tc.shortest);
        EXPECT_EQ(P::delayBox(*c)->value(), tc.shortest);
        // The maximum equals minDuration of the section the cursor now holds.
        EXPECT_EQ(P::delayBox(*c)->maximum(), P::section(*c)->minDuration());
    }
}

// The cursor has no section, so none of these choices bounds the delay: the maximum stays DBL_MAX
// and the value stays 0.
TEST_F(ProtocolCursorDialogTest, UnboundReactionsLeaveTheDelayMaximumAlone) {
    auto c = cursor();
    P::repetitionCombo(*c)->setCurrentIndex(ProtocolCursor::ChoiceLast);
    P::sweepCombo(*c)->setCurrentIndex(ProtocolCursor::ChoiceOne);
    P::repetitionBox(*c)->setValue(3);
    P::sweepBox(*c)->setValue(4);
    P::locationCombo(*c)->setCurrentIndex(ProtocolCursor::LocationToEnd);
    EXPECT_EQ(P::delayBox(*c)->maximum(), DBL_MAX);
    EXPECT_EQ(P::delayBox(*c)->value(), 0);
    c->setMaxDuration();
    // setMaxDuration without a section also leaves DBL_MAX in place.
    EXPECT_EQ(P::delayBox(*c)->maximum(), DBL_MAX);
}

// updateSection rebinds the cursor by item and choices to a new time line. It returns false and
// drops the section when the item or the chosen repetition no longer exists.
TEST_F(ProtocolCursorDialogTest, UpdateSectionRebindsOrLetsGo) {
    std::vector<Occurrence> five{{0, 0, 1, 0, 10}};
    for (int r = 0; r < 5; ++r) {
        five.push_back({1, r, 5, 0, 20});
    }
    auto old = timeLine(2, five);
    auto c = cursor();
    c->setSection(old->getSectionByItem(1, 1, 0), 5, ProtocolTypeEpisodic);
    P::repetitionCombo(*c)->setCurrentIndex(ProtocolCursor::ChoiceLast);
    P::sweepCombo(*c)->setCurrentIndex(ProtocolCursor::ChoiceLast);
    P::locationCombo(*c)->setCurrentIndex(ProtocolCursor::LocationToEnd);
    P::delayBox(*c)->setValue(4);
    c->onAcceptPropertyDialog();
    // The old time line goes before the cursors are re-bound, as the preview does it.
    old.reset();

    // The loop now has 3 repetitions of 30 ms, and there are 3 sweeps: "Last" follows both.
    std::vector<Occurrence> three{{0, 0, 1, 0, 10}};
    for (int r = 0; r < 3; ++r) {
        three.push_back({1, r, 3, 0, 30});
    }
    const auto next = timeLine(3, three);
    ASSERT_TRUE(c->updateSection(next->getSections().first(), ProtocolTypeEpisodic));
    // Last repetition and Last sweep resolve to repetition index 2 in sweep index 2 of the new
    // line.
    EXPECT_EQ(P::section(*c), next->getSectionByItem(1, 2, 2));
    EXPECT_EQ(c->getRepetitionIdx(), 2);
    EXPECT_EQ(c->getSweepIdx(), 2);
    EXPECT_EQ(P::repetitionCombo(*c)->currentIndex(), ProtocolCursor::ChoiceLast);
    EXPECT_EQ(P::delayBox(*c)->value(), 4);
    EXPECT_EQ(c->getLocationDelay(), 4);
    // 4 ms before the end of the last repetition: 10 + 3·30 - 4 = 96.
    EXPECT_EQ(c->getXValue(), 10 + 3 * 30 - 4);

    // The item is gone.
    const auto without = timeLine(1, {{0, 0, 1, 0, 10}});
    // With no item 1 in the new line, rebinding fails, the section becomes null and the repetition
    // count becomes 0. A null first section fails too.
    EXPECT_FALSE(c->updateSection(without->getSections().first(), ProtocolTypeGapFree));
    EXPECT_EQ(P::section(*c), nullptr);
    EXPECT_EQ(c->getRepetitionsNum(), 0);
    EXPECT_FALSE(c->updateSection(nullptr, ProtocolTypeGapFree));

    // A single repetition past the new count is gone too.
    auto d = cursor();
    const auto five2 = timeLine(1, five);
    // Cursor d is bound to repetition index 4. The three-repetition line has no such repetition,
    // so rebinding fails.
    d->setSection(five2->getSectionByItem(1, 4, 0), 5, ProtocolTypeGapFree);
    d->onAcceptPropertyDialog();
    const auto three1 = timeLine(1, three);
    EXPECT_FALSE(d->updateSection(three1->getSections().first(), ProtocolTypeGapFree));
    EXPECT_EQ(P::section(*d), nullptr);
}

TEST_F(ProtocolCursorDialogTest, NavigationButtonsAcceptAndAskForAnotherCursor) {
    const struct {
        int number;
        const char* button;
        int requested;
    } cases[] = {{1, "<", -1}, {4, ">", 4}, {3, "<<", 0}, {3, ">>", -1}, {3, "<", 1}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(std::string(tc.button) + " on cursor " + std::to_string(tc.number));
        auto c = cursor(tc.number);
        QStringList events;
        QObject::connect(c.get(), &ProtocolCursor::propertiesAccepted, [&]() { events << "accepted"; });
        QObject::connect(c.get(), &ProtocolCursor::cursorOpenPropertiesRequest,
                         [&](int idx) { events << QString("open %1").arg(idx); });
        c->openPropertyDialog();
        // A changed trigger shows that the navigation click also stores the dialog's values before
        // the request.
        P::triggerCombo(*c)->setCurrentIndex(ProtocolCursor::TriggerFalling);
        P::button(*c, tc.button)->click();
        // Acceptance is reported before the request for another cursor.
        EXPECT_EQ(events, QStringList({"accepted", QString("open %1").arg(tc.requested)}));
        EXPECT_EQ(c->getTriggerType(), ProtocolCursor::TriggerFalling);
        EXPECT_FALSE(P::dialog(*c)->isVisible());
    }
}

TEST_F(ProtocolCursorDialogTest, DeleteAcceptsFirstAndTheOwnerMayDeleteTheCursor) {
    ProtocolCursor* c = new ProtocolCursor(demo, &plot, 0.0, 3);
    QStringList events;
    QObject::connect(c, &ProtocolCursor::propertiesAccepted, [&]() { events << "accepted"; });
    QObject::connect(c, &ProtocolCursor::cursorDeleteRequest, [&](int idx) {
        events << QString("delete %1").arg(idx);
        // The cursor is deleted inside the handler for its own DELETE click.
        delete c; // as the preview plot does, inside the button's click
    });
    c->openPropertyDialog();
    P::triggerCombo(*c)->setCurrentIndex(ProtocolCursor::TriggerRising);
    P::button(*c, "DELETE")->click();
    // Cursor number 3 sends index 2 with its delete request. Acceptance comes first, and the
    // marker is gone from the plot afterwards.
    EXPECT_EQ(events, QStringList({"accepted", "delete 2"}));
    EXPECT_EQ(plot.itemList().size(), 0);
}

TEST_F(ProtocolCursorDialogTest, OkAcceptsOnce) {
    auto c = cursor();
    int accepted = 0;
    QObject::connect(c.get(), &ProtocolCursor::propertiesAccepted, [&]() { accepted++; });
    c->openPropertyDialog();
    EXPECT_TRUE(P::dialog(*c)->isVisible());
    P::sweepCombo(*c)->setCurrentIndex(ProtocolCursor::ChoiceOne);
    P::sweepBox(*c)->setValue(3);
    P::button(*c, "OK")->click();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(c->getSweepType(), ProtocolCursor::ChoiceOne);
    // The box value 3 is stored as sweep index 2.
    EXPECT_EQ(c->getSweepIdx(), 2);
    // Without the dialog shown, accepting takes the values and reports nothing.
    c->onAcceptPropertyDialog();
    // A second accept with the dialog hidden emits nothing more.
    EXPECT_EQ(accepted, 1);
}

TEST_F(ProtocolCursorDialogTest, CancelPutsBackTheStoredValuesAndTheSection) {
    // Episodic, 3 sweeps: item 1 is a 4-repetition loop whose sweeps last 50, 70 and 90 ms.
    auto line = std::make_unique<ProtocolSections>();
    for (int s = 0; s < 3; ++s) {
        std::vector<Occurrence> sweep{{0, 0, 1, 0, 10}};
        for (int r = 0; r < 4; ++r) {
            sweep.push_back({1, r, 4, 0, 50.0 + 20 * s});
        }
        appendSweep(*line, s, 3, sweep);
    }
    // Repetition 1 of sweep 2, a 90 ms occurrence. It sets the delay maximum of 90 that must come
    // back after cancelling.
    ProtocolSection* opening = line->getSectionByItem(1, 1, 2);
    auto c = cursor();
    c->setSection(opening, 0, ProtocolTypeEpisodic);
    choose(*c, ProtocolCursor::LocationFromStart, 80, ProtocolCursor::ChoiceOne, ProtocolCursor::ChoiceOne);
    ASSERT_EQ(c->getLocationDelay(), 80);
    const double x = c->getXValue();

    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        int accepted = 0;
        auto connection = QObject::connect(c.get(), &ProtocolCursor::propertiesAccepted, [&]() { accepted++; });
        c->openPropertyDialog();
        P::sweepCombo(*c)->setCurrentIndex(ProtocolCursor::ChoiceAll); // clamps the delay to 50
        P::locationCombo(*c)->setCurrentIndex(ProtocolCursor::LocationToEnd);
        P::repetitionBox(*c)->setValue(4);
        P::triggerCombo(*c)->setCurrentIndex(ProtocolCursor::TriggerRising);
        P::triggerBox(*c)->setValue(1);
        // The edits have already rebound the cursor to another section, so cancelling has a
        // section to put back.
        EXPECT_NE(P::section(*c), opening);
        if (escape) {
            // reject() is what the Escape key calls on a QDialog, so this covers Escape as well as
            // the Cancel button.
            P::dialog(*c)->reject();
        } else {
            P::button(*c, "Cancel")->click();
        }
        EXPECT_FALSE(P::dialog(*c)->isVisible());
        EXPECT_EQ(accepted, 0);
        EXPECT_EQ(P::section(*c), opening);
        EXPECT_EQ(P::locationCombo(*c)->currentIndex(), ProtocolCursor::LocationFromStart);
        EXPECT_EQ(P::delayBox(*c)->value(), 80);
        EXPECT_EQ(P::delayBox(*c)->maximum(), 90);
        EXPECT_EQ(P::repetitionCombo(*c)->currentIndex(), ProtocolCursor::ChoiceOne);
        EXPECT_EQ(P::repetitionBox(*c)->value(), 2);
        EXPECT_EQ(P::sweepCombo(*c)->currentIndex(), ProtocolCursor::ChoiceOne);
        EXPECT_EQ(P::sweepBox(*c)->value(), 3);
        EXPECT_EQ(P::triggerCombo(*c)->currentIndex(), ProtocolCursor::TriggerNone);
        EXPECT_FALSE(P::triggerBox(*c)->isEnabled());
        EXPECT_EQ(c->getLocationDelay(), 80);
        EXPECT_EQ(c->getXValue(), x);
        // The connection is removed so the next pass counts only its own acceptances.
        QObject::disconnect(connection);
    }
}

TEST_F(ProtocolCursorDialogTest, PlotDeletedBeforeItsCursors) {
    auto owner = std::make_unique<QwtPlot>();
    auto c = std::make_unique<ProtocolCursor>(demo, owner.get(), 5.0, 1);
    // The plot is destroyed before its cursor; the test passes if destroying the cursor afterwards
    // completes.
    owner.reset();
    c.reset(); // the marker went with the plot
    SUCCEED();
}

} // namespace
