/*
 * Collects tagged time marks and turns the differences between neighbours into a summary text. The
 * constructor sets the first mark, so the caller's first Record closes the first step, and a step
 * bears the tag of the mark that ends it. The switch must be on before construction for that first
 * mark to exist.
 */
#include "framework/ZRTimeStatistic.h"

#include "engine/log.h"
#include "framework/ZRUtils.h"

ZRTimeStatistic::ZRTimeStatistic(std::string name) : _name(std::move(name)) { Record(std::nullopt); }

void ZRTimeStatistic::Record(std::optional<std::string> tag) {
    if (!showExpendTime) return;
    // The number is taken before the mark is added: the constructor's own mark becomes "index-1",
    // an untagged one after it "index0".
    std::string text = tag && !tag->empty() ? *tag : "index" + std::to_string(static_cast<int>(_items.size()) - 1);
    _items.push_back({std::move(text), ZRUtils::Tick()});
}

int ZRTimeStatistic::TotalExpendMS() const {
    if (_items.size() < 2) return 0;
    return _items.back().tick - _items.front().tick;
}

std::string ZRTimeStatistic::TimeText(int ms) const {
    // The total picks the unit, not the value, so one summary keeps to one unit: with a total of
    // 1500 ms, a step of 200 ms is also given in seconds.
    if (TotalExpendMS() < 1000) return std::to_string(ms) + " ms";
    return zr_numtext::Double(ms / 1000.0) + " s";
}

std::string ZRTimeStatistic::Summary(int minMSToRecord) const {
    if (_items.size() < 2) {
        eng::log::error("暂无统计！");
        return "";
    }
    std::string detail;
    for (size_t i = 0; i + 1 < _items.size(); ++i) {
        // The separator goes in before each pair, even one left out below.
        if (!detail.empty()) detail += ", ";
        int step = _items[i + 1].tick - _items[i].tick;
        if (step >= minMSToRecord) detail += _items[i + 1].tag + " : " + TimeText(step);
    }
    std::string summary = "耗时统计";
    if (!_name.empty()) summary += "(" + _name + ")";
    return summary + "，总耗时：" + TimeText(TotalExpendMS()) + "，细节耗时：" + detail;
}

std::string ZRTimeStatistic::Print(bool showAsError, int minMSToShow, int minMSToRecord) const {
    if (!showExpendTime || TotalExpendMS() < minMSToShow) return "";
    std::string summary = Summary(minMSToRecord);
    if (showAsError) eng::log::error(summary);
    else eng::log::info(summary);
    return summary;
}

std::string ZRTimeStatistic::EndsWithPrint(std::optional<std::string> lastTag, bool showAsError, int minMSToShow,
                                           int minMSToRecord) {
    // The closing mark must be set before printing, since the total runs only to the last mark.
    Record(std::move(lastTag));
    return Print(showAsError, minMSToShow, minMSToRecord);
}
