/*
 * Packs a palette type id into drag data and reads it back. protocolDragMimeData writes the id
 * under the common format and under the kind's own format if there is one; protocolDragPaletteType
 * reads only the common format.
 */
#include "protocoldragdata.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include "protocolitemkinds.h"

QMimeData* protocolDragMimeData(int paletteType) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << paletteType;

    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(ProtocolDragListWidgetItemFormat), bytes);
    const ProtocolItemKind_t* kind = protocolItemKind(paletteType);
    // An unknown id, or a kind without a format of its own, gets only the common format; both
    // formats carry the same bytes.
    if (kind != nullptr && kind->dragFormat[0] != '\0') {
        data->setData(QString::fromLatin1(kind->dragFormat), bytes);
    }
    return data;
}

bool protocolDragPaletteType(const QMimeData* data, int& paletteType) {
    const QString format = QString::fromLatin1(ProtocolDragListWidgetItemFormat);
    if (data == nullptr || !data->hasFormat(format)) {
        return false;
    }
    QByteArray bytes = data->data(format);
    QDataStream in(&bytes, QIODevice::ReadOnly);
    int type = 0;
    in >> type;
    // A payload that is too short or cannot be read leaves paletteType unchanged.
    if (in.status() != QDataStream::Ok) {
        return false;
    }
    paletteType = type;
    return true;
}
