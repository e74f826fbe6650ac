/*
 * Plays the territory map animation between two adventure maps. Init builds a control for each
 * territory row of the starting map's era, puts the player's face on the starting city and asks
 * the server for the territory flags. The reply drives the rest: the flags are applied first, then
 * one coroutine runs, either the occupation sequence or the plain move, and both routes end by
 * hiding the dialog. These steps share the controls, the map ids and showFinishedCallback, so Init
 * has to run before a reply is handled.
 */
#include "modes/TerritoryAnimationDialogCtrl.h"

#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "framework/LogicUtils.h"
#include "modes/adventure/AdventureView.h"
#include "modes/territory/TerritorySequences.h"
#include "player/Player.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/core/UIRoot.h"

namespace seq = territory_sequences;

// Creates the dialog under the default screen space canvas and starts it in move mode. Without a
// canvas, prefab or script it returns null, and showFinishedCallback has then already run.
std::shared_ptr<TerritoryAnimationDialogCtrl> TerritoryAnimationDialogCtrl::ShowChangeMapAnmi(
    int curMapId, int targetMapId, std::function<void()> showFinishedCallback) {
    auto root = UIRootCtrl::inst();
    eng::Transform* canvas = root && root->defaultScreenSpaceCanvas ? &root->defaultScreenSpaceCanvas->transform() : nullptr;
    eng::Ref<eng::SceneObject> go = canvas ? LogicUtils::CreatePrefab(*canvas, kPath) : eng::Ref<eng::SceneObject>();
    auto dialog = go ? HotGameObjectExt::GetHotComponent<TerritoryAnimationDialogCtrl>(*go) : nullptr;
    if (!dialog || IsNone(dialog)) {
        // Nothing to show: the caller still goes on.
        eng::log::error(std::string("TerritoryAnimationDialogCtrl: no dialog at ") + kPath);
        if (go) eng::destroy_now(*go);
        if (showFinishedCallback) showFinishedCallback();
        return nullptr;
    }
    dialog->Init(true, std::move(showFinishedCallback), curMapId, targetMapId, false);
    return dialog;
}

// The order matters: the configuration has to be loaded before EraOf can search it, the era chosen
// before the rows are filtered, and the controls made before the flags are requested. Meant to run
// once per dialog, as the control list is only appended to.
void TerritoryAnimationDialogCtrl::Init(bool showChangeMap_, std::function<void()> showFinishedCallback_, int curMapId_,
                                        int targetMapId_, bool autoChangeMap_) {
    showChangeMap = showChangeMap_;
    showFinishedCallback = std::move(showFinishedCallback_);
    curMapId = curMapId_;
    targetMapId = targetMapId_;
    autoChangeMap = autoChangeMap_;
    if (!showChangeMap) TerritoryHelper::OccupyTerritory(curMapId);
    dicTerritorysConfig = LogicCache::GetTerritoryConfig();
    const std::optional<std::string> start = EraOf(curMapId);
    if (!start) eng::log::warning("territory animation: map " + std::to_string(curMapId) + " has no territory row");
    // A missing row and a row with an empty era stay distinct: start has no value only for the
    // former, and the loop below then creates no controls.
    era = start.value_or("");
    if (ZRSqliteRowPtr dynasty = era.empty() ? nullptr : territory_data::DynastyRow(era)) {
        const std::string* mapImg = dynasty->Find("mapImg");
        // Loaded through the resource stores, which refuse a path leaving their folder.
        if (mapImg) ZRResourcesHelper::LoadTextureToRawImage(TerritoryMapRawImg.get(), "TerritoryMaps/" + *mapImg + ".jpg");
    }
    territoryCount = 0;
    auto anchor = [](const eng::Ref<eng::SceneObject>& go) { return go ? &go->transform() : nullptr; };
    std::shared_ptr<TerritoryItemCtrl> here;
    if (dicTerritorysConfig)
        for (const auto& [key, row] : *dicTerritorysConfig) {
            if (!row || !start) continue;
            const std::string* rowEra = row->Find("era");
            if ((rowEra ? *rowEra : std::string()) != era) continue;
            auto data = TerritoryItemData::FromRow(*row);
            if (!data) continue;
            auto ctrl = TerritoryItemCtrl::Create(anchor(ItemAnchor), anchor(TemplateAnchor), anchor(NetLineAnchor),
                                                  anchor(CityAnchor), anchor(LockAnchor), anchor(CloudAnchor));
            if (!ctrl) continue;
            ++territoryCount;
            lstTerritoryItemCtrl.push_back(ctrl);
            ctrl->RefreshUI(data);
            if (data->advMapId == curMapId) here = ctrl;
        }
    if (here && here->CityCtrl() && here->CityCtrl()->gameObject) {
        // The face sits on the city, so its click is passed on to the territory. The weak
        // reference keeps the face from holding the territory alive.
        std::weak_ptr<TerritoryItemCtrl> weakHere = here;
        playerFaceCtrl = TerritoryPlayerFaceItemCtrl::Show(&here->CityCtrl()->gameObject->transform(), [weakHere] {
            if (auto h = weakHere.lock(); h && !IsNone(h)) h->OnClick();
        });
        if (playerFaceCtrl) playerFaceCtrl->gameObject->transform().set_as_first_sibling();
    }
    // Both handlers hold the dialog weakly: a pending request does not keep it alive, and a late
    // answer is dropped.
    std::weak_ptr<TerritoryAnimationDialogCtrl> weak = std::static_pointer_cast<TerritoryAnimationDialogCtrl>(shared_from_this());
    TerritoryHelper::GetPlayerTerritoryInfo(
        Player::LocalPlayer().PlayerID(),
        [weak](const eng::Json& reply) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnTerritoryInfo(reply);
        },
        [weak](const std::string&) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->Close(true);
        },
        std::to_string(targetMapId));
}

