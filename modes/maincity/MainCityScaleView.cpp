/*
 * Drives the city-level screen: the view creates the scene object, and the scene controller fills
 * it from configuration rows and the server's scale reply. The reply sets curCityLv, the city's
 * level, and calcuCityLv, the level on display; the arrows move only the second, and the picture,
 * the award box and the hint text depend on how the two compare. Mission records feed the slider,
 * the level-up button and isCanUpCity, and a card's update goes through the same count. A level-up
 * reply plays an effect, redraws the whole screen and then turns the new cards one by one.
 * Configuration must be read before a reply is drawn.
 */
#include "modes/maincity/MainCityScaleView.h"

#include <algorithm>

#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/rect.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "modes/maincity/MainCityBuildingInfoDlg.h"
#include "net/RpcClient.h"
#include "player/AwardReceiveDialog.h"
#include "player/HeadBannerCtrl.h"
#include "player/HeadManager.h"
#include "player/ResourceData.h"
#include "presentation/audio/AudioManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/UIEffect.h"
#include "ui/widgets/StyledButtons.h"

namespace {
using main_city_scale::kToastSeconds;

// Counts the ids in a comma-separated cell: "11,12,13" gives 3. An absent or empty cell returns 0
// before the split, so the result does not depend on how Explode treats empty text.
int32_t CountIds(const ZRSqliteRow& row, const char* column) {
    const std::string* cell = row.Find(column);
    if (!cell || cell->empty()) return 0;
    return static_cast<int32_t>(LogicUtils::Explode(*cell, ",").size());
}

void Toast(int lang) { AlertManager::ShowMini(HotBehaviour::LANG(lang), kToastSeconds); }

void RequestFailed(const char* cmd, const std::string& error) {
    eng::log::error(std::string(cmd) + " failed: " + error);
    AlertManager::Show(error);
}
}  // namespace

// ---------------------------------------------------------------- view

void MainCityScaleView::RegisterMembers(eng::rt::ClassBuilder<MainCityScaleView>& c) {
    c.static_field("Command", &MainCityScaleView::Command);
}

void MainCityScaleView::OnEnter(Done callback) {
    eng::Ref<eng::SceneObject> scene = UIUtils::CreateGameObject(&gameObject->transform(), kScenePath);
    if (scene) {
        if (auto* rect = scene->get<eng::LayoutRect>()) rect->set_size_delta({0, 0});
        // navParam has to be set before OnSceneCreated, which starts the first request straight
        // away.
        wrapper = HotGameObjectExt::RequireHotComponent<MainCityScaleSceneCtrl>(*scene);
        wrapper->navParam = model ? model->objParam : eng::rt::Any();
        wrapper->OnSceneCreated();
    } else {
        eng::log::error(std::string("MainCityScaleView: no scene ") + kScenePath);
    }
    // Runs even when the scene could not be created, so whoever waits for the entry to finish is
    // not left waiting.
    if (callback) callback();
}

void MainCityScaleView::OnShown() {
    if (wrapper && !IsNone(wrapper)) wrapper->OnSceneForwarded();
}

void MainCityScaleView::OnExit(Done callback) {
    if (callback) callback();
}

// ---------------------------------------------------------------- scene: entry and configuration

