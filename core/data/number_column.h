// A column of numbers among a table object's rows: one value and one bit (empty or not) a row.
#pragma once

#include <QList>

#include <vector>

namespace core::data {

// Values grow in a QList, which moves its block when it grows instead of
// copying it: a column of a million rows never needs twice its size. An
// empty field holds T{} beside its cleared bit.
template <typename T>
class NumberColumn {
public:
    qsizetype size() const { return m_values.size(); }
    bool isNull(qsizetype row) const { return !m_present[std::size_t(row)]; }
    T at(qsizetype row) const { return m_values.at(row); }

    void append(T value)
    {
        m_values.append(value);
        m_present.push_back(true);
    }
    void appendNull()
    {
        m_values.append(T{});
        m_present.push_back(false);
    }
    void set(qsizetype row, T value)
    {
        m_values[row] = value;
        m_present[std::size_t(row)] = true;
    }
    void setNull(qsizetype row)
    {
        m_values[row] = T{};
        m_present[std::size_t(row)] = false;
    }
    void removeAt(qsizetype row)
    {
        m_values.removeAt(row);
        m_present.erase(m_present.begin() + row);
    }
    void clear()
    {
        m_values.clear();
        m_present.clear();
    }

private:
    QList<T> m_values;
    std::vector<bool> m_present;
};

} // namespace core::data