// Compares as text, so a cell has to be written the way std::to_string writes it: 7 finds "7" but
// not "07". No row gives nullopt, while a row without an era cell gives an empty text.
std::optional<std::string> TerritoryAnimationDialogCtrl::EraOf(int mapId) const {
    if (!dicTerritorysConfig) return std::nullopt;
    const std::string map = std::to_string(mapId);
    for (const auto& [key, row] : *dicTerritorysConfig)
        if (row && (*row)["advMapId"] == map) {
            const std::string* cell = row->Find("era");
            return cell ? *cell : std::string();
        }
    return std::nullopt;
}

void TerritoryAnimationDialogCtrl::OnTerritoryInfo(const eng::Json& reply) {
    RefreshTerritoryFlag(reply);
    isFirst = reply.is_object() && reply.contains("isFirst") && territory_data::ReadBool(reply["isFirst"]);
    StartCoroutine(isFirst ? Occupy() : ShowPlayerMove());
}

void TerritoryAnimationDialogCtrl::RefreshTerritoryFlag(const eng::Json& reply) {
    // Every control is made in Init, before the request: the pass needs no wait.
    std::map<int, TerritoryFlag> flags;
    for (const eng::Json& entry : LogicUtils::TryGetListObject(reply, "playerTerritoryInfo")) {
        try {
            auto data = TerritoryDynData::Parse(entry);
            // Keyed by territory id, not map id; a repeated id keeps its last flag.
            flags[data->id] = data->territoryFlag;
        } catch (const std::exception& e) {
            eng::log::warning(std::string("territory entry skipped: ") + e.what());
        }
    }
    for (const auto& ctrl : lstTerritoryItemCtrl) {
        auto it = flags.find(ctrl->id());
        ctrl->RefreshFlag(it == flags.end() ? TerritoryFlag::None : it->second);
        if (!showChangeMap && ctrl->CityCtrl())
            if (eng::CanvasGroup* group = ctrl->CityCtrl()->FightGroup()) group->alpha = 0;
    }
}

eng::Routine TerritoryAnimationDialogCtrl::Occupy() {
    co_await seq::ShowOccupy(lstTerritoryItemCtrl, curMapId, {});
    if (!seq::ByMap(lstTerritoryItemCtrl, curMapId)) co_await seq::ShowBattleFlagAni(lstTerritoryItemCtrl, curMapId);
    // From here on, closing the dialog calls the caller back.
    closeFinishedCb.Clear();
    if (auto cb = showFinishedCallback) closeFinishedCb.AddListener([cb] { cb(); });
    if (autoChangeMap) {
        co_await eng::wait_seconds(0.9f);
        co_await AutoChangeMap();
    } else {
        co_await eng::wait_seconds(1.0f);
        co_await ShowPlayerMove();
    }
}

