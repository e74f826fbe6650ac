/*
 * Builds one territory of the map from separate prefabs (region, net line, city, cloud) and keeps
 * them in step with its configuration row and the server's flag. Create instantiates the item and
 * its parts, RefreshUI fills them from the row, and RefreshFlag then switches colour, cloud and
 * markers, so it has to come after RefreshUI. A click on a part is handed to the item's OnClick,
 * which opens a map or dialog or shows a toast; for a locked territory the server is asked for the
 * reason, and OpenTipText turns it into text.
 */
#include "modes/TerritoryItemCtrl.h"

#include <algorithm>
#include <fmt/format.h>

#include "data/LogicCache.h"
#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "framework/CompositeFormat.h"
#include "framework/HotHelper.h"
#include "framework/LogicUtils.h"
#include "modes/adventure/AdvTrainPointLevelSelectDialogCtrl.h"
#include "modes/adventure/AdventureView.h"
#include "modes/territory/TerritoryView.h"
#include "player/Player.h"
#include "player/ResUtils.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/anim/UIUtilities.h"
#include "ui/core/UIRoot.h"

namespace {
constexpr float kTerritoryToastSeconds = 1.7f;
constexpr const char* kNanManButton = "NanMan";
constexpr const char* kAtlas = "BigWorld";

void Toast(const std::string& text) { AlertManager::ShowMini(text, kTerritoryToastSeconds); }

void SetActive(eng::Component* c, bool on) {
    if (c) c->owner().set_active(on);
}

// "w,h" as a size; missing or unread parts are 0.
eng::Vec2 Size(const std::string& text) { return territory_data::Point(text); }

}  // namespace

// ---------------------------------------------------------------- parts

template <class T>
std::shared_ptr<T> TerritoryPartCtrl::ShowPart(eng::Transform* parent, const std::string& path, Click click) {
    // Shared by the parts' Show methods: creates the prefab, finds its script T and hands over the
    // click handler. A missing parent, prefab or script gives null, so a part may be absent and
    // its users test it first.
    if (!parent) return nullptr;
    eng::Ref<eng::SceneObject> go = LogicUtils::CreatePrefab(*parent, path);
    if (!go) return nullptr;
    auto ctrl = HotGameObjectExt::GetHotComponent<T>(*go);
    if (!ctrl || IsNone(ctrl)) {
        eng::log::error(std::string(T::StaticClass().full_name) + " is missing on " + path);
        return nullptr;
    }
    ctrl->Init(std::move(click));
    return ctrl;
}

// Anchors are fractions of the parent, and zero offsets make the rect fill exactly that share.
// With "0.1,0.2" and "0.4,0.6" in a parent of 1000 by 500, the part is 300 wide and 200 high, and
// it scales with the parent.
void TerritoryPartCtrl::Stretch(const std::string& minPoint, const std::string& maxPoint) {
    eng::LayoutRect* rect = gameObject ? eng::LayoutRect::of(*gameObject) : nullptr;
    if (!rect) return;
    rect->set_anchor_min(territory_data::Point(minPoint));
    rect->set_anchor_max(territory_data::Point(maxPoint));
    rect->set_offset_min({0, 0});
    rect->set_offset_max({0, 0});
}

// Both anchors on one point fix the position only; the size comes from size_delta, unlike in
// Stretch.
void TerritoryPartCtrl::Pin(const std::string& point) {
    eng::LayoutRect* rect = gameObject ? eng::LayoutRect::of(*gameObject) : nullptr;
    if (!rect) return;
    const eng::Vec2 p = territory_data::Point(point);
    rect->set_anchor_min(p);
    rect->set_anchor_max(p);
}

std::shared_ptr<TerritoryTemplateItemCtrl> TerritoryTemplateItemCtrl::Show(eng::Transform* parent, Click clickCallBack) {
    return ShowPart<TerritoryTemplateItemCtrl>(parent, kPath, std::move(clickCallBack));
}

