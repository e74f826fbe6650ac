/*
 * Shows the missions of a city level as cards, opens a dialog for a clicked card and asks the
 * server to complete its mission. State comes from two sources: progress from the server's mission
 * map, and names, pictures, costs and awards from the local tables. A click on a card opens the
 * dialog with the card's current data; a successful reply shows the awards, hands the new mission
 * map back to the card and closes the dialog. The card then fills itself again and passes the map
 * on to its own listener. Links between card, dialog and requests are weak, since either side may
 * be gone when an answer arrives.
 */
#include "modes/maincity/MainCityScaleMission.h"

#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "net/RpcClient.h"
#include "player/AwardReceiveDialog.h"
#include "player/AwardResItemCtrl.h"
#include "player/ResCostItem.h"
#include "player/ResourceData.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/EffectUtils.h"
#include "ui/effects/UIEffect.h"
#include "ui/widgets/StyledButtons.h"

namespace {
// Widgets may be missing from a prefab; a missing one is skipped.
void SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->set_text(value);
}

// The award list of an award text; an unreadable text gives none (logged by the reader).
AwardData::List AwardsOf(const std::string& text) {
    // An empty text is a normal "no awards" and returns before the reader, so it logs nothing.
    if (text.empty()) return {};
    return UtilResManager::PreviewAwardByAwardStr(text).value_or(AwardData::List{});
}
}  // namespace

// ---------------------------------------------------------------- record and rows

MainCityMissionCardData MainCityMissionCardData::Parse(int32_t missionId, int32_t needCount, int32_t ownCount,
                                                       int32_t cityLv, bool isPass, bool isCanPass) {
    MainCityMissionCardData d;
    d._missionId = missionId;
    d._needCount = needCount;
    d._ownCount = ownCount;
    d._cityLv = cityLv;
    d._isPass = isPass;
    d._isCanPass = isCanPass;
    return d;
}

// The map is read for five keys only. The city level is not among them, so the caller has to
// supply it.
MainCityMissionCardData MainCityMissionCardData::FromMissionMap(const eng::Json& mission, int32_t cityLv) {
    return Parse(LogicUtils::TryGetInt(mission, "missionId"), LogicUtils::TryGetInt(mission, "need"),
                 LogicUtils::TryGetInt(mission, "own"), cityLv, LogicUtils::TryGetBool(mission, "isPass"),
                 LogicUtils::TryGetBool(mission, "isCanPass"));
}

namespace main_city_scale {
// Null when the table has no such row, after a warning. Callers treat the row as optional and
// carry on with what they have.
ZRSqliteRowPtr MissionRow(int32_t missionId) {
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne(kMissionTable, "id", std::to_string(missionId));
    if (!row) eng::log::warning(std::string(kMissionTable) + " has no row " + std::to_string(missionId));
    return row;
}

ZRSqliteRowPtr LevelRow(int32_t cityLv) {
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne(kLevelTable, "main_city_lv", std::to_string(cityLv));
    if (!row) eng::log::warning(std::string(kLevelTable) + " has no row for city level " + std::to_string(cityLv));
    return row;
}

// Builds the texture path from the level's row: a value of "city3" becomes "Main/city3.png".
// Without the row or the column the result is empty, which callers must take as "load nothing".
std::string LevelPicture(int32_t cityLv) {
    ZRSqliteRowPtr row = LevelRow(cityLv);
    const std::string* img = row ? row->Find("main_city_img") : nullptr;
    return img ? "Main/" + *img + ".png" : std::string();
}

// Null both for an empty reference and for a button of another class, so one test of the result
// covers the two cases.
ZrCommonButton* CommonButton(const eng::Ref<eng::Button>& button) { return dynamic_cast<ZrCommonButton*>(button.get()); }

// Adds items without removing earlier ones, so a second call on the same parent would append to
// the first list.
void ShowAwardItems(eng::SceneObject* parent, const AwardData::List& awards) {
    if (!parent) return;
    for (const auto& award : awards) AwardResItemCtrl::Show(&parent->transform(), award, true, {}, false, true, true, {});
}
}  // namespace main_city_scale

// ---------------------------------------------------------------- card

