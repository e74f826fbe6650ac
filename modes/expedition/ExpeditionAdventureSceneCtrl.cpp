/*
 * Drives the expedition scene through two server requests in a fixed order: the run state while
 * the view is being entered, then the map once it is shown. The run state fills the tile records
 * and the picked buffs, which the map's flows and the buff button read later. The map reply fills
 * curMapData, which goes to the map dialog with two callbacks, one per unit and one for the
 * finished load. A failed request or load ends in GiveUp, and gaveUp keeps OnShown from starting
 * the second half. OnHide empties the records and buffs, so the next entry begins from nothing.
 */
#include "modes/expedition/ExpeditionAdventureSceneCtrl.h"

#include <algorithm>

#include "battle/BattleModule.h"
#include "cards/widgets/CardDetailSkillInfoItemCtrl.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/TimeSystem.h"
#include "framework/ZRJson.h"
#include "modes/MapTitleFade.h"
#include "modes/expedition/ExpeditionBuffDialogs.h"
#include "modes/expedition/ExpeditionRecords.h"
#include "modes/maincity/MainCityFooterDialog.h"
#include "net/RpcClient.h"
#include "player/HeadManager.h"
#include "services/social/chat/MainSceneMiniChatDialog.h"
#include "services/reddot/RedDotManager.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/ClickTips.h"
#include "ui/anim/ZRUIAnimation.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/CloudAnimDialog.h"
#include "ui/effects/FlyEffectController.h"
#include "ui/widgets/UIButton.h"

namespace {

// A navigation flag: a boolean or its text; anything else is false, warned.
bool ParameterFlag(const eng::Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    try {
        return eng::cs::parse_bool(ZRJson::ToText(value));
    } catch (const eng::Exception&) {
        eng::log::warning("Expedition: \"isFromBattle\" is no boolean, read as false");
        return false;
    }
}

void HideCloud() {
    if (auto cloud = Dialogs::CloudAnimDialog(); cloud && !IsNone(cloud)) cloud->Hide();
}

}  // namespace

// Defined here because the header only declares CommonTimerCtrl: destroying the unique_ptr that
// holds it needs the complete type.
ExpeditionAdventureSceneCtrl::ExpeditionAdventureSceneCtrl() = default;
ExpeditionAdventureSceneCtrl::~ExpeditionAdventureSceneCtrl() = default;

void ExpeditionAdventureSceneCtrl::RegisterMembers(eng::rt::ClassBuilder<ExpeditionAdventureSceneCtrl>& c) {
    c.static_field("Command", &ExpeditionAdventureSceneCtrl::Command);
}

// Callbacks capture this weak pointer instead of the view, then lock it and test IsNone, so a
// reply or tick that comes after the view has gone does nothing. It needs a shared owner, so it
// can't be used in the constructor.
std::weak_ptr<ExpeditionAdventureSceneCtrl> ExpeditionAdventureSceneCtrl::Self() {
    return std::static_pointer_cast<ExpeditionAdventureSceneCtrl>(shared_from_this());
}

void ExpeditionAdventureSceneCtrl::OnEnter(Done callback) {
    if (auto map = Dialogs::TilemapDialog()) {
        std::weak_ptr<ExpeditionAdventureSceneCtrl> weak = Self();
        // Kept in a member because OnExit has to hand the same delegate to RemoveListener.
        loadFailed_ = LoadFailed([weak](const std::string& error) {
            if (auto v = weak.lock(); v && !IsNone(v)) v->GiveUp(error);
        });
        map->onTilemapLoadFailed.AddListener(loadFailed_);
    }
    wrapper = UIWrapper::UIWrapper_ExpeditionAdventureScene::CreateWrapper(&gameObject->transform());
    if (wrapper->GO_TopContainer) wrapper->GO_TopContainer->set_active(false);
    ReadEntryParameter();
    auto self = Self();
    // The run state is not requested here but in the action given to the cloud dialog, so the
    // request starts when that dialog runs it. The entry callback travels along and completes only
    // after the reply.
    const eng::rt::Args args{BoxAction([self, callback] {
        if (auto v = self.lock(); v && !IsNone(v)) v->GetRunState(callback);
    })};
    UIUtils::Show(Dialogs::CloudAnimDialog(), &args);
    ZRUIAnimationUtil::GetInstance().PlaySceneShowAnimation(wrapper->gameObject.get());
}

void ExpeditionAdventureSceneCtrl::ReadEntryParameter() {
    // Both fields are reset before the early return, so an entry without a JSON parameter does not
    // keep the values of the visit before.
    isFromBattle = false;
    lastKilledBattleId.reset();
    if (!model || !model->objParam.holds<eng::Json>()) return;
    const eng::Json param = model->objParam.get<eng::Json>();
    if (param.is_object()) {
        if (auto it = param.find("isFromBattle"); it != param.end()) isFromBattle = ParameterFlag(*it);
        // The id is stored as text whether it came as a number or a string: 1203 and "1203" both
        // give "1203". A null counts as no battle.
        if (auto it = param.find("battleId"); it != param.end() && !it->is_null()) lastKilledBattleId = ZRJson::ToText(*it);
    }
    // A later show of the same record must not see it again.
    model->objParam = eng::rt::Any();
}

