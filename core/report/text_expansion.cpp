// Text expansion of the report's text objects.
#include "core/report/text_expansion.h"

namespace core::report {

namespace {

// Splits "Source."field"" (quotes optional) into its two names.
bool splitFieldExpression(const QString &expression, QString &source, QString &field)
{
    // The split is at the first dot, so a field name may itself hold dots; a dot at position 0, or
    // no dot at all, leaves no source name.
    const qsizetype dot = expression.indexOf(QLatin1Char('.'));
    if (dot <= 0)
        return false;
    source = expression.left(dot).trimmed();
    field = expression.mid(dot + 1).trimmed();
    // Quotes are removed only in pairs: Data."log_date" gives Data and log_date, while a lone
    // quote stays part of the name.
    if (field.size() >= 2 && field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"')))
        field = field.mid(1, field.size() - 2);
    return !source.isEmpty() && !field.isEmpty();
}

} // namespace

ExpandedText::ExpandedText(const QString &text, const ReportData &data)
{
    // Adjacent literals are merged into one segment, so a text without expressions ends as a
    // single literal that expand returns directly.
    auto addLiteral = [this](const QString &literal) {
        if (literal.isEmpty())
            return;
        if (!m_segments.isEmpty() && m_segments.last().kind == Kind::Literal)
            m_segments.last().literal += literal;
        else
            m_segments.append(Segment{Kind::Literal, literal});
    };

    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        // A '[' with no later ']' ends the scan: the rest, bracket included, is kept as literal
        // text.
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0) {
            addLiteral(text.mid(pos));
            break;
        }
        addLiteral(text.mid(pos, open - pos));
        const QString expression = text.mid(open + 1, close - open - 1).trimmed();
        QString sourceName;
        QString fieldName;
        if (expression == QLatin1String("Page#")) {
            m_segments.append(Segment{Kind::Page, {}});
        } else if (expression == QLatin1String("TotalPages#")) {
            m_segments.append(Segment{Kind::TotalPages, {}});
        } else if (splitFieldExpression(expression, sourceName, fieldName) && data.value(sourceName)
                   && data.value(sourceName)->fieldIndex(fieldName) >= 0) {
            const ReportSource *source = data.value(sourceName);
            m_segments.append(Segment{Kind::Field, {}, source, source->fieldIndex(fieldName)});
        } else {
            addLiteral(text.mid(open, close - open + 1));
        }
        pos = close + 1;
    }
}

QString ExpandedText::expand(const ExpansionContext &context, const platform::RegionalSettings &rs) const
{
    if (m_segments.size() == 1 && m_segments.first().kind == Kind::Literal)
        return m_segments.first().literal;
    QString result;
    for (const Segment &segment : m_segments) {
        switch (segment.kind) {
        case Kind::Literal:
            result += segment.literal;
            break;
        case Kind::Page:
            result += QString::number(context.page);
            break;
        case Kind::TotalPages:
            result += QString::number(context.totalPages);
            break;
        case Kind::Field: {
            // Only the band's own source follows the current record; any other source, such as a
            // header, is read at its first record.
            const int record = segment.source == context.recordSource ? context.record : 0;
            const schema::FieldDef &field = segment.source->fields().at(segment.field);
            // A record past the source's end, as with an empty source, gives a null value, which
            // displayText prints as an empty text.
            const QVariant value = record < segment.source->recordCount()
                ? segment.source->value(record, segment.field) : QVariant();
            result += displayText(field, value, rs);
            break;
        }
        }
    }
    return result;
}

} // namespace core::report