void MainCityMissionCardCtrl::RegisterMembers(eng::rt::ClassBuilder<MainCityMissionCardCtrl>& c) {
    c.field("missionNameText", &MainCityMissionCardCtrl::missionNameText);
    c.field("missionImg", &MainCityMissionCardCtrl::missionImg);
    c.field("missionInfoImg", &MainCityMissionCardCtrl::missionInfoImg);
    c.field("needCountText", &MainCityMissionCardCtrl::needCountText);
    c.field("ownCountTextOK", &MainCityMissionCardCtrl::ownCountTextOK);
    c.field("ownCountTextNO", &MainCityMissionCardCtrl::ownCountTextNO);
    c.field("ownTextOk", &MainCityMissionCardCtrl::ownTextOk);
    c.field("ownTextNo", &MainCityMissionCardCtrl::ownTextNo);
    c.field("doneMissionGo", &MainCityMissionCardCtrl::doneMissionGo);
    c.field("redPoint", &MainCityMissionCardCtrl::redPoint);
    c.field("MissionBack", &MainCityMissionCardCtrl::MissionBack);
    c.field("BgOnClick", &MainCityMissionCardCtrl::BgOnClick);
    c.field("birthAni", &MainCityMissionCardCtrl::birthAni);
}

std::shared_ptr<MainCityMissionCardCtrl> MainCityMissionCardCtrl::Show(eng::SceneObject& parent,
                                                                       const MainCityMissionCardData& data) {
    auto card = LogicUtils::AddHotChild<MainCityMissionCardCtrl>(&parent.transform(), kPath);
    if (card) card->Init(data);
    return card;
}

// Runs at creation and again after each accepted refresh, so whatever depends on progress is set
// in both directions, shown or hidden, and never only switched on.
void MainCityMissionCardCtrl::Init(const MainCityMissionCardData& data) {
    _data = data;
    UIUtils::SetShown(redPoint, _data.IsCompletable());
    SetText(needCountText, "/" + std::to_string(_data._needCount));
    // Only one of the two count labels is written, and the object for the other state is hidden.
    // With 3 of 5 the "NO" label reads "3"; with 5 of 5 the "OK" label reads "5"; the need label
    // shows "/5" in both cases.
    const bool reached = _data._ownCount == _data._needCount;
    SetText(reached ? ownCountTextOK : ownCountTextNO, std::to_string(_data._ownCount));
    UIUtils::SetShown(ownTextOk, reached);
    UIUtils::SetShown(ownTextNo, !reached);
    // Without a table row the name and pictures stay as they were; progress and the click still
    // work.
    if (ZRSqliteRowPtr row = main_city_scale::MissionRow(_data._missionId)) {
        if (const std::string* name = row->Find("mission_short_name")) SetText(missionNameText, *name);
        if (const std::string* img = row->Find("mission_img"))
            ZRResourcesHelper::LoadSpriteToImage(missionImg.get(), main_city_scale::kAtlas, *img);
        if (const std::string* img = row->Find("mission_info_img"))
            ZRResourcesHelper::LoadSpriteToImage(missionInfoImg.get(), main_city_scale::kAtlas, *img);
    }
    UIUtils::SetShown(doneMissionGo, _data._isPass);
    addActionToBtn();
}

void MainCityMissionCardCtrl::addActionToBtn() {
    if (!BgOnClick) return;
    // Init calls this on every refresh; without the removal listeners would pile up and one click
    // would open several dialogs.
    BgOnClick->on_click.remove_all_listeners();
    // The listener sits on a button that belongs to the card, so a strong pointer here would let
    // the card keep itself alive.
    std::weak_ptr<MainCityMissionCardCtrl> self = std::static_pointer_cast<MainCityMissionCardCtrl>(shared_from_this());
    BgOnClick->on_click.add_listener([self] {
        auto card = self.lock();
        if (!card || IsNone(card)) return;
        // _data is read at the moment of the click, so the dialog gets the state of the latest
        // refresh and not that of the wiring.
        auto dialog = MainCityScaleMissionAlartCtrl::Show(card->_data);
        if (!dialog) return;
        // The dialog is attached to the default panel, not to the card, and can outlive it; hence
        // the second weak check.
        dialog->setCallBack([self](const eng::Json& obj) {
            if (auto c = self.lock(); c && !IsNone(c)) c->RefreshByObj(obj);
        });
    });
}

// Makes a card display-only. It has to come after Init, which wires the click and sets the red
// point again; a later refresh would likewise restore both.
void MainCityMissionCardCtrl::RemoveMissionCardClickAction() {
    if (BgOnClick) BgOnClick->on_click.remove_all_listeners();
    UIUtils::SetShown(redPoint, false);
}