void MainCityScaleSceneCtrl::RegisterMembers(eng::rt::ClassBuilder<MainCityScaleSceneCtrl>& c) {
    // The strings repeat the member names letter for letter, odd spellings included. Anything that
    // finds a member by its string needs the same spelling, so a rename has to be made on both
    // sides.
    c.field("MissionSlider", &MainCityScaleSceneCtrl::MissionSlider);
    c.field("MisionProcessText", &MainCityScaleSceneCtrl::MisionProcessText);
    c.field("MainCityImg", &MainCityScaleSceneCtrl::MainCityImg);
    c.field("MainCityObj", &MainCityScaleSceneCtrl::MainCityObj);
    c.field("MainCityLvName", &MainCityScaleSceneCtrl::MainCityLvName);
    c.field("GrowMissionGo", &MainCityScaleSceneCtrl::GrowMissionGo);
    c.field("BuildMissionGo", &MainCityScaleSceneCtrl::BuildMissionGo);
    c.field("SliderAndBtnConnect", &MainCityScaleSceneCtrl::SliderAndBtnConnect);
    c.field("LeftBtn", &MainCityScaleSceneCtrl::LeftBtn);
    c.field("RightBtn", &MainCityScaleSceneCtrl::RightBtn);
    c.field("AwardBox", &MainCityScaleSceneCtrl::AwardBox);
    c.field("AwardBoxImg", &MainCityScaleSceneCtrl::AwardBoxImg);
    c.field("AwardBoxBtn", &MainCityScaleSceneCtrl::AwardBoxBtn);
    c.field("AwardBoxTips", &MainCityScaleSceneCtrl::AwardBoxTips);
    c.field("UpLvBtn", &MainCityScaleSceneCtrl::UpLvBtn);
    c.field("TextTips", &MainCityScaleSceneCtrl::TextTips);
    c.field("PreviewAllLvAwardBtn", &MainCityScaleSceneCtrl::PreviewAllLvAwardBtn);
    c.method("onclickLift", &MainCityScaleSceneCtrl::onclickLift);
    c.method("onclickRight", &MainCityScaleSceneCtrl::onclickRight);
    c.method("OnClickUpCity", &MainCityScaleSceneCtrl::OnClickUpCity);
    c.method("onclickPreviewAllLVAward", &MainCityScaleSceneCtrl::onclickPreviewAllLVAward);
}

// The local Tag type keeps this callback's storage apart from other reset_static values of the
// same function type. The result is a reference, so outside code can assign the callback and
// OnUpCityReply sees the assignment.
std::function<void(int32_t)>& MainCityScaleSceneCtrl::MainCityUpgradeCb() {
    struct Tag;
    return eng::reset_static<std::function<void(int32_t)>, Tag>();
}

// Replies and click listeners hold this weak form, so a pending request or a button does not keep
// a closed screen alive. Each of them locks it again before touching the screen.
std::weak_ptr<MainCityScaleSceneCtrl> MainCityScaleSceneCtrl::Self() {
    return std::static_pointer_cast<MainCityScaleSceneCtrl>(shared_from_this());
}

void MainCityScaleSceneCtrl::OnCreate() {
    auto self = std::static_pointer_cast<MainCityScaleSceneCtrl>(shared_from_this());
    // LeftBtn and RightBtn are held as scene objects because RefreshBtn shows and hides them
    // whole, so their button component has to be looked up here. The other two buttons are held as
    // components already.
    const auto buttonOf = [](const eng::Ref<eng::SceneObject>& go) {
        return eng::Ref<eng::Button>(go ? go->get<eng::Button>() : nullptr);
    };
    main_city_scale::WireClick(buttonOf(LeftBtn), self, &MainCityScaleSceneCtrl::onclickLift);
    main_city_scale::WireClick(buttonOf(RightBtn), self, &MainCityScaleSceneCtrl::onclickRight);
    main_city_scale::WireClick(UpLvBtn, self, &MainCityScaleSceneCtrl::OnClickUpCity);
    main_city_scale::WireClick(PreviewAllLvAwardBtn, self, &MainCityScaleSceneCtrl::onclickPreviewAllLVAward);
}

void MainCityScaleSceneCtrl::OnSceneCreated() { inScene(); }

