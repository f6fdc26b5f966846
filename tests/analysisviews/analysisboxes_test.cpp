/*
 * Checks showAnalysisBox when no handler is installed, so a real modal QMessageBox opens.
 * answerBoxWith arms a polling timer before the call, because the test's thread does nothing else
 * until showAnalysisBox returns. When the box appears, the timer records its title, text and
 * button labels in a SeenBox and clicks the chosen button.
 */
#include "analysisboxes.h"
#include "qstringprinter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct SeenBox {
    QString title;
    QString text;
    QStringList buttons;
};

// Waits for the modal box, notes what it shows and presses the button with the given text.
void answerBoxWith(const QString& buttonText, SeenBox& seen) {
    // Heap-allocated because it must outlive this function; the lambda frees it with deleteLater
    // once a box is found.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, buttonText, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Polls every 10 ms and does nothing until a modal QMessageBox is active.
        if (box == nullptr) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        seen.title = box->windowTitle();
        seen.text = box->text();
        for (QAbstractButton* button : box->buttons()) {
            // Qt marks keyboard shortcuts with '&', so "&Append" is compared and stored as
            // "Append".
            seen.buttons << button->text().remove('&');
            if (button->text().remove('&') == buttonText) {
                button->click();
            }
        }
    });
    timer->start(10);
}

TEST(AnalysisBoxes, RealQuestionBoxAnswersTheChosenButtonsIndex) {
    setAnalysisBoxHandler(nullptr);
    SeenBox seen;
    answerBoxWith("Append", seen);
    const int answer = showAnalysisBox({"The file already exists\nWhat do you want to do?", {"Overwrite", "Append", "Do not save"}});
    // Index 1 is the position of "Append" in the three-button list.
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(seen.text, "The file already exists\nWhat do you want to do?");
    EXPECT_EQ(seen.buttons.size(), 3);
    EXPECT_TRUE(seen.buttons.contains("Do not save"));
}

TEST(AnalysisBoxes, RealWarningIsTheErrorBoxWithItsFullStop) {
    setAnalysisBoxHandler(nullptr);
    SeenBox seen;
    answerBoxWith("OK", seen);
    // An empty button list makes a warning, answered -1, whose text gains a full stop under the
    // fixed application title.
    EXPECT_EQ(showAnalysisBox({"Cannot open the file for writing", {}}), -1);
    EXPECT_EQ(seen.title, "Morvane");
    EXPECT_EQ(seen.text, "Cannot open the file for writing.");
}

} // namespace
