// Text expansion: a text object's template compiled once, expanded per sheet and record.
#pragma once

#include "core/report/report_source.h"

#include <QString>
#include <QVector>

namespace core::report {

// What a text is printed with: the sheet's numbers and the record of each source.
struct ExpansionContext {
    int page = 0;            // number of the sheet within the document, from 1
    int totalPages = 0;
    const ReportSource *recordSource = nullptr;   // the source the current band runs over
    int record = 0;                                // its current record
};

// "[Source."field"]" takes the field's value by the expression rules,
// "[Page#]" and "[TotalPages#]" the sheet numbers. Text between brackets that
// is none of these (a company name "Muster [Nord]", say) is printed as written,
// as is everything outside brackets; values are never expanded again.
class ExpandedText {
public:
    ExpandedText() = default;
    ExpandedText(const QString &text, const ReportData &data);

    QString expand(const ExpansionContext &context, const platform::RegionalSettings &rs) const;

private:
    enum class Kind { Literal, Field, Page, TotalPages };
    struct Segment {
        Kind kind = Kind::Literal;
        QString literal;
        const ReportSource *source = nullptr;
        int field = -1;
    };
    QVector<Segment> m_segments;
};

} // namespace core::report
