// Every icon the program names is among its resources, under both spellings of the prefix.
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

// Each name must load from the resources as a non-null QImage under ":/imgs/", and the ":imgs/"
// spelling must give an equal image.
TEST(Resources, EveryNamedIconLoadsUnderBothPrefixes) {
    const char* const names[] = {
        "P over N.png", "activation button off.png", "activation button on.png", "add protocol.png",
        "add tag.png", "analysis ap statistics.png", "analysis ap threshold.png",
        "analysis boltzmann sigmoid fit.png", "analysis export.png", "analysis gaussian fit.png",
        "analysis histogram.png", "analysis iv graph.png", "analysis linear fit.png", "analysis membrane test.png",
        "analysis noise report.png", "analysis resistance estimation.png", "analysis spectrum.png",
        "analysis voltage tracking.png", "constant stimulus.png", "copy protocol.png", "current control.png",
        "cursor rise.png", "edit parameters.png", "edit protocol.png", "episodic icon.png", "export protocol.png",
        "folder settings.png", "frequency control.png", "gap free icon.png", "green led on.png", "help icon.png",
        "holding stimulus.png", "import protocol.png", "infinite repeat sequence.png", "led off.png",
        "logo_with_name.png", "number control.png", "protocols shortcuts.png", "record protocol.png",
        "recording protocol.png", "red led on.png", "remove protocol.png", "repeat sequence.png",
        "repeat with steps.png", "rest.png", "save last protocol.png", "splitter handle.png", "start protocol.png",
        "start timer.png", "stimulus ramp.png", "stimulus sin.png", "stimulus step time step.png",
        "stimulus step.png", "stop protocol.png", "stop timer.png", "sweep shot.png", "time control.png",
        "time step.png", "trash bin closed.png", "trash bin open.png", "trigger disable.png", "trigger rise.png",
        "view formula.png", "view table.png", "voltage control.png", "warning icon.png", "zoom duration.png",
        "zoom full.png", "zoom range.png", "zoom+.png", "zoom-.png"};
    for (const char* name : names) {
        // A missing or undecodable resource gives a null QImage, which the first check reports
        // with the file name.
        const QImage withSlash(QString(":/imgs/") + name);
        const QImage withoutSlash(QString(":imgs/") + name);
        EXPECT_FALSE(withSlash.isNull()) << name;
        // Two null images would compare equal, so this check only means something after the
        // non-null check above.
        EXPECT_EQ(withSlash, withoutSlash) << name;
    }
    // The trigger cursor becomes a bitmap that is its own mask: black on white, no transparency.
    const QImage cursor(":/imgs/cursor rise.png");
    // Size and alpha are checked on the loaded file itself, so saving it again with transparency
    // or at another size fails here.
    EXPECT_EQ(cursor.size(), QSize(32, 32));
    EXPECT_FALSE(cursor.hasAlphaChannel());
}
