// The timer read-out and the picture switch.
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTime>
#include <QTimer>
#include <gtest/gtest.h>

#include "activationbutton.h"
#include "timerdisplay.h"

namespace {

// Every display in these tests is built with this format, whose six digit places are what the
// first test expects digitCount to report.
const QString Format = "hh.mm.ss";

// What a display shows, compared through the pixels of a fresh display set to the expected time.
::testing::AssertionResult shows(TimerDisplay& display, QTime expected) {
    // The reference is a fresh display with the same format, so the two grabs differ only in the
    // time shown, as long as drawing is repeatable.
    TimerDisplay reference(nullptr, Format);
    reference.displayTime(expected);
    if (display.grab().toImage() == reference.grab().toImage()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "does not show " << expected.toString(Format).toStdString();
}

// The tests treat the display's QTimer child as its tick timer; findChild returns the first QTimer
// child found, or null if there is none.
QTimer* timerOf(TimerDisplay& display) {
    return display.findChild<QTimer*>();
}

// Ticking means a repeating timer with a 1000 ms interval, the state the display is in between
// plain ticks.
void expectTicking(TimerDisplay& display) {
    QTimer* timer = timerOf(display);
    EXPECT_TRUE(timer->isActive());
    EXPECT_FALSE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 1000);
}

} // namespace

TEST(TimerDisplay, StartsAt96By25ShowingMidnight) {
    TimerDisplay display(nullptr, Format);
    EXPECT_EQ(display.size(), QSize(96, 25));
    EXPECT_EQ(display.digitCount(), 6);
    EXPECT_TRUE(shows(display, QTime(0, 0, 0)));
    // Keeps shows() honest: one second apart must already give different pixels, or every later
    // check would pass trivially.
    EXPECT_FALSE(shows(display, QTime(0, 0, 1))) << "the comparison tells times apart";
    EXPECT_FALSE(timerOf(display)->isActive());
}

// Started with false, the display counts down: from 0:00:02, three ticks give 0:00:01, 0:00:00 and
// then 23:59:59, so going below zero wraps around the day.
TEST(TimerDisplay, CountdownWrapsWithinTheDay) {
    TimerDisplay display(nullptr, Format);
    display.onStartTimer(false, QTime(0, 0, 2));
    expectTicking(display);
    for (QTime expected : {QTime(0, 0, 1), QTime(0, 0, 0), QTime(23, 59, 59)}) {
        display.onUpdateTimer();
        EXPECT_TRUE(shows(display, expected));
    }
}

// Started with true, the display counts up. After one tick it shows 0:00:01, and a pause keeps
// that time. Resuming arms a single shot for what is left of the interrupted second (1 to 1000
// ms), then goes back to whole-second ticks.
TEST(TimerDisplay, ResumeCompletesTheInterruptedSecondThenTicks) {
    TimerDisplay display(nullptr, Format);
    display.onStartTimer(true, QTime(0, 0, 0));
    display.onUpdateTimer();
    QTimer* timer = timerOf(display);
    display.onStopTimer(true);
    EXPECT_FALSE(timer->isActive());

    display.onRestartTimer();
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_GT(timer->interval(), 0);
    EXPECT_LE(timer->interval(), 1000);
    EXPECT_TRUE(shows(display, QTime(0, 0, 1))) << "resuming keeps the time";

    display.onRestartTimer();
    EXPECT_TRUE(timer->isSingleShot()) << "a running timer ignores a restart";

    timer->stop(); // the single shot has fired
    // The tick after the single shot advances the time to 0:00:02 and must leave the timer
    // repeating every 1000 ms again.
    display.onUpdateTimer();
    EXPECT_TRUE(shows(display, QTime(0, 0, 2)));
    expectTicking(display);
}

// In each case at least one of the two stops is not a pause. A later restart then clears the time
// to 0:00:00 and counts up, even though the display was started as a countdown from 1:00:00.
TEST(TimerDisplay, PlainStopAndRestartCountAfresh) {
    const struct {
        bool firstPause, secondPause;
    } cases[] = {{true, false}, {false, true}, {false, false}};
    for (const auto& c : cases) {
        TimerDisplay display(nullptr, Format);
        display.onStartTimer(false, QTime(1, 0, 0));
        display.onUpdateTimer();
        display.onStopTimer(c.firstPause);
        display.onStopTimer(c.secondPause);
        display.onRestartTimer();
        EXPECT_TRUE(shows(display, QTime(0, 0, 0))) << c.firstPause << c.secondPause;
        expectTicking(display);
        display.onUpdateTimer();
        EXPECT_TRUE(shows(display, QTime(0, 0, 1))) << "counts up";
    }
}

// click(true) reports true each time, even when the button is already on. setChecked changes the
// state and the picture but emits nothing. Plain click() turns the button on and reports it, and a
// right-button press turns it off and reports false.
TEST(ActivationButton, ClicksAlwaysReportAndSetCheckedNever) {
    ActivationButton button;
    EXPECT_EQ(button.size(), QSize(40, 20));
    QSignalSpy spy(&button, &ActivationButton::clicked);
    button.click(true);
    button.click(true);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy.at(1).at(0).toBool());
    EXPECT_TRUE(button.isActivated());

    // The on picture is captured here, so that later grabs can show which picture the state
    // switched to.
    const QImage onPicture = button.grab().toImage();
    button.setChecked(false);
    button.setChecked(true);
    button.setChecked(false);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_FALSE(button.isActivated());
    EXPECT_NE(button.grab().toImage(), onPicture) << "the off picture is shown";

    button.click();
    EXPECT_TRUE(button.isActivated());
    EXPECT_EQ(button.grab().toImage(), onPicture);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &press);
    EXPECT_FALSE(button.isActivated());
    ASSERT_EQ(spy.count(), 4);
    EXPECT_FALSE(spy.at(3).at(0).toBool());
}