void MainCityScaleSceneCtrl::inScene() {
    // Comes before the request because drawing the reply needs the level names, the mission totals
    // and LVinfosCount.
    ReadLvConfigs();
    if (MainCityImg) {
        eng::SceneObject& picture = MainCityImg->owner();
        // Reuses an effect already on the picture and adds one only when there is none, so
        // entering again does not stack a second effect on the same object.
        auto* effect = picture.get<UIEffect::PaletteEffect>();
        if (!effect) effect = &picture.add<UIEffect::PaletteEffect>();
        MainCityImgEffects = eng::Ref<UIEffect::PaletteEffect>(effect);
    }
    auto* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<MainCityScaleSceneCtrl> self = Self();
    rpc->RpcWait(
        kInfoCmd, nullptr,
        [self](const eng::Json& reply) {
            if (auto s = self.lock(); s && !IsNone(s)) s->RefreshScenenUIMain(reply, false);
        },
        [](const std::string& error) { AlertManager::ShowMini(error, kToastSeconds); });
}

void MainCityScaleSceneCtrl::OnSceneForwarded() {
    // The banner is made at login; a screen shown without it has no banner steps.
    auto heads = HeadBannerCtrl::inst() ? HeadManager::Instance() : nullptr;
    if (!heads) return;
    heads->ShowHeadFrameCommon(nullptr);
    heads->ShowSceneTitle(std::string(MainCityScaleView::Command));
}

void MainCityScaleSceneCtrl::ReadLvConfigs() {
    ZRSqliteTable rows = ZRSqlite::inst().CacheQuery(main_city_scale::kLevelTable);
    // The arrows and RefreshBtn take this row count as the highest level, so the table's levels
    // need to run from 1 without gaps. Rows skipped below for an unreadable level are still
    // counted.
    LVinfosCount = rows ? static_cast<int32_t>(rows->size()) : 0;
    dicLvToName.clear();
    dicLvToMissionCount.clear();
    if (!rows) return;
    for (const ZRSqliteRowPtr& row : *rows) {
        std::string level;
        try {
            // Parsing and printing again gives the key the same form as the std::to_string(lv)
            // used by the lookups: a cell of "03" is stored under "3". An unreadable level costs
            // only its own row.
            level = std::to_string(eng::cs::parse_int32((*row)["main_city_lv"]));
        } catch (const std::exception& e) {
            eng::log::error(std::string(main_city_scale::kLevelTable) + " row: " + eng::exception_text(e));
            continue;
        }
        const std::string* name = row->Find("city_name");
        dicLvToName[level] = name ? *name : std::string();
        // A level's mission total is the sum of both lists: three grow ids and one build id give
        // 4.
        dicLvToMissionCount[level] = CountIds(*row, "grow_mission") + CountIds(*row, "build_mission");
    }
}

// ---------------------------------------------------------------- the scale reply and the cards

void MainCityScaleSceneCtrl::RefreshScenenUIMain(const eng::Json& rst, bool isMissionBorn) {
    // Works on a copy, so a reply that is not an object can be replaced by an empty one and the
    // remaining steps still run on it.
    eng::Json reply = rst;
    if (!reply.is_object()) {
        eng::log::warning("error");
        reply = eng::Json::object();
    }
    try {
        // Puts the display back on the city's own level, whichever level the arrows had reached.
        // It has to happen before the cards are built, since every mission record takes curCityLv
        // as its level.
        curCityLv = calcuCityLv = LogicUtils::TryGetInt(reply, "cityLv");
        isPass = LogicUtils::TryGetBool(reply, "isPass");
        isGetAward = LogicUtils::TryGetBool(reply, "isGetAward");
        // Levels listed here overwrite their entry in dicCityLvAwrd; levels not listed keep what
        // an earlier reply or a claim recorded, because the record is not cleared first.
        const eng::Json awards = LogicUtils::TryGetObject(reply, "awardInfos");
        if (awards.is_object())
            for (const auto& [level, taken] : awards.items())
                dicCityLvAwrd.Set(level, taken.is_boolean() ? taken.get<bool>() : LogicUtils::TryGetBool(awards, level));
        RefrashCardMission(LogicUtils::TryGetListObject(reply, "reInfo"), isMissionBorn);
    } catch (const std::exception& e) {
        // A malformed value ends the reading; what was read so far stays.
        eng::log::error(std::string(kInfoCmd) + " reply: " + eng::exception_text(e));
    }
    // These steps stand outside the try block so the screen is drawn even after a malformed value.
    // RefreshCityInfo counts once more, this time against the configured total, and that second
    // result is what stays on the slider.
    CountProgress(dicMissionIdToData.Count());
    RefreshCityInfo(curCityLv, LOR::raight);
    RefreshBtn();
}

