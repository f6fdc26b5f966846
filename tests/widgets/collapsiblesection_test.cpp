// The collapsible section: which signals its buttons give and what its title shows.
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

#include "collapsiblesection.h"

namespace {

using Emission = std::pair<int, bool>;

// Flattens each recorded buttonToggled emission into its id and checked state, in emission order,
// so a whole sequence can be compared in one expectation.
std::vector<Emission> emissions(const QSignalSpy& spy) {
    std::vector<Emission> out;
    for (const QList<QVariant>& args : spy) {
        out.emplace_back(args.at(0).toInt(), args.at(1).toBool());
    }
    return out;
}

// Reads the title from the first QLabel child found; the radio buttons' own text is not a QLabel.
QString titleOf(const CollapsibleSection& section) {
    return section.findChild<QLabel*>()->text();
}

} // namespace

// With a parametric title the header shows the title, a colon, and the text of the checked radio.
TEST(CollapsibleSection, ParametricTitleFollowsTheCheckedRadio) {
    CollapsibleSection section("T", Qt::Vertical);
    section.setParametricTitle(true);
    section.addRadioButton("a", true);
    section.addRadioButton("b", false);
    EXPECT_EQ(titleOf(section), "T: a");

    QSignalSpy spy(&section, &CollapsibleSection::buttonToggled);
    // Under exclusivity, checking id 1 first reports the previously checked id 0 as unchecked,
    // then id 1 as checked, and the title follows.
    section.onCheckButton(1, true);
    EXPECT_EQ(emissions(spy), (std::vector<Emission>{{0, false}, {1, true}}));
    EXPECT_EQ(titleOf(section), "T: b");

    // Without exclusivity the title keeps its last text.
    section.setExclusiveControls(false);
    section.onCheckButton(0, true);
    EXPECT_EQ(titleOf(section), "T: b");
}

TEST(CollapsibleSection, PushButtonAddedInItsOwnStateStillReports) {
    CollapsibleSection section("T", Qt::Horizontal);
    QSignalSpy spy(&section, &CollapsibleSection::buttonToggled);
    // A non-checkable button added as unchecked still gives one report for its id 0, so listeners
    // learn its initial state.
    section.addPushButton(new QPushButton("x"), false);
    EXPECT_EQ(emissions(spy), (std::vector<Emission>{{0, false}}));

    auto* checkable = new QPushButton("y");
    checkable->setCheckable(true);
    // Ids follow the order of adding, so this button is 1. Starting it checked yields a single {1,
    // true}, with no duplicate.
    section.addPushButton(checkable, true);
    EXPECT_EQ(emissions(spy), (std::vector<Emission>{{0, false}, {1, true}})) << "one report for a real toggle";
    // Passing a null button must not crash; no emission is checked for it.
    section.addPushButton(nullptr, true);
}

TEST(CollapsibleSection, OutOfRangeIdsDoNothing) {
    CollapsibleSection section("T", Qt::Vertical);
    section.addRadioButton("a", false);
    section.addRadioButton("b", false);
    QSignalSpy spy(&section, &CollapsibleSection::buttonToggled);
    // Ids below 0, and ids from the button count upward, are ignored by both slots. With two
    // buttons, 2 and 100 are past the end.
    for (int id : {-1, 2, 100}) {
        section.onClickButton(id);
        section.onCheckButton(id, true);
    }
    EXPECT_EQ(spy.count(), 0);
    // Only {1, true} is reported, because no other radio was checked that would need an unchecking
    // report.
    section.onClickButton(1);
    EXPECT_EQ(emissions(spy), (std::vector<Emission>{{1, true}}));
}

TEST(CollapsibleSection, SingleOptionIgnoresEnabling) {
    CollapsibleSection section("Range", Qt::Vertical);
    QSignalSpy spy(&section, &CollapsibleSection::buttonToggled);
    section.setSingleOption("only");
    EXPECT_EQ(emissions(spy), (std::vector<Emission>{{0, true}}));
    EXPECT_EQ(titleOf(section), "Range: only");
    EXPECT_TRUE(section.getSingleOption());
    // Disabling a single-option section leaves the section enabled and disables only its fold
    // button, while a plain section is disabled as a whole.
    section.onSetEnabled(false);
    EXPECT_TRUE(section.isEnabled());
    EXPECT_FALSE(section.findChild<QToolButton*>()->isEnabled());

    CollapsibleSection plain("Range", Qt::Vertical);
    plain.onSetEnabled(false);
    EXPECT_FALSE(plain.isEnabled());
}

TEST(CollapsibleSection, FoldButtonShowsAndHidesTheBody) {
    CollapsibleSection section("T", Qt::Vertical);
    section.addRadioButton("a", true);
    section.show();
    auto* fold = section.findChild<QToolButton*>();
    QRadioButton* radio = section.findChild<QRadioButton*>();
    // The body starts folded, so the radio is hidden even though the section is shown. Each click
    // on the fold button toggles the body and switches the arrow between right and down.
    EXPECT_FALSE(radio->isVisible());
    fold->click();
    EXPECT_TRUE(radio->isVisible());
    EXPECT_EQ(fold->arrowType(), Qt::DownArrow);
    fold->click();
    EXPECT_FALSE(radio->isVisible());
    EXPECT_EQ(fold->arrowType(), Qt::RightArrow);
}
