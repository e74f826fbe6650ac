/*
 * Fills two display dialogs: one for a single city building and one for the awards of the city
 * levels. Show stores the record and the mode flag first, because the sections that UpdateUI fills
 * all read them. In upgrade mode the next level's table row is read before the resource rows are
 * requested, so that they can show differences against it. Resource rows and costs are added in
 * callbacks of UtilResManager::GetMyRes, which hold the dialog weakly and check it again before
 * touching it. One shared weak slot remembers the info dialog shown last.
 */
#include "modes/maincity/MainCityBuildingInfoDlg.h"

#include <algorithm>
#include <map>
#include <vector>

#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect.h"
#include "framework/CompositeFormat.h"
#include "framework/LogicUtils.h"
#include "framework/TimeSystem.h"
#include "modes/maincity/MainCityListItems.h"
#include "modes/maincity/MainCityScaleMission.h"
#include "modes/maincity/MainCityTMSceneCtrl.h"
#include "player/ResSimpleItem.h"
#include "player/ResourceData.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/EffectUtils.h"
#include "ui/widgets/UIColor.h"

namespace {
// The two constants have equal values but different roles: kCommon is the first part of a resource
// triple, while kActionPoints is a resource id, compared with a pool's key.
constexpr int kCommon = 5;
constexpr int kActionPoints = 5;

struct CurTag;
// The slot is weak, so remembering the dialog does not keep it alive.
std::weak_ptr<MainCityBuildingInfoDlgCtrl>& Cur() {
    return eng::reset_static<std::weak_ptr<MainCityBuildingInfoDlgCtrl>, CurTag>();
}

// " +" and the difference in blue, or nothing when the values are equal.
std::string Difference(int32_t now, int32_t next) {
    // From 100 to 150 the result is " +50" with the number coloured; equal values give an empty
    // string, so callers can append the result without a test of their own.
    if (next == now) return {};
    return " +" + LogicUtils::GetTextWithColor(std::to_string(next - now), UIColor::Blue(true));
}

// Multiplying before dividing keeps the fraction until the end: 7 every 1000 s gives 25200 / 1000
// = 25, where 3600 / 1000 first would give 21. The interval test also guards the division by zero.
int32_t Hourly(const MainCityBuildingResData& pool) {
    return pool.addIntervalS > 0 ? pool.addNum * 3600 / pool.addIntervalS : 0;
}

// Builds one {kCommon, resource id, 0} triple per pool. The amount stays 0 because the callbacks
// here take at most an id, an image and a name from the answer.
std::vector<std::vector<int>> OwnedQuery(const MainCityBuildingData& b) {
    std::vector<std::vector<int>> records;
    for (const auto& [resId, pool] : b.dicRes) records.push_back({kCommon, resId, 0});
    return records;
}

// A null object or one without a LayoutRect counts as height 0, so callers can add up rows without
// checking them.
float HeightOf(const eng::SceneObject* go) {
    const auto* r = go ? go->get<eng::LayoutRect>() : nullptr;
    return r ? r->rect().height : 0;
}
}  // namespace

// ---------------------------------------------------------------- building info dialog

