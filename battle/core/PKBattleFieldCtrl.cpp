/*
 * Runs a duel as a series of one-on-one bouts. CreateInitialArmy fills a roster per side and only
 * shows the heroes; a fighter is built when it enters. The duel HUD sets the pace through the
 * callbacks wired in InitUIComponent: OnHeroEnterBattle fills empty places, ShowSplitScreen and
 * HideSplitScreen frame the close-ups, OnHeroStartBattle releases the fighters, SetHeroOnDefeat
 * and SetHeroOnWin close a bout. The survivor stays for the next one. The tables by side and by
 * bid say who is fighting and must change together. CheckBattleVctoryCondition ends the duel once
 * a side has nobody left.
 */
#include "battle/core/PKBattleFieldCtrl.h"

#include <array>
#include <string_view>

#include "battle/ArmyBaseModel.h"
#include "battle/BattleHooks.h"
#include "battle/BattleModule.h"
#include "battle/ai/ZRPathFindMoveCtrl.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleCardManager.h"
#include "battle/core/BattleCorpsData.h"
#include "battle/core/BattleFieldController.h"
#include "cards/BattleInfo.h"
#include "battle/setup/PKHeroManager.h"
#include "battle/skills/ArmyStatusManager.h"
#include "battle/skills/BattleFieldSkillManager.h"
#include "battle/skills/SkillHandler.h"
#include "battle/skills/SkillManager.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsController.h"
#include "battle/units/CorpsModel.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/units/HeroController.h"
#include "battle/view/BCameraComp.h"
#include "battle/view/BattleFieldPKUIController.h"
#include "battle/view/BattleHudParts.h"
#include "battle/view/HeroBloodBar.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/CardPawnModel.h"
#include "cards/MonsterInfo.h"
#include "cards/SkillInfo.h"
#include "data/ZRResources.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render_texture.h"
#include "engine/ui/camera.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "framework/Modules.h"
#include "presentation/audio/AudioManager.h"
#include "ui/core/UIRoot.h"

