#ifndef LEDPICTURE_H
#define LEDPICTURE_H

#include <QPixmap>
#include <QString>

// A LED image of the resources at `size` pixels.
inline QPixmap ledPicture(const QString& path, int size) {
    return QPixmap(path).scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

#endif