void MainCityBuildingInfoDlgCtrl::RegisterMembers(eng::rt::ClassBuilder<MainCityBuildingInfoDlgCtrl>& c) {
    c.field("txtBuildingName", &MainCityBuildingInfoDlgCtrl::txtBuildingName);
    c.field("imgTopIcon", &MainCityBuildingInfoDlgCtrl::imgTopIcon);
    c.field("goTopLeft", &MainCityBuildingInfoDlgCtrl::goTopLeft);
    c.field("goTopUpgradeInfo", &MainCityBuildingInfoDlgCtrl::goTopUpgradeInfo);
    c.field("txtTopUpgradeInfo", &MainCityBuildingInfoDlgCtrl::txtTopUpgradeInfo);
    c.field("goTopRightRes", &MainCityBuildingInfoDlgCtrl::goTopRightRes);
    c.field("goTopRightResLayout", &MainCityBuildingInfoDlgCtrl::goTopRightResLayout);
    c.field("goTopRightPawn", &MainCityBuildingInfoDlgCtrl::goTopRightPawn);
    c.field("goTopRightPawnLayout", &MainCityBuildingInfoDlgCtrl::goTopRightPawnLayout);
    c.field("goBuildingDesc", &MainCityBuildingInfoDlgCtrl::goBuildingDesc);
    c.field("txtBaseDesc", &MainCityBuildingInfoDlgCtrl::txtBaseDesc);
    c.field("goBaseBuilding", &MainCityBuildingInfoDlgCtrl::goBaseBuilding);
    c.field("goBaseBuildingLayout", &MainCityBuildingInfoDlgCtrl::goBaseBuildingLayout);
    c.field("goBasePawn", &MainCityBuildingInfoDlgCtrl::goBasePawn);
    c.field("goBasePawnLayout", &MainCityBuildingInfoDlgCtrl::goBasePawnLayout);
    c.field("goBaseUpgrade", &MainCityBuildingInfoDlgCtrl::goBaseUpgrade);
    c.field("goBaseCostLayout", &MainCityBuildingInfoDlgCtrl::goBaseCostLayout);
    c.field("goUpgradeCondDesc", &MainCityBuildingInfoDlgCtrl::goUpgradeCondDesc);
    c.field("txtUpgradeCondDesc", &MainCityBuildingInfoDlgCtrl::txtUpgradeCondDesc);
    c.field("Bg", &MainCityBuildingInfoDlgCtrl::Bg);
}

std::shared_ptr<MainCityBuildingInfoDlgCtrl> MainCityBuildingInfoDlgCtrl::curInst() {
    auto cur = Cur().lock();
    // A successful lock only proves that somebody still holds the object; IsNone also rules out
    // one the engine no longer counts as present.
    return cur && !IsNone(cur) ? cur : nullptr;
}

std::shared_ptr<MainCityBuildingInfoDlgCtrl> MainCityBuildingInfoDlgCtrl::Show(
    std::shared_ptr<MainCityBuildingData> buildingData, bool isShowUpgrade) {
    auto dialog = LogicUtils::AddHotChild<MainCityBuildingInfoDlgCtrl>(UIRootCtrl::DefaultPanel(), kPath, false);
    if (!dialog) return nullptr;
    // A second Show simply takes over the slot and does not close the earlier dialog, which is why
    // OnDestroy compares before clearing.
    Cur() = dialog;
    dialog->buildingData = std::move(buildingData);
    dialog->isShowUpgrade = isShowUpgrade;
    // The blur is decoration: if it throws, the error is logged and the dialog is still filled
    // below.
    try {
        EffectUtils::ShowBlurEffect(dialog->gameObject.get(), dialog->Bg.get());
    } catch (const std::exception& e) {
        eng::log::error("BuildingInfoDlg blur: " + eng::exception_text(e));
    }
    dialog->UpdateUI();
    return dialog;
}

void MainCityBuildingInfoDlgCtrl::OnDestroy() {
    HotBaseDialog::OnDestroy();
    // Clears the slot only when it still names this dialog, since a newer one may have replaced
    // it. If the weak pointer has already expired, the slot stays as it is and curInst still
    // returns null.
    if (Cur().lock().get() == this) Cur().reset();
}

float MainCityBuildingInfoDlgCtrl::PictureScale(int textureWidth) {
    // Both bounds are inclusive for the smaller class: 199 gives 1.5, 200 to 500 give 1, and 501
    // gives 0.5. Small pictures are enlarged and large ones halved.
    if (textureWidth <= 199) return 1.5f;
    if (textureWidth > 500) return 0.5f;
    return 1;
}

