// Display text and conversion of field values by the regional settings.
#include "core/schema/field_values.h"

#include "core/common/error.h"

namespace core::schema {

namespace {

// The metatype id a stored value of this kind carries; both text kinds share QString, which is
// also the fallback after the switch.
int heldType(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Integer:
        return QMetaType::Int;
    case FieldKind::Date:
        return QMetaType::QDate;
    case FieldKind::Time:
        return QMetaType::QTime;
    case FieldKind::Text:
    case FieldKind::LongText:
        break;
    }
    return QMetaType::QString;
}

// Size zero or below means no limit; otherwise the length is counted in UTF-16 units, so size 3
// rejects "abcd" but accepts "abc".
bool withinSize(QStringView text, int size)
{
    return size <= 0 || text.size() <= size;
}

QString cutToSize(QString text, int size)
{
    if (!withinSize(text, size)) {
        text.truncate(size);
        // Truncating can leave the first half of a surrogate pair last, so it is dropped too: size
        // 3 on "ab" followed by one character outside the BMP (four units) gives "ab". The text is
        // not empty here, because truncation only happens for a positive size.
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

} // namespace

bool holdsTextAsIs(const FieldDef &field, QStringView text)
{
    // Every other kind, including integers, dates and times, answers false whatever the text.
    return field.kind == FieldKind::LongText || (field.kind == FieldKind::Text && withinSize(text, field.size));
}

QString fieldText(const FieldDef &field, const QVariant &value, const platform::RegionalSettings &rs)
{
    if (value.isNull())
        return {};
    switch (field.kind) {
    case FieldKind::Date:
        return common::dateToText(value.toDate(), rs);
    case FieldKind::Time:
        return common::timeToText(value.toTime(), rs);
    case FieldKind::Integer:
        return QString::number(value.toInt());
    case FieldKind::Text:
    case FieldKind::LongText:
        break;
    }
    return value.toString();
}

QVariant convertFieldValue(const FieldDef &field, const QVariant &value, const platform::RegionalSettings &rs)
{
    if (value.isNull())
        return {};
    const int type = value.metaType().id();
    // A date or time that is no valid one is an empty field, as the file would read it back.
    if ((type == QMetaType::QDate && !static_cast<const QDate *>(value.constData())->isValid())
        || (type == QMetaType::QTime && !static_cast<const QTime *>(value.constData())->isValid()))
        return {};
    // A value of the type the field holds is kept as it is (text when it fits
    // the field's size): every stored row passes here.
    if (type == heldType(field.kind)
        && (field.kind != FieldKind::Text || withinSize(*static_cast<const QString *>(value.constData()), field.size)))
        return value;
    // Only a QString value reaches the parsing further down; a value of any other type is
    // converted by QVariant itself in this switch, and a date or time that fails to convert
    // becomes null rather than an invalid value.
    const bool isText = type == QMetaType::QString;
    switch (field.kind) {
    case FieldKind::Text:
        return cutToSize(value.toString(), field.size);
    case FieldKind::LongText:
        return value.toString();
    case FieldKind::Integer:
        if (!isText)
            return QVariant(value.toInt());
        break;
    case FieldKind::Date:
        if (!isText) {
            const QDate date = value.toDate();
            return date.isValid() ? QVariant(date) : QVariant();
        }
        break;
    case FieldKind::Time:
        if (!isText) {
            const QTime time = value.toTime();
            return time.isValid() ? QVariant(time) : QVariant();
        }
        break;
    }
    const QString text = value.toString();
    // Empty text becomes null before any parsing, so an integer field given "" returns null and
    // never throws, while "42" for the same field yields the int 42.
    if (text.isEmpty())
        return {};
    switch (field.kind) {
    case FieldKind::Integer:
        if (const auto number = common::tryTextToInt(text))
            return QVariant(*number);
        throw common::Error(QStringLiteral("'%1' is not a valid integer value for field '%2'").arg(text, field.displayLabel()));
    case FieldKind::Date:
        return QVariant(common::textToDate(text, rs));
    case FieldKind::Time:
        return QVariant(common::textToTime(text, rs));
    case FieldKind::Text:
    case FieldKind::LongText:
        break;
    }
    return text;
}

} // namespace core::schema
