/*
 * A picture label that acts as a toggle switch.
 */
#ifndef ACTIVATIONBUTTON_H
#define ACTIVATIONBUTTON_H

#include <QLabel>
#include <QPixmap>

// An on/off switch drawn as a picture.
class ActivationButton : public QLabel {
    Q_OBJECT

public:
    explicit ActivationButton(QWidget* parent = nullptr);

    bool isActivated() const;

signals:
    // Emitted only through click, never by setChecked.
    void clicked(bool activated);

public slots:
    void click();
    void click(bool flag);
    // Changes the state and the picture without emitting clicked.
    void setChecked(bool flag);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void showState();

    bool activated = false;
    QPixmap onPicture;
    QPixmap offPicture;
};

#endif