void MainCityBuildingInfoDlgCtrl::UpdateUI() {
    if (!buildingData) return;
    const MainCityBuildingData& b = *buildingData;
    if (txtBuildingName) {
        // The upgrade title names the level being reached, so a building at level 3 fills in 4.
        // The plain title leaves out the level when it is 0.
        if (isShowUpgrade)
            txtBuildingName->set_text(CompositeFormat::FillPlaceholders(LANG(865), {std::to_string(b.level + 1)}));
        else txtBuildingName->set_text(b.level != 0 ? b.name + " LV" + std::to_string(b.level) : b.name);
    }
    ShowPicture();
    // Must come before ShowResInfo, whose callback reads nextRes; the order holds even if the
    // answer arrives at once.
    ReadNextLevel();
    ShowResInfo();

    // Only the main building's upgrade lists unlocks, because the unlock conditions are compared
    // with this building's own level.
    const bool mainUpgrade = isShowUpgrade && b.type == MainCityBuildingType::MAIN_POOL;
    UIUtils::SetShown(goBaseBuilding, mainUpgrade);
    if (mainUpgrade) ShowUnlockBuildingInfo();

    const bool camp = b.type == MainCityBuildingType::TRAIN_CAMP;
    UIUtils::SetShown(goTopRightPawn, camp);
    UIUtils::SetShown(goBasePawn, camp && isShowUpgrade);

    // A level that needs no time hides the whole time block instead of showing a zero.
    const bool showTime = isShowUpgrade && b.upgradeNeedTimeS > 0;
    UIUtils::SetShown(goTopUpgradeInfo, showTime);
    if (showTime && txtTopUpgradeInfo)
        txtTopUpgradeInfo->set_text(LANG(866) + TimeSystem::CovertToShortTime(b.upgradeNeedTimeS));

    // Description and upgrade section exclude each other. Both branches set both objects, so the
    // result does not depend on how the template left them.
    if (isShowUpgrade) {
        UIUtils::SetShown(goBuildingDesc, false);
        UIUtils::SetShown(goBaseUpgrade, true);
        ShowResForUpgradeInfo();
    } else {
        UIUtils::SetShown(goBaseUpgrade, false);
        UIUtils::SetShown(goBuildingDesc, true);
        if (txtBaseDesc) txtBaseDesc->set_text(b.desc);
    }
}

void MainCityBuildingInfoDlgCtrl::ShowPicture() {
    // Without a path or an image there is nothing to load, and the picture stays as the template
    // has it.
    if (buildingData->bgPath.empty() || !imgTopIcon) return;
    // The callback captures this reference rather than the dialog, so it can find out for itself
    // whether the image still exists when the texture arrives.
    eng::Ref<eng::RawImage> image = imgTopIcon;
    ZRResourcesHelper::LoadTextureToRawImage(imgTopIcon.get(), buildingData->bgPath,
                                             [image](eng::Ref<eng::Texture2D> tex) {
                                                 eng::RawImage* img = image.get();
                                                 if (!img || !tex) return;
                                                 // Its native size: the texture's pixels over the uv rect.
                                                 if (auto* r = img->layout_rect())
                                                     r->set_size_delta({static_cast<float>(tex->width) * img->uv_rect.width,
                                                                        static_cast<float>(tex->height) * img->uv_rect.height});
                                                 // The scale follows the full texture width, not the
                                                 // part cut out by the uv rect: a 400 pixel texture
                                                 // with uv width 0.5 gets a rect 200 wide and scale
                                                 // 1.
                                                 const float s = PictureScale(tex->width);
                                                 // Starting from zero makes the tween grow the
                                                 // picture to its final scale.
                                                 img->transform().set_local_scale({0, 0, 0});
                                                 eng::tween::scale(img->transform(), {s, s, s}, kPictureSeconds);
                                             });
}