void ExpeditionAdventureSceneCtrl::GetRunState(Done entered) {
    auto self = Self();
    auto fail = [self, entered](const std::string& error) {
        eng::log::error(std::string(kRunStateCmd) + " failed: " + error);
        auto v = self.lock();
        if (!v || IsNone(v)) return;
        // The view change completes so that it can be left at once.
        v->gaveUp = true;
        // Must follow gaveUp: completing the entry can lead to OnShown, which would otherwise ask
        // for the map and start the reset countdown in a view about to be left.
        if (entered) entered();
        v->GiveUp(error);
    };
    RpcClient::inst()->RpcWait(
        kRunStateCmd, eng::Json::object(),
        [self, entered, fail](const eng::Json& reply) {
            auto v = self.lock();
            if (!v || IsNone(v)) return;
            // Only the reading of the reply is guarded. The entry callback runs outside the try,
            // so an exception from it can't reach fail, which would call it a second time.
            try {
                v->OnRunState(reply);
            } catch (const std::exception& e) {
                fail(eng::exception_text(e));
                return;
            }
            if (entered) entered();
        },
        fail);
}

void ExpeditionAdventureSceneCtrl::OnRunState(const eng::Json& reply) {
    if (const eng::Json list = LogicUtils::TryGetListObject(reply, "playerBuffList"); list.is_array()) {
        // Appends without clearing first, and so relies on OnHide having emptied the list. Order
        // and duplicates are kept, and the size of the list is the number RefreshBuffButton shows.
        for (const eng::Json& id : list)
            if (!id.is_null()) buffIdList.push_back(ZRJson::ToText(id));
    } else if (reply.is_object() && reply.contains("playerBuffList")) {
        eng::log::warning("Expedition: \"playerBuffList\" is no list, read as empty");
    }
    if (auto* button = wrapper->Btn_Buff.get()) {
        // Old listeners go first, so a further run state leaves one click handler and one dialog
        // per click.
        button->on_click.remove_all_listeners();
        auto self = Self();
        button->on_click.add_listener([self] {
            if (auto v = self.lock(); v && !IsNone(v)) v->OnClickBuff();
        });
    }
    RefreshBuffButton();

    battleTileInfoDic.clear();
    // Entries that give no record are skipped, and when two entries name the same tile the later
    // one wins.
    if (const eng::Json tiles = LogicUtils::TryGetListObject(reply, "expeditionPlayerTileInfos"); tiles.is_array())
        for (const eng::Json& entry : tiles)
            if (auto record = ExpeditionBattleTileInfo::TryCreate(entry)) battleTileInfoDic[record->TileId()] = record;
    RedDotManager::expedtion().Check();
}

void ExpeditionAdventureSceneCtrl::OnClickBuff() { ExpeditionBuffExhibitionDialogCtrl::Show(buffIdList); }

void ExpeditionAdventureSceneCtrl::OnShown() {
    if (gaveUp) return;
    if (auto footer = Dialogs::MainCityFooterDialog())
        footer->Show(false, wrapper->GO_FootBtnAnchor, FooterToolType::MAIN_CITY, true);
    ShowAdvCurrentMap();
    ShowResetTime();
}

void ExpeditionAdventureSceneCtrl::ShowAdvCurrentMap() {
    auto self = Self();
    auto fail = [self](const std::string& error) {
        eng::log::error(std::string(kMapDataCmd) + " failed: " + error);
        if (auto v = self.lock(); v && !IsNone(v)) v->GiveUp(error);
    };
    RpcClient::inst()->RpcWait(
        kMapDataCmd, eng::Json{{"mapId", std::to_string(kMapId)}},
        [self, fail](const eng::Json& reply) {
            auto v = self.lock();
            if (!v || IsNone(v)) return;
            try {
                v->OnMapData(reply);
            } catch (const std::exception& e) {
                fail(eng::exception_text(e));
            }
        },
        fail);
}

void ExpeditionAdventureSceneCtrl::OnMapData(const eng::Json& reply) {
    // This throw and those of at() for a missing key end in the catch of ShowAdvCurrentMap, which
    // gives up the view. Both parts are looked up before a widget is touched, so a reply lacking
    // either changes nothing on screen.
    if (!reply.is_object()) throw eng::InvalidCastError("Specified cast is not valid.");
    const std::string mapName = LogicUtils::TryGetString(reply.at("mapData"), "mapName");
    const eng::Json& map = reply.at("map");
    if (wrapper->Text_mapName) wrapper->Text_mapName->set_text(mapName);
    if (wrapper->Text_effect) wrapper->Text_effect->set_text(mapName);
    StartCoroutine(PlayEnterEffect(Self()));
    curMapData->Read(map);
    RefreshAdvSceneUI();
    HideCloud();
}