// position is "min;max", two points for Stretch, and color is "hex,alpha". A colour without an
// alpha part ends the work after the sprite is loaded, and a position with fewer than two points
// ends it after the colour is set.
void TerritoryTemplateItemCtrl::RefreshItem(const std::string& img, const std::string& position, const std::string& color) {
    if (img.empty()) return;
    const std::vector<std::string> points = HotHelper::Split(position, ';');
    const std::vector<std::string> colour = HotHelper::Split(color, ',');
    ZRResourcesHelper::LoadSpriteToImage(TemplateImg.get(), kAtlas, img);
    if (colour.size() < 2) return;
    eng::Color c = ZRUtilColor::GetColorFromHexWithoutAlpha(colour[0]);
    try {
        // An unreadable alpha is only logged; the colour is still applied with the alpha it got
        // from the hex conversion.
        c.a = eng::cs::parse_float(colour[1]);
    } catch (const std::exception&) {
        eng::log::warning("template: " + img + " has the colour \"" + color + "\" whose alpha does not read");
    }
    if (TemplateImg) TemplateImg->set_color(c);
    if (points.size() < 2) {
        eng::log::warning("template:" + img);
        return;
    }
    Stretch(points[0], points[1]);
}

std::shared_ptr<TerritoryNetLineItemCtrl> TerritoryNetLineItemCtrl::Show(eng::Transform* parent, Click clickCallBack) {
    return ShowPart<TerritoryNetLineItemCtrl>(parent, kPath, std::move(clickCallBack));
}

void TerritoryNetLineItemCtrl::RefreshItem(const std::string& img, const std::string& position) {
    if (img.empty()) return;
    const std::vector<std::string> points = HotHelper::Split(position, ';');
    ZRResourcesHelper::LoadSpriteToImage(imgNetLine.get(), kAtlas, img);
    if (points.size() >= 2) Stretch(points[0], points[1]);
}

std::shared_ptr<TerritoryCityItemCtrl> TerritoryCityItemCtrl::Show(eng::Transform* parent, Click clickCallBack) {
    return ShowPart<TerritoryCityItemCtrl>(parent, kPath, std::move(clickCallBack));
}

// The data is stored even when it names no city image; the display is then left as it was.
void TerritoryCityItemCtrl::RefreshItem(const std::shared_ptr<TerritoryItemData>& data) {
    territoryItemData = data;
    if (!data || data->cityImg.empty()) return;
    if (TerritoryName) TerritoryName->set_text(data->territoryName);
    // RefreshFlag later overrides this mark for Own, Open and Lock, but not for None.
    SetActive(TrainPointMarkImg.get(), data->advMapId == TerritoryItemCtrl::kTrainingGroundMapId);
    ZRResourcesHelper::LoadSpriteToImage(CityImg.get(), kAtlas, data->cityImg);
    if (CityImg)
        if (auto* r = eng::LayoutRect::of(CityImg->owner())) r->set_size_delta(Size(data->citySize));
    Pin(data->cityPosition);
}

// RefreshFlag can run repeatedly, so _showedJZ limits the effect to one per city. Without FightImg
// the flag stays false and a later call can still create it.
void TerritoryCityItemCtrl::ShowJiaoZhan() {
    if (_showedJZ || !FightImg) return;
    _showedJZ = true;
    LogicUtils::CreateUIEffect(FightImg->owner().transform(), kJiaoZhan);
}

eng::CanvasGroup* TerritoryCityItemCtrl::FightGroup() const {
    return FightImg ? FightImg->owner().get<eng::CanvasGroup>() : nullptr;
}

std::shared_ptr<TerritoryCloudItemCtrl> TerritoryCloudItemCtrl::Show(eng::Transform* parent, Click clickCallBack) {
    return ShowPart<TerritoryCloudItemCtrl>(parent, kPath, std::move(clickCallBack));
}

void TerritoryCloudItemCtrl::RefreshItem(const std::string& img, const std::string& position, const std::string& size) {
    if (img.empty()) return;
    // Loaded through the resource stores, which refuse a path leaving their folder.
    ZRResourcesHelper::LoadTextureToRawImage(imgCloud.get(), "BigWorld/" + img + ".png");
    if (imgCloud)
        if (auto* r = eng::LayoutRect::of(imgCloud->owner())) r->set_size_delta(Size(size));
    Pin(position);
}

