// The program checks: names, day counts and temperatures against the plausible ranges.
#include "core/programs/program_checks.h"

#include <algorithm>

namespace core::programs {

namespace {

bool isBlank(QChar c)
{
    // Only space and tab are blanks here, unlike QString::trimmed(), which is used for the name.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QStringView withoutBlanks(QStringView text)
{
    // Blanks are cut from both ends of the view. Inner blanks stay, so "2 0" is not a whole
    // number.
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// Decimal digits only: the unit knows nothing of other scripts' digits or of "$" and "0x".
SequenceItem item(QStringView text)
{
    // The text is kept as given; wholeNumber and value stay unset unless the checks below pass.
    SequenceItem result{text.toString(), false, std::nullopt};
    QStringView digits = text;
    // One leading sign is allowed: "+5" and "-5" are whole numbers, while "+" alone and "--5" are
    // not.
    if (!digits.isEmpty() && (digits.front() == QLatin1Char('+') || digits.front() == QLatin1Char('-')))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return result;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return result;
    }
    result.wholeNumber = true;
    bool ok = false;
    // A digit string too long for int is still a whole number but has no value, so checkSequence
    // reports it as out of range.
    const int value = text.toInt(&ok);
    if (ok)
        result.value = value;
    return result;
}

QString temperatureRange()
{
    return QStringLiteral("zwischen %1 und %2 °C").arg(kLowestTemperature).arg(kHighestTemperature);
}

bool plausibleTemperature(int value)
{
    // Both bounds are inclusive.
    return value >= kLowestTemperature && value <= kHighestTemperature;
}

void checkSequence(const QString &sequence, QList<ProgramFinding> &findings)
{
    const QList<SequenceItem> items = sequenceItems(sequence);
    // A blank sequence gives one NoSequence finding and no finding per item.
    if (items.isEmpty()) {
        findings.append({ProgramFinding::Kind::NoSequence, 0, QStringLiteral("Es sind keine Temperaturen angegeben.")});
        return;
    }
    for (int i = 0; i < items.size(); ++i) {
        const SequenceItem &it = items.at(i);
        // Findings count temperatures from 1.
        const int n = i + 1;
        if (!it.wholeNumber) {
            // An empty item, such as the second one in "20,,30", gets its own message; other
            // non-numbers are quoted.
            findings.append({ProgramFinding::Kind::NotWholeNumber, n,
                             it.text.isEmpty()
                                 ? QStringLiteral("Temperatur %1 ist leer.").arg(n)
                                 : QStringLiteral("Temperatur %1 „%2“ ist keine ganze Zahl.").arg(QString::number(n), it.text)});
        } else if (!it.value || !plausibleTemperature(*it.value)) {
            findings.append({ProgramFinding::Kind::TemperatureOutOfRange, n,
                             QStringLiteral("Temperatur %1 „%2“ liegt nicht %3.").arg(QString::number(n), it.text, temperatureRange())});
        }
    }
}

// The unit heats one temperature a day: a sequence of another length than the
// days runs short or is cut, whichever the typo was.
void checkDaysAgainstSequence(const ProgramValues &program, QList<ProgramFinding> &findings)
{
    // A missing or out-of-range day count is already reported by programFindings, so no comparison
    // is made.
    if (!program.days || *program.days < kFewestDays || *program.days > kMostDays)
        return;
    const qsizetype values = sequenceItems(program.sequence).size();
    // No items at all is already reported as NoSequence by checkSequence.
    if (values == 0 || values == *program.days)
        return;
    findings.append({ProgramFinding::Kind::DaysAndTemperaturesDiffer, 0,
                     QStringLiteral("%1 %2, aber %3 Temperaturen: je Tag gehört eine Temperatur dazu.")
                         .arg(*program.days)
                         .arg(*program.days == 1 ? QStringLiteral("Tag") : QStringLiteral("Tage"))
                         .arg(values)});
}

} // namespace

QList<SequenceItem> sequenceItems(const QString &sequence)
{
    QList<SequenceItem> items;
    // This check keeps a blank sequence from becoming one empty item. Otherwise split keeps empty
    // parts, so "20," gives two items, the second one empty.
    if (withoutBlanks(sequence).isEmpty())
        return items;
    for (const QStringView part : QStringView(sequence).split(QLatin1Char(',')))
        items.append(item(withoutBlanks(part)));
    return items;
}

QList<ProgramFinding> programFindings(const ProgramValues &program)
{
    QList<ProgramFinding> findings;
    // trimmed() drops every kind of whitespace, not just blanks.
    if (program.name.trimmed().isEmpty())
        findings.append({ProgramFinding::Kind::NoName, 0, QStringLiteral("Der Name fehlt.")});
    if (!program.days) {
        findings.append({ProgramFinding::Kind::NoDays, 0, QStringLiteral("Die Anzahl der Tage fehlt.")});
    } else if (*program.days < kFewestDays || *program.days > kMostDays) {
        findings.append({ProgramFinding::Kind::DaysOutOfRange, 0,
                         QStringLiteral("Die Anzahl der Tage %1 liegt nicht zwischen %2 und %3.")
                             .arg(*program.days)
                             .arg(kFewestDays)
                             .arg(kMostDays)});
    }
    // Findings follow this order: name, days, sequence, days against sequence, end temperature.
    // findingsText keeps that order.
    checkSequence(program.sequence, findings);
    checkDaysAgainstSequence(program, findings);
    // The end temperature is checked against the same range as the sequence.
    if (!program.endTemperature) {
        findings.append({ProgramFinding::Kind::NoEndTemperature, 0,
                         QStringLiteral("Die Temperatur nach Programmende fehlt.")});
    } else if (!plausibleTemperature(*program.endTemperature)) {
        findings.append({ProgramFinding::Kind::EndTemperatureOutOfRange, 0,
                         QStringLiteral("Die Temperatur nach Programmende %1 liegt nicht %2.")
                             .arg(*program.endTemperature)
                             .arg(temperatureRange())});
    }
    return findings;
}

QString findingsText(const QList<ProgramFinding> &findings, const QString &linePrefix, int most)
{
    // A most of 0 or less means no limit. Five findings with most 3 give three lines and "… und 2
    // weitere."
    const qsizetype written = most > 0 ? std::min<qsizetype>(most, findings.size()) : findings.size();
    QStringList lines;
    for (qsizetype i = 0; i < written; ++i)
        lines << linePrefix + findings.at(i).text;
    if (written < findings.size())
        lines << linePrefix + QStringLiteral("… und %1 weitere.").arg(findings.size() - written);
    // Lines are joined by LF with none at the end; no findings give an empty string.
    return lines.join(QLatin1Char('\n'));
}

} // namespace core::programs
