#ifndef COMPENSATIONTAGS_H
#define COMPENSATIONTAGS_H

#include <QString>
#include <QVector>

#include "measurement.h"

// The recording tag of one compensation: the label, then with one channel " off" or " " and
// the value text, with several channels " cN off" or " cN " and the value text for each
// channel N from 1. A channel without a flag counts as off.
QString compensationTagText(const QString& label, int channels, const QVector<bool>& flags,
                            const QVector<dvkCommLib::Measurement>& values);

#endif