// Rebuilds both columns and the mission records from nothing. A mission type of 0 ends the whole
// rebuild: the missions before it keep their records and cards, and the empty slots get no
// background. With isMissionBorn the cards are also prepared for turning and collected for
// DoTurnMissionCard.
void MainCityScaleSceneCtrl::RefrashCardMission(const eng::Json& MissionList, bool isMissionBorn) {
    for (const auto& column : {BuildMissionGo, GrowMissionGo})
        if (column) LogicUtils::ClearAllOldContents(column->transform(), true);
    dicMissionIdToData = {};
    missionCardList.clear();
    int used[2] = {0, 0};  // build, grow
    std::weak_ptr<MainCityScaleSceneCtrl> self = Self();
    if (MissionList.is_array()) {
        for (const eng::Json& mission : MissionList) {
            const int32_t type = LogicUtils::TryGetInt(mission, "missionType");
            if (type == static_cast<int32_t>(MainCityMissionType::err)) {
                AlertManager::ShowMini(kMissionTypeErr, kToastSeconds);
                return;
            }
            const MainCityMissionCardData data = MainCityMissionCardData::FromMissionMap(mission, curCityLv);
            // Recorded before the column and the card are checked, so progress counts the mission
            // even when nothing can be shown for it.
            dicMissionIdToData.Set(data._missionId, data);
            const bool build = type == static_cast<int32_t>(MainCityMissionType::Build);
            eng::Ref<eng::SceneObject> column = build ? BuildMissionGo : GrowMissionGo;
            if (!column) continue;
            auto card = MainCityMissionCardCtrl::Show(*column, data);
            // Counted whether or not the card could be made, so a failed card leaves its slot bare
            // instead of getting an empty-slot background.
            ++used[build ? 0 : 1];
            if (!card) continue;
            // The card calls this after it has redrawn itself from a new mission map, which keeps
            // the slider and the level-up button in step with it. The weak pointer matters because
            // the card belongs to the screen it would otherwise hold.
            card->setUpdateMissionDataCallBack([self](const eng::Json& obj) {
                if (auto s = self.lock(); s && !IsNone(s)) s->UpdateMissionData(obj);
            });
            if (isMissionBorn) {
                card->turnSetting();
                missionCardList.push_back(card);
            }
        }
    }
    // Same order as `used`: index 0 is build, 1 is grow. A column with 2 missions gets backgrounds
    // from slot 2 up to kSlotsPerColumn - 1.
    const eng::Ref<eng::SceneObject> columns[2] = {BuildMissionGo, GrowMissionGo};
    for (int i = 0; i < 2; ++i)
        if (columns[i])
            for (int slot = used[i]; slot < kSlotsPerColumn; ++slot) MainCityMissionBgCtrl::showMissionBg(*columns[i]);
}

// ---------------------------------------------------------------- progress

void MainCityScaleSceneCtrl::ReCalculateCurCityLvSliderVale() {
    totalPassMission = 0;
    for (const auto& [id, data] : dicMissionIdToData)
        if (data._isPass) ++totalPassMission;
}

void MainCityScaleSceneCtrl::ReSetSilerValue(int32_t passMission, int32_t totalMission) {
    // Both counts become floats before the division; as integers, 3 of 4 would give 0 instead of
    // 0.75. The text for that case shows the 3 in red before "/4", and green is used only when the
    // two counts are equal.
    if (MissionSlider) MissionSlider->set_value(static_cast<float>(passMission) / static_cast<float>(totalMission));
    if (!MisionProcessText) return;
    MisionProcessText->set_text(HotBehaviour::LANG(1268) +
                                (passMission == totalMission ? ":<color=#3F9D0D>" : ":<color=#FF0000>") +
                                std::to_string(passMission) + "</color>/" + std::to_string(totalMission));
}

