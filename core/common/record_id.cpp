// Record identifiers: random (version 4) GUIDs.
#include "core/common/record_id.h"

#include <QRandomGenerator>
#include <QUuid>

namespace core {

QString newRecordId()
{
    // The global generator is seeded from the system once; asking the system
    // for every identifier made identifiers a tenth of an import's time.
    quint32 r[4];
    QRandomGenerator::global()->fillRange(r);
    const auto byte = [&](int i) { return uchar(r[2 + i / 4] >> (8 * (i % 4))); };
    const QUuid id(r[0], ushort(r[1]), ushort((r[1] >> 16 & 0x0FFF) | 0x4000),   // version 4
                   uchar((byte(0) & 0x3F) | 0x80),                                 // RFC 4122 variant
                   byte(1), byte(2), byte(3), byte(4), byte(5), byte(6), byte(7));
    return id.toString(QUuid::WithoutBraces);
}

} // namespace core
