// Record identifiers from QUuid.
#include "core/common/record_id.h"

#include <QUuid>

namespace core {

QString newRecordId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

} // namespace core
