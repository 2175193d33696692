// The checks of a heat-up program before it is saved or sent to the unit: values that look wrong.
#pragma once

#include "core/programs/program_values.h"

#include <QList>
#include <QString>
#include <optional>

namespace core::programs {

// What the unit can plausibly be asked to heat to, in °C, for the sequence
// and the end temperature; and how long a program can plausibly run.
inline constexpr int kLowestTemperature = 5;
inline constexpr int kHighestTemperature = 90;
inline constexpr int kFewestDays = 1;
inline constexpr int kMostDays = 365;

// One comma-separated item of a sequence: blanks around it do not count.
struct SequenceItem {
    QString text;                // as typed, without the blanks around it
    bool wholeNumber = false;    // an optional sign and decimal digits, nothing else
    std::optional<int> value;    // empty also for a whole number beyond the integer range
};

// The items of a sequence; an empty or blank sequence has none.
QList<SequenceItem> sequenceItems(const QString &sequence);

struct ProgramFinding {
    enum class Kind {
        NoName,
        NoSequence,
        NotWholeNumber,          // item: the sequence item (from 1)
        TemperatureOutOfRange,   // item: the sequence item (from 1)
        DaysAndTemperaturesDiffer,
        NoDays,
        DaysOutOfRange,
        NoEndTemperature,
        EndTemperatureOutOfRange,
    };
    Kind kind;
    int item = 0;
    QString text;   // the user's message
};

// What looks wrong in the program, in the order of its fields; empty when
// nothing does. Pure: the same values give the same findings.
QList<ProgramFinding> programFindings(const ProgramValues &program);

// The findings' texts, one a line, each after linePrefix, for a question or a
// listing. With most above 0, no more than most findings are written and a
// last line counts the others, so that a sequence full of slips still fits a box.
QString findingsText(const QList<ProgramFinding> &findings, const QString &linePrefix = {}, int most = 0);

} // namespace core::programs
