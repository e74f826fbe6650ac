/*
 * Runs the teleport step and the catch-all step that picks an action by its operator word.
 * Teleporting has two stages: OnStart only records the step on its runner and succeeds, and
 * changeView later goes back, moves the player within the map or opens another map. The catch-all
 * step either settles its status at once or leaves it to a dialog or effect callback, and two of
 * its actions leave work for after the step. Its callbacks carry the token of the run that made
 * them, so one from an earlier run cannot end a later one.
 */
#include "data/Cookie.h"
#include "data/ZRSqlite.h"
#include "engine/log.h"
#include "flow/FlowHooks.h"
#include "flow/core/FlowBaseItem.h"
#include "flow/FlowItem.h"
#include "flow/steps/DomainSteps.h"
#include "flow/steps/OtherNode.h"
#include "flow/steps/TeleportNode.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "modes/modules/DomainModule.h"
#include "player/HeadManager.h"
#include "player/PlayerNameDialog.h"
#include "tilemap/MapHooks.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"

std::string TeleportNode::Command = flow_keys::kTeleport;
std::string OtherNode::Command = flow_keys::kOther;
const std::vector<std::string> OtherNode::operators{BREAK, DynastyUnlock, BOMB, NAME, DOMAIN_INFO,
                                                    IMPERIAL_TOMB_INFO, MAIN_CITY, GUIDANCE_FORCEFINISHCUR,
                                                    CAT_EVENT_COMPLETE};

void TeleportNode::RegisterMembers(eng::rt::ClassBuilder<TeleportNode>& c) {
    c.static_field("Command", &TeleportNode::Command);
}
void OtherNode::RegisterMembers(eng::rt::ClassBuilder<OtherNode>& c) {
    c.static_field("Command", &OtherNode::Command);
}

void RegisterOtherStepClasses() {
    eng::rt::register_class<TeleportNode>();
    eng::rt::register_class<OtherNode>();
}

