// Record identifiers: random (version 4) GUIDs.
#include "core/common/record_id.h"

#include <QRandomGenerator>
#include <iterator>

namespace core::common {

namespace {

// The lowest digits hexadecimal digits of bits, the most significant first.
char16_t *writeHex(char16_t *out, quint32 bits, int digits)
{
    static constexpr char16_t hex[] = u"0123456789abcdef";
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = hex[bits & 0xF];
        bits >>= 4;
    }
    return out + digits;
}

} // namespace

RecordIdChars newRecordIdChars()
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
    const quint32 *w = pool + used;
    used += 4;
    RecordIdChars id;
    char16_t *out = id.chars;
    out = writeHex(out, w[0], 8);
    *out++ = u'-';
    out = writeHex(out, w[1] >> 16, 4);
    *out++ = u'-';
    out = writeHex(out, 0x4000 | (w[1] & 0x0FFF), 4);                       // version 4
    *out++ = u'-';
    out = writeHex(out, 0x8000 | (w[2] >> 16 & 0x3FFF), 4);                // RFC 4122 variant
    *out++ = u'-';
    out = writeHex(out, w[2] & 0xFFFF, 4);
    writeHex(out, w[3], 8);
    return id;
}

QString newRecordId()
{
    return newRecordIdChars().view().toString();
}

} // namespace core::common
