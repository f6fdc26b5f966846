/*
 * Shows the logo in the middle cell of a 3x3 grid, where expanding spacers on all four sides keep
 * it centred. On each resize the picture is rescaled to the widget's width less both margins.
 */
#include "quarnelllogowidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QSpacerItem>

namespace {

constexpr int Margin = 6;

} // namespace

QuarnellLogoWidget::QuarnellLogoWidget(QWidget* parent) :
    QWidget(parent),
    logo(":/imgs/logo_with_name.png"),
    logoLabel(new QLabel) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(Margin, Margin, Margin, Margin);
    grid->setSpacing(Margin);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Expanding), 0, 1);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Fixed), 1, 0);
    // The picture follows the widget's width: it must not hold the widget at its last width.
    logoLabel->setMinimumSize(1, 1);
    grid->addWidget(logoLabel, 1, 1);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Fixed), 1, 2);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Expanding), 2, 1);
}

void QuarnellLogoWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Example: a 400-pixel-wide widget gets a 388-pixel picture. A widget 12 pixels wide or less,
    // or a picture that failed to load, keeps the last pixmap.
    const int width = event->size().width() - 2 * Margin;
    if (!logo.isNull() && width > 0) {
        logoLabel->setPixmap(logo.scaledToWidth(width, Qt::SmoothTransformation));
    }
}
