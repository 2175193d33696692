// The messages of a log: counted, listed, those during the run, and the end line's text.
#pragma once

#include "core/analysis/log_figures.h"

namespace core::analysis {

class MessageTally {
public:
    explicit MessageTally(int lineCount) : m_lineCount(lineCount) {}
    // Every row, in the log's order; the message row when it is one, so that the days can list it.
    std::optional<MessageRow> add(int index, const common::LogLine &row);
    void finish(LogFigures &figures) const;

private:
    int m_lineCount = 0;
    Listed<MessageRow> m_messages;
    int m_runMessages = 0;
    QString m_lastMessage;
};

} // namespace core::analysis
