// Running values the figures' accumulators share: a boiler's minimum, mean and maximum, a set range, a list cut short.
#pragma once

#include "core/analysis/log_figures.h"

#include <algorithm>

namespace core::analysis {

struct BoilerSum {
    qint64 sum = 0;
    int count = 0;
    int min = 0;
    int max = 0;

    void add(int value)
    {
        min = count == 0 ? value : std::min(min, value);
        max = count == 0 ? value : std::max(max, value);
        sum += value;
        ++count;
    }
    std::optional<BoilerStats> stats() const
    {
        if (count == 0)
            return std::nullopt;
        return BoilerStats{min, max, double(sum) / double(count)};
    }
};

struct SetRange {
    std::optional<int> min;
    std::optional<int> max;

    void add(int value)
    {
        min = min ? std::min(*min, value) : value;
        max = max ? std::max(*max, value) : value;
    }
};

template <typename T>
void addListed(Listed<T> &list, const T &item, int limit)
{
    if (list.items.size() < limit)
        list.items.append(item);
    ++list.count;
}

// The state the unit is in: the last sample, until an interruption.
struct Sample {
    int setTemp = 0;
    std::optional<int> boilerTemp;
};

} // namespace core::analysis