void ExpeditionAdventureSceneCtrl::RefreshAdvSceneUI() {
    auto self = Self();
    auto hook = std::make_shared<TileUnitPostProcess>([self](const std::shared_ptr<TileUnitItem>& unit) {
        if (auto v = self.lock(); v && !IsNone(v)) v->OnMapUnitCreated(unit);
    });
    std::vector<eng::rt::Any> actions{BoxAction([self] {
        if (auto v = self.lock(); v && !IsNone(v)) v->AdvMapLoadFinished();
    })};
    // The order is the contract with the map dialog: map data, then the hook for each unit, then
    // the list of actions for the finished load. The callbacks hold the view weakly, since the
    // dialog may outlive it.
    const eng::rt::Args args{eng::rt::Any::boxed(curMapData, eng::rt::type_of<TilemapData>()),
                             eng::rt::Any::boxed(hook, eng::rt::type_of<TileUnitPostProcess>()),
                             eng::rt::Any::list(eng::rt::type_of<std::vector<ZRCallBackVoid>>(), std::move(actions))};
    UIUtils::Show(Dialogs::TilemapDialog(), &args);
}

void ExpeditionAdventureSceneCtrl::AdvMapLoadFinished() {
    auto battles = Modules::BattleModule();
    // The last battle is closed, with its passed state worked out first, before the tiles get
    // their flows. Only then does the top bar, hidden since OnEnter, appear.
    battles->OnBattleExit(battles->CheckAdvBattlePassed(battles->current));
    ShowBattleTiles();
    if (wrapper->GO_TopContainer) wrapper->GO_TopContainer->set_active(true);
    if (wrapper->GO_MapName) wrapper->GO_MapName->set_active(true);
}

// Shared by three failures: the run state request, the map request and a map the dialog could not
// load.
void ExpeditionAdventureSceneCtrl::GiveUp(const std::string& error) {
    HideCloud();
    AlertManager::ShowMini(error);
    UIRoot::Return();
}

// Static with a weak pointer, so the routine does not keep the view alive over the frame it waits.
// The view is locked again after the wait and may be gone by then.
eng::Routine ExpeditionAdventureSceneCtrl::PlayEnterEffect(std::weak_ptr<ExpeditionAdventureSceneCtrl> self) {
    co_await eng::next_frame();
    auto v = self.lock();
    if (!v || IsNone(v)) co_return;
    auto heads = HeadManager::Instance();
    heads->ShowHeadFrameCommon(nullptr);
    heads->ShowHeadBanner();
    heads->ShowTeamInfo("Adventure");
    if (auto mini = MainSceneMiniChatDialog::Instance()) mini->OpenMiniChat();
    // An earlier fade is ended first, so that two tweens never drive the same text.
    if (v->_mapNameFadeoutTween) v->_mapNameFadeoutTween->kill(true);
    eng::Text* text = v->wrapper ? v->wrapper->Text_effect.get() : nullptr;
    if (!text) co_return;
    v->_mapNameFadeoutTween = FadeOutMapTitle(*text, 1.5f, 3);
}

void ExpeditionAdventureSceneCtrl::ShowResetTime() {
    // This method also runs again from TimeUp, so the old timer is destroyed before a new time is
    // asked for. If the request fails or its reply has no readable time, there is no timer and the
    // label keeps its text.
    if (resetTimer) {
        resetTimer->Destroy();
        resetTimer.reset();
    }
    auto self = Self();
    RpcClient::inst()->Rpc(
        kResetTimeCmd, eng::Json::object(),
        [self](const eng::Json& reply) {
            auto v = self.lock();
            if (!v || IsNone(v)) return;
            int32_t resetTime = 0;
            try {
                resetTime = eng::cs::parse_int32(ZRJson::ToText(reply.at("resetTime")));
            } catch (const std::exception& e) {
                eng::log::warning(std::string(kResetTimeCmd) + ": no reset time, " + eng::exception_text(e));
                return;
            }
            v->resetTimer = std::make_unique<CommonTimerCtrl>(resetTime, v.get());
            v->SetResetLabel(static_cast<int>(v->resetTimer->RemainTime()));
            v->resetTimer->CountDownEverySec = ZRCallBackInt([self](int remaining) {
                if (auto s = self.lock(); s && !IsNone(s)) s->SetResetLabel(remaining);
            });
            // The countdown is still inside its tick: the next one is asked for a frame later.
            v->resetTimer->TimeUp = ZRCallBackVoid([self] {
                // The lambda captures nothing and takes the view as a parameter: a coroutine
                // copies its parameters into its frame, while captures would die with the
                // temporary lambda before the next frame.
                if (auto s = self.lock(); s && !IsNone(s))
                    s->StartCoroutine([](std::weak_ptr<ExpeditionAdventureSceneCtrl> weak) -> eng::Routine {
                        co_await eng::next_frame();
                        if (auto later = weak.lock(); later && !IsNone(later)) later->ShowResetTime();
                    }(self));
            });
        },
        [](const std::string& error) { eng::log::error(std::string(kResetTimeCmd) + " failed: " + error); });
}

