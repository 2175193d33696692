// One heat-up program's values as the unit receives them, apart from where they are kept.
#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace core::data {
class TableObject;
} // namespace core::data

namespace core::programs {

struct ProgramValues {
    QString name;
    std::optional<int> days;   // empty: no value
    QString sequence;
    std::optional<int> endTemperature;

    bool operator==(const ProgramValues &other) const = default;
};

// The values of a row of the Programs table object; the current row as it
// stands, with input not yet saved.
ProgramValues programAt(const data::TableObject &programs, int row);
ProgramValues currentProgram(const data::TableObject &programs);

// Every program that a save or an export of the table would keep: its rows in
// table order, where a new row that holds no input yet is left out.
QList<ProgramValues> programsToKeep(const data::TableObject &programs);

} // namespace core::programs