namespace {

// Accepts a number only if it uses up the whole text: "12" gives 12, while "12a" stops after two
// of three characters and gives none. Empty or overflowing text makes stoi throw, which also ends
// as none.
std::optional<int> ParseInt(const std::string& text) {
    try {
        size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------- teleport

std::string TeleportNode::log() const { return "传送至map:" + mapId + ",tileId:" + tileId; }

void TeleportNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    mapId = LogicUtils::TryGetString(reader, "mapId", "");
    tileId = LogicUtils::TryGetString(reader, "tileId", "");
    isBackPreView = LogicUtils::TryGetBool(reader, "isBackPreView", false);
}

eng::Json TeleportNode::Write() const {
    eng::Json j = WriteBase();
    j["mapId"] = mapId;
    j["tileId"] = tileId;
    j["isBackPreView"] = isBackPreView;
    return j;
}

void TeleportNode::OnStart(IStepRunner* item) {
    // The runner's field needs a shared pointer, which this cannot supply, so the step looks for
    // itself among the flow's nodes. With a runner of another kind nothing is recorded, yet the
    // step still succeeds.
    if (auto* runner = dynamic_cast<FlowItem*>(item); runner && runner->flow())
        for (const auto& node : runner->flow()->nodes())
            if (node.get() == this) runner->teleportNode = std::static_pointer_cast<TeleportNode>(node);
    status = EStatus::SUCCESS;
}

// The cases are tried in order: a return to the previous view ignores both ids, a target on the
// current map is a blink, and anything else closes this map and opens another.
void TeleportNode::changeView() {
    if (isBackPreView) {
        UIRoot::Return();
        return;
    }
    const std::optional<std::string> current = TilemapDialog::Current_Map_ID();
    if (current && *current == mapId) {
        // The target comes from map data: a bad one moves nobody.
        const size_t cut = tileId.find('_');
        // "12_7" is cut at index 2 into row 12 and column 7. "12" has no separator and "1_2_3"
        // leaves "2_3" as its column, so both yield no tile and end in the error below.
        const auto row = cut == std::string::npos ? std::nullopt : ParseInt(tileId.substr(0, cut));
        const auto column = cut == std::string::npos ? std::nullopt : ParseInt(tileId.substr(cut + 1));
        ZRTMTileMap* tiles = ZRTileMapEngine::map();
        ZRTMTile* tile = row && column && tiles ? tiles->GetTile(*row, *column) : nullptr;
        auto map = Dialogs::TilemapDialog();
        if (!tile || !map || !map->LocalPlayerCtrl) {
            eng::log::error("传送: no tile " + tileId + " on map " + mapId);
            return;
        }
        map->LocalPlayerCtrl->BlinkToTile(tile->id());
        return;
    }
    // Parsed before anything is hidden, so a bad id leaves the player on the map that is open.
    const std::optional<int> target = ParseInt(mapId);
    if (!target) {
        eng::log::error("传送: bad map id " + mapId);
        return;
    }
    const std::string from = current.value_or("");
    const ZRSqliteRowPtr to = ZRSqlite::inst().CacheQueryOne("t_territory_info", "advMapId", mapId);
    // Without a current map there is no origin to look up, and the row stays null. That rules out
    // the branch for two known territories below.
    const ZRSqliteRowPtr here = from.empty() ? nullptr : ZRSqlite::inst().CacheQueryOne("t_territory_info", "advMapId", from);
    if (auto map = Dialogs::TilemapDialog()) map->Hide();
    if (auto heads = HeadManager::Instance()) heads->ResetHeadFrame();
    const int mapNumber = *target;
    // The last argument is true only when both origin and target have a territory row. This test
    // comes before the cave test, so the cave map is also opened this way if both rows exist.
    if (to && here) {
        // An origin that is not a number is passed as 0; only the target has to parse.
        FlowHooks::ShowAdventureMap(ParseInt(from).value_or(0), mapNumber, tileId, true);
        return;
    }
    if (mapNumber != kEndlessCaveMap) {
        FlowHooks::ShowAdventureMap(ParseInt(from).value_or(0), mapNumber, tileId, false);
        return;
    }
    FlowHooks::ForwardEndlessCave();
}

// ---------------------------------------------------------------- other

OtherNode::OtherNode() {
    // Kept as a member so that the same handler can be removed later. It captures this without a
    // token, which is why the destructor must take it off.
    forwardMaincity_ = FlowManager::CompletedEvent::Handler([this] { ForwardMaincity(); });
}

// The completion event does not belong to the step and can outlive it, so a handler still waiting
// there would call into a destroyed object.
OtherNode::~OtherNode() {
    if (forwardSubscribed_) FlowManager::onCompleted().RemoveListener(forwardMaincity_);
    RemoveHideHandler();
}

void OtherNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    _operator = LogicUtils::TryGetString(reader, "_operator", "");
}

eng::Json OtherNode::Write() const {
    eng::Json j = WriteBase();
    j["_operator"] = _operator;
    return j;
}

// Only the domain operator puts something on the map before it runs. The unit must hold a domain;
// its type is bound to the content and passed to the domain view, whose content argument stays
// null when the runner has none.
void OtherNode::Show(IStepRunner* item) {
    if (_operator != DOMAIN_INFO) return;
    auto* runner = dynamic_cast<FlowBaseItem*>(item);
    TileUnitItem* unit = runner ? runner->unit() : nullptr;
    auto module = LoadedDomains();
    std::shared_ptr<DomainData> domain;
    if (!unit || !module || !module->Contains(unit->uid(), &domain) || !domain) return;
    UIBase* content = runner->content();
    if (content) content->Bind(eng::rt::Args{domain->type});
    if (!runner->transform) return;
    std::shared_ptr<UIBase> contentRT;
    if (content) contentRT = std::static_pointer_cast<UIBase>(content->shared_from_this());
    try {
        FlowHooks::CreateDomainUI(runner->transform.get(), kDomainUI, {domain->type, contentRT, true, true});
    } catch (const eng::Exception& e) {
        eng::log::error(e.full_text());
    }
}

void OtherNode::ShowNameDialog() {
    const auto alive = run_.Token();
    auto onNamed = std::make_shared<ZRCallBackBool>([this, alive](bool named) {
        // Only the first answer counts: once status has left RUNNING, or another run has begun, a
        // later one is ignored. A completed naming succeeds and a declined one fails.
        if (StepRun::Current(alive) && status == EStatus::RUNNING) status = named ? EStatus::SUCCESS : EStatus::FAIL;
    });
    try {
        PlayerNameDialog::CheckTemplate();
        auto dialog = UIDialog::CreateDialog<PlayerNameDialog>();
        if (!dialog) throw eng::InvalidOperationError("no name dialog");
        eng::rt::Args args{eng::rt::Any::boxed(onNamed, eng::rt::type_of<ZRCallBackBool>())};
        UIUtils::Show(dialog, &args);
    } catch (const eng::Exception& e) {
        // A dialog that cannot be made never answers: the step fails rather than hold every later flow.
        eng::log::error("取名字: " + e.full_text());
        status = EStatus::FAIL;
    }
}

void OtherNode::OnStart(IStepRunner* item) {
    // Renewed before the token is taken, so the callbacks made below belong to this run and those
    // of earlier runs are ignored. A hide handler left from an earlier run is then taken off its
    // dialog.
    run_.Renew();
    RemoveHideHandler();
    auto* runner = dynamic_cast<FlowBaseItem*>(item);
    const auto alive = run_.Token();
    if (_operator == GUIDANCE_FORCEFINISHCUR) {
        // The top entry is optional; with no guidance pending there is nothing to finish and the
        // step still succeeds.
        if (auto top = MapGuidance::TopStepId()) MapGuidance::Finished(*top);
        status = EStatus::SUCCESS;
    } else if (_operator == CAT_EVENT_COMPLETE) {
        if (runner) runner->reqDic["Cat"] = nullptr;
        status = EStatus::SUCCESS;
    } else if (_operator == NAME) {
        // No status is set here: the dialog's answer ends the step, unless the dialog cannot be
        // made and the call itself fails it.
        ShowNameDialog();
    } else if (_operator == IMPERIAL_TOMB_INFO) {
        Cookie::SetPublic(kTombCookie, std::string());
        FlowHooks::ForwardTombGuard();
        status = EStatus::SUCCESS;
    } else if (_operator == BREAK) {
        // FAIL is the normal result of this operator, so unlike the unknown word at the end it is
        // not logged.
        status = EStatus::FAIL;
    } else if (_operator == DynastyUnlock) {
        // Only stored here; the step succeeds without waiting for it. If the step starts again
        // before the runner calls it, the token is stale and the call does nothing.
        if (runner) runner->dynastyUnlock = [this, alive] {
            if (StepRun::Current(alive)) OnDynastyUnlock();
        };
        status = EStatus::SUCCESS;
    } else if (_operator == DOMAIN_INFO) {
        DomainInfo();
    } else if (_operator == MAIN_CITY) {
        status = EStatus::SUCCESS;
        // One forward per flow, however often the step runs.
        if (!forwardSubscribed_) FlowManager::onCompleted().AddListener(forwardMaincity_);
        forwardSubscribed_ = true;
    } else if (_operator == BOMB) {
        FlowBaseItem* running = FlowManager::current();
        eng::SceneObject* go = running ? running->gameObject.get() : nullptr;
        // Tested before the loading mask goes up, so no mask is left waiting for an effect that
        // was never started. The step then succeeds without the effect.
        if (!go || !go->active_in_hierarchy()) {
            status = EStatus::SUCCESS;
            return;
        }
        const std::string mask = AlertManager::ShowLoading();
        // The mask is removed before the token test, because it has to come down even when the run
        // that raised it is over.
        go->require<ParticleEffectPlayCtrl>().PlayOnce(kBombEffect, ZRCallBackVoid([this, alive, mask] {
                                                           AlertManager::HideLoading(mask);
                                                           if (StepRun::Current(alive)) status = EStatus::SUCCESS;
                                                       }));
    } else {
        // A word no build knows would hold every flow of the map.
        eng::log::error("其他操作: unknown operator " + _operator);
        status = EStatus::FAIL;
    }
}

void OtherNode::OnEnd() { RemoveHideHandler(); }

// Works on the unit of the running flow, not on the runner that was shown. Each early exit sets
// FAIL, since no dialog would then be open to end the step.
void OtherNode::DomainInfo() {
    FlowBaseItem* running = FlowManager::current();
    TileUnitItem* unit = running ? running->unit() : nullptr;
    auto module = LoadedDomains();
    std::shared_ptr<DomainData> domain;
    if (!unit || !module || !module->Contains(unit->uid(), &domain) || !domain) {
        status = EStatus::FAIL;
        return;
    }
    const DomainState state = module->CheckDomain(domain->type);
    if (state == DomainState::Ruins) {
        eng::log::error("查看领地: domain " + std::to_string(domain->type) + " is in ruins");
        status = EStatus::FAIL;
        return;
    }
    if (MapGuidance::TopStepId() == kDomainGuidanceStep) {
        // Idle drops the one entry; Work the three its dispatch tutorial pushed.
        const int drop = state == DomainState::Work ? 3 : 1;
        // Stops early when there is nothing left to drop, so a stack of two entries is emptied in
        // the Work case without a third removal.
        for (int i = 0; i < drop; ++i)
            if (!MapGuidance::DropTop()) break;
    }
    std::shared_ptr<UIDialog> dialog = FlowHooks::Dialog("AdventureResBuildingDialog");
    if (!dialog || IsNone(dialog)) {
        eng::log::error("查看领地: the domain building dialog is not made");
        status = EStatus::FAIL;
        return;
    }
    const auto alive = run_.Token();
    dialog_ = dialog;
    // One hide ends this run only; the handler goes with it.
    onHide_ = UIBase::VoidEvent::Handler([this, alive] {
        RemoveHideHandler();
        if (StepRun::Current(alive) && status == EStatus::RUNNING) status = EStatus::SUCCESS;
    });
    // Added before the dialog is shown, so that a hide during opening still ends the step.
    dialog->onHide.AddListener(onHide_);
    const eng::rt::Args args{domain->type};
    UIUtils::ShowBlur(dialog, &args);
}

// Can be called at any time and repeatedly: a dialog that is gone or a handler already cleared is
// skipped. OnStart, OnEnd, the destructor and the hide handler all rely on this.
void OtherNode::RemoveHideHandler() {
    if (auto dialog = dialog_.lock(); dialog && onHide_) dialog->onHide.RemoveListener(onHide_);
    dialog_.reset();
    onHide_ = {};
}

// Works once per subscription: it takes itself off the event, so later flows do not forward again,
// and clearing the flag lets a new run of the step subscribe anew.
void OtherNode::ForwardMaincity() {
    FlowHooks::ForwardMainCity();
    FlowManager::onCompleted().RemoveListener(forwardMaincity_);
    forwardSubscribed_ = false;
}

void OtherNode::OnDynastyUnlock() {
    FlowHooks::DynastyUnlockTips();
}
