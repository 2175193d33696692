// Column declarations by field kind.
#include "core/schema/field_def.h"

namespace core::schema {

QString sqlDeclaration(const FieldDef &field)
{
    switch (field.kind) {
    case FieldKind::Text:
        // The size goes in as given: a field of size 128 declares VARCHAR(128).
        return QStringLiteral("VARCHAR(%1)").arg(field.size);
    case FieldKind::LongText:
        return QStringLiteral("TEXT");
    case FieldKind::Integer:
        return QStringLiteral("INTEGER");
    case FieldKind::Date:
        return QStringLiteral("DATE");
    case FieldKind::Time:
        return QStringLiteral("TIME");
    }
    // A kind value outside the listed cases gives an empty declaration.
    return {};
}

} // namespace core::schema