// Takes the face out of the city object so that it can travel. Reparenting keeps the world
// position, so the face does not jump. The target is the city's local position plus kFaceAbove: a
// city at (120, -30) gives (120, 20). That position is applied under TemplateAnchor's parent, so
// the city's parent must share its coordinate space. Without a face or target nothing moves, yet
// the callers still wait their full time.
void TerritoryAnimationDialogCtrl::GlideFace(int mapId, float seconds, bool inOutCubic) {
    auto target = seq::ByMap(lstTerritoryItemCtrl, mapId);
    if (!playerFaceCtrl || IsNone(playerFaceCtrl) || !target || !TemplateAnchor) return;
    eng::Transform& face = playerFaceCtrl->gameObject->transform();
    face.set_parent(TemplateAnchor->transform().parent(), true);
    face.set_as_last_sibling();
    const eng::Vec3 city = target->GetCityPosition();
    auto move = eng::tween::move_local(face, {city.x, city.y + kFaceAbove, city.z}, seconds);
    if (inOutCubic) move->set_ease(eng::tween::Ease::InOutCubic);
}

// Equal eras mean that the target lies on the map being shown, so the face can glide to it.
// startEra is tested first because two missing rows would otherwise compare equal.
eng::Routine TerritoryAnimationDialogCtrl::ShowPlayerMove() {
    const std::optional<std::string> startEra = EraOf(curMapId);
    const bool sameEra = startEra && startEra == EraOf(targetMapId);
    // Called through a copy, so the function object survives if the callback drops the dialog.
    if (auto cb = showFinishedCallback) cb();
    // The callback may have taken the dialog away.
    if (!gameObject) co_return;
    if (sameEra) {
        GlideFace(targetMapId, kMoveSeconds, true);
        co_await eng::wait_seconds(kMoveSeconds);
    } else {
        // The target belongs to another era's map, so the starting map is just held for a second.
        co_await eng::wait_seconds(1.0f);
    }
    ZoomOutAndClose();
}

void TerritoryAnimationDialogCtrl::ZoomOutAndClose() {
    if (ParentCanvasGroup) eng::tween::scale(ParentCanvasGroup->owner().transform(), {kZoom, kZoom, kZoom}, kZoomSeconds);
    HideDialog();
}

// Takes the target from the current map's nextMapId, replacing the one given to Init. A missing,
// empty or unreadable cell ends as 0, which only hides the dialog.
eng::Routine TerritoryAnimationDialogCtrl::AutoChangeMap() {
    int next = 0;
    if (ZRSqliteRowPtr row = LogicCacheNoHot::GetDicMapInfosById(std::to_string(curMapId))) {
        try {
            const std::string* cell = row->Find("nextMapId");
            next = cell && !cell->empty() ? eng::cs::parse_int32(*cell) : 0;
        } catch (const std::exception&) {
            next = 0;
        }
    }
    if (next == 0) {
        HideDialog();
        co_return;
    }
    targetMapId = next;
    GlideFace(targetMapId, kAutoMoveSeconds, false);
    // 1.0 + 0.6 = 1.6 seconds: the glide finishes and the face rests before the view changes.
    co_await eng::wait_seconds(kAutoMoveSeconds + kAutoAfterSeconds);
    if (auto map = Dialogs::TilemapDialog()) map->Hide();
    if (auto view = std::dynamic_pointer_cast<AdventureView>(UIRoot::current()))
        view->ShowAdventureMap(targetMapId, "", nullptr);
    else
        UIRoot::Forward(AdventureView::Command, eng::Json{{"mapId", targetMapId}});
    HideDialog();
}

// Clearing first drops listeners added earlier, so with callBackOnClose false the caller is not
// told of the closing.
void TerritoryAnimationDialogCtrl::Close(bool callBackOnClose) {
    closeFinishedCb.Clear();
    if (auto cb = showFinishedCallback; callBackOnClose && cb) closeFinishedCb.AddListener([cb] { cb(); });
    HideDialog();
}

void TerritoryAnimationDialogCtrl::OnDestroy() { HotBaseDialog::OnDestroy(); }

void TerritoryAnimationDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<TerritoryAnimationDialogCtrl>& c) {
    c.field("TerritoryMapRawImg", &TerritoryAnimationDialogCtrl::TerritoryMapRawImg);
    c.field("ItemAnchor", &TerritoryAnimationDialogCtrl::ItemAnchor);
    c.field("TemplateAnchor", &TerritoryAnimationDialogCtrl::TemplateAnchor);
    c.field("NetLineAnchor", &TerritoryAnimationDialogCtrl::NetLineAnchor);
    c.field("CityAnchor", &TerritoryAnimationDialogCtrl::CityAnchor);
    c.field("LockAnchor", &TerritoryAnimationDialogCtrl::LockAnchor);
    c.field("CloudAnchor", &TerritoryAnimationDialogCtrl::CloudAnchor);
    c.field("ParentCanvasGroup", &TerritoryAnimationDialogCtrl::ParentCanvasGroup);
}