void MainCityBuildingInfoDlgCtrl::ReadNextLevel() {
    // Cleared before any early return, so a missing row or the plain mode can never leave
    // differences from an earlier read.
    nextRes.clear();
    if (!isShowUpgrade) return;
    const std::string type = std::to_string(static_cast<int32_t>(buildingData->type));
    const std::string level = std::to_string(buildingData->level + 1);
    // The row is chosen by type and level together: a type 5 building at level 3 looks for type
    // "5", level "4".
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne(kBuildingTable, {"type", "level"}, {type, level});
    if (!row) {
        // The current values are shown without differences.
        eng::log::warning(std::string(kBuildingTable) + " has no row of type " + type + " level " + level);
        return;
    }
    try {
        // A null status means that the pools come from the table row alone. A malformed number
        // throws, and the dialog then shows the current values without differences.
        nextRes = MainCityBuildingResData::CreateFromServerData(nullptr, *row);
    } catch (const std::exception& e) {
        eng::log::error(std::string(kBuildingTable) + " type " + type + " level " + level + ": " +
                        eng::exception_text(e));
        nextRes.clear();
    }
}

void MainCityBuildingInfoDlgCtrl::ShowResInfo() {
    if (!goTopRightResLayout) return;
    float spacing = 0;
    if (auto* layout = goTopRightResLayout->get<eng::VerticalLayoutGroup>()) spacing = layout->spacing;
    // The answer may come after the dialog has closed, so the callback must not own it or use a
    // bare this.
    std::weak_ptr<MainCityBuildingInfoDlgCtrl> self = std::static_pointer_cast<MainCityBuildingInfoDlgCtrl>(shared_from_this());
    UtilResManager::GetMyRes(
        OwnedQuery(*buildingData),
        [self, spacing](const std::vector<std::shared_ptr<ResourceData>>& answer) {
            auto s = self.lock();
            if (!s || IsNone(s) || !s->goTopRightResLayout) return;
            // Indexed by id because the answer is matched to the pools by resource id, not by
            // position. Null entries are dropped.
            std::map<int, std::shared_ptr<ResourceData>> byId;
            for (const auto& r : answer)
                if (r) byId[r->id()] = r;
            eng::SceneObject& parent = *s->goTopRightResLayout;
            float height = 0;
            const bool upgrade = s->isShowUpgrade;
            for (const auto& [resId, pool] : s->buildingData->dicRes) {
                const auto owned = byId.find(resId);
                // A resource missing from the answer still gets its rows, with an empty icon path
                // and name.
                const std::string icon = owned != byId.end() ? owned->second->img() : std::string();
                const std::string resName = owned != byId.end() ? owned->second->name() : std::string();
                const auto nextIt = s->nextRes.find(resId);
                // Stays null outside the upgrade mode or when the next level lacks this resource;
                // the rows below then leave out the difference.
                const MainCityBuildingResData* next =
                    upgrade && nextIt != s->nextRes.end() ? nextIt->second.get() : nullptr;
                // Captures by reference, which is fine because it is only called within the same
                // loop pass. A row that could not be created adds no height.
                const auto row = [&](const std::string& text) {
                    auto item = MainCityResNumItemCtrl::Show(parent, icon, text);
                    if (item) height += HeightOf(item->gameObject.get()) + spacing;
                };
                // Only pools that produce at an interval have an hourly rate. With 10 every 600 s
                // the row says 60; if the next level makes 15, it adds " +30".
                if (pool->addNum > 0 && pool->addIntervalS > 0) {
                    std::string text = LANG(867) + std::to_string(Hourly(*pool));
                    if (next && next->addNum != pool->addNum) text += Difference(Hourly(*pool), Hourly(*next));
                    row(text + LANG(868));
                }
                // The upgrade view compares capacities, while the plain view shows stored against
                // capacity, such as 40/200. Pools that produce nothing get neither.
                if (pool->addNum > 0) {
                    if (upgrade)
                        row(LANG(870) + std::to_string(pool->maxNum) +
                            (next ? Difference(pool->maxNum, next->maxNum) : std::string()));
                    else
                        row(CompositeFormat::FillPlaceholders(LANG(869), {resName}) + std::to_string(pool->curNum) + "/" +
                            std::to_string(pool->maxNum));
                }
                // Action points never get this row, whatever their pool says; for other resources
                // a value below 1 hides it.
                if (resId != kActionPoints && pool->growPlayerNum >= 1)
                    row(LANG(871) + std::to_string(pool->growPlayerNum) +
                        (next ? Difference(pool->growPlayerNum, next->growPlayerNum) : std::string()));
            }
            // The width is kept and the height is the sum of the rows, each with its spacing:
            // three rows of 40 with spacing 10 give 150.
            if (auto* r = parent.get<eng::LayoutRect>()) r->set_size_delta({r->size_delta().x, height});
        },
        [](const std::string& error) { eng::log::error("BuildingInfoDlg resources: " + error); });
}

