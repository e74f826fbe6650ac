/*
 * Builds the display records of award lists and holds the rules that order, filter and recolour
 * them. A record comes from a triple completed by look-ups, from plain text, or from a parsed
 * resource change. In the last case Parse picks one part by its key, ParseResource joins the
 * part's debris, common and card lists, and the same key then selects the amount shown.
 * AwardHelper works on the finished records and keeps no state beyond its constant tables.
 */
#include "player/AwardData.h"

#include <algorithm>

#include "data/CardConfigText.h"
#include "cards/CardDebris.h"
#include "cards/CardHeroModel.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "player/AwardResItemCtrl.h"
#include "player/ResourceData.h"
#include "ui/effects/UIEffect.h"

using eng::cs::parse_int32;

namespace {

// The amount a record shows under a part's key; `other` for any other key.
int64_t CountByKey(const ResourceData& record, const std::string& key, int64_t other) {
    // One record carries separate added, subtracted and preview amounts, so the key must be the
    // one that chose the part.
    if (key == ResourceOperationKey::ADD) return record.addNum();
    if (key == ResourceOperationKey::SUB) return record.subNum();
    if (key == ResourceOperationKey::PREVIEW) return record.previewNum();
    return other;
}

// Scales 0 to 255 down to 0 to 1 with full opacity: 64 becomes about 0.25.
eng::Color Rgb(int r, int g, int b) { return eng::Color{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

}  // namespace

// Later sources overwrite earlier ones: the rarity argument gives way to the debris record's, and
// both give way to the table row's. The argument therefore survives only for a type other than
// debris that has no row; name, description and image then stay unset.
std::shared_ptr<AwardData> AwardData::InitParse(ResourceType type, int id, int64_t count, int rarity) {
    auto award = std::make_shared<AwardData>();
    award->ResType = type;
    award->ResId = id;
    award->Count = count;
    award->Rarity = rarity;
    if (type == ResourceType::CARD) award->CardAwardResData = std::make_shared<CardHeroModel>(id, "", false);
    if (type == ResourceType::CardDebris) {
        award->CardDebrisAwardData = std::make_shared<CardDebrisData>(std::to_string(id), count, 0);
        award->ResName = award->CardDebrisAwardData->name;
        award->Desc = award->CardDebrisAwardData->desc;
        award->Rarity = static_cast<int>(award->CardDebrisAwardData->rarity);
    }
    const ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne(
        "t_resourece_info", {"r_type", "r_id"}, {std::to_string(static_cast<int>(type)), std::to_string(id)});
    if (row) {
        award->ResName = (*row)["name"];
        award->Rarity = parse_int32((*row)["rarity"]);
        award->Desc = (*row)["desc"];
        award->ImgPath = (*row)["img"];
    }
    return award;
}

// "2,3,100" gives type 2, id 3 and count 100. Rarity stays 0 and the description unset, and the
// count has to fit 32 bits.
std::shared_ptr<AwardData> AwardData::InitParseStr(const std::string& text) {
    const std::vector<std::string> pieces = cardcfg::Split(text, ',');
    auto award = std::make_shared<AwardData>();
    award->ResType = static_cast<ResourceType>(parse_int32(cardcfg::At(pieces, 0)));
    award->ResId = parse_int32(cardcfg::At(pieces, 1));
    award->Count = parse_int32(cardcfg::At(pieces, 2));
    award->ImgPath = "";
    award->ResName = "";
    return award;
}

// The copied pointers lead to the same card and debris objects, so a change made to those through
// one record shows in the other. With the mark cleared, ShowFlyToHudEffect no longer skips the
// copy of a new card.
std::shared_ptr<AwardData> AwardData::Clone(const AwardData& other) {
    auto award = std::make_shared<AwardData>(other);
    award->IsNewCard = false;
    return award;
}

ResRecord AwardData::ToRescord() const { return ResRecord(static_cast<int>(ResType), ResId, Count); }

std::optional<std::string> AwardData::GetMiniImgPath() const {
    if (!ImgPath || ImgPath->empty()) return std::nullopt;
    // "big;small" has its last ";" at 3, so the text from 4 on, "small", is returned; a name
    // without ";" is returned whole.
    return ImgPath->substr(ImgPath->rfind(';') == std::string::npos ? 0 : ImgPath->rfind(';') + 1);
}

AwardData::List AwardData::Parse(const eng::Json& record, const std::string& key) {
    // Answered before deserialising, so a null record applies nothing.
    if (record.is_null()) return {};
    return Parse(ResourceSystem::DeserializeResourceByNetRst(record, false), key);
}

AwardData::List AwardData::Parse(const ResourceResultPtr& parsed, const std::string& key) {
    // Points into the parsed result, which the caller's pointer must keep alive during the call;
    // the awards returned do not refer to the part itself.
    const ResourcePart* part = parsed ? parsed->Part(key) : nullptr;
    if (!part || part->empty()) return {};
    return ParseResource(*part, key);
}

AwardData::List AwardData::ParseResource(const ResourcePart& part, const std::string& key) {
    if (part.empty()) return {};
    List awards;
    if (part.carddebris) awards = ParseCardDebrisData(*part.carddebris, key);
    // The loop keeps the returned list alive, so its pointers can be moved out rather than copied.
    for (auto& a : ParseResFormatData(part.common, key)) awards.push_back(std::move(a));
    // Stands in for an absent new-card list; like a null pointer, it leaves every card unmarked.
    const std::vector<int> none;
    for (auto& a : ParseCardSimpleData(part.card, part.newAddCardList ? &*part.newAddCardList : &none))
        awards.push_back(std::move(a));
    return awards;
}

// Only the separate debris list is left out: a debris record among the common ones is still
// listed, with its debris data.
AwardData::List AwardData::ParseResData(const ResourcePart& part, const std::string& key) {
    if (part.empty()) return {};
    List awards = ParseResFormatData(part.common, key);
    for (auto& a : ParseCardSimpleData(part.card, nullptr)) awards.push_back(std::move(a));
    return awards;
}

AwardData::List AwardData::ParseCardDebrisData(const std::vector<std::shared_ptr<ResourceData>>& records,
                                               const std::string& key) {
    List awards;
    for (const auto& record : records) {
        auto award = std::make_shared<AwardData>();
        award->ResType = ResourceType::CardDebris;
        award->CardDebrisAwardData = std::make_shared<CardDebrisData>(*record);
        award->ResId = award->CardDebrisAwardData->id;
        award->ResName = award->CardDebrisAwardData->name;
        award->Rarity = record->rarity();
        // Under an unknown key debris counts 0, whereas ParseResFormatData falls back on the
        // record's num().
        award->Count = CountByKey(*record, key, 0);
        awards.push_back(std::move(award));
    }
    return awards;
}

AwardData::List AwardData::ParseResFormatData(const std::vector<std::shared_ptr<ResourceData>>& records,
                                              const std::string& key) {
    List awards;
    for (const auto& record : records) {
        auto award = std::make_shared<AwardData>();
        award->ResType = static_cast<ResourceType>(record->type());
        award->ResId = record->id();
        award->ResName = record->name();
        award->Rarity = record->rarity();
        award->Desc = record->desc();
        award->ImgPath = record->img();
        award->Count = CountByKey(*record, key, record->num());
        // Debris can also arrive among the common records, and then needs its own data object as
        // well.
        if (award->ResType == ResourceType::CardDebris)
            award->CardDebrisAwardData = std::make_shared<CardDebrisData>(*record);
        awards.push_back(std::move(award));
    }
    return awards;
}

// Makes one award per card and does not merge duplicates. Count and Rarity stay 0 and the texts
// unset; the details are in the shared card object.
AwardData::List AwardData::ParseCardSimpleData(const std::vector<std::shared_ptr<CardHeroModel>>& cards,
                                               const std::vector<int>* newAddCardList) {
    List awards;
    for (const auto& card : cards) {
        auto award = std::make_shared<AwardData>();
        award->ResType = ResourceType::CARD;
        award->ResId = card->card_id;
        award->CardAwardResData = card;
        // Matched by card id, so duplicates are marked alike: cards 7, 7 and 9 with the list {7}
        // give true, true and false.
        award->IsNewCard = newAddCardList && std::find(newAddCardList->begin(), newAddCardList->end(), card->card_id) !=
                                                 newAddCardList->end();
        awards.push_back(std::move(award));
    }
    return awards;
}

// ---------------------------------------------------------------- AwardHelper

const std::array<eng::Color, 5> AwardHelper::HeroDebrisRarityColors{Rgb(64, 64, 64), Rgb(37, 73, 21), Rgb(27, 27, 86),
                                                                    Rgb(47, 16, 66), Rgb(75, 38, 18)};
const std::vector<int> AwardHelper::CommonResID{2, 3, 6, 61};

// Two debris entries compare equal whatever their rarity, and the id is not compared at all, so a
// sort that must keep the order of equal entries has to be a stable one. Within one type, rarity 4
// comes before rarity 1.
int AwardHelper::LstAwardSort(const AwardData& a, const AwardData& b) {
    const bool debrisA = a.ResType == ResourceType::CardDebris;
    const bool debrisB = b.ResType == ResourceType::CardDebris;
    if (debrisA || debrisB) return debrisA && debrisB ? 0 : (debrisA ? -1 : 1);
    if (a.ResType != b.ResType) return static_cast<int>(a.ResType) < static_cast<int>(b.ResType) ? -1 : 1;
    if (a.Rarity != b.Rarity) return a.Rarity > b.Rarity ? -1 : 1;
    return 0;
}

std::string AwardHelper::Get128SizeImgPath(const std::string& text) {
    const auto pieces = cardcfg::Split(text, ';');
    return pieces.size() > 1 ? pieces[0] : text;
}

// Takes the second piece, while GetMiniImgPath takes the last: "a;b" gives "b" in both, but
// "a;b;c" gives "b" here and "c" there.
std::string AwardHelper::Get64SizeImgPath(const std::string& text) {
    const auto pieces = cardcfg::Split(text, ';');
    return pieces.size() > 1 ? pieces[1] : text;
}

// The type is tested too, because the ids are listed for COMMON only: id 2 of another type does
// not match.
bool AwardHelper::CheckCommonResID(ResourceType type, int id) {
    return type == ResourceType::COMMON && std::find(CommonResID.begin(), CommonResID.end(), id) != CommonResID.end();
}

void AwardHelper::RemoveAllCommonRes(AwardData::List& awards) {
    // Null entries fail the first test, so they are not dereferenced and stay in the list.
    std::erase_if(awards, [](const auto& award) { return award && CheckCommonResID(award->ResType, award->ResId); });
}

// The upper bounds after the first are exclusive: 99 gives 1, 100 gives 2, 200 gives 5, 1000 gives
// 7 and 100000 gives 10.
int AwardHelper::CalcFlyEffectCount(int count) {
    if (count >= 1 && count <= 99) return 1;
    if (count < 200) return 2;
    if (count < 500) return 5;
    if (count < 1000) return 6;
    if (count < 10000) return 7;
    if (count < 30000) return 8;
    if (count < 100000) return 9;
    return 10;
}

void AwardHelper::ChangeItemColor(AwardResItemCtrl& item, eng::Color color) {
    if (!item.gameObject) return;
    eng::SceneObject& root = *item.gameObject;
    std::vector<UIEffect::PaletteEffect*> effects = root.get_all_in_children<UIEffect::PaletteEffect>(true);
    // Effects are added only when none is found, so a second call reuses those of the first. An
    // item that already has one gets no more, and its images without an effect are left alone.
    if (effects.empty()) {
        auto addTo = [&effects](eng::SceneObject& go) {
            // An object met in both loops gets a single effect: the second loop finds the one the
            // first added and merely lists it again.
            auto* effect = go.get<UIEffect::PaletteEffect>();
            effects.push_back(effect ? effect : &go.add<UIEffect::PaletteEffect>());
        };
        for (auto* image : root.get_all_in_children<eng::Image>(true)) addTo(image->owner());
        for (auto* image : root.get_all_in_children<eng::RawImage>(true)) addTo(image->owner());
    }
    for (auto* effect : effects) {
        effect->gray = 0;
        effect->color = color;
        effect->Play();
    }
}
