/*
 * Turns the cells of a configuration row into text, numbers and lists for the row classes; parse
 * errors pass through to the caller.
 */
#include "data/ConfigContainers.h"

#include "engine/csnum.h"

std::string ConfigRowBase::Text(const ZRSqliteRow& row, const std::string& column) { return row[column]; }

int32_t ConfigRowBase::Int(const ZRSqliteRow& row, const std::string& column) {
    return eng::cs::parse_int32(row[column]);
}

float ConfigRowBase::Float(const ZRSqliteRow& row, const std::string& column) {
    return eng::cs::parse_float(row[column]);
}

std::vector<std::string> ConfigRowBase::List(const ZRSqliteRow& row, const std::string& column) {
    const std::string& cell = row[column];
    std::vector<std::string> out;
    size_t start = 0;
    // "a;;b" gives "a" and "b": the second pass finds end equal to start and adds nothing.
    while (start <= cell.size()) {
        size_t end = cell.find(';', start);
        if (end == std::string::npos) end = cell.size();
        if (end > start) out.push_back(cell.substr(start, end - start));
        start = end + 1;
    }
    return out;
}
