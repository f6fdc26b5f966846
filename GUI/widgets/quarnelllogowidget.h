#ifndef QUARNELLLOGOWIDGET_H
#define QUARNELLLOGOWIDGET_H

#include <QPixmap>
#include <QWidget>

class QLabel;

// The maker's logo, centred and scaled to the widget's width; shown while no device is connected.
class QuarnellLogoWidget : public QWidget {
    Q_OBJECT

public:
    explicit QuarnellLogoWidget(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap logo;
    QLabel* logoLabel;
};

#endif
