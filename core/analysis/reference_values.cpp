// Finds the reference values' keys among the loaded Settings rows and tells a screed's kind by its name.
#include "core/analysis/reference_values.h"

#include "core/analysis/figure_rules.h"
#include "core/schema/schema.h"

#include <QRegularExpression>
#include <cmath>

namespace core::analysis {

const QStringList &screedTypes()
{
    // The list is built once on first use and handed out by reference.
    static const QStringList types{QStringLiteral("Zementestrich CT"), QStringLiteral("Zementfließestrich CTF"),
                                   QStringLiteral("Calciumsulfatestrich CA"), QStringLiteral("Calciumsulfat-Fließestrich CAF"),
                                   QStringLiteral("Sonstiges")};
    return types;
}

ScreedGroup screedGroupOf(const QString &screedType)
{
    // The abbreviations as words of their own, so that "CAF" is never read in "Cafe".
    static const QRegularExpression sulphate(QStringLiteral("\\b(CAF?|AE|Calciumsulfat\\w*|Anhydrit\\w*)\\b"),
                                             QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression cement(QStringLiteral("\\b(CTF?|ZE|Zement\\w*)"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    // The calcium sulphate pattern is tried first, so a text that matches both patterns counts as
    // calcium sulphate.
    if (sulphate.match(screedType).hasMatch())
        return ScreedGroup::CalciumSulphate;
    if (cement.match(screedType).hasMatch())
        return ScreedGroup::Cement;
    return ScreedGroup::Other;
}

QString screedGroupText(ScreedGroup group)
{
    switch (group) {
    case ScreedGroup::Cement:
        return QStringLiteral("Zementestrich (CT, CTF)");
    case ScreedGroup::CalciumSulphate:
        return QStringLiteral("Calciumsulfatestrich (CA, CAF)");
    // Other has no text and gives an empty string.
    case ScreedGroup::Other:
        break;
    }
    return {};
}

std::optional<int> ReferenceValues::waitDays(ScreedGroup group) const
{
    // Other has no reference value, so it gives none here and in cmPercent.
    if (group == ScreedGroup::Cement)
        return cementWaitDays;
    if (group == ScreedGroup::CalciumSulphate)
        return sulphateWaitDays;
    return std::nullopt;
}

std::optional<double> ReferenceValues::cmPercent(ScreedGroup group) const
{
    if (group == ScreedGroup::Cement)
        return cementCmPercent;
    if (group == ScreedGroup::CalciumSulphate)
        return sulphateCmPercent;
    return std::nullopt;
}

ReferenceValues referenceValues(const data::TableObject &settings)
{
    ReferenceValues values;
    // A missing key reads as an empty string, which fails toInt and keeps the delivered value.
    // Only 0 to longestWaitDays, both ends included, are taken: "30" gives 30, while "400" or "-1"
    // keep the delivered value.
    const auto days = [&](const QString &key, int &into) {
        bool ok = false;
        const int value = settingText(settings, key).value_or(QString()).trimmed().toInt(&ok);
        if (ok && value >= 0 && value <= longestWaitDays)
            into = value;
    };
    // A value must be above 0 and at most highestCmPercent. "0" or anything cmPercentValue rejects
    // keeps the delivered value.
    const auto cm = [&](const QString &key, double &into) {
        const std::optional<double> value = cmPercentValue(settingText(settings, key).value_or(QString()));
        if (value && *value > 0 && *value <= highestCmPercent)
            into = *value;
    };
    days(schema::cementWaitDays, values.cementWaitDays);
    days(schema::sulphateWaitDays, values.sulphateWaitDays);
    cm(schema::cementCmPercent, values.cementCmPercent);
    cm(schema::sulphateCmPercent, values.sulphateCmPercent);
    return values;
}

QString deliveredHandoverText()
{
    return QStringLiteral("Die Aufheizung des Estrichs wurde wie in diesem Protokoll aufgezeichnet durchgeführt; "
                          "die Fläche wird hiermit zur Belegreifprüfung übergeben.");
}

QString handoverText(const data::TableObject &settings)
{
    // A blank or missing setting falls back to the delivered sentence.
    const QString text = settingText(settings, schema::handoverText).value_or(QString()).trimmed();
    return text.isEmpty() ? deliveredHandoverText() : text;
}

std::optional<double> cmPercentValue(const QString &text)
{
    // The pattern takes one to three whole digits, optionally a comma or point with one to three
    // decimals, and optionally "%", "CM%" or "CM-%" in any case, with blanks around.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d{1,3})(?:[.,](\\d{1,3}))?\\s*(?:CM-?\\s*%|%)?\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return (m.captured(1) + QLatin1Char('.') + (m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2))).toDouble();
}

QString cmPercentText(double value)
{
    // Rounds to one decimal and writes a comma: 1.76 gives round(17.6) / 10 = 1.8, which becomes
    // "1,8".
    return QString::number(std::round(value * 10) / 10, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace core::analysis