void MainCityScaleSceneCtrl::RefreshUpLvBtn(int32_t passMission, int32_t totalMission) {
    ZrCommonButton* button = main_city_scale::CommonButton(UpLvBtn);
    if (!button) return;
    if (passMission == totalMission) button->EnableButton();
    else button->DisableButton();
}

// Compares with the number of missions held from the server, not with the total the slider was
// drawn with. It relies on ReCalculateCurCityLvSliderVale having refreshed totalPassMission.
void MainCityScaleSceneCtrl::CalcuIsCanUpCity() { isCanUpCity = totalPassMission == dicMissionIdToData.Count(); }

// The recount comes first because the three steps after it read totalPassMission. `total` reaches
// only the slider and the button. With 4 missions held, 3 passed and a total of 4, the slider
// stands at 0.75, the button is disabled and isCanUpCity is false.
void MainCityScaleSceneCtrl::CountProgress(int32_t total) {
    ReCalculateCurCityLvSliderVale();
    ReSetSilerValue(totalPassMission, total);
    RefreshUpLvBtn(totalPassMission, total);
    CalcuIsCanUpCity();
}

// ---------------------------------------------------------------- the level on display

void MainCityScaleSceneCtrl::RefreshCityInfo(int32_t lv, LOR lor) {
    const std::string key = std::to_string(lv);
    const bool current = lv == curCityLv;
    UIUtils::SetShown(SliderAndBtnConnect, current);
    if (current) {
        const auto count = dicLvToMissionCount.find(key);
        CountProgress(count != dicLvToMissionCount.end() ? count->second : 0);
    }
    const auto name = dicLvToName.find(key);
    if (name == dicLvToName.end())
        eng::log::warning(std::string(main_city_scale::kLevelTable) + " has no row for city level " + key);
    if (MainCityLvName) MainCityLvName->set_text(name != dicLvToName.end() ? name->second : std::string());
    if (lor == LOR::left) CityBgLToR(lv);
    else CityBgRToL(lv);
}

// Ends a slide still in progress before placing the picture; otherwise quick taps on the arrows
// would leave two tweens pulling at the same x. Only x and y are replaced, z is kept, and the new
// picture is requested before the movement starts.
void MainCityScaleSceneCtrl::SlideFrom(float x, int32_t lv) {
    if (_slide) _slide->kill();
    _slide.reset();
    if (MainCityObj) MainCityObj->transform().set_local_position({x, kSlideY, MainCityObj->transform().local_position().z});
    RefreshCityImg(lv);
    if (MainCityObj) _slide = eng::tween::move_local_x(MainCityObj->transform(), kSlideToX, kSlideSeconds);
}

void MainCityScaleSceneCtrl::CityBgRToL(int32_t lv) { SlideFrom(kSlideFromX, lv); }
// Starts from the mirrored x, so stepping down a level moves the picture the opposite way from
// stepping up.
void MainCityScaleSceneCtrl::CityBgLToR(int32_t lv) { SlideFrom(-kSlideFromX, lv); }

void MainCityScaleSceneCtrl::RefreshCityImg(int32_t lv) {
    const std::string picture = main_city_scale::LevelPicture(lv);
    // A level without a picture name keeps the texture that is already showing.
    if (!picture.empty()) ZRResourcesHelper::LoadTextureToRawImage(MainCityImg.get(), picture);
    // The picture's colour is (36, 29, 29, 255) for a level not reached and
    // (255, 255, 255, 255) otherwise, on the 0-1 scale: both saturate to white,
    // so only the palette tells the levels apart.
    const eng::Color white{1, 1, 1, 1};
    // Compares the two level fields and not `lv`, so callers must have set calcuCityLv to the
    // level being drawn. With the city at 3, displaying 4 is not reached, while 3 and 2 are.
    const bool notReached = curCityLv < calcuCityLv;
    if (notReached) SetMainCityGreen();
    else SetMainCityNormal();
    if (MainCityImg) MainCityImg->set_color(white);
    UIUtils::SetShown(TextTips, notReached);
}

