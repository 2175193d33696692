// The company's rules for a log's figures, read from its Settings rows.
#pragma once

#include "core/analysis/log_figures.h"

#include <QString>
#include <optional>

namespace core::data {
class TableObject;
} // namespace core::data

namespace core::analysis {

// The loaded Settings rows' values; a key without a row, or a value that is
// no positive whole number, keeps the delivered rule.
FigureRules figureRules(const data::TableObject &settings);

// The value of the loaded Settings row with this key; none without one.
std::optional<QString> settingText(const data::TableObject &settings, const QString &key);

} // namespace core::analysis
