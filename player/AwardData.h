#pragma once
// The display record of one entry of an award, cost or preview list, made
// from a (type, id, count) triple with the configuration's data, from a
// parsed resource-change record, or from a plain text; and AwardHelper, the
// order, image choice and common-resource filter of award lists.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/math.h"
#include "engine/reflect.h"
#include "player/ResRecord.h"
#include "player/ResourceSystem.h"
#include "player/ResourceType.h"

class AwardResItemCtrl;
class CardDebrisData;
class CardHeroModel;
class ResourceData;

class AwardData {
public:
    using List = std::vector<std::shared_ptr<AwardData>>;

    ResourceType ResType{};
    int ResId = 0;
    std::optional<std::string> ImgPath;  // may hold a large and a small name joined by ";"
    int64_t Count = 0;
    std::optional<std::string> ResName;
    int Rarity = 0;
    std::optional<std::string> Desc;
    std::shared_ptr<CardDebrisData> CardDebrisAwardData;  // debris (type 6)
    std::shared_ptr<CardHeroModel> CardAwardResData;      // cards (type 1)
    bool IsNewCard = false;

    // A triple with its display data: an unowned card model for cards, the
    // debris record for debris, then the t_resourece_info row when there is one.
    static std::shared_ptr<AwardData> InitParse(ResourceType type, int id, int64_t count, int rarity);
    // "type,id,count" without look-ups.
    static std::shared_ptr<AwardData> InitParseStr(const std::string& text);
    // Copies the values and shares the card and debris objects; IsNewCard is false.
    static std::shared_ptr<AwardData> Clone(const AwardData& other);
    ResRecord ToRescord() const;
    // The small image: the last ";" piece; none for an empty image.
    std::optional<std::string> GetMiniImgPath() const;

    // Applies a resource-change record if it was not applied yet, and lists
    // one part of it ("addResource", "subResource" or "previewResource").
    static List Parse(const eng::Json& record, const std::string& key);
    static List Parse(const ResourceResultPtr& parsed, const std::string& key);

    // Debris, then common resources, then cards with their new-card marks.
    static List ParseResource(const ResourcePart& part, const std::string& key);
    // Common resources, then cards, without debris or new-card marks.
    static List ParseResData(const ResourcePart& part, const std::string& key);
    static List ParseCardDebrisData(const std::vector<std::shared_ptr<ResourceData>>& records, const std::string& key);
    static List ParseResFormatData(const std::vector<std::shared_ptr<ResourceData>>& records, const std::string& key);
    static List ParseCardSimpleData(const std::vector<std::shared_ptr<CardHeroModel>>& cards,
                                    const std::vector<int>* newAddCardList);
};

// Awards cross by-name calls (dialog arguments) as boxed copies.
template <>
struct eng::rt::BoxedName<AwardData> {
    static std::string full_name() { return "AwardData"; }
};

class AwardHelper {
public:
    // Debris backgrounds by card rarity 0 (white) to 4 (orange).
    static const std::array<eng::Color, 5> HeroDebrisRarityColors;
    // Gold, wood, hero card experience and 61.
    static const std::vector<int> CommonResID;

    // Debris first, then the smaller type, then the higher rarity; equal
    // entries compare 0. For std::sort use `LstAwardSort(a, b) < 0`.
    static int LstAwardSort(const AwardData& a, const AwardData& b);
    static std::string Get128SizeImgPath(const std::string& text);
    static std::string Get64SizeImgPath(const std::string& text);
    static bool CheckCommonResID(ResourceType type, int id);
    static void RemoveAllCommonRes(AwardData::List& awards);
    // The number of flying icons for an amount.
    static int CalcFlyEffectCount(int count);
    // Recolours an award item through palette effects: the ones below it, or
    // else one on every image and raw image below it; grey 0, then played.
    static void ChangeItemColor(AwardResItemCtrl& item, eng::Color color);

    // Flying effects under the UI root; positions are anchored positions in
    // the root's local space. Another resource: a straight glide of its item
    // to `destination`.
    static void ShowOthersEffect(const AwardData& award, eng::Vec2 origin, eng::Vec2 destination);
    // Ten icons of player experience along random curves to the HUD's head.
    static void ShowPlayerExpEffect(eng::Vec2 origin);
    // Ten icons of the award to the HUD's counter of its id; nothing without one.
    static void ShowTopCommonEffect(const AwardData& award, eng::Vec2 origin);
    // Where an award flies from `origin`: player experience to the head, a
    // HUD counter's resource to its counter, anything else (but a new card)
    // to the footer's bag button.
    static void ShowFlyToHudEffect(const AwardData& award, eng::Vec2 origin);
    // A world position in the UI root's space as a direction, so the root's
    // own translation is left out: x and y of the world-to-local matrix times
    // (x, y, z, 0).
    static eng::Vec2 WorldToRootPlane(eng::Vec3 world);
};