void MainCityScaleSceneCtrl::SetMainCityGreen() {
    // The effect is attached in inScene; until then there is nothing to switch, and the same check
    // guards SetMainCityNormal.
    if (!MainCityImgEffects) return;
    MainCityImgEffects->gray = 0;
    MainCityImgEffects->Play();
}

void MainCityScaleSceneCtrl::SetMainCityNormal() {
    if (!MainCityImgEffects) return;
    MainCityImgEffects->gray = 1;
    MainCityImgEffects->Play();
}

// ---------------------------------------------------------------- arrows

void MainCityScaleSceneCtrl::RefreshBtn() {
    // With 5 levels, 2 to 4 show both arrows, 1 hides the left one and 5 hides the right one. The
    // award box is refreshed here as well because its state depends on the same displayed level.
    const int32_t v = calcuCityLv;
    if (v >= 2 && v < LVinfosCount) {
        UIUtils::SetShown(LeftBtn, true);
        UIUtils::SetShown(RightBtn, true);
    }
    if (v == 1) UIUtils::SetShown(LeftBtn, false);
    if (v == LVinfosCount) UIUtils::SetShown(RightBtn, false);
    RefreshAwardBox();
}

void MainCityScaleSceneCtrl::onclickLift() {
    // At the lowest level the tap only gives a message and sets the arrows again; the level and
    // the picture stay as they are.
    if (calcuCityLv <= 1) {
        Toast(859);
        RefreshBtn();
        return;
    }
    // The level changes before the two refreshes because both read calcuCityLv, directly or
    // through the award box and the picture's palette. onclickRight follows the same order.
    --calcuCityLv;
    RefreshBtn();
    RefreshCityInfo(calcuCityLv, LOR::left);
}

void MainCityScaleSceneCtrl::onclickRight() {
    if (calcuCityLv >= LVinfosCount) {
        Toast(860);
        RefreshBtn();
        return;
    }
    ++calcuCityLv;
    RefreshBtn();
    RefreshCityInfo(calcuCityLv, LOR::raight);
}

// ---------------------------------------------------------------- award box

bool MainCityScaleSceneCtrl::unfinishedWork() const { return curCityLv < calcuCityLv; }

// True for a reached level whose award is not recorded as taken. With the city at 3, level 4 gives
// false, and level 2 gives true until its entry in dicCityLvAwrd is true.
bool MainCityScaleSceneCtrl::canGetAward() const {
    // A level the reply did not list counts as not taken: the server answers the claim.
    const bool* taken = dicCityLvAwrd.Find(std::to_string(calcuCityLv));
    return !unfinishedWork() && !(taken && *taken);
}

// What remains once the other two states are ruled out: reached and already taken. Exactly one of
// unfinishedWork, canGetAward and hadGetAward therefore holds at a time.
bool MainCityScaleSceneCtrl::hadGetAward() const { return !unfinishedWork() && !canGetAward(); }

void MainCityScaleSceneCtrl::StopAwardBoxTweens() {
    if (_awardShake) _awardShake->kill();
    _awardShake.reset();
    // Also ends tweens on the button's transform that _awardShake does not refer to.
    if (AwardBoxBtn) eng::tween::kill_target(AwardBoxBtn->owner().transform());
}

void MainCityScaleSceneCtrl::SetAwardBoxClick(std::function<void()> onClick) {
    if (!AwardBoxBtn) return;
    // Removing the old listeners first means a tap runs only the action of the box's present
    // state; without it, each refresh would add another action to the same tap.
    AwardBoxBtn->on_click.remove_all_listeners();
    std::weak_ptr<MainCityScaleSceneCtrl> self = Self();
    AwardBoxBtn->on_click.add_listener([self, onClick] {
        if (auto s = self.lock(); s && !IsNone(s)) onClick();
    });
}

