// The package file name and its safety rule.
#include "core/update/url_file_name.h"

namespace core::update {

QString ExtractUrlFileName(const QString &AUrl)
{
    return AUrl.mid(AUrl.lastIndexOf(u'/') + 1);
}

bool isSafePackageFileName(const QString &fileName)
{
    return !fileName.isEmpty() && fileName != QLatin1String(".") && fileName != QLatin1String("..")
        && !fileName.contains(u'/') && !fileName.contains(u'\\') && !fileName.contains(u':');
}

} // namespace core::update