void MainCityBuildingInfoDlgCtrl::ShowUnlockBuildingInfo() {
    if (!goBaseBuildingLayout) return;
    // The level this upgrade leads to, and so the highest unlock condition that counts.
    const int32_t maxLevel = buildingData->level + 1;
    // Building type -> records, in the order the pending store holds them.
    std::vector<std::pair<int32_t, int32_t>> counts;
    for (const auto& [id, record] : FunctionUnlockManager::Instance().FunctionUnlockConfigDataDic()) {
        if (!record || record->Unlocked()) continue;
        if (record->UnlockContentType() != UnlockContentType::MainCityBuilding ||
            record->UnlockConditionType() != UnlockConditinType::MainCityBuildingLv)
            continue;
        const int32_t need = record->UnlockConditioMainCityBuildingLv();
        // Going from level 3 to 4 accepts conditions 2, 3 and 4, so records of earlier levels that
        // are still locked are listed too. Level 1 conditions are left out.
        if (need < 2 || need > maxLevel) continue;
        int32_t type = 0;
        try {
            // The building type is the first of the comma-separated parts, so "7,1" gives 7. A
            // value that does not parse is logged and skips only this record.
            const auto parts = LogicUtils::Explode(record->UnlockContentValue(), ",");
            type = eng::cs::parse_int32(parts.empty() ? std::string() : parts.front());
        } catch (const std::exception& e) {
            eng::log::error("unlock " + id + " names no building: " + record->UnlockContentValue());
            continue;
        }
        // A linear search over a vector keeps the order of first appearance, which a map would
        // lose: types 7, 9, 7 become (7, 2), (9, 1).
        auto it = std::find_if(counts.begin(), counts.end(), [type](const auto& c) { return c.first == type; });
        if (it == counts.end()) counts.emplace_back(type, 1);
        else ++it->second;
    }
    const MainCityTMSceneCtrl* scene = MainCityTMSceneCtrl::inst();
    // Two passes put the types that are new to the city before those that already stand there,
    // each group in its collected order.
    for (const bool wantNew : {true, false}) {
        for (const auto& [type, count] : counts) {
            // A type is new when the scene has no first building of it. Without a scene every type
            // counts as new.
            const bool isNew = !scene || !scene->GetBuilding(type, 1);
            if (isNew != wantNew) continue;
            const std::string buildingId = MainCityResManager::GetBuildingId(type, 1);
            const auto* found = MainCityResManager::inst().dicBuildingDataById().Find(buildingId);
            // The picture and name come from the building's record. The map can also hold a null
            // pointer, so both the lookup and its value are tested.
            if (!found || !*found) {
                eng::log::warning("BuildingInfoDlg: no building record " + buildingId + " to list");
                continue;
            }
            MainCitySceneSimpleBuidingCtrl::Show(*goBaseBuildingLayout, (*found)->bgPath, (*found)->name, count, isNew);
        }
    }
}