void MainCityScaleSceneCtrl::RefreshAwardBox() {
    // A new shake replaces the last one instead of stacking on it.
    StopAwardBoxTweens();
    // A shake can be stopped at any angle, so the box is set upright before its new state is drawn
    // and before a new shake starts from it.
    if (AwardBoxBtn) AwardBoxBtn->owner().transform().set_local_rotation(eng::Quat::identity());
    const char* sprite = AwardBoxImgNameClose;
    // The three states are tested in turn: a level not reached explains itself with a message, an
    // award that can be taken makes the box shake and claims on tap, and the last branch is the
    // taken award with the open sprite. The first two keep the closed sprite.
    if (unfinishedWork()) {
        UIUtils::SetShown(AwardBoxTips, false);
        SetAwardBoxClick([] { Toast(861); });
    } else if (canGetAward()) {
        UIUtils::SetShown(AwardBoxTips, false);
        std::weak_ptr<MainCityScaleSceneCtrl> self = Self();
        SetAwardBoxClick([self] {
            if (auto s = self.lock()) s->onclickGetLVAward();
        });
        if (AwardBoxBtn) {
            _awardShake = eng::tween::shake_rotation(AwardBoxBtn->owner().transform(), kShakeSeconds,
                                                     {kShakeStrength, kShakeStrength, kShakeStrength}, kShakeVibrato,
                                                     kShakeRandomness, true);
            // Minus one repeats the shake without end; it runs until the next refresh stops it.
            _awardShake->set_loops(-1);
        }
    } else {
        UIUtils::SetShown(AwardBoxTips, true);
        SetAwardBoxClick([] { Toast(862); });
        sprite = AwardBoxImgNameOpen;
    }
    ZRResourcesHelper::LoadSpriteToImage(AwardBoxImg.get(), main_city_scale::kAtlas, sprite);
}

void MainCityScaleSceneCtrl::onclickGetLVAward() {
    auto* rpc = RpcClient::inst();
    if (!rpc) return;
    // Fixed at the moment of sending, since the arrows can change calcuCityLv before the reply
    // arrives.
    const int32_t level = calcuCityLv;
    std::weak_ptr<MainCityScaleSceneCtrl> self = Self();
    rpc->RpcWait(
        kGetCityAwardCmd, {{"cityLv", level}},
        [self, level](const eng::Json& reply) {
            if (auto s = self.lock(); s && !IsNone(s)) s->OnGetCityAwardReply(reply, level);
        },
        [](const std::string& error) { RequestFailed(kGetCityAwardCmd, error); });
}

void MainCityScaleSceneCtrl::OnGetCityAwardReply(const eng::Json& reply, int32_t level) {
    // "get" and "no" end with a message and leave the award record alone. Any other state, an
    // absent one included, is handled as a granted award.
    const std::string state = LogicUtils::TryGetString(reply, "state");
    if (state == "get") {
        Toast(862);
        return;
    }
    if (state == "no") {
        Toast(863);
        return;
    }
    const std::string award = LogicUtils::TryGetString(reply, "award");
    AwardData::List awards;
    // Award text that cannot be read gives an empty list, so the dialog still opens and the level
    // is still recorded as taken.
    if (!award.empty()) awards = UtilResManager::PreviewAwardByAwardStr(award).value_or(AwardData::List{});
    AwardReceiveDialog::Show(HotBehaviour::LANG(853), awards, false);
    // The level that was claimed, even if the display moved meanwhile.
    dicCityLvAwrd.Set(std::to_string(level), true);
    // Has to follow the record's change, because canGetAward reads it to choose the box's state.
    // The box is redrawn for the level on display, which may differ from the claimed one.
    RefreshAwardBox();
}

void MainCityScaleSceneCtrl::onclickPreviewAllLVAward() { MainCityAwardPreviewDialogCtrl::Show(); }

