/*
 * Builds the main window's fixed texts (title, release notes, upgrade notice, reset help and the
 * item for a bridge that cannot be opened) and the keys its notices are stored under. Each
 * function assembles its string anew from AppVersion and SupportContact at every call, with no
 * state kept between calls. Every notice key starts with "Notifications/" and the current version
 * text, so a key made under one version text never equals one made under another.
 */
#include "windowtexts.h"

#include "appversion.h"
#include "supportcontact.h"

namespace WindowTexts {

namespace {
QString notificationKey(const QString& name) {
    // With version text V and name "releaseNotes" the key is "Notifications/V/releaseNotes", so
    // the same name yields a different key whenever the version text changes.
    return QStringLiteral("Notifications/") + AppVersion::versionText() + QStringLiteral("/") + name;
}
} // namespace

QString windowTitle() {
    // Product name and version text are joined by a single space.
    return AppVersion::productName() + QStringLiteral(" ") + AppVersion::versionText();
}

QString releaseNotesKey() {
    return notificationKey(QStringLiteral("releaseNotes"));
}

QString releaseNotesText() {
    return AppVersion::productName() + QStringLiteral(" version ") + AppVersion::versionText() +
           QStringLiteral(" release notes");
}

QString releaseNotesDetails() {
    // The text begins and ends with a line feed, and each list item is indented by two spaces.
    return QStringLiteral("\nNew features:\n"
                          "  - Possibility to start protocol/recordings with an external trigger\n"
                          "\n"
                          "Quality of life improvements:\n"
                          "  - Changed graphic style to better see buttons' status in Windows 11\n"
                          "\n"
                          "Bug fixes:\n"
                          "  - Fixed bug that caused the digital fitlers to be applied on the wrong channel\n");
}

QString upgradeNoticeKey(const QString& versionedModelName) {
    // The model name becomes the last segment, so the key depends on both the program's version
    // text and the model name.
    return notificationKey(versionedModelName);
}

QString upgradeNoticeText() {
    // The support address is read at each call; the text ends with a colon and no line feed.
    return QStringLiteral("This device can be freely upgraded!\n\nIn order to get instructions for the upgrade write to ") +
           SupportContact::emailAddress() + QStringLiteral(",\nproviding the information you can get from the ") +
           QStringLiteral("\"?\" -> \"Device info\"") +
           QStringLiteral(" menu.\nThe upgrade includes the following improvements:");
}

QString fwResetHelpText() {
    // Lines are broken by explicit line feeds, and there is no line feed after the last line.
    return QStringLiteral(
        "The FW reset should be used if the device seems unresponsive.\n"
        "Before using the FW reset feature please check that you are actually not\n"
        "receiving data from the device.\n"
        "In order to do so check in the Acquisition info widget that 0 sps are being\n"
        "received. If this is not the case please check that:\n"
        "- you are actually applying a protocol; in order to do so select a protocol\n"
        "  and press the play button;\n"
        "- the scope trigger is not active; it can be disabled by clicking the Remove\n"
        "  triggers button in the lower left corner of the plots window;\n"
        "- you have not disabled the Receive data option in your protocol items;\n"
        "  in order to check this select your protocol, click the Edit protocol button\n"
        "  and double click on the gap-free/sweep items;\n"
        "- you are using a proper zoom to visualize the traces; in order to completely reset\n"
        "  the zoom and center it around the traces double right click on any plot and click\n"
        "  the Full trace zoom in the higher left corner of any plot window.");
}

QString hwResetHelpText() {
    return QStringLiteral(
        "The HW reset should be used if the device seems stuck in saturation.\n"
        "Before using the HW reset feature please check that the saturation is\n"
        "actually due to a front end problem.In order to do so check that:\n"
        "- you are using a proper current range in Voltage clamp; increase the current\n"
        "  range and zoom out vertically to verify that the current trace is always stuck\n"
        "  on the top or bottom value of the selected range;\n"
        "- the resistance of your DUT is not too low in voltage clamp or too high in current\n"
        "  clamp; in particular short circuits always saturate the voltage clamp front end\n"
        "  and open circuits always saturate the current clamp front end;\n"
        "- you are using a proper zoom to visualize the traces; in order to completely reset\n"
        "  the zoom and center it around the traces double right click on any plot and click\n"
        "  the Full trace zoom in the higher left corner of any plot window.");
}

QString inaccessibleBridgeItem(const QString& place) {
    // Example: place "P" gives "P: cannot be opened, no permission".
    return place + QStringLiteral(": cannot be opened, no permission");
}

} // namespace WindowTexts