void MainCityBuildingInfoDlgCtrl::ShowResForUpgradeInfo() {
    std::string cond;
    const MainCityTMSceneCtrl* scene = MainCityTMSceneCtrl::inst();
    for (const auto& [type, needLevel] : buildingData->dicCondUpgradeBuildingLevel) {
        // One building of the type must reach the level by itself: two at level 3 do not meet a
        // need of 5. Without a scene the condition counts as unmet.
        bool met = false;
        if (scene && scene->dicBuilding)
            for (const auto& [id, item] : *scene->dicBuilding)
                met = met || (item && item->data && static_cast<int32_t>(item->data->type) == type &&
                              item->data->level >= needLevel);
        // Unmet conditions are joined into one text, in ascending order of building type because
        // the source is a std::map.
        if (!met) cond += CompositeFormat::FillPlaceholders(LANG(872), {std::to_string(needLevel)});
    }
    UIUtils::SetShown(goUpgradeCondDesc, !cond.empty());
    if (!cond.empty() && txtUpgradeCondDesc) txtUpgradeCondDesc->set_text(cond);

    if (!goBaseCostLayout) return;
    std::weak_ptr<MainCityBuildingInfoDlgCtrl> self = std::static_pointer_cast<MainCityBuildingInfoDlgCtrl>(shared_from_this());
    // The answer's content is not used, as the costs come from the record; the items are simply
    // created once it has arrived.
    UtilResManager::GetMyRes(
        OwnedQuery(*buildingData),
        [self](const std::vector<std::shared_ptr<ResourceData>>&) {
            auto s = self.lock();
            if (!s || IsNone(s) || !s->goBaseCostLayout) return;
            float height = 0;
            for (const auto& [resId, pool] : s->buildingData->dicRes) {
                // Resources that cost nothing for this upgrade get no item.
                if (pool->upgradeCost < 1) continue;
                // Joins the same three parts as OwnedQuery, now as text with the real amount:
                // resource 2 at cost 300 becomes "5,2,300".
                const std::string cost =
                    std::to_string(kCommon) + "," + std::to_string(resId) + "," + std::to_string(pool->upgradeCost);
                auto item = ResSimpleItem::Show(s->goBaseCostLayout->transform(), cost, ResSimpleItem::MODE::DEFAULT);
                // The height is taken from the object that carries the item's image; an item
                // without one adds nothing.
                if (item && item->imgItem) height += HeightOf(&item->imgItem->owner());
            }
            if (auto* r = s->goBaseCostLayout->get<eng::LayoutRect>()) r->set_size_delta({kCostLayoutWidth, height});
        },
        [](const std::string& error) { eng::log::error("BuildingInfoDlg costs: " + error); });
}

// ---------------------------------------------------------------- award preview

void MainCityAwardPreviewDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<MainCityAwardPreviewDialogCtrl>& c) {
    c.field("bg", &MainCityAwardPreviewDialogCtrl::bg);
    c.field("AwardGo", &MainCityAwardPreviewDialogCtrl::AwardGo);
}

std::shared_ptr<MainCityAwardPreviewDialogCtrl> MainCityAwardPreviewDialogCtrl::Show() {
    auto dialog = LogicUtils::AddHotChild<MainCityAwardPreviewDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath, true);
    if (!dialog) return nullptr;
    EffectUtils::ShowBlurEffect(dialog->gameObject.get(), dialog->bg.get());
    dialog->ShowList();
    return dialog;
}

void MainCityAwardPreviewDialogCtrl::ShowList() {
    if (!AwardGo) return;
    // A null table ends the method and leaves the dialog open without entries.
    ZRSqliteTable rows = ZRSqlite::inst().CacheQuery(main_city_scale::kLevelTable);
    if (!rows) return;
    for (const ZRSqliteRowPtr& row : *rows) {
        int32_t level = 0;
        // A level that does not parse costs only its own row; the remaining levels are still
        // listed.
        try {
            level = eng::cs::parse_int32((*row)["main_city_lv"]);
        } catch (const std::exception& e) {
            eng::log::error(std::string(main_city_scale::kLevelTable) + " row: " + eng::exception_text(e));
            continue;
        }
        // Find gives a pointer, so an absent column can be told apart and replaced by an empty
        // name or award list; the level still gets its item.
        const std::string* name = row->Find("city_name");
        const std::string* award = row->Find("award");
        AwardData::List awards;
        if (award && !award->empty()) awards = UtilResManager::PreviewAwardByAwardStr(*award).value_or(AwardData::List{});
        MainCityScaleAwardItemCtrl::Show(*AwardGo, level, name ? *name : std::string(), awards);
    }
}
