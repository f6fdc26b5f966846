/*
 * Builds a titled dialog as one vertical column. The constructor sets up the layout and the
 * optional logo, and callers then append text lines with addMainText, add the button box with
 * addDefaultButtonBox and place the dialog with centerOnParent. Each call appends below what
 * mainLayout already holds, so the button box must be added last to sit at the bottom.
 */
#include "messagedialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "dialogcentering.h"

namespace {

constexpr int LogoWidth = 381;
constexpr int GapBelowLogo = 30;
constexpr int GapAboveButtons = 20;

} // namespace

MessageDialog::MessageDialog(QString title, bool withLogo, QWidget* parent) :
    QDialog(parent) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(title);
    mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(6, 6, 6, 6);
    mainLayout->setSpacing(6);
    // The logo and its gap are added here, before any text, so they always head the column.
    if (withLogo) {
        auto* logo = new QLabel;
        logo->setPixmap(QPixmap(":/imgs/logo_with_name.png").scaledToWidth(LogoWidth, Qt::SmoothTransformation));
        logo->setAlignment(Qt::AlignCenter);
        mainLayout->addWidget(logo);
        mainLayout->addSpacing(GapBelowLogo);
    }
}

QLabel* MessageDialog::addMainText(QString text) {
    auto* label = new QLabel(text);
    mainLayout->addWidget(label);
    return label;
}

void MessageDialog::addDefaultButtonBox() {
    mainLayout->addSpacing(GapAboveButtons);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    buttons->setCenterButtons(true);
    // Both OK and a rejection such as Escape end in close() unless a subclass overrides the
    // virtual handlers.
    connect(buttons, &QDialogButtonBox::accepted, this, [this]() { onAccepted(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this]() { onRejected(); });
    mainLayout->addWidget(buttons);
}

void MessageDialog::centerOnParent(QWidget* parent) {
    centerDialogOn(this, parent);
}

void MessageDialog::onAccepted() {
    close();
}

void MessageDialog::onRejected() {
    close();
}