// Only hides: a non-empty name does not switch a hidden cloud back on.
void TerritoryCloudItemCtrl::SetVisible(const std::string& imgName) {
    if (imgName.empty() && gameObject) gameObject->set_active(false);
}

std::shared_ptr<TerritoryPlayerFaceItemCtrl> TerritoryPlayerFaceItemCtrl::Show(eng::Transform* parent, Click clickCallBack) {
    auto face = ShowPart<TerritoryPlayerFaceItemCtrl>(parent, kPath, std::move(clickCallBack));
    if (!face) return nullptr;
    ZRResourcesHelper::LoadTextureToRawImage(face->PlayerFace.get(),
                                             ResUtils::CombineCardHeadPath(Player::LocalPlayer().FaceID()));
    // Raised relative to where the prefab placed it, so this must happen just once per face.
    eng::Transform& t = face->gameObject->transform();
    const eng::Vec3 p = t.local_position();
    t.set_local_position({p.x, p.y + kRaise, p.z});
    return face;
}

std::shared_ptr<TerritoryLockItemCtrl> TerritoryLockItemCtrl::Show(eng::Transform* parent, Click clickCallBack) {
    return ShowPart<TerritoryLockItemCtrl>(parent, kPath, std::move(clickCallBack));
}

// Here the point is a local position in the parent's units, not an anchor fraction as in Pin.
void TerritoryLockItemCtrl::RefreshItem(const std::string& positionInfo) {
    const eng::Vec2 p = territory_data::Point(positionInfo);
    if (gameObject) gameObject->transform().set_local_position({p.x, p.y, 0});
}

// ---------------------------------------------------------------- the territory

std::shared_ptr<TerritoryItemCtrl> TerritoryItemCtrl::Create(eng::Transform* anchor, eng::Transform* templateAnchor,
                                                             eng::Transform* netLineAnchor, eng::Transform* cityAnchor,
                                                             eng::Transform* lockAnchor, eng::Transform* cloudAnchor) {
    if (!anchor) return nullptr;
    eng::Ref<eng::SceneObject> go = LogicUtils::CreatePrefab(*anchor, kPath);
    if (!go) return nullptr;
    auto ctrl = HotGameObjectExt::GetHotComponent<TerritoryItemCtrl>(*go);
    if (!ctrl || IsNone(ctrl)) {
        eng::log::error(std::string("TerritoryItemCtrl is missing on ") + kPath);
        return nullptr;
    }
    ctrl->Init(templateAnchor, netLineAnchor, cityAnchor, lockAnchor, cloudAnchor);
    return ctrl;
}

void TerritoryItemCtrl::Init(eng::Transform* templateAnchor, eng::Transform* netLineAnchor, eng::Transform* cityAnchor,
                             eng::Transform*, eng::Transform* cloudAnchor) {
    // The item holds its parts and they are given the click handler, so a strong reference back to
    // the item would form a cycle and keep them all alive.
    std::weak_ptr<TerritoryItemCtrl> weak = std::static_pointer_cast<TerritoryItemCtrl>(shared_from_this());
    auto click = [weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnClick();
    };
    _templateCtrl = TerritoryTemplateItemCtrl::Show(templateAnchor, click);
    _netLineCtrl = TerritoryNetLineItemCtrl::Show(netLineAnchor, click);
    _cityCtrl = TerritoryCityItemCtrl::Show(cityAnchor, click);
    _cloudCtrl = TerritoryCloudItemCtrl::Show(cloudAnchor, click);
}

// The unlock check returns the entry that still blocks the function, so null means open.
bool TerritoryItemCtrl::TrainingGroundOpen() {
    return FunctionUnlockManager::Instance().CheckFunctionUnlockItemUnlock(UnlockContentType::FunctionButton,
                                                                          kNanManButton) == nullptr;
}

