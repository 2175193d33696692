// One line of a device log as the import writes it and every reader of a log sees it, and the lines of one log.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

namespace core {

// A sample line has a set temperature and, unless the unit left it empty, a
// boiler temperature; any other line (the header's and the end's too) has a
// message instead. A temperature without a value is an empty optional.
struct LogLine {
    QDate date;
    QTime time;
    QString message;
    std::optional<int> setTemp;
    std::optional<int> boilerTemp;

    friend bool operator==(const LogLine &, const LogLine &) = default;
};

// A line is a message line when its message holds more than blanks. The
// figures and the chart's marks count the same lines.
inline bool isMessageText(const QString &text)
{
    return !text.trimmed().isEmpty();
}

// The lines of one log in their order, handed out one at a time: a reader of
// a long log keeps what it works out, never a copy of the lines.
class LogLines {
public:
    virtual ~LogLines() = default;
    virtual int size() const = 0;
    // 0 <= index < size().
    virtual LogLine at(int index) const = 0;
};

// Lines held in memory, as a log file gives them.
class LogLineList final : public LogLines {
public:
    LogLineList() = default;
    explicit LogLineList(QList<LogLine> lines) : m_lines(std::move(lines)) {}

    int size() const override { return int(m_lines.size()); }
    LogLine at(int index) const override { return m_lines.at(index); }

    const QList<LogLine> &lines() const { return m_lines; }
    QList<LogLine> &lines() { return m_lines; }

private:
    QList<LogLine> m_lines;
};

} // namespace core

// A line moves as plain bytes: a long log's list grows in place instead of
// being copied, and touches no more memory than it holds.
Q_DECLARE_TYPEINFO(core::LogLine, Q_RELOCATABLE_TYPE);