void ExpeditionAdventureSceneCtrl::SetResetLabel(int remaining) {
    // Negative remainders are shown as zero, so -1 reads the same as 0.
    if (wrapper && wrapper->Text_ResetTime)
        wrapper->Text_ResetTime->set_text(TimeSystem::ConvertToTime(std::max(remaining, 0)) + LANG(kResetSuffixText));
}

void ExpeditionAdventureSceneCtrl::RefreshBuffButton() {
    if (wrapper->Text_BuffNum) wrapper->Text_BuffNum->set_text(std::to_string(buffIdList.size()));
    auto* button = wrapper->Btn_Buff.get();
    auto* image = button ? button->owner().get<eng::Image>() : nullptr;
    if (!image) return;
    // The image lets go of its gray material before grayMaterial, the owner, is replaced. With at
    // least one buff it stays on the default material; with none it gets a fresh gray one.
    image->material = {};
    if (buffIdList.empty()) {
        grayMaterial = CommonButton::NewGrayMaterial();
        image->material = eng::Ref<eng::Material>(*grayMaterial);
    }
}

void ExpeditionAdventureSceneCtrl::RefreshBuffList(std::vector<std::string> list) {
    buffIdList = std::move(list);
    RefreshBuffButton();
}

void ExpeditionAdventureSceneCtrl::ShowBuffFlgAnim(eng::Vec3 position, std::shared_ptr<SkillInfo> skill) {
    auto fly = Dialogs::FlyEffectController();
    auto* button = wrapper ? wrapper->Btn_Buff.get() : nullptr;
    if (!fly || !button) return;
    // Held as a Ref, so the later callbacks can tell that the button has been destroyed during the
    // flight and skip it.
    eng::Ref<eng::Transform> target(&button->owner().transform());
    fly->Fly(
        position, CardDetailSkillInfoItemCtrl::kPath, 1, target.get(),
        [skill](int, eng::Ref<eng::SceneObject> icon) {
            if (!icon) return;
            if (auto item = HotGameObjectExt::GetHotComponent<CardDetailSkillInfoItemCtrl>(*icon); item && !IsNone(item))
                item->Init(nullptr, nullptr, skill, nullptr, 0, false, false, {});
        },
        [target] {
            if (!target) return;
            // A pulse of 0.2 seconds in all: 0.1 up to 1.2 times the size and 0.1 back to 1.
            auto seq = eng::tween::sequence();
            seq->append(eng::tween::scale(*target, {1.2f, 1.2f, 1.2f}, 0.1f));
            seq->append(eng::tween::scale(*target, {1, 1, 1}, 0.1f));
        },
        [target] {
            if (target) target->set_local_scale({1, 1, 1});
        });
}

void ExpeditionAdventureSceneCtrl::OnConfimSelectCard(const std::string& tileId) {
    // A tile without a record is ignored.
    if (auto it = battleTileInfoDic.find(tileId); it != battleTileInfoDic.end() && it->second) it->second->IsGetAward(true);
}

void ExpeditionAdventureSceneCtrl::OnExit(Done callback) {
    if (auto map = Dialogs::TilemapDialog()) map->onTilemapLoadFailed.RemoveListener(loadFailed_);
    ZRUIAnimationUtil::GetInstance().PlaySceneHideAnimation(wrapper ? wrapper->gameObject.get() : nullptr,
                                                            ZRCallBackVoid([callback] {
                                                                if (callback) callback();
                                                            }));
}

void ExpeditionAdventureSceneCtrl::OnHide() {
    if (resetTimer) {
        // The tick handler is cleared before the timer goes, so no late tick writes to the label.
        resetTimer->CountDownEverySec = {};
        resetTimer.reset();
    }
    if (auto footer = Dialogs::MainCityFooterDialog(); footer && !IsNone(footer)) footer->Hide();
    if (auto mini = MainSceneMiniChatDialog::Instance()) mini->CloseMiniChat();
    // OnRunState appends to the buff list, so without this clearing the next visit would show the
    // old buffs as well.
    battleTileInfoDic.clear();
    buffIdList.clear();
    if (auto map = Dialogs::TilemapDialog(); map && !IsNone(map)) {
        map->Hide();
        map->Unload();
    }
}