// Keeps the data for RefreshFlag and the click, then passes each part its own cells. Null data
// clears the stored record and leaves the parts as they are.
void TerritoryItemCtrl::RefreshUI(std::shared_ptr<TerritoryItemData> data) {
    territoryData = std::move(data);
    if (!territoryData) return;
    const TerritoryItemData& d = *territoryData;
    if (_templateCtrl) _templateCtrl->RefreshItem(d.templateImg, d.templatePosition, d.forceColor);
    if (_netLineCtrl) _netLineCtrl->RefreshItem(d.netLineImg, d.netLinePosition);
    if (_cityCtrl) _cityCtrl->RefreshItem(territoryData);
    // An open training ground gets no cloud picture. cloudAsLoaded in RefreshFlag tests the same
    // condition, and the two must stay alike or an unfilled cloud would be shown.
    if (_cloudCtrl && !(d.advMapId == kTrainingGroundMapId && TrainingGroundOpen()))
        _cloudCtrl->RefreshItem(d.cloudImg, d.cloudPosition, d.cloudSize);
}

// Stores the flag that OnClick later decides by, then adapts whichever parts exist. The region is
// recoloured for Own alone, over the colour that RefreshUI put there.
void TerritoryItemCtrl::RefreshFlag(TerritoryFlag territoryFlag) {
    Flag = territoryFlag;
    const bool trainingGround = advMapId() == kTrainingGroundMapId;
    eng::Image* region = _templateCtrl ? _templateCtrl->TemplateImg.get() : nullptr;
    eng::SceneObject* cloud = _cloudCtrl ? _cloudCtrl->gameObject.get() : nullptr;
    eng::Image* fight = _cityCtrl ? _cityCtrl->FightImg.get() : nullptr;
    eng::Image* mark = _cityCtrl ? _cityCtrl->TrainPointMarkImg.get() : nullptr;
    // A loaded cloud shows again for a closed territory.
    auto cloudAsLoaded = [&] {
        if (!cloud || !territoryData) return;
        cloud->set_active(!territoryData->cloudImg.empty() && !(trainingGround && TrainingGroundOpen()));
    };
    switch (territoryFlag) {
        case TerritoryFlag::Own:
            if (region) region->set_color(TerritoryFlagColor::Own);
            if (cloud) cloud->set_active(false);
            SetActive(fight, false);
            SetActive(mark, false);
            break;
        case TerritoryFlag::Open:
            if (cloud) cloud->set_active(false);
            // The training ground shows its own mark instead of the fight marker, so exactly one
            // of the two is switched on for an open territory.
            SetActive(fight, !trainingGround);
            if (!trainingGround && _cityCtrl) _cityCtrl->ShowJiaoZhan();
            SetActive(mark, trainingGround);
            break;
        case TerritoryFlag::Lock:
            cloudAsLoaded();
            SetActive(fight, false);
            SetActive(mark, false);
            break;
        // None, and numbers outside the enum, leave the fight marker and the mark as they were.
        default: cloudAsLoaded(); break;
    }
}

void TerritoryItemCtrl::RefreshPrestigeBadge(bool active) {
    if (_cityCtrl) _cityCtrl->RefreshBadge(active);
}

// The position is local to the city's parent; a missing city reads as the origin.
eng::Vec3 TerritoryItemCtrl::GetCityPosition() const {
    return _cityCtrl && _cityCtrl->gameObject ? _cityCtrl->gameObject->transform().local_position() : eng::Vec3{};
}

void TerritoryItemCtrl::OnClick() {
    // The training ground depends on its unlock entry alone and ignores Flag: a pending entry
    // supplies the toast text, otherwise the level selection opens.
    if (advMapId() == kTrainingGroundMapId) {
        auto pending = FunctionUnlockManager::Instance().CheckFunctionUnlockItemUnlock(UnlockContentType::FunctionButton,
                                                                                      kNanManButton);
        if (pending) Toast(pending->UnlockTips());
        else AdvTrainPointLevelSelectDialogCtrl::Show(kTrainPointId);
        return;
    }
    // Flag is the value last stored by RefreshFlag. Lock and numbers outside the enum share the
    // default branch, which asks the server why the territory is closed.
    switch (Flag) {
        case TerritoryFlag::Own:
        case TerritoryFlag::Open:
            UIRoot::Forward(AdventureView::Command, eng::Json{{"isFromBattle", false}, {"mapId", advMapId()}});
            break;
        case TerritoryFlag::None: Toast(LANG(1121)); break;
        default: ShowTerritoryOpenTip(); break;
    }
}