// Takes over the mission map from a successful reply. The new record is read completely before the
// card is touched, so a map that cannot be read leaves both data and display unchanged, and the
// listener is not told.
void MainCityMissionCardCtrl::RefreshByObj(const eng::Json& obj) {
    if (!obj.is_object()) {
        eng::log::error("mission " + std::to_string(_data._missionId) +
                        ": the reply holds no mission map; the card is kept as it was");
        return;
    }
    MainCityMissionCardData next;
    try {
        // The map carries no level, so the card keeps its own.
        next = MainCityMissionCardData::FromMissionMap(obj, _data._cityLv);
    } catch (const std::exception& e) {
        eng::log::error("mission " + std::to_string(_data._missionId) + ": " + eng::exception_text(e));
        return;
    }
    // The card is brought up to date first, so the listener already finds the new state when it
    // receives the raw map.
    Init(next);
    if (_setUpdateMissionDataCallBack) _setUpdateMissionDataCallBack(obj);
}

// Prepares the turn: the animator is switched off and the card's back is shown until startTurning
// is called.
void MainCityMissionCardCtrl::turnSetting() {
    if (birthAni) birthAni->set_enabled(false);
    UIUtils::SetShown(MissionBack, true);
}

void MainCityMissionCardCtrl::startTurning() {
    if (!birthAni) return;
    // Undoes the switch-off in turnSetting before the state is played.
    birthAni->set_enabled(true);
    birthAni->play(std::string(kTurnState));
}

// ---------------------------------------------------------------- empty slot

void MainCityMissionBgCtrl::RegisterMembers(eng::rt::ClassBuilder<MainCityMissionBgCtrl>& c) {
    c.field("RawImgBg", &MainCityMissionBgCtrl::RawImgBg);
    c.method("Play", &MainCityMissionBgCtrl::Play);
}

std::shared_ptr<MainCityMissionBgCtrl> MainCityMissionBgCtrl::showMissionBg(eng::SceneObject& parent) {
    auto bg = LogicUtils::AddHotChild<MainCityMissionBgCtrl>(&parent.transform(), kPath);
    if (bg) bg->init();
    return bg;
}

// Reuses a streamer effect that is already on the picture and adds one only if there is none, so a
// repeated init does not stack effects. LoopType::Once is set in either case. Without a picture
// paletteEffects stays empty and Play does nothing.
void MainCityMissionBgCtrl::init() {
    if (!RawImgBg) return;
    auto* effect = RawImgBg->get<UIEffect::StreamerEffect>();
    if (!effect) effect = &RawImgBg->add<UIEffect::StreamerEffect>();
    effect->loopType = UIEffect::LoopType::Once;
    paletteEffects = eng::Ref<UIEffect::StreamerEffect>(effect);
}

void MainCityMissionBgCtrl::Play() {
    if (paletteEffects) paletteEffects->Play();
}

// ---------------------------------------------------------------- mission dialog

void MainCityScaleMissionAlartCtrl::RegisterMembers(eng::rt::ClassBuilder<MainCityScaleMissionAlartCtrl>& c) {
    c.field("Bg", &MainCityScaleMissionAlartCtrl::Bg);
    c.field("CardGo", &MainCityScaleMissionAlartCtrl::CardGo);
    c.field("info", &MainCityScaleMissionAlartCtrl::info);
    c.field("slider", &MainCityScaleMissionAlartCtrl::slider);
    c.field("needT", &MainCityScaleMissionAlartCtrl::needT);
    c.field("ownOkT", &MainCityScaleMissionAlartCtrl::ownOkT);
    c.field("ownNoT", &MainCityScaleMissionAlartCtrl::ownNoT);
    c.field("OwnOkGO", &MainCityScaleMissionAlartCtrl::OwnOkGO);
    c.field("OwnNOGo", &MainCityScaleMissionAlartCtrl::OwnNOGo);
    c.field("CostGo", &MainCityScaleMissionAlartCtrl::CostGo);
    c.field("AwardGo", &MainCityScaleMissionAlartCtrl::AwardGo);
    c.field("BuildBtnGo", &MainCityScaleMissionAlartCtrl::BuildBtnGo);
    c.field("BuildBtnCtrl", &MainCityScaleMissionAlartCtrl::BuildBtnCtrl);
    c.field("GetAwardBtnGo", &MainCityScaleMissionAlartCtrl::GetAwardBtnGo);
    c.field("GetAwardBtnCtrl", &MainCityScaleMissionAlartCtrl::GetAwardBtnCtrl);
    c.field("GetMission", &MainCityScaleMissionAlartCtrl::GetMission);
    c.field("CloseBtn", &MainCityScaleMissionAlartCtrl::CloseBtn);
    c.method("OnClickDoMission", &MainCityScaleMissionAlartCtrl::OnClickDoMission);
    c.method("OnClickClose", &MainCityScaleMissionAlartCtrl::OnClickClose);
}

