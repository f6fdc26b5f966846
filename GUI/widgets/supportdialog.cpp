/*
 * Fills the message dialog from top to bottom with centred lines, two clickable links, gaps, the
 * contact address and the OK box. Centring on the parent runs last, after all the content is in
 * the layout.
 */
#include "supportdialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "supportcontact.h"

namespace {

constexpr int GapBetweenBlocks = 10;

const char* const TutorialsAddress = "https://www.morvane.com/tutorials";
const char* const GuidesAddress = "https://www.morvane.com/guides";

} // namespace

SupportDialog::SupportDialog(QWidget* parent) :
    MessageDialog("Support", true, parent) {
    addCenteredText("Morvane video tutorials and user guides are available here");
    addLink(TutorialsAddress, "Video tutorials");
    addLink(GuidesAddress, "User guides");
    mainLayout->addSpacing(GapBetweenBlocks);
    addCenteredText("For support or bug reporting please contact the email address");
    addCenteredText(SupportContact::emailAddress());
    mainLayout->addSpacing(GapBetweenBlocks);
    addCenteredText("In bug report emails please briefly describe the bug, include");
    addCenteredText("the information available in Device Info dialog and attach");
    addCenteredText("the voltage or current protocol you were using during the crash if any");
    addCenteredText("(use the export protocol feature and share the generated .kryl file.)");
    addDefaultButtonBox();
    centerOnParent(parent);
}

void SupportDialog::addCenteredText(QString text) {
    addMainText(text)->setAlignment(Qt::AlignCenter);
}

void SupportDialog::addLink(QString address, QString text) {
    // The address and the text are HTML-escaped before they go into the anchor, so quotes or angle
    // brackets cannot break the markup. Rich text and TextBrowserInteraction make the link
    // clickable, and setOpenExternalLinks lets the label open it itself.
    QLabel* label = addMainText(QString("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), text.toHtmlEscaped()));
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    label->setOpenExternalLinks(true);
}
