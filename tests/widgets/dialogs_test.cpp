// The small dialogs, the notice, the console and the logo.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include "aboutdialog.h"
#include "commlib.h"
#include "debugconsole.h"
#include "deviceinfodialog.h"
#include "dialogcentering.h"
#include "quarnelllogowidget.h"
#include "supportdialog.h"
#include "switchablenotification.h"

namespace {

// Collects label texts in findChildren order and skips labels that hold a pixmap, so image labels
// do not shift the expected list.
QStringList labelTexts(const QWidget& widget) {
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>()) {
        if (label->pixmap(Qt::ReturnByValue).isNull()) {
            texts << label->text();
        }
    }
    return texts;
}

// Returns the first push button whose text matches exactly, or nullptr when none does.
QPushButton* buttonWithText(const QWidget& widget, const QString& text) {
    for (QPushButton* button : widget.findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

// Runs `step` on the modal box once the event loop of its exec() is running.
void whenShown(std::function<void(QWidget*)> step) {
    // A zero-delay timer fires only once an event loop runs, which here is the loop exec() starts,
    // so the modal box exists by then. An ASSERT failure inside the lambda only returns from the
    // lambda.
    QTimer::singleShot(0, [step]() {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        step(modal);
    });
}

} // namespace

TEST(DeviceInfoDialog, ShowsTheFirstCaseThatApplies) {
    const QString failed = "Error getting the device info";
    const QString advice = "Please restart restart Morvane and unplug/replug your device and try again";
    const struct {
        const char* connectTo; // nullptr: no library; "": a library with nothing connected
        const char* name;
        QStringList lines;
        bool copyShown;
    } cases[] = {
        {"Dravik Demo", "Dravik Demo",
         {"Device ID: Dravik Demo (connected)", "Device version: 253", "Device subversion: 1",
          "Firmware version: 129"}, true},
        {nullptr, "Dravik4 Demo",
         {"Device ID: Dravik4 Demo (not connected)", "Device version: 253", "Device subversion: 2",
          "Firmware version: 129"}, true},
        {"", "Dravik Demo", {failed, "", advice, ""}, false},
        {nullptr, "NoSuchDevice42", {failed, "", advice, ""}, false},
        {nullptr, "", {"No devices connected", "", "Please plug a device in to get its information", ""}, false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<dvkCommLib::CommLib> lib;
        // A library is made for any non-null connectTo and is connected only when the name is
        // non-empty. The dialog therefore sees either no library, an unconnected library, or a
        // connected one.
        if (c.connectTo != nullptr) {
            lib = std::make_unique<dvkCommLib::CommLib>();
            if (*c.connectTo != '\0') {
                ASSERT_EQ(lib->connect(c.connectTo), dvkCommLib::Success);
            }
        }
        // The cases show that a known name without a library still gives its details, marked not
        // connected. An unconnected library or an unknown name gives the error text instead.
        DeviceInfoDialog dialog(lib.get(), c.name);
        EXPECT_EQ(dialog.windowTitle(), "Device Info");
        EXPECT_EQ(labelTexts(dialog), c.lines) << c.name;
        QPushButton* copy = buttonWithText(dialog, "copy information to clipboard");
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(!copy->isHidden(), c.copyShown) << c.name;

        QApplication::clipboard()->clear();
        // The copy slot is called directly even when its button is hidden. The four lines are
        // joined by newlines, so the clipboard always holds three; the error texts, whose last
        // line is empty, end in one.
        dialog.onCopyToClipboard();
        const QString copied = QApplication::clipboard()->text();
        EXPECT_EQ(copied, c.lines.join("\n"));
        EXPECT_EQ(copied.count('\n'), 3);
        if (c.copyShown) {
            EXPECT_FALSE(copied.endsWith('\n'));
        }
    }
}

TEST(AboutDialog, ShowsTheVersionAndClosesOnOk) {
    AboutDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "About Morvane");
    EXPECT_EQ(labelTexts(dialog), QStringList{"Version 1.2.23"});
    // Clicking OK from inside exec() ends the modal loop and hides the dialog.
    whenShown([](QWidget* modal) {
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    dialog.exec();
    EXPECT_FALSE(dialog.isVisible());
}

TEST(SupportDialog, OffersTheLinksAndTheAddress) {
    SupportDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Support");
    const QStringList texts = labelTexts(dialog);
    // Nine text labels are expected, but only a few positions are checked: the heading, a link
    // label, a label containing an @, and the closing line.
    ASSERT_EQ(texts.size(), 9);
    EXPECT_EQ(texts.at(0), "Morvane video tutorials and user guides are available here");
    EXPECT_TRUE(texts.at(1).startsWith("<a href=\"https://"));
    EXPECT_TRUE(texts.at(4).contains('@'));
    EXPECT_EQ(texts.at(8), "(use the export protocol feature and share the generated .kryl file.)");
}

// The dialog is centred using integer halves of the size differences, which truncate toward zero.
// For width 101 against 200, -99 / 2 gives -49, so x = 10 - 49 = -39; likewise y = 20 + (-49 / 2)
// = -4.
TEST(DialogCentering, HalvesRoundTowardZero) {
    const struct {
        QRect parent;
        QSize own;
        QPoint topLeft;
    } cases[] = {
        {QRect(0, 0, 301, 201), QSize(100, 100), QPoint(100, 50)},
        {QRect(10, 20, 101, 51), QSize(200, 100), QPoint(-39, -4)}, // -99 / 2 and -49 / 2 toward zero
        {QRect(-50, -50, 100, 100), QSize(100, 100), QPoint(-50, -50)},
    };
    for (const auto& c : cases) {
        const QRect placed = centeredOn(c.parent, c.own);
        EXPECT_EQ(placed.topLeft(), c.topLeft);
        EXPECT_EQ(placed.size(), c.own);
    }
}

// With a null parent the geometry is left unchanged. With a parent it becomes centeredOn of the
// parent's geometry and the dialog's sizeHint, not its current size.
TEST(DialogCentering, NoParentLeavesTheDialogWhereItIs) {
    AboutDialog dialog;
    dialog.setGeometry(7, 9, 300, 200);
    dialog.centerOnParent(nullptr);
    EXPECT_EQ(dialog.geometry(), QRect(7, 9, 300, 200));
    QWidget parent;
    parent.setGeometry(100, 100, 1001, 801);
    dialog.centerOnParent(&parent);
    EXPECT_EQ(dialog.geometry(), centeredOn(parent.geometry(), dialog.sizeHint()));
}

TEST(DebugConsole, NewestLineFirstOverTheKeptOlderText) {
    DebugConsole console;
    EXPECT_EQ(console.windowTitle(), "Debug console");
    auto* text = console.findChild<QTextEdit*>();
    QString old;
    // Builds 3000 characters cycling a to z, more than the console keeps.
    for (int i = 0; i < 3000; ++i) {
        old += QChar('a' + i % 26);
    }
    console.addLine(old);
    console.addLine("new");
    // Each new line is put in front of the previous text, which is cut to its first 2500
    // characters, with no separator between the two.
    EXPECT_EQ(text->toPlainText(), "new" + old.left(2500));
    console.addLine("<b>x</b> ");
    // Markup reaches the console as plain characters rather than being rendered.
    EXPECT_TRUE(text->toPlainText().startsWith("<b>x</b> new")) << "log lines show as written";
    EXPECT_FALSE(console.isVisible());
}

TEST(DebugConsole, ShowsCentredOnItsParent) {
    QWidget parent;
    parent.setGeometry(0, 0, 1201, 901);
    DebugConsole console(&parent);
    console.setVisible(true);
    // Showing the console centres it on its parent by its sizeHint; only the centres are compared.
    EXPECT_EQ(console.geometry().center(), centeredOn(parent.geometry(), console.sizeHint()).center());
    console.setVisible(false);
    EXPECT_FALSE(console.isVisible());
}

class SwitchableNotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // QStandardPaths test mode is switched on, and the key is removed before and after every
        // test, so each case starts with nothing stored.
        QStandardPaths::setTestModeEnabled(true);
        QSettings().remove(Key);
    }
    void TearDown() override { QSettings().remove(Key); }

    static constexpr const char* Key = "Notifications/test/notice";
};

// For a switchable notice, the value stored after OK is the opposite of the tick: ticking stores
// false, and a stored false then suppresses the notice. A non-switchable notice hides the check
// box and writes nothing, and QVariant() means no value.
TEST_F(SwitchableNotificationTest, ExecResultAndStoredChoice) {
    enum Stored { Nothing, True, False };
    const struct {
        bool switchable;
        Stored stored;
        bool tick;
        bool shown;
        bool checkBoxShown;
        QVariant after;
    } cases[] = {
        {true, Nothing, true, true, true, false},
        {true, True, false, true, true, true},
        {true, False, false, false, false, false}, // suppressed: accepted at once
        {false, False, true, true, false, false}, // not switchable: shown, nothing stored
        {false, Nothing, true, true, false, QVariant()},
    };
    for (const auto& c : cases) {
        if (c.stored != Nothing) {
            QSettings().setValue(Key, c.stored == True);
        } else {
            QSettings().remove(Key);
        }
        SwitchableNotification notice(nullptr, Key, c.switchable, "Title", "Text", "");
        bool shown = false;
        bool checkBoxShown = false;
        // The modal step is queued only for cases where the notice should appear. A suppressed
        // notice returns from exec() without showing.
        if (c.shown) {
            whenShown([&](QWidget* modal) {
                shown = true;
                auto* box = modal->findChild<QCheckBox*>();
                checkBoxShown = box->isVisible();
                box->setChecked(c.tick);
                buttonWithText(*modal, "OK")->click();
            });
        }
        // exec() reports Accepted in every case, including the suppressed one that never shows.
        EXPECT_EQ(notice.exec(), QDialog::Accepted);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(checkBoxShown, c.checkBoxShown);
        EXPECT_EQ(QSettings().value(Key), c.after) << c.switchable << " " << c.stored << " " << c.tick;
    }
}

TEST_F(SwitchableNotificationTest, SuppressedNoticeShowsOnceNotSwitchable) {
    QSettings().setValue(Key, false);
    SwitchableNotification notice(nullptr, Key, true, "Upgradable device", "", "line\nline\nline");
    // Turning switching off after construction overrides the stored false: the notice shows,
    // without its check box.
    notice.setSwitchable(false);
    bool checkBoxShown = true;
    whenShown([&](QWidget* modal) {
        checkBoxShown = modal->findChild<QCheckBox*>()->isVisible();
        modal->close();
    });
    // Closing the box instead of pressing OK gives Rejected and writes nothing, so the stored
    // false remains.
    EXPECT_EQ(notice.exec(), QDialog::Rejected) << "closed without OK";
    EXPECT_FALSE(checkBoxShown);
    EXPECT_EQ(QSettings().value(Key), false);
}

TEST(QuarnellLogoWidget, ScalesTheLogoToItsWidth) {
    QuarnellLogoWidget logo;
    logo.resize(800, 600);
    logo.show();
    const QLabel* label = logo.findChild<QLabel*>();
    // At a widget width of 800 the label's pixmap comes out 788 wide, 12 less than the widget.
    EXPECT_EQ(label->pixmap(Qt::ReturnByValue).width(), 788);
}