std::shared_ptr<MainCityScaleMissionAlartCtrl> MainCityScaleMissionAlartCtrl::Show(const MainCityMissionCardData& data) {
    auto dialog = LogicUtils::AddHotChild<MainCityScaleMissionAlartCtrl>(UIRootCtrl::DefaultPanel(), kPath);
    if (dialog) dialog->Init(data);
    return dialog;
}

// Fills the dialog from the mission record and the table row. It wires the buttons first, then
// shows a copy of the card, then picks the controls for the mission's state, and last fills
// progress and awards.
void MainCityScaleMissionAlartCtrl::Init(const MainCityMissionCardData& data) {
    _data = data;
    auto self = std::static_pointer_cast<MainCityScaleMissionAlartCtrl>(shared_from_this());
    // Old listeners are cleared before wiring, so that one click leads to one call.
    for (const auto& button : {BuildBtnCtrl, GetAwardBtnCtrl})
        if (button) button->on_click.remove_all_listeners();
    if (CloseBtn) CloseBtn->on_click.remove_all_listeners();
    main_city_scale::WireClick(BuildBtnCtrl, self, &MainCityScaleMissionAlartCtrl::OnClickDoMission);
    // Building and collecting an award share one handler; the same command serves both kinds of
    // mission.
    main_city_scale::WireClick(GetAwardBtnCtrl, self, &MainCityScaleMissionAlartCtrl::OnClickDoMission);
    main_city_scale::WireClick(CloseBtn, self, &MainCityScaleMissionAlartCtrl::OnClickClose);
    EffectUtils::ShowBlurEffect(gameObject.get(), Bg.get());
    if (CardGo) {
        // An ordinary card, built from the same record, serves as the picture. Its click is
        // removed below, as it would otherwise open another dialog on top of this one.
        cardCopy = MainCityMissionCardCtrl::Show(*CardGo, _data);
        if (cardCopy) {
            cardCopy->gameObject->transform().set_local_rotation(eng::Quat::identity());
            cardCopy->RemoveMissionCardClickAction();
        }
    }
    // These defaults stay when the row or a column is missing or the type is not a number, so the
    // dialog still opens, with empty cost and award lists.
    int32_t missionType = 0;
    std::string buildingCost, missionAward;
    if (ZRSqliteRowPtr row = main_city_scale::MissionRow(_data._missionId)) {
        if (const std::string* tips = row->Find("mission_tips")) SetText(info, *tips);
        try {
            if (const std::string* type = row->Find("mission_type")) missionType = eng::cs::parse_int32(*type);
        } catch (const std::exception& e) {
            eng::log::error("mission " + std::to_string(_data._missionId) + " mission_type: " + eng::exception_text(e));
        }
        if (const std::string* cost = row->Find("building_cost")) buildingCost = *cost;
        if (const std::string* award = row->Find("mission_award")) missionAward = *award;
    }
    // A passed mission shows only the GetMission mark. Otherwise exactly one button object is
    // shown: the build button, with its cost items, for a Build mission, and the award button for
    // any other type.
    if (_data._isPass) {
        UIUtils::SetShown(GetMission, true);
        UIUtils::SetShown(BuildBtnGo, false);
        UIUtils::SetShown(GetAwardBtnGo, false);
    } else {
        UIUtils::SetShown(GetMission, false);
        const bool build = missionType == static_cast<int32_t>(MainCityMissionType::Build);
        if (build && CostGo)
            for (const auto& cost : AwardsOf(buildingCost))
                ResCostItem::Show(&CostGo->transform(), *cost, false, true, true, true);
        UIUtils::SetShown(BuildBtnGo, build);
        UIUtils::SetShown(GetAwardBtnGo, !build);
        // Both buttons are disabled although only one is visible, which saves repeating the choice
        // above. A button that is not a ZrCommonButton is passed over here; OnClickDoMission
        // checks _isCanPass itself.
        if (!_data.IsCompletable()) {
            for (const auto& button : {BuildBtnCtrl, GetAwardBtnCtrl})
                if (ZrCommonButton* common = main_city_scale::CommonButton(button)) common->DisableButton();
        }
    }
    SetText(needT, "/" + std::to_string(_data._needCount));
    // The casts keep the fraction: 3 of 5 gives 0.6, where integer division would give 0.
    if (slider) slider->set_value(static_cast<float>(_data._ownCount) / static_cast<float>(_data._needCount));
    const bool reached = _data._ownCount == _data._needCount;
    SetText(reached ? ownOkT : ownNoT, std::to_string(_data._ownCount));
    UIUtils::SetShown(OwnOkGO, reached);
    UIUtils::SetShown(OwnNOGo, !reached);
    // Filled in every state, so a passed mission still shows what it awarded.
    main_city_scale::ShowAwardItems(AwardGo.get(), AwardsOf(missionAward));
}

