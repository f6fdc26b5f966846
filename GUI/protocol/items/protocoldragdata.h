#ifndef PROTOCOLDRAGDATA_H
#define PROTOCOLDRAGDATA_H

class QMimeData;

// What a palette drag carries: the palette type id, written as one QDataStream int (four
// bytes, most significant first), under the common format and under the kind's own format
// when it has one. The caller owns the result.
QMimeData* protocolDragMimeData(int paletteType);

// The palette type id read back from the common format; false when the data holds none.
bool protocolDragPaletteType(const QMimeData* data, int& paletteType);

#endif
