// The company's reference values for the screed, read from its Settings rows, and how a log's screed and CM values compare with them.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace core::data {
class TableObject;
} // namespace core::data

namespace core::analysis {

// The screed kinds the reference values distinguish.
enum class ScreedGroup { Other, Cement, CalciumSulphate };

// The kinds offered for "Estrichart"; any other text may be typed.
const QStringList &screedTypes();
// By the abbreviation or the word in the typed kind ("CTF", "Zementestrich",
// "Anhydrit"); Other when it names neither.
ScreedGroup screedGroupOf(const QString &screedType);
// "Zementestrich (CT, CTF)", "Calciumsulfatestrich (CA, CAF)".
QString screedGroupText(ScreedGroup group);

struct ReferenceValues {
    int cementWaitDays = 21;
    int sulphateWaitDays = 7;
    double cementCmPercent = 1.8;
    double sulphateCmPercent = 0.5;

    std::optional<int> waitDays(ScreedGroup group) const;
    std::optional<double> cmPercent(ScreedGroup group) const;
};

// The loaded Settings rows' values; a key without a row, or a value out of
// its range, keeps the delivered one.
ReferenceValues referenceValues(const data::TableObject &settings);
// The sentence above the signatures: the company's, else the delivered one.
QString handoverText(const data::TableObject &settings);
QString deliveredHandoverText();

// The bounds a company's value must keep.
inline constexpr int longestWaitDays = 365;
inline constexpr double highestCmPercent = 10.0;

// A CM value as typed, with a decimal comma or point ("1,8", "1.8 CM-%");
// none when it is no number.
std::optional<double> cmPercentValue(const QString &text);
// "1,8": one decimal, as the CM method gives them.
QString cmPercentText(double value);

} // namespace core::analysis