namespace BattleLogic {

namespace {
CardFaction PKOtherSide(CardFaction side) { return side == CardFaction::Army1 ? CardFaction::Army2 : CardFaction::Army1; }
// The duel has two sides: every record not of Army1 fights for Army2.
CardFaction PKSideOfRecord(const BattleCorpsData& record) {
    return record.Faction == CardFaction::Army1 ? CardFaction::Army1 : CardFaction::Army2;
}
void PKPlaceImageParent(const eng::Ref<eng::SceneObject>& parent, float width, float height, float x) {
    if (!parent) return;
    if (auto* rect = parent->get<eng::LayoutRect>()) rect->set_size_delta({width, height});
    parent->transform().set_local_position({x, 0, 0});
}
}  // namespace

PKBattleFieldCtrl::PKBattleFieldCtrl() = default;
PKBattleFieldCtrl::~PKBattleFieldCtrl() {
    // The HUD is a script of its own: it must not call back into a field that is gone.
    if (_pkUI && !IsNone(_pkUI)) {
        _pkUI->SetChangeHeroCallBack({}, {}, {}, {}, {}, {}, {}, {}, {}, {});
        _pkUI->DestorySelf();
    }
}

eng::Camera* PKBattleFieldCtrl::leftCamera() const {
    return _leftCameraObject ? _leftCameraObject->get<eng::Camera>() : nullptr;
}
eng::Camera* PKBattleFieldCtrl::rightCamera() const {
    return _rightCameraObject ? _rightCameraObject->get<eng::Camera>() : nullptr;
}

void PKBattleFieldCtrl::Init(const std::string& battleId, BattleMode battleMode, eng::SceneObject* battleFieldObject) {
    // Made before the base Init, because InitUIComponent hands this manager to the HUD and
    // CreateInitialArmy uses it without a null check.
    _heroManager = std::make_shared<PKHeroManager>();
    _heroManager->Init();
    _corpDataDic[CardFaction::Army1];
    _corpDataDic[CardFaction::Army2];
    BaseBattleFieldCtrl::Init(battleId, battleMode, battleFieldObject);
    _heroManager->LoadReferee();
}

std::shared_ptr<BattleFieldUIController> PKBattleFieldCtrl::CreateHud(eng::Transform* parent) {
    return BattleFieldPKUIController::Create(parent, _battleMode);
}

void PKBattleFieldCtrl::InitUIComponent() {
    BaseBattleFieldCtrl::InitUIComponent();
    _pkUI = std::dynamic_pointer_cast<BattleFieldPKUIController>(BattleUIController);
    // Without the duel HUD the method stops here: no cameras are made and no callbacks are wired.
    // LoadFollowCamera dereferences _pkUI, so it must stay behind this check.
    if (!_pkUI) {
        eng::log::error("a duel needs the duel HUD");
        return;
    }
    _pkUI->SetHeroManager(_heroManager);
    LoadFollowCamera();
    // The arguments are positional and many share one type, so two swapped lambdas would still
    // compile. The bool from SetHeroOnDefeat tells the HUD whether that defeat decided the battle.
    // Each lambda captures this, which is why the destructor has to clear them.
    _pkUI->SetChangeHeroCallBack(
        [this] { OnHeroEnterBattle(); }, [this] { OnHeroStartBattle(); }, [this] { OnBattleTimeOut(); },
        [this](const std::vector<int>& bids) { return SetHeroOnDefeat(bids); },
        [this](const std::vector<int>& bids) { SetHeroOnWin(bids); }, [this] { ShowSplitScreen(); },
        [this] { HideSplitScreen(); }, [this] { CameraFocusHeroCenter(); }, [this] { PlayeArmy1Audio(); },
        [this] { PlayeArmy2Audio(); });
}

void PKBattleFieldCtrl::LoadFollowCamera() {
    auto root = UIRootCtrl::inst();
    const eng::Vec2 canvas = root ? root->canvasSize : eng::Vec2{0, 0};
    _textureSize = {_textureSizeOffset + static_cast<int>(canvas.x * 0.5f), static_cast<int>(canvas.y)};
    const float width = static_cast<float>(_textureSize.x), height = static_cast<float>(_textureSize.y);
    for (auto* object : {&_leftCameraObject, &_rightCameraObject}) {
        eng::Ref<eng::SceneObject> camera;
        if (ZRResources::inited()) camera = BFUtils::LoadAndInstantiate(kFollowCameraTemplate, true);
        // A bare object stands in when resources are not ready or the template does not load, and
        // a camera is added where it is lacking. leftCamera() and rightCamera() are dereferenced
        // below on the strength of that.
        if (!camera) camera = eng::SceneObject::create("cam_chongfeng");
        camera->transform().set_parent(nullptr, true);
        camera->transform().set_position(_cameraHidePos);
        camera->transform().set_rotation(eng::quat_from_euler(_cameraShowAngle));
        if (!camera->get<eng::Camera>()) camera->add<eng::Camera>();
        *object = camera;
    }
    _left = std::make_shared<eng::RenderTexture>(_textureSize.x, _textureSize.y, 24, eng::RenderTextureFormat::ARGB32);
    _right = std::make_shared<eng::RenderTexture>(_textureSize.x, _textureSize.y, 24, eng::RenderTextureFormat::ARGB32);
    leftCamera()->target_texture = eng::Ref<eng::RenderTexture>(_left.get());
    rightCamera()->target_texture = eng::Ref<eng::RenderTexture>(_right.get());
    const std::array<std::pair<eng::Ref<eng::SceneObject>, eng::RenderTexture*>, 2> images{
        std::pair{_pkUI->LeftCameraRenderTexture, _left.get()}, std::pair{_pkUI->RightCameraRenderTexture, _right.get()}};
    for (const auto& [image, texture] : images)
        if (auto* raw = image ? image->get<eng::RawImage>() : nullptr) raw->texture = eng::Ref<eng::Texture>(texture);
    // In is the resting place of an image, Out lies one full width further outside. With a canvas
    // 1000 wide and a texture 600 wide, the left image rests at -200 and hides at -800, the right
    // one at 200 and 800. Around a centred origin the left image then covers -500 to 100, flush
    // with the canvas edge, and -1100 to -500 when hidden.
    const float leftIn = (width - canvas.x) * 0.5f;
    const float leftOut = leftIn - width;
    const float rightIn = (canvas.x - width) * 0.5f;
    const float rightOut = rightIn + width;
    _pkUI->SetSplitScreenUIAnimationParam(leftIn, leftOut, rightIn, rightOut);
    PKPlaceImageParent(_pkUI->LeftCameraRenderTextureParent, width, height, leftOut);
    PKPlaceImageParent(_pkUI->RightCameraRenderTextureParent, width, height, rightOut);
}

void PKBattleFieldCtrl::CreateInitialArmy(BattleMode battleMode, const eng::Json& battleParamsDic) {
    ++createInitialArmyCount;
    if (auto& hook = CreateInitialArmyHook()) hook(battleMode, battleParamsDic);
    std::array<std::vector<int>, 2> positions;
    const auto records = BattleCardManager::Inst().BattleCorpsDatas();
    for (const auto& record : records) {
        if (!record) continue;
        // Only the display model is loaded here; the fighting corps is built by LoadBattleHero
        // when the hero enters. Index 0 of positions is Army1 and 1 is Army2, and the roster is
        // keyed by the position index that LoadBattleHero later looks up.
        _heroManager->LoadModelForShow(record);
        const CardFaction side = PKSideOfRecord(*record);
        positions[side == CardFaction::Army1 ? 0 : 1].push_back(record->PosIndex());
        _corpDataDic[side].Set(record->PosIndex(), record);
    }
    _heroManager->SetHeroPosition(positions);
    // The challenger is the side that loses when both sides are found empty, or when a timeout
    // ends level without reserves on both sides. The id may come as a text or as a number, 42 then
    // being compared as "42". The local player is Army1, so a different id puts the challenger on
    // Army2.
    if (battleParamsDic.is_object() && battleParamsDic.contains("challengerPid")) {
        const eng::Json& pid = battleParamsDic.at("challengerPid");
        const std::string text = pid.is_string() ? pid.get<std::string>() : pid.dump();
        _challenger = text == BPlayerManager::Inst()->LocalPlayerID() ? CardFaction::Army1 : CardFaction::Army2;
    } else {
        eng::log::warning(kNoChallengerWarning);
        _challenger = CardFaction::Army1;
    }
}

void PKBattleFieldCtrl::OnBattleStart() {
    ++battleStartCount;
    if (_heroManager) _heroManager->OnBattleStart();
    if (_pkUI) _pkUI->OnBattleStart();
    if (auto* camera = BCameraComp::Inst()) camera->SetLockCamera(true);
}

// ------------------------------------------------------------------ the bouts

void PKBattleFieldCtrl::OnHeroEnterBattle() {
    // A fighter still here has survived the last bout and may have moved, so it goes back to its
    // start position and direction.
    for (CardFaction side : {CardFaction::Army1, CardFaction::Army2})
        if (auto hero = CurrentHero(side)) {
            if (auto* movement = hero->movement()) movement->position = PKHeroManager::GetBattleStartPos(side);
            if (hero->gameObject)
                hero->gameObject->transform().set_rotation(eng::quat_from_euler(PKHeroManager::GetDirection(side)));
        }
    // Only a side without a current bid takes a new hero; the survivor goes on as the same unit.
    for (CardFaction side : {CardFaction::Army1, CardFaction::Army2})
        if (!_armyCurrentBid.contains(side)) HeroEnterBattle(side);
    if (_battleFieldSkillManager) _battleFieldSkillManager->CheckNeedIssueBattleFieldSkillOnBattleStart();
    DecideWhenLineupEmpty();
}

// Answers whether the duel is over. With a fighter on each side there is nothing to decide, and
// _decided keeps this path from reporting a result a second time.
bool PKBattleFieldCtrl::DecideWhenLineupEmpty() {
    if (_decided) return true;
    if (_armyCurrentBid.contains(CardFaction::Army1) && _armyCurrentBid.contains(CardFaction::Army2)) return false;
    return CheckBattleVctoryCondition();
}

void PKBattleFieldCtrl::HeroEnterBattle(CardFaction side) {
    // -1 stands for no hero to send, or no manager; the side then stays empty and
    // DecideWhenLineupEmpty judges it.
    const int index = _heroManager ? _heroManager->GetNewHeroIndex(side) : -1;
    if (index == -1) return;
    _armyCurrentIndex[side] = index;
    LoadBattleHero(side, index);
}

void PKBattleFieldCtrl::LoadBattleHero(CardFaction cardFaction, int posIndex) {
    const std::shared_ptr<BattleCorpsData>* found = _corpDataDic[cardFaction].Find(posIndex);
    if (!found || !*found) {
        eng::log::error("duel: no roster record at position " + std::to_string(posIndex));
        return;
    }
    BattleCorpsData& record = **found;
    // The corps comes with its hero only.
    const int pawnCount = record.PawnCount();
    record.set_PawnCount(0);
    auto built = ArmyFactory::CreateCorpEntity(record, false, false);
    // Put back before the result is checked, so the shared roster record keeps its real count on
    // failure too: 5 pawns read as 0 during the build and as 5 again from here.
    record.set_PawnCount(pawnCount);
    if (!built || !built->locator || !built->locator->model->hero) {
        eng::log::error("duel: the hero at position " + std::to_string(posIndex) + " was not built");
        return;
    }
    const auto& corps = built->locator;
    const auto& hero = corps->model->hero;
    if (auto* movement = hero->movement()) movement->position = PKHeroManager::GetBattleStartPos(cardFaction);
    if (hero->gameObject)
        hero->gameObject->transform().set_rotation(eng::quat_from_euler(PKHeroManager::GetDirection(cardFaction)));
    if (corps->gameObject) corps->gameObject->transform().set_position(hero->position());
    const int bid = hero->model()->Bid;
    // The three tables serve different lookups: by bid for everyone on the field, a list of
    // newcomers that OnHeroStartBattle still has to prepare once, and the bid by side. A side
    // missing from the last one counts as having no fighter.
    _armyCurrentLocator.Set(bid, built);
    _armyCurrentNewHero.push_back(built);
    _armyCurrentBid[cardFaction] = bid;
    // A bow hero fights here with half the corps attack radius, 8 becoming 4. This is applied once
    // per built corps, so a survivor is not halved again in the next bout.
    if (hero->model()->ArmyType == ::ArmyType::Bow)
        corps->model->SetDynamic(AttributeType::CorpsAttackAreaRadius,
                                 corps->model->GetDynamic(AttributeType::CorpsAttackAreaRadius) * 0.5f);
    CreateBloodBar(hero);
    if (_pkUI) _pkUI->SetHeroIconOnHeroEnter(cardFaction, posIndex, bid);
}

void PKBattleFieldCtrl::CreateBloodBar(const std::shared_ptr<HeroServiceLocator>& army) {
    if (!army || !army->model()) return;
    const int bid = army->model()->Bid;
    bool isBoss = false;
    std::shared_ptr<BattleCorpsData> match;
    for (const auto& record : BattleCardManager::Inst().BattleCorpsDatas())
        if (record && record->Faction == CardFaction::Army2 && record->heroModel &&
            record->heroModel->card_id == army->model()->CardId)
            match = record;
    // The boss mark comes from the battle's configuration: the matched record's form index picks
    // the monster entry. Without a match, module, battle id or entry the bar is made as an
    // ordinary one.
    auto module = Modules::BattleModule();
    auto info = match && module && !_battleId.empty() ? module->GetInfo(_battleId) : nullptr;
    std::shared_ptr<const MonsterInfo> monster;
    if (info && info->monsters.TryGetValue(match->FormIndex(), monster) && monster) isBoss = monster->boss;
    auto bar = HeroBloodBar::Create(army, isBoss);
    if (!bar) return;
    // Hidden until the close-ups are gone.
    bar->Hide();
    _bloodBarDic.Set(bid, bar);
}

void PKBattleFieldCtrl::OnHeroStartBattle() {
    if (_isBattleFinish || _decided) return;
    // Runs once for each newcomer; the survivor went through this in an earlier bout. The loop
    // walks a copy, so calls made from it cannot invalidate the iteration by changing the member
    // list.
    for (const auto& built : std::vector(_armyCurrentNewHero)) {
        const auto& corps = built->locator;
        const auto& hero = corps->model->hero;
        if (corps->controller) corps->controller->InitSummonUnit();
        if (auto* controller = hero->controller()) controller->InitSummonUnit();
        SkillManager::Inst().InitOneSkillWarCry(*hero->model());
        ShowSkillIcon(hero);
        // Only a newcomer's first skill has its cooldown reset here; the survivor's is left as it
        // was.
        if (HasSkills(*hero)) SkillManager::ResetOneSkillCD(*hero->model()->Skills[0], *hero->model());
    }
    _armyCurrentNewHero.clear();
    // Rebuilt from whoever is on the field now, since CameraFocusHeroCenter works from exactly
    // these transforms.
    _heroArr.clear();
    for (const auto& [bid, built] : _armyCurrentLocator) {
        const auto& hero = built->locator->model->hero;
        // Covers survivor and newcomer alike. For the survivor it undoes the paused cooldowns and
        // the stopped AI that SetHeroOnWin left.
        if (auto* handler = hero->skillHandler()) handler->SetIsPauseSkillCD(false);
        if (auto* controller = hero->controller()) controller->SetAIState(true);
        if (hero->gameObject) _heroArr.emplace_back(&hero->gameObject->transform());
        if (_battleFieldSkillManager) _battleFieldSkillManager->CheckNeedIssueBattleFieldSkillBeforeBattleStart(hero);
        if (auto* handler = hero->skillHandler()) handler->OnBattleStart();
    }
    ArmyManager::Inst().ProcessBattleInit();
    // From here the camera follows the fighters, until SetHeroOnDefeat clears the flag.
    _inFocus = true;
}

bool PKBattleFieldCtrl::HasSkills(const HeroServiceLocator& hero) {
    return hero.model() && !hero.model()->Skills.empty() && hero.model()->Skills[0];
}

void PKBattleFieldCtrl::ShowSkillIcon(const std::shared_ptr<HeroServiceLocator>& army) {
    if (!army || !army->model() || army->model()->Pid != BPlayerManager::Inst()->LocalPlayerID()) return;
    if (!BattleUIController) return;
    // One icon is shown at a time: the last one is destroyed before the local player's newcomer
    // gets its own. An opponent's hero has returned above, so it does not take that icon away.
    for (const int bid : _skillIconDic.Keys())
        if (auto* old = _skillIconDic.Find(bid); old && *old) (*old)->DoDestroy();
    _skillIconDic.Clear();
    auto icon = SkillIconCtrl::Create(BattleUIController->SkillIconParent(), nullptr, army);
    if (!icon) return;
    icon->SetCDFinished([] { BattleHooks::showGuidance(kSkillCDGuidance, {}); });
    _skillIconDic.Set(army->model()->Bid, icon);
}

void PKBattleFieldCtrl::CameraFocusHeroCenter() {
    if (!_inFocus) return;
    float sum = 0;
    for (const auto& transform : _heroArr)
        if (transform) sum += transform->position().z;
    // The midpoint of two fighters: z of 4 and -2 gives 1. The factor is fixed at one half, so
    // this is the centre only while the list holds two transforms.
    _cameraPos.z = 0.5f * sum;
    if (auto* camera = BCameraComp::Inst(); camera && camera->transform) camera->transform->set_local_position(_cameraPos);
    else if (auto field = BattleFieldController::inst(); field && field->BattleCamera())
        field->BattleCamera()->owner().transform().set_local_position(_cameraPos);
    if (auto* referee = _heroManager ? _heroManager->GetReferee() : nullptr) referee->MoveToTarget(_cameraPos.z);
}

void PKBattleFieldCtrl::ShowSplitScreen() {
    for (CardFaction side : {CardFaction::Army1, CardFaction::Army2}) {
        auto hero = CurrentHero(side);
        const eng::Ref<eng::SceneObject>& camera = side == CardFaction::Army1 ? _leftCameraObject : _rightCameraObject;
        if (!hero || !hero->gameObject || !camera) continue;
        eng::Transform& heroTransform = hero->gameObject->transform();
        // Placed first and then parented to the hero, so that the camera goes along when the hero
        // moves.
        camera->transform().set_position(heroTransform.position() + _cameraLeftShowPos);
        camera->transform().set_rotation(eng::quat_from_euler(_cameraShowAngle));
        camera->transform().set_parent(&heroTransform, true);
    }
}

void PKBattleFieldCtrl::HideSplitScreen() {
    // Detached from the hero before it is moved away; a camera left as a child would go on moving
    // with the hero.
    for (const auto* camera : {&_leftCameraObject, &_rightCameraObject}) {
        if (!*camera) continue;
        (*camera)->transform().set_parent(nullptr, true);
        (*camera)->transform().set_position(_cameraHidePos);
    }
    // Counterpart of the hiding in CreateBloodBar and SetHeroOnDefeat: the bars come back when the
    // close-ups end.
    for (const auto& [bid, bar] : _bloodBarDic)
        if (bar && !IsNone(bar)) bar->Show();
}

void PKBattleFieldCtrl::PlayArmyAudio(CardFaction side) {
    auto hero = CurrentHero(side);
    if (!hero || !hero->model()) return;
    std::vector<std::string> names;
    std::string_view rest = hero->model()->PersonalitySfx;
    // Splits at semicolons and drops empty pieces, so "a;;b" gives a and b. Without a further
    // semicolon cut is npos: substr then takes the whole remainder and the loop ends.
    while (!rest.empty()) {
        const size_t cut = rest.find(';');
        const std::string_view name = rest.substr(0, cut);
        if (!name.empty()) names.emplace_back(name);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    if (names.empty()) return;
    const int pick = eng::Random::range_int(0, static_cast<int>(names.size()));
    AudioManager::PlayClip(kPersonalitySfxFolder + names[static_cast<size_t>(pick)]);
}

// ------------------------------------------------------------------ defeat, win and decision

bool PKBattleFieldCtrl::SetHeroOnDefeat(const std::vector<int>& bidList) {
    _inFocus = false;
    // Read before the loops below, which erase the index that CurrentPcid needs. When both
    // fighters fall together, the Army1 hero is still credited.
    const std::string killer = CurrentPcid(CardFaction::Army1);
    // Has to run ahead of the removal loop, as SideOf knows a bid only while its corps is in
    // _armyCurrentLocator. A hero with 1 kill goes to 2.
    for (int bid : bidList)
        if (SideOf(bid) == CardFaction::Army2 && !killer.empty())
            KillCount[killer] = (KillCount.contains(killer) ? KillCount[killer].get<int>() : 0) + 1;
    const std::string& localPid = BPlayerManager::Inst()->LocalPlayerID();
    for (int bid : bidList) {
        const CardFaction side = SideOf(bid);
        // A bid that is not on the field, or a second mention of one just removed, ends here.
        if (side == CardFaction::Undefined) continue;
        // Needs the side's current index, so it comes before the erase.
        if (_heroManager) _heroManager->SetHeroDefeated(side, CurrentIndex(side));
        auto hero = HeroOnField(bid);
        if (hero && hero->model() && hero->model()->Pid == localPid) {
            if (auto* icon = _skillIconDic.Find(bid); icon && *icon) (*icon)->DoDestroy();
            _skillIconDic.Remove(bid);
        }
        _armyCurrentIndex.erase(side);
        _armyCurrentBid.erase(side);
        _armyCurrentLocator.Remove(bid);
        DropBloodBar(bid, false);
    }
    // The survivor's bar is hidden too; HideSplitScreen shows it again.
    for (const auto& [bid, bar] : _bloodBarDic)
        if (bar && !IsNone(bar)) bar->Hide();
    if (_pkUI) _pkUI->PauseBattleTime();
    return CheckBattleVctoryCondition();
}

// The entry leaves the table either way; destroyObject only decides whether the bar's object is
// destroyed or just hidden.
void PKBattleFieldCtrl::DropBloodBar(int bid, bool destroyObject) {
    const std::shared_ptr<HeroBloodBar>* bar = _bloodBarDic.Find(bid);
    if (!bar) return;
    if (*bar && !IsNone(*bar)) {
        if (!destroyObject) (*bar)->Hide();
        else if ((*bar)->gameObject) eng::destroy(*(*bar)->gameObject);
    }
    _bloodBarDic.Remove(bid);
}

void PKBattleFieldCtrl::SetHeroOnWin(const std::vector<int>& bidList) {
    if (bidList.empty()) return;
    const CardFaction side = SideOf(bidList.front());
    auto hero = HeroOnField(bidList.front());
    if (!hero) return;
    // Cooldowns, statuses and AI are stilled between bouts; OnHeroStartBattle resumes the
    // cooldowns and the AI, while the statuses stay removed.
    if (auto* handler = hero->skillHandler()) handler->SetIsPauseSkillCD(true);
    if (const auto& statuses = hero->model() ? hero->model()->StatusManager() : nullptr)
        statuses->OnSyncForceRemoveAllStatus();
    if (auto* controller = hero->controller()) {
        controller->ForceSetAction(AnimAction::Win, 1);
        controller->SetAIState(false);
    }
    if (auto* referee = _heroManager ? _heroManager->GetReferee() : nullptr) {
        if (side == CardFaction::Army2) referee->PlayLeftWin();
        else referee->PlayRightWin();
    }
}

bool PKBattleFieldCtrl::CheckBattleVctoryCondition() {
    auto hasHeroes = [this](CardFaction side) {
        return (_heroManager && _heroManager->GetHadHero(side)) || _armyCurrentBid.contains(side);
    };
    const CardFaction other = PKOtherSide(_challenger);
    // The challenger is tested first, so when both sides are empty the other side wins.
    if (!hasHeroes(_challenger)) {
        ExcuteResult(other);
        return true;
    }
    if (!hasHeroes(other)) {
        ExcuteResult(_challenger);
        return true;
    }
    return false;
}

void PKBattleFieldCtrl::ExcuteResult(CardFaction winner) {
    // Set ahead of the field lookup, so the duel counts as decided even when there is no field to
    // report to.
    _decided = true;
    auto field = BattleFieldController::inst();
    if (!field) return;
    if (winner == CardFaction::Army1) field->ExcuteVictory();
    else field->ExcuteLose();
}

void PKBattleFieldCtrl::OnBattleTimeOut() {
    auto hero1 = CurrentHero(CardFaction::Army1), hero2 = CurrentHero(CardFaction::Army2);
    // Nothing to decide without a fighter on each side.
    if (!hero1 || !hero2 || !hero1->model() || !hero2->model()) return;
    const int hp1 = hero1->model()->Hp, hp2 = hero2->model()->Hp;
    std::vector<CardFaction> falling;
    // The side with fewer hit points falls, 120 against 300 taking the first. On a tie both fall
    // if each side has a reserve, since the duel can go on; otherwise only the challenger falls,
    // which leaves a winner.
    if (hp1 < hp2) falling = {CardFaction::Army1};
    else if (hp2 < hp1) falling = {CardFaction::Army2};
    else if (_heroManager && _heroManager->GetHadHero(CardFaction::Army1) && _heroManager->GetHadHero(CardFaction::Army2))
        falling = {CardFaction::Army1, CardFaction::Army2};
    else falling = {_challenger};
    for (CardFaction side : falling) {
        auto victim = CurrentHero(side);
        if (!victim) continue;
        // The other fighter is named as the killer; when both fall, each is the other's.
        const int killer = CurrentBid(PKOtherSide(side));
        if (auto* controller = victim->controller()) controller->DoSuicideAct();
        ArmyDeadEvtParam dead;
        dead.victimBID = victim->model()->Bid;
        dead.casterBID = killer;
        if (_pkUI) _pkUI->OnSomeoneDead(&dead);
    }
}

// ------------------------------------------------------------------ lookups

int PKBattleFieldCtrl::CurrentBid(CardFaction side) const {
    auto it = _armyCurrentBid.find(side);
    return it == _armyCurrentBid.end() ? 0 : it->second;
}

int PKBattleFieldCtrl::CurrentIndex(CardFaction side) const {
    auto it = _armyCurrentIndex.find(side);
    return it == _armyCurrentIndex.end() ? 0 : it->second;
}

std::shared_ptr<HeroServiceLocator> PKBattleFieldCtrl::CurrentHero(CardFaction side) const {
    auto it = _armyCurrentBid.find(side);
    return it == _armyCurrentBid.end() ? nullptr : HeroOnField(it->second);
}

std::shared_ptr<HeroServiceLocator> PKBattleFieldCtrl::HeroOnField(int bid) const {
    const ArmyFactory::CorpsResult* built = _armyCurrentLocator.Find(bid);
    return built && *built && (*built)->locator ? (*built)->locator->model->hero : nullptr;
}

// Works only while the hero is on the field: an unknown or removed bid gives Undefined, and a hero
// not of Army1 counts as Army2.
CardFaction PKBattleFieldCtrl::SideOf(int bid) const {
    auto hero = HeroOnField(bid);
    if (!hero || !hero->model()) return CardFaction::Undefined;
    return hero->model()->Faction == CardFaction::Army1 ? CardFaction::Army1 : CardFaction::Army2;
}

std::string PKBattleFieldCtrl::CurrentPcid(CardFaction side) const {
    auto sides = _corpDataDic.find(side);
    if (sides == _corpDataDic.end()) return {};
    const std::shared_ptr<BattleCorpsData>* record = sides->second.Find(CurrentIndex(side));
    return record && *record && (*record)->heroModel ? (*record)->heroModel->pcid : std::string();
}

// ------------------------------------------------------------------ formation edits

void PKBattleFieldCtrl::AddToLineup(const std::shared_ptr<BattleCorpsData>& record) {
    // Formation edits concern the local side only, hence the fixed Army1. The show model is loaded
    // before it is placed at its position.
    BattleCardManager::Inst().FormAddCard(record);
    _corpDataDic[CardFaction::Army1].Set(record->PosIndex(), record);
    if (!_heroManager) return;
    _heroManager->LoadModelForShow(record);
    _heroManager->SetHeroForShow(record->PosIndex(), CardFaction::Army1);
}

void PKBattleFieldCtrl::FormCreateGroup(const std::shared_ptr<CardGroupModel>& cardgroup, const std::string& pid) {
    if (!cardgroup) return;
    cardgroup->SetIsCurrent(true);
    BattleCardManager::Inst().FormAddGroup(pid, cardgroup);
    for (const auto& hero : cardgroup->Heros)
        if (hero) AddToLineup(std::make_shared<BattleCorpsData>(pid, CardFaction::Army1, cardgroup, hero));
}

void PKBattleFieldCtrl::FormRemoveGroup(const std::shared_ptr<CardGroupModel>& cardgroup, const std::string& pid) {
    if (!cardgroup) return;
    // Walks a copy, so the removals may change the group's own list. The slot is looked up first
    // because the roster and the hero manager are cleared by slot, not by pcid.
    for (const auto& hero : std::vector(cardgroup->Heros)) {
        if (!hero) continue;
        const int slot = cardgroup->DicPos.GetKeyByValue(hero->pcid);
        BattleCardManager::Inst().FormRemoveCard(hero->pcid);
        _corpDataDic[CardFaction::Army1].Remove(slot);
        if (_heroManager) _heroManager->RemoveHero(CardFaction::Army1, slot);
    }
    BattleCardManager::Inst().FormRemoveGroup(pid);
}

void PKBattleFieldCtrl::FormCreateCard(const std::shared_ptr<CardHeroModel>& cardHero, const std::string& pid) {
    auto deck = BattleCardManager::Inst().GetCardgroup(pid);
    // Refusing a pcid the deck already holds keeps it unique there, which the removal needs to
    // find its slot by pcid.
    if (!deck || !cardHero || deck->IsContainsHero(cardHero->pcid)) {
        eng::log::error("duel formation: card not added for player " + pid);
        return;
    }
    deck->FormAddHero(cardHero, -1);
    AddToLineup(std::make_shared<BattleCorpsData>(pid, CardFaction::Army1, deck, cardHero));
}

void PKBattleFieldCtrl::FormRemoveCard(const std::shared_ptr<CardHeroModel>& cardhero, const std::string& pid) {
    auto deck = BattleCardManager::Inst().GetCardgroup(pid);
    if (!deck || !cardhero) {
        eng::log::error("duel formation: card not removed for player " + pid);
        return;
    }
    // A copy: the card may be an element of the deck's list it leaves.
    const std::string pcid = cardhero->pcid;
    // Looked up before FormRemoveHero, while the deck still maps the card to its slot.
    const int slot = deck->DicPos.GetKeyByValue(pcid);
    deck->FormRemoveHero(pcid);
    BattleCardManager::Inst().FormRemoveCard(pcid);
    _corpDataDic[CardFaction::Army1].Remove(slot);
    if (_heroManager) _heroManager->RemoveHero(CardFaction::Army1, slot);
}

// ------------------------------------------------------------------ teardown

void PKBattleFieldCtrl::DestroyField() {
    // The duel's own textures, cameras and hero manager go before the base teardown; resetting the
    // pointers makes a second call skip the textures.
    for (auto* texture : {&_left, &_right}) {
        if (*texture) (*texture)->release();
        texture->reset();
    }
    for (auto* camera : {&_leftCameraObject, &_rightCameraObject})
        if (*camera) eng::destroy(**camera);
    // From here on the null tests of the manager in the other methods matter, since a late HUD
    // callback finds none.
    _heroManager.reset();
    BaseBattleFieldCtrl::DestroyField();
}

}  // namespace BattleLogic
