// A button naming a path: what does not fit is shortened with an ellipsis, line by line,
// where the caller asked; the whole text stays the button's text.
#include <QStringList>
#include <gtest/gtest.h>

#include "elidingbutton.h"

namespace {

const QChar Ellipsis(0x2026);

TEST(ElidingButton, LinesTooWideAreShortenedWhereAskedAndTheTextIsKept) {
    const QString labbook = "/home/someone/Morvane/Labbooks/labbook_2026_12_14.txt";
    const QString recording = "Recording path: /home/someone/Morvane/Recordings/\nFile: cells";
    const struct {
        Qt::TextElideMode mode;
        QString text;
        QString start;
        QString end;
    } cases[] = {
        {Qt::ElideLeft, labbook, Ellipsis, "_14.txt"},
        {Qt::ElideMiddle, recording, "Rec", "/\nFile: cells"},
        {Qt::ElideRight, labbook, "/home/", Ellipsis},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ElidingButton button(c.mode);
        button.setText(c.text);
        button.resize(200, 50);
        const QString shown = button.shownText();
        EXPECT_EQ(button.text(), c.text);
        EXPECT_TRUE(shown.contains(Ellipsis)) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(c.start)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(c.end)) << shown.toStdString();
        for (const QString& line : shown.split('\n')) {
            EXPECT_LE(button.fontMetrics().horizontalAdvance(line), button.width()) << line.toStdString();
        }
        // With room enough, nothing is shortened.
        button.resize(2000, 50);
        EXPECT_EQ(button.shownText(), c.text);
    }
}

} // namespace
