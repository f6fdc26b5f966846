/*
 * Keeps the state of one spell of refusals at namespace level. refused and toldAtConnection open a
 * spell, end closes it, and forget clears everything for a new window. `said` limits the box to
 * one per spell, and `windowClosing` holds the box back altogether.
 */
#include "folderrefusal.h"

#include "errormanager.h"
#include "programfiles.h"

namespace folderrefusal {

namespace {

// True from the first refusal until end or forget.
bool spell = false;
bool said = false;
bool windowClosing = false;
// The reason of the latest refusal; end keeps it, only forget clears it.
QString latest;

QString folderName() {
    // Drops the last character of the folder path for the text of the box.
    return programfiles::folder().chopped(1);
}

} // namespace

QString keepingText() {
    return QStringLiteral("Morvane keeps the protocols and writes them there at the next change, connection or "
                          "disconnection, or when its window closes.");
}

void refused(Way way, const QString& reason) {
    spell = true;
    latest = reason;
    qWarning("The protocols folder %s does not take the protocol files: %s", qPrintable(folderName()),
             qPrintable(reason));
    // The warning is logged for every refusal; the box only for the first refusal of a spell, and
    // never while the window closes.
    if (said || windowClosing) {
        return;
    }
    said = true;
    const QString error = way == Removed ? QStringLiteral("The protocols folder ") + folderName() +
                                               QStringLiteral(" was removed while Morvane ran, and it could not be "
                                                              "made again")
                                         : QStringLiteral("The protocols folder ") + folderName() +
                                               QStringLiteral(" cannot be written");
    // The box is shown by constructing the ErrorManager; the object is not used after that.
    ErrorManager box(error, reason + QStringLiteral(".\n") + keepingText());
}

void toldAtConnection(const QString& reason) {
    spell = true;
    said = true;
    latest = reason;
}

bool open() {
    return spell;
}

bool told() {
    return spell && said;
}

QString reason() {
    return latest;
}

bool end() {
    // Returns whether a spell was open, so the caller can say that writing works again.
    const bool was = spell;
    spell = false;
    said = false;
    return was;
}

void setClosing(bool closing) {
    windowClosing = closing;
}

bool closing() {
    return windowClosing;
}

void forget() {
    spell = false;
    said = false;
    windowClosing = false;
    latest.clear();
}

} // namespace folderrefusal
