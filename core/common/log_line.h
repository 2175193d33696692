// One line of a device log as the import writes it and every reader of a log sees it, and the lines of one log.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <limits>
#include <optional>

namespace core::common {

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

// Lines held in memory, as a log file gives them: each in 24 bytes (a
// LogLine takes 56), the messages, which few lines have, on their own.
class LogLineList final : public LogLines {
public:
    LogLineList() = default;
    explicit LogLineList(const QList<LogLine> &lines);

    int size() const override { return int(m_lines.size()); }
    LogLine at(int index) const override;

    void append(const LogLine &line);
    void reserve(int lines) { m_lines.reserve(lines); }

private:
    struct Packed {
        qint32 day = 0;      // the date's Julian day, noDay without a date
        qint32 msecs = -1;   // since midnight, -1 without a time
        qint32 setTemp = 0;
        qint32 boilerTemp = 0;
        qint32 message = -1;   // index into m_messages, -1 for a null message
        quint8 present = 0;    // which temperatures have a value
    };
    static constexpr qint32 noDay = std::numeric_limits<qint32>::min();

    QList<Packed> m_lines;
    QList<QString> m_messages;
};

} // namespace core::common