// Sends the mission's level and id to the server. Nothing changes locally until the reply arrives:
// a failed request is logged and shown as an alert, and the dialog stays open for another try.
void MainCityScaleMissionAlartCtrl::OnClickDoMission() {
    if (!_data._isCanPass) return;
    auto* rpc = RpcClient::inst();
    if (!rpc) return;
    // Held weakly because the dialog can be closed while the request is under way; a reply that
    // comes after that is dropped.
    std::weak_ptr<MainCityScaleMissionAlartCtrl> self =
        std::static_pointer_cast<MainCityScaleMissionAlartCtrl>(shared_from_this());
    rpc->RpcWait(
        main_city_scale::kDoMissionCmd, {{"cityLv", _data._cityLv}, {"missionId", _data._missionId}},
        [self](const eng::Json& reply) {
            if (auto s = self.lock(); s && !IsNone(s)) s->OnDoMissionReply(reply);
        },
        [](const std::string& error) {
            eng::log::error(std::string(main_city_scale::kDoMissionCmd) + " failed: " + error);
            AlertManager::Show(error);
        });
}

void MainCityScaleMissionAlartCtrl::OnDoMissionReply(const eng::Json& reply) {
    // A reply can arrive normally and still carry the state "err"; then nothing is awarded and the
    // dialog stays open.
    if (LogicUtils::TryGetString(reply, "state") == "err") return;
    AwardData::List awards = AwardsOf(LogicUtils::TryGetString(reply, "missionAward"));
    AwardReceiveDialog::Show(HotBehaviour::LANG(kAwardTitle), awards, false);
    // The card is refreshed before the dialog hides. If MissionData is not an object, RefreshByObj
    // logs that and keeps the card as it was.
    if (RefreshCardCallObj) RefreshCardCallObj(LogicUtils::TryGetObject(reply, "MissionData"));
    HideDialog();
}

void MainCityScaleMissionAlartCtrl::OnClickClose() { HideDialog(); }

// ---------------------------------------------------------------- level row of the preview

void MainCityScaleAwardItemCtrl::RegisterMembers(eng::rt::ClassBuilder<MainCityScaleAwardItemCtrl>& c) {
    c.field("MainCityImg", &MainCityScaleAwardItemCtrl::MainCityImg);
    c.field("CityName", &MainCityScaleAwardItemCtrl::CityName);
    c.field("AwardGo", &MainCityScaleAwardItemCtrl::AwardGo);
}

// Returns the filled row, or null when the prefab could not be added. The awards arrive already
// parsed, unlike in the mission dialog, which reads them from text.
std::shared_ptr<MainCityScaleAwardItemCtrl> MainCityScaleAwardItemCtrl::Show(eng::SceneObject& parent, int32_t cityLv,
                                                                             const std::string& cityName,
                                                                             const AwardData::List& awardList) {
    auto item = LogicUtils::AddHotChild<MainCityScaleAwardItemCtrl>(&parent.transform(), kPath);
    if (item) item->Init(cityLv, cityName, awardList);
    return item;
}

void MainCityScaleAwardItemCtrl::Init(int32_t cityLv, const std::string& cityName, const AwardData::List& awardList) {
    const std::string picture = main_city_scale::LevelPicture(cityLv);
    // A level without a picture keeps the image of the prefab; name and awards are filled
    // regardless.
    if (!picture.empty()) ZRResourcesHelper::LoadTextureToRawImage(MainCityImg.get(), picture);
    SetText(CityName, cityName);
    main_city_scale::ShowAwardItems(AwardGo.get(), awardList);
}
