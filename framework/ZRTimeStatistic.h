#pragma once
// Measures the steps of a slow operation in milliseconds and logs one summary
// line. Records nothing while the global switch is off.
#include <optional>
#include <string>
#include <vector>

struct TimeStatisticItem {
    std::string tag;
    int tick = 0;
};

class ZRTimeStatistic {
public:
    // Written once at start-up by the developer options (off outside Debug).
    static inline bool showExpendTime = false;

    explicit ZRTimeStatistic(std::string name = "");

    void Record(std::optional<std::string> tag = std::nullopt);
    int TotalExpendMS() const;
    static bool enableRecordExpend() { return showExpendTime; }
    std::string Print(bool showAsError = true, int minMSToShow = 0, int minMSToRecord = 0) const;
    std::string EndsWithPrint(std::optional<std::string> lastTag = std::nullopt, bool showAsError = true,
                              int minMSToShow = 0, int minMSToRecord = 0);

    const std::vector<TimeStatisticItem>& Items() const { return _items; }

private:
    std::string Summary(int minMSToRecord) const;
    std::string TimeText(int ms) const;

    std::vector<TimeStatisticItem> _items;
    std::string _name;
};
