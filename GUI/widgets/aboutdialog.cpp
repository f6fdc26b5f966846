/*
 * Builds the about box: the product name in the title and a centered version line above the
 * default buttons.
 */
#include "aboutdialog.h"

#include <QLabel>

#include "appversion.h"

AboutDialog::AboutDialog(QWidget* parent) :
    MessageDialog("About " + AppVersion::productName(), true, parent) {
    addMainText("Version " + AppVersion::versionText())->setAlignment(Qt::AlignCenter);
    addDefaultButtonBox();
    centerOnParent(parent);
}