// The handlers capture the data and not the item, so the answer can be shown even after the item
// is gone. An empty text means that there is nothing to tell, and no toast appears.
void TerritoryItemCtrl::ShowTerritoryOpenTip() {
    if (!territoryData) return;
    auto data = territoryData;
    TerritoryHelper::CheckTerritoryOpenState(
        data->id,
        [data](const eng::Json& reply) {
            const std::string text = OpenTipText(*data, reply);
            if (!text.empty()) Toast(text);
        },
        [](const std::string& error) { Toast(error); });
}

namespace {

// Lists the names in the order of the ids and skips ids without a row. Each name brings its own
// comma, so "3,7" builds "A,B," and the loop at the end cuts it to "A,B".
std::string BorderNames(const std::string& border) {
    std::string names;
    auto rows = LogicCache::GetTerritoryConfig();
    for (const std::string& id : HotHelper::Split(border, ',')) {
        if (!rows) break;
        const ZRSqliteRowPtr* row = rows->Find(id);
        if (!row || !*row) continue;
        const std::string* name = (*row)->Find("name");
        names += (name ? *name : "") + ",";
    }
    while (!names.empty() && names.back() == ',') names.pop_back();
    return names;
}

// Turns "type,level" entries into a readable list. "1,3;2,5;1,4" becomes (1,4) and (2,5): the
// second entry for 1 replaces the level but keeps the first place, an order that a map sorted by
// type would not preserve.
std::string BuildingList(const std::string& openBuilding) {
    // Each type in the order it first appears, with the last level listed for it.
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& entry : HotHelper::Split(openBuilding, ';')) {
        const std::vector<std::string> parts = HotHelper::Split(entry, ',');
        if (parts.size() < 2) continue;
        auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == parts[0]; });
        if (it == entries.end()) entries.emplace_back(parts[0], parts[1]);
        else it->second = parts[1];
    }
    std::vector<std::string> types;
    for (const auto& e : entries) types.push_back(e.first);
    std::map<std::string, std::string> names;
    if (!types.empty()) {
        try {
            // The display name comes from the type's row of level "1". If the query throws, the
            // error is logged, names stays empty and so does the returned list.
            for (const auto& row : ZRSqlite::inst().CacheQuery("t_main_city_building", "type", types))
                if (row && (*row)["level"] == "1") names.emplace((*row)["type"], (*row)["name"]);
        } catch (const std::exception& e) {
            eng::log::error(e.what());
        }
    }
    std::string list;
    for (const auto& [type, level] : entries) {
        auto it = names.find(type);
        // A type without a name is left out entirely, so the list can be shorter than the
        // configured entries.
        if (it == names.end()) continue;
        if (!list.empty()) list += ",";
        list += CompositeFormat::Format(HotBehaviour::LANG(1119), {it->second, level});
    }
    return list;
}

}  // namespace

