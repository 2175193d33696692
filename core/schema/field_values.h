// A field's values as the user sees and types them: display text and conversion by the regional settings.
#pragma once

#include "core/common/conversions.h"
#include "core/schema/field_def.h"

#include <QString>
#include <QVariant>

namespace core::schema {

// The field's text as shown: dates in the regional short date format, times
// in the long time format, integers in decimal, empty for null.
QString fieldText(const FieldDef &field, const QVariant &value, const platform::RegionalSettings &rs);

// The value as the field holds it: text cut to the field's size (never
// between the halves of a surrogate pair); text given to a number, date or
// time field converted by the regional rules, empty text to null. Throws
// core::common::Error with the converter's message.
QVariant convertFieldValue(const FieldDef &field, const QVariant &value, const platform::RegionalSettings &rs);

// Whether the field holds the text as it is: a text field of its size, or a long text.
bool holdsTextAsIs(const FieldDef &field, QStringView text);

} // namespace core::schema
