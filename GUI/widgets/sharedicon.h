#ifndef SHAREDICON_H
#define SHAREDICON_H

#include <QIcon>
#include <QString>

// The icon of an image file, decoded once and shared by every widget that shows it: each
// protocol's editor shows the same few dozen icons, and decoding them per editor made
// loading a long protocol list slow and large. GUI thread only.
QIcon sharedIcon(const QString& file);

#endif
