// Message rows are those with a text; the first and the last row are the unit's start and end lines.
#include "core/analysis/message_tally.h"

#include "core/analysis/tally_parts.h"

namespace core::analysis {

std::optional<MessageRow> MessageTally::add(int index, const common::LogLine &row)
{
    if (index == m_lineCount - 1)
        m_lastMessage = row.message;
    if (!common::isMessageText(row.message))
        return std::nullopt;
    const MessageRow message{index, row.date, row.time, row.message};
    addListed(m_messages, message, listedMessages);
    if (index > 0 && index < m_lineCount - 1)
        ++m_runMessages;
    return message;
}

void MessageTally::finish(LogFigures &figures) const
{
    figures.messages = m_messages;
    figures.messageCount = m_messages.count;
    figures.runMessageCount = m_runMessages;
    if (common::isMessageText(m_lastMessage))
        figures.lastMessage = m_lastMessage.trimmed();
}

} // namespace core::analysis