// Needs no item, only the row's data and the reply. A null reply and state None share one text. A
// reply that is not a map, or whose state is missing, unreadable or unknown, gives the empty text,
// which the caller takes as no toast.
std::string TerritoryItemCtrl::OpenTipText(const TerritoryItemData& data, const eng::Json& reply) {
    if (reply.is_null()) return LANG(1113);
    if (!reply.is_object()) return "";
    auto it = reply.find("state");
    if (it == reply.end()) return "";
    int state = 0;
    try {
        // The "x" is there to fail: a state that is neither an integer nor a text makes
        // parse_int32 throw and ends like an unreadable text.
        state = it->is_number_integer() ? it->get<int>() : eng::cs::parse_int32(it->is_string() ? it->get<std::string>() : "x");
    } catch (const std::exception&) {
        return "";
    }
    switch (static_cast<TerritoryOpenCondition>(state)) {
        case TerritoryOpenCondition::None: return LANG(1113);
        case TerritoryOpenCondition::PlayerLevel:
            return CompositeFormat::Format(LANG(1114), {std::to_string(data.openLevel)});
        case TerritoryOpenCondition::Border: {
            // The suffix counts the listed ids, found or not.
            const bool several = HotHelper::Split(data.borderOnTerriotry, ',').size() >= 2;
            return LANG(1118) + LANG(1117) + BorderNames(data.borderOnTerriotry) + (several ? LANG(1116) : "");
        }
        case TerritoryOpenCondition::Prestige: return LANG(1115) + std::to_string(data.openPrestige);
        case TerritoryOpenCondition::MainCityBuilding: return LANG(1120) + BuildingList(data.openBuilding);
        default: return "";
    }
}

// ---------------------------------------------------------------- registration

void TerritoryPartCtrl::RegisterMembers(eng::rt::ClassBuilder<TerritoryPartCtrl>& c) {
    // The click is registered once on the shared base; the parts below add only their fields.
    c.method("OnClick", &TerritoryPartCtrl::OnClick);
}
void TerritoryTemplateItemCtrl::RegisterMembers(eng::rt::ClassBuilder<TerritoryTemplateItemCtrl>& c) {
    c.field("TemplateImg", &TerritoryTemplateItemCtrl::TemplateImg);
}
void TerritoryNetLineItemCtrl::RegisterMembers(eng::rt::ClassBuilder<TerritoryNetLineItemCtrl>& c) {
    c.field("imgNetLine", &TerritoryNetLineItemCtrl::imgNetLine);
}
void TerritoryCityItemCtrl::RegisterMembers(eng::rt::ClassBuilder<TerritoryCityItemCtrl>& c) {
    c.field("CityImg", &TerritoryCityItemCtrl::CityImg);
    c.field("FightImg", &TerritoryCityItemCtrl::FightImg);
    c.field("TerritoryName", &TerritoryCityItemCtrl::TerritoryName);
    c.field("TrainPointMarkImg", &TerritoryCityItemCtrl::TrainPointMarkImg);
    c.field("MainLineArrowImg", &TerritoryCityItemCtrl::MainLineArrowImg);
}
void TerritoryCloudItemCtrl::RegisterMembers(eng::rt::ClassBuilder<TerritoryCloudItemCtrl>& c) {
    c.field("imgCloud", &TerritoryCloudItemCtrl::imgCloud);
}
void TerritoryPlayerFaceItemCtrl::RegisterMembers(eng::rt::ClassBuilder<TerritoryPlayerFaceItemCtrl>& c) {
    c.field("PlayerFace", &TerritoryPlayerFaceItemCtrl::PlayerFace);
}
void TerritoryLockItemCtrl::RegisterMembers(eng::rt::ClassBuilder<TerritoryLockItemCtrl>& c) {
    c.field("LockImg", &TerritoryLockItemCtrl::LockImg);
}
// No fields to register: the item's parts are created in Init and its data arrives through
// RefreshUI.
void TerritoryItemCtrl::RegisterMembers(eng::rt::ClassBuilder<TerritoryItemCtrl>&) {}

// Registers the script classes that ShowPart and Create look for on the prefabs they instantiate.
void RegisterTerritoryClasses() {
    eng::rt::register_class<TerritoryPartCtrl>();
    eng::rt::register_class<TerritoryTemplateItemCtrl>();
    eng::rt::register_class<TerritoryNetLineItemCtrl>();
    eng::rt::register_class<TerritoryCityItemCtrl>();
    eng::rt::register_class<TerritoryCloudItemCtrl>();
    eng::rt::register_class<TerritoryPlayerFaceItemCtrl>();
    eng::rt::register_class<TerritoryLockItemCtrl>();
    eng::rt::register_class<TerritoryItemCtrl>();
    eng::rt::register_class<TerritorySceneCtrl>();
}