// ---------------------------------------------------------------- level-up

void MainCityScaleSceneCtrl::OnClickUpCity() {
    // Checked here as well as through the button's look, because the button follows the total
    // passed to CountProgress while isCanUpCity follows the missions held.
    if (!isCanUpCity) {
        Toast(864);
        return;
    }
    if (isPass) return;
    auto* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<MainCityScaleSceneCtrl> self = Self();
    rpc->RpcWait(
        kUpCityCmd, {{"cityLv", curCityLv}},
        [self](const eng::Json& reply) {
            if (auto s = self.lock(); s && !IsNone(s)) s->OnUpCityReply(reply);
        },
        [](const std::string& error) { RequestFailed(kUpCityCmd, error); });
    // Plays as soon as the request is sent, without waiting for the answer, so it is also heard
    // when the request fails.
    AudioManager::PlayClip(kUpgradeSound);
}

void MainCityScaleSceneCtrl::OnUpCityReply(const eng::Json& reply) {
    // Started before the level is read, so an unreadable "cityLv" stops only the callback below
    // and not the upgrade sequence.
    StartCoroutine(UpGrade(reply));
    int32_t level = 0;
    try {
        level = LogicUtils::TryGetInt(reply, "cityLv");
    } catch (const std::exception& e) {
        eng::log::error(std::string(kUpCityCmd) + " reply: " + eng::exception_text(e));
        return;
    }
    if (auto& cb = MainCityUpgradeCb()) cb(level);
}

// Takes the reply by value because the coroutine continues after OnUpCityReply has returned, when
// a reference to the reply could be dangling. The order is effect, kCardsDelay, full redraw with
// the new cards prepared, kTurnDelay, then the turning.
eng::Routine MainCityScaleSceneCtrl::UpGrade(eng::Json rst) {
    ShowUpgradeFinishAnim();
    co_await eng::wait_seconds(kCardsDelay);
    RefreshScenenUIMain(rst, true);
    co_await eng::wait_seconds(kTurnDelay);
    StartCoroutine(DoTurnMissionCard());
}

eng::Routine MainCityScaleSceneCtrl::DoTurnMissionCard() {
    // Loops over a copy because a new reply can clear and refill missionCardList during the waits,
    // which would invalidate the loop. The copy keeps the card objects alive, so each one is
    // tested with IsNone before it is turned.
    const std::vector<std::shared_ptr<MainCityMissionCardCtrl>> cards = missionCardList;
    for (const auto& card : cards) {
        if (card && !IsNone(card)) card->startTurning();
        // Waits after skipped cards too, so card n starts n gaps after the first one, counting
        // from 0.
        co_await eng::wait_seconds(kTurnGap);
    }
}

void MainCityScaleSceneCtrl::ShowUpgradeFinishAnim() {
    if (!MainCityImg) return;
    eng::Ref<eng::SceneObject> fx = LogicUtils::AddGameObjectChild(&MainCityImg->owner().transform(), kUpgradeEffect);
    if (!fx) return;
    if (auto* r = fx->get<eng::LayoutRect>()) r->set_anchored_position({0, 0});
    // The effect removes itself after kEffectSeconds, so nothing has to keep a reference to it.
    Destroy(*fx, kEffectSeconds);
}

// ---------------------------------------------------------------- mission updates

void MainCityScaleSceneCtrl::UpdateMissionData(const eng::Json& obj) {
    try {
        // A malformed map is logged and changes neither the stored record nor the counts. A valid
        // one is stored under its mission id before the recount, which would otherwise still see
        // the old state.
        const MainCityMissionCardData data = MainCityMissionCardData::FromMissionMap(obj, curCityLv);
        dicMissionIdToData.Set(data._missionId, data);
    } catch (const std::exception& e) {
        eng::log::error("mission update: " + eng::exception_text(e));
        return;
    }
    CountProgress(dicMissionIdToData.Count());
}
