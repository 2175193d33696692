// The proposed PDF file name: unsafe characters replaced, the length kept within file-system limits.
#include "core/protocol/pdf_file_name.h"

namespace core::protocol {

namespace {

const QString kSuffix = QStringLiteral(".pdf");

// NTFS counts 255 UTF-16 units, ext4 and most Linux file systems 255 bytes.
constexpr qsizetype kMaxNameBytes = 255;

bool refusedInFileNames(QChar c)
{
    return c.category() == QChar::Other_Control || QStringView(u"\\/:*?\"<>|").contains(c);
}

} // namespace

QString proposedPdfFileName(const QString &prefix, const QString &siteName)
{
    QString name = siteName;
    for (QChar &c : name) {
        if (refusedInFileNames(c))
            c = u'-';
    }
    qsizetype room = kMaxNameBytes - (prefix + kSuffix).toUtf8().size();
    qsizetype kept = 0;
    while (kept < name.size()) {
        const qsizetype length = name.at(kept).isHighSurrogate() && kept + 1 < name.size() ? 2 : 1;
        const qsizetype bytes = QStringView(name).sliced(kept, length).toUtf8().size();
        if (bytes > room)
            break;
        room -= bytes;
        kept += length;
    }
    name.truncate(kept);
    return prefix + name + kSuffix;
}

} // namespace core::protocol
