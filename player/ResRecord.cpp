/*
 * Turns comma-separated configuration text into resource triples, either one triple from the first
 * three pieces or a whole list.
 */
#include "player/ResRecord.h"

#include "data/CardConfigText.h"
#include "engine/csnum.h"
#include "engine/log.h"

using eng::cs::parse_int32;

ResRecord ResRecord::CreateRecord(std::string_view text) {
    const std::vector<std::string> pieces = cardcfg::Split(text, ',');
    return ResRecord(parse_int32(cardcfg::At(pieces, 0)), parse_int32(cardcfg::At(pieces, 1)),
                     parse_int32(cardcfg::At(pieces, 2)));
}

std::optional<std::vector<ResRecord>> ResRecord::GetRecordsByStr(std::string_view text) {
    std::vector<std::string> pieces;
    for (auto& piece : cardcfg::Split(text, ','))
        if (!piece.empty()) pieces.push_back(std::move(piece));
    // Counted after the empty pieces are dropped, so "5,2,100," still gives one triple. No pieces
    // at all also pass, giving an empty list rather than nullopt.
    if (pieces.size() % 3 != 0) {
        eng::log::error("奖励数据格式不对！配置项：" + std::string(text));
        return std::nullopt;
    }
    std::vector<ResRecord> records;
    for (size_t i = 0; i < pieces.size(); i += 3)
        records.emplace_back(parse_int32(pieces[i]), parse_int32(pieces[i + 1]), parse_int32(pieces[i + 2]));
    return records;
}
