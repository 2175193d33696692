// Record identifiers: random (version 4) GUIDs.
#include "core/common/record_id.h"

#include <QRandomGenerator>
#include <iterator>

namespace core {

QString newRecordId()
{
    // The global generator is seeded from the system once; asking the system
    // for every identifier made identifiers a tenth of an import's time. An
    // import makes one identifier per line: the random words are fetched in
    // blocks, and the text is written digit by digit.
    thread_local quint32 pool[1024];
    thread_local std::size_t used = std::size(pool);
    if (used == std::size(pool)) {
        QRandomGenerator::global()->fillRange(pool);
        used = 0;
    }
    const quint32 *words = pool + used;
    used += 4;
    uchar bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = uchar(words[i / 4] >> (8 * (i % 4)));
    bytes[6] = uchar((bytes[6] & 0x0F) | 0x40);   // version 4
    bytes[8] = uchar((bytes[8] & 0x3F) | 0x80);   // RFC 4122 variant
    static constexpr char16_t hex[] = u"0123456789abcdef";
    QString text(36, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *out++ = u'-';
        *out++ = hex[bytes[i] >> 4];
        *out++ = hex[bytes[i] & 0x0F];
    }
    return text;
}

} // namespace core
