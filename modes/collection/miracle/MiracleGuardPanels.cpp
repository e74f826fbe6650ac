/*
 * Drives the hole and prayer screens of the miracle building: a hole's requirement, its unlocking,
 * the choice of a hero for it, the prayer panel and the popup with a square's awards. A hole's
 * requirement arrives as one string, and ParseHoleRequirement or the hero dialog's own Init splits
 * it before anything is filtered or checked. Screens are created through static Show methods that
 * also fill them or arrange for it; the prayer panel and the award popup reuse a living instance
 * kept in a weak slot, while the others are created anew. Results leave through the callbacks
 * given to Show. The hero dialog also shares one static loading mask, which passes to the receiver
 * of the choice.
 */
#include "modes/collection/miracle/MiracleGuardPanels.h"

#include "modes/collection/miracle/MiracleDialogCreate.h"
#include "modes/collection/miracle/MiracleGuardTables.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "battle/units/ArmyFactory.h"
#include "battle/units/ArmyServiceLocator.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "cards/UnitParts.h"
#include "cards/widgets/CardStandardCardCtrl.h"
#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/ui/rect.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "player/AwardData.h"
#include "presentation/ZRSkinnedModel.h"
#include "player/AwardResItemCtrl.h"
#include "player/Player.h"
#include "player/ResourceData.h"
#include "tilemap/AdvPlayerItem.h"
#include "tilemap/TilemapDialog.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "ui/Dialogs.h"
#include "ui/bindings/generated/MiracleBuilding.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"
#include "ui/widgets/WireClick.h"

namespace {

// The template may lack a text, so an empty reference is skipped instead of being an error.
void GuardPanelText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->set_text(value);
}

// Like GuardPanelText, does nothing for an object the template does not have.
void GuardPanelShown(const eng::Ref<eng::SceneObject>& go, bool shown) {
    if (go) go->set_active(shown);
}

// The rarity and army-type icons, each with its name in the text inside it.
void GuardRequirementIcons(const eng::Ref<eng::Image>& rarityIcon, const eng::Ref<eng::Image>& pawnIcon,
                           const std::string& rarity, const std::string& army) {
    if (rarityIcon) {
        if (auto* name = rarityIcon->owner().get_in_children<eng::Text>(true))
            name->set_text(mira_guard::RarityName(rarity));
        ZRResourcesHelper::LoadSpriteToImage(rarityIcon.get(), "CardAtlas", "rarity_icon_" + rarity);
    }
    if (pawnIcon) {
        if (auto* name = pawnIcon->owner().get_in_children<eng::Text>(true))
            name->set_text(mira_guard::ArmyTypeName(army));
        // "0" stands for any army type and has no sprite to load, so the icon keeps its picture;
        // its name is still set above, from the text for "0".
        if (army != "0") ZRResourcesHelper::LoadSpriteToImage(pawnIcon.get(), "CardAtlas", "icon_army_type_" + army);
    }
}

// Without the card module the count is 0, so a hole that asks for at least one hero then counts as
// not met.
int GuardHeroCount() {
    auto cards = Modules::CardModule();
    return cards ? cards->dicAllCards().Count() : 0;
}

// The hole's position in the hole-unlock description.
constexpr int kHoleDescValues[] = {1, 2, 3, 1, 2};

}  // namespace

namespace mira_guard {

// Splits on ";" first and on "," only within the first field, so commas inside the cost survive.
// For example "10,3;5,21,30;2;0" gives level 10, heroes 3, cost "5,21,30", rarity "2" and army
// "0". Returns nothing, with a warning, when a field is missing or the unlock numbers do not
// parse; fields after the fourth are ignored.
std::optional<HoleRequirement> ParseHoleRequirement(const std::string& paras) {
    const std::vector<std::string> fields = LogicUtils::Explode(paras, ";");
    const std::vector<std::string> unlock = fields.empty() ? std::vector<std::string>{} : LogicUtils::Explode(fields[0], ",");
    // Checked before any indexing: the reads below need fields[3] and unlock[1] to exist.
    if (fields.size() < 4 || unlock.size() < 2) {
        eng::log::warning("the hole requirement \"" + paras + "\" lacks a field; the hole offers nothing");
        return std::nullopt;
    }
    HoleRequirement r;
    try {
        // parse_int32 reports bad text by throwing, so both numbers are read in one try; a
        // half-filled requirement is never returned.
        r.level = eng::cs::parse_int32(unlock[0]);
        r.heroes = eng::cs::parse_int32(unlock[1]);
    } catch (const std::exception&) {
        eng::log::warning("the hole requirement \"" + paras + "\" has no numbers in its unlock condition");
        return std::nullopt;
    }
    // The cost stays an award string for PreviewAwardByAwardStr, and rarity and army stay text
    // because they are also used as parts of sprite names.
    r.cost = fields[1];
    r.rarity = fields[2];
    r.army = fields[3];
    return r;
}

namespace {
// Adds the digit to the first text id of a run of five, so key "3" with first text 895 reads text
// 898. A key that is not a single character from "0" to "4" gives an empty name.
std::string GuardNameOf(const std::string& key, int firstText) {
    if (key.size() != 1 || key[0] < '0' || key[0] > '4') return {};
    return HotBehaviour::LANG(firstText + (key[0] - '0'));
}
}  // namespace

// Uses texts 895 to 899; the army types follow directly at 900, so neither run can grow without
// moving the other.
std::string RarityName(const std::string& key) { return GuardNameOf(key, 895); }
// Uses texts 900 to 904; the unlock dialog's own texts start at 905.
std::string ArmyTypeName(const std::string& key) { return GuardNameOf(key, 900); }

}  // namespace mira_guard

// ---------------------------------------------------------------- requirement

void MiracleBuildingGuardHoleDetailCtrl::RegisterMembers(eng::rt::ClassBuilder<MiracleBuildingGuardHoleDetailCtrl>& c) {
    // The strings are the names the members are registered under, separate from the C++ names.
    // Renaming a member does not change them, and unusual spellings further down, such as
    // ChargeCotent and OnClickComfirm, are part of the registered names.
    c.field("MaskBg", &MiracleBuildingGuardHoleDetailCtrl::MaskBg);
    c.field("RarityIcon", &MiracleBuildingGuardHoleDetailCtrl::RarityIcon);
    c.field("PawnIcon", &MiracleBuildingGuardHoleDetailCtrl::PawnIcon);
    c.method("ClickClose", &MiracleBuildingGuardHoleDetailCtrl::ClickClose);
}

// Only displays the two keys and checks nothing. Returns null when the template could not be made.
std::shared_ptr<MiracleBuildingGuardHoleDetailCtrl> MiracleBuildingGuardHoleDetailCtrl::Show(
    const std::string& rarityLevel, const std::string& armyType) {
    auto dialog = mira_ui::CreateOnDefaultPanel<MiracleBuildingGuardHoleDetailCtrl>();
    if (!dialog) return nullptr;
    dialog->ShowDialog();
    if (dialog->MaskBg) EffectUtils::ShowBlurEffect(dialog->gameObject.get(), dialog->MaskBg.get());
    GuardRequirementIcons(dialog->RarityIcon, dialog->PawnIcon, rarityLevel, armyType);
    return dialog;
}

void MiracleBuildingGuardHoleDetailCtrl::ClickClose() { HideDialog(); }

// ---------------------------------------------------------------- hole unlock

void MiracleBuildingGuardHoleUnlockDialogCtrl::RegisterMembers(
    eng::rt::ClassBuilder<MiracleBuildingGuardHoleUnlockDialogCtrl>& c) {
    c.field("MaskBg", &MiracleBuildingGuardHoleUnlockDialogCtrl::MaskBg);
    c.field("LockTxt1", &MiracleBuildingGuardHoleUnlockDialogCtrl::LockTxt1);
    c.field("LockTxt2", &MiracleBuildingGuardHoleUnlockDialogCtrl::LockTxt2);
    c.field("RarityIcon", &MiracleBuildingGuardHoleUnlockDialogCtrl::RarityIcon);
    c.field("PawnIcon", &MiracleBuildingGuardHoleUnlockDialogCtrl::PawnIcon);
    c.field("ResParent", &MiracleBuildingGuardHoleUnlockDialogCtrl::ResParent);
    c.field("ResNum", &MiracleBuildingGuardHoleUnlockDialogCtrl::ResNum);
    c.field("HoleDesc", &MiracleBuildingGuardHoleUnlockDialogCtrl::HoleDesc);
    c.field("BtnObj", &MiracleBuildingGuardHoleUnlockDialogCtrl::BtnObj);
    c.method("ClickCreate", &MiracleBuildingGuardHoleUnlockDialogCtrl::ClickCreate);
    c.method("ClickClose", &MiracleBuildingGuardHoleUnlockDialogCtrl::ClickClose);
}

// The callback is stored by Init and runs with `index` only if the player confirms while every
// condition holds. Returns null when the template could not be made.
std::shared_ptr<MiracleBuildingGuardHoleUnlockDialogCtrl> MiracleBuildingGuardHoleUnlockDialogCtrl::Show(
    const std::string& paras, int index, std::function<void(int)> callback) {
    auto dialog = mira_ui::CreateOnDefaultPanel<MiracleBuildingGuardHoleUnlockDialogCtrl>();
    if (!dialog) return nullptr;
    dialog->ShowDialog();
    dialog->Init(paras, index, std::move(callback));
    return dialog;
}

// Works out once, on opening, whether the hole can be unlocked, and keeps the result in `ok` for
// ClickCreate; later changes to the player's level or resources are not followed. The conditions
// are the same as in CheckOkState, so a change to one belongs in both. Expects to run once per
// dialog, as the red wrapping of resNumFormat would nest on a second run.
void MiracleBuildingGuardHoleUnlockDialogCtrl::Init(const std::string& paras, int index, std::function<void(int)> cb) {
    levelFormat = LANG(905);
    heroFormat = LANG(906);
    // The default refusal, used when the level or the hero count falls short; it is replaced below
    // only if the cost is the sole obstacle.
    tip = LANG(907);
    index_ = index;
    callback = std::move(cb);
    if (MaskBg) EffectUtils::ShowBlurEffect(gameObject.get(), MaskBg.get());
    const auto req = mira_guard::ParseHoleRequirement(paras);
    if (!req) {
        // Nothing to check against: the dialog refuses.
        ok = false;
        if (BtnObj) LogicUtils::SetUI2Gray(*BtnObj, true);
        return;
    }
    const bool levelOk = Player::LocalPlayer().Level() >= req->level;
    const bool heroesOk = GuardHeroCount() >= req->heroes;
    auto coloured = [](bool good, const std::string& text) {
        return std::string(good ? "<color=green>" : "<color=red>") + text + "</color>";
    };
    // Each condition is coloured on its own, so the player sees which one fails: at level 8 with
    // 10 required this line is red even if the hero line is green.
    GuardPanelText(LockTxt1, coloured(levelOk, CompositeFormat::FillPlaceholders(levelFormat, {std::to_string(req->level)})));
    GuardPanelText(LockTxt2,
                   coloured(heroesOk, CompositeFormat::FillPlaceholders(heroFormat, {std::to_string(req->heroes)})));
    ok = levelOk && heroesOk;
    const auto awards = UtilResManager::PreviewAwardByAwardStr(req->cost);
    // Only the first award of the cost string is checked and shown; an empty preview leaves `cost`
    // null, which counts as not affordable.
    const std::shared_ptr<AwardData> cost = awards && !awards->empty() ? awards->front() : nullptr;
    const bool enough =
        cost && mira_guard::HeldCount(static_cast<int>(cost->ResType), cost->ResId) >= cost->Count;
    if (!enough) {
        // Must be tested before `ok` is cleared below: at this point `ok` still means that level
        // and heroes are met, so a missing level keeps its own message.
        if (ok) tip = LANG(908);
        // Wraps the format rather than the number, so the colour covers whatever else the format
        // holds; it has to happen before ResNum is filled.
        resNumFormat = "<color=red>" + resNumFormat + "</color>";
        ok = false;
    }
    if (!ok && BtnObj) LogicUtils::SetUI2Gray(*BtnObj, true);
    if (cost && ResParent)
        if (auto item = AwardResItemCtrl::Show(&ResParent->transform(), cost, false, {}, false, true, true, {}))
            if (item->transform) item->transform->set_local_scale({kAwardScale, kAwardScale, kAwardScale});
    GuardPanelText(ResNum, CompositeFormat::FillPlaceholders(resNumFormat, {cost ? std::to_string(cost->Count) : ""}));
    GuardRequirementIcons(RarityIcon, PawnIcon, req->rarity, req->army);
    // Holes are numbered from 1 while the table starts at 0: index 4 reads entry 3, which is 1.
    // Other indices leave the description as the template has it.
    if (index >= 1 && index <= 5)
        GuardPanelText(HoleDesc, CompositeFormat::FillPlaceholders(
                                     LANG(909), {std::to_string(kHoleDescValues[index - 1])}));
}

// Answers the question of Init without opening a dialog: level, hero count and the first award of
// the cost must all be met. A requirement that cannot be read, or a cost that yields no award,
// counts as not met.
bool MiracleBuildingGuardHoleUnlockDialogCtrl::CheckOkState(const std::string& paras, int index) {
    (void)index;
    const auto req = mira_guard::ParseHoleRequirement(paras);
    if (!req) return false;
    if (Player::LocalPlayer().Level() < req->level || GuardHeroCount() < req->heroes) return false;
    const auto awards = UtilResManager::PreviewAwardByAwardStr(req->cost);
    if (!awards || awards->empty() || !awards->front()) return false;
    const auto& cost = *awards->front();
    return mira_guard::HeldCount(static_cast<int>(cost.ResType), cost.ResId) >= cost.Count;
}

// The grey button still takes clicks here; a refused one shows the reason that Init stored in
// `tip`, and the dialog stays open.
void MiracleBuildingGuardHoleUnlockDialogCtrl::ClickCreate() {
    if (!ok) {
        AlertManager::ShowMini(tip);
        return;
    }
    if (callback) callback(index_);
    HideDialog();
}

void MiracleBuildingGuardHoleUnlockDialogCtrl::ClickClose() { HideDialog(); }

// ---------------------------------------------------------------- prayer panel

namespace {
// The slot is weak, so it does not keep a closed panel alive. Being a function-local static, it is
// shared by the whole program and created on first use.
std::weak_ptr<MiracleBuildingGuardGamePanelCtrl>& GuardPanelSlot() {
    static std::weak_ptr<MiracleBuildingGuardGamePanelCtrl> slot;
    return slot;
}
}  // namespace

void MiracleBuildingGuardGamePanelCtrl::RegisterMembers(eng::rt::ClassBuilder<MiracleBuildingGuardGamePanelCtrl>& c) {
    c.field("FreeContent", &MiracleBuildingGuardGamePanelCtrl::FreeContent);
    c.field("ChargeCotent", &MiracleBuildingGuardGamePanelCtrl::ChargeCotent);
    c.field("LimitCountTxt", &MiracleBuildingGuardGamePanelCtrl::LimitCountTxt);
    c.field("LimitRes", &MiracleBuildingGuardGamePanelCtrl::LimitRes);
    c.field("LimitResCount", &MiracleBuildingGuardGamePanelCtrl::LimitResCount);
    c.field("ContentParent", &MiracleBuildingGuardGamePanelCtrl::ContentParent);
    c.field("TickParent", &MiracleBuildingGuardGamePanelCtrl::TickParent);
    c.field("TickText", &MiracleBuildingGuardGamePanelCtrl::TickText);
    c.method("OnClickStart", &MiracleBuildingGuardGamePanelCtrl::OnClickStart);
    c.method("OnClickOver", &MiracleBuildingGuardGamePanelCtrl::OnClickOver);
}

// Tests both the pointer and IsNone, because a script can still be held by someone after its scene
// object has gone.
std::shared_ptr<MiracleBuildingGuardGamePanelCtrl> MiracleBuildingGuardGamePanelCtrl::Current() {
    auto panel = GuardPanelSlot().lock();
    return panel && !IsNone(panel) ? panel : nullptr;
}

// Reuses the living panel if there is one: it is moved and filled again, and its two callbacks are
// replaced. At most one panel is therefore tracked at a time.
std::shared_ptr<MiracleBuildingGuardGamePanelCtrl> MiracleBuildingGuardGamePanelCtrl::Show(
    float x, float y, std::shared_ptr<MirBuildingGuardPlayerData> record, ZRCallBackVoid start, ZRCallBackVoid over) {
    auto panel = Current();
    if (!panel) {
        panel = mira_ui::CreateOnDefaultPanel<MiracleBuildingGuardGamePanelCtrl>();
        if (!panel) return nullptr;
        GuardPanelSlot() = panel;
    }
    panel->refreshPos(x, y);
    panel->init(std::move(record), std::move(start), std::move(over));
    return panel;
}

// Places the "Content" and "Tick" children at the point, raised by kRise, and not the panel
// itself. The root gets zero offsets and a zero local position, so that the children's coordinates
// are not shifted by where the panel was before.
void MiracleBuildingGuardGamePanelCtrl::refreshPos(float x, float y) {
    if (!transform) return;
    for (const char* child : {"Content", "Tick"})
        if (eng::Transform* t = transform->find(child))
            if (eng::LayoutRect* rect = eng::LayoutRect::of(t->owner())) rect->set_anchored_position({x, y + kRise});
    if (eng::LayoutRect* own = eng::LayoutRect::of(*gameObject)) {
        own->set_offset_min({0, 0});
        own->set_offset_max({0, 0});
    }
    transform->set_local_position({0, 0, 0});
}

// Returns the panel to its starting look, content shown and countdown hidden, since the same panel
// may be filled many times. Free prayers take precedence: the price is worked out only when
// FreeCount is below 1. Without a record the callbacks are still stored, but nothing more is
// filled in.
void MiracleBuildingGuardGamePanelCtrl::init(std::shared_ptr<MirBuildingGuardPlayerData> record, ZRCallBackVoid start,
                                             ZRCallBackVoid over) {
    data = std::move(record);
    startCall = std::move(start);
    overCall = std::move(over);
    GuardPanelShown(ContentParent, true);
    GuardPanelShown(TickParent, false);
    if (!data) return;
    if (data->FreeCount >= 1) {
        GuardPanelShown(FreeContent, true);
        GuardPanelShown(ChargeCotent, false);
        // Shows free prayers against their maximum, for example "2/3".
        GuardPanelText(LimitCountTxt, std::to_string(data->FreeCount) + "/" + std::to_string(data->MaxFreeCount()));
        return;
    }
    if (data->ChargeCount < 0) return;
    GuardPanelShown(FreeContent, false);
    GuardPanelShown(ChargeCotent, true);
    const auto price = mira_guard::PaidPrayCostOf(*data);
    // With no price the paid content is already visible, but its texts and icon keep what they
    // had.
    if (!price) return;
    GuardPanelText(LimitCountTxt, std::to_string(data->ChargeCount) + "/" + std::to_string(price->max));
    if (LimitRes) {
        // The panel is reused, so the icon from an earlier fill has to go before a new one is
        // added.
        LogicUtils::ClearAllOldContents(LimitRes->transform(), true);
        // The icon is built with the amount the player holds; the price itself goes to
        // LimitResCount below.
        auto held = AwardData::InitParse(static_cast<ResourceType>(price->cost.type), price->cost.id, price->owned, -1);
        if (auto item = AwardResItemCtrl::Show(&LimitRes->transform(), held, true, {}, false, true, true, {}))
            if (item->transform) item->transform->set_local_scale({kAwardScale, kAwardScale, kAwardScale});
    }
    const std::string cost = std::to_string(price->cost.count);
    // The price turns red only when the player holds less than it: holding 40 of 50 shows a red
    // 50, while holding exactly 50 shows it plain.
    GuardPanelText(LimitResCount, price->owned < price->cost.count ? "<color=#FF0000>" + cost + "</color>" : cost);
}

// Hides the content before the callback, so the start button is already gone while the callback
// runs; ShowTicks can then show the countdown in its place.
void MiracleBuildingGuardGamePanelCtrl::OnClickStart() {
    GuardPanelShown(ContentParent, false);
    if (startCall) startCall();
}

// Ignored while a countdown runs, because `ing` stays set until Ticks has finished. Otherwise the
// callback runs first and the panel is destroyed after it.
void MiracleBuildingGuardGamePanelCtrl::OnClickOver() {
    if (ing) return;
    // A local copy keeps the function alive while it runs, even if the callback fills the panel
    // again and so replaces overCall.
    ZRCallBackVoid over = overCall;
    if (over) over();
    if (gameObject) eng::destroy(*gameObject);
}

// Sets `ing` before the routine starts, so that OnClickOver is blocked from the first moment.
// `call` runs once, when the countdown reaches its end.
void MiracleBuildingGuardGamePanelCtrl::ShowTicks(int seconds, ZRCallBackVoid call) {
    ing = true;
    GuardPanelShown(TickParent, true);
    StartCoroutine(Ticks(seconds, std::move(call)));
}

eng::Routine MiracleBuildingGuardGamePanelCtrl::Ticks(int seconds, ZRCallBackVoid call) {
    // The routine runs on the panel: it stops with it.
    for (int left = seconds; left >= 1; --left) {
        // Each number stays for one second: a count of 3 shows 3, 2, 1 and ends after about three
        // seconds. A count of 0 or less skips the loop and goes straight to the end.
        GuardPanelText(TickText, std::to_string(left));
        co_await eng::wait_seconds(1);
    }
    // Cleared before `call`, so the callback finds the panel with its countdown over; the panel is
    // only hidden here, not destroyed.
    ing = false;
    if (gameObject) gameObject->set_active(false);
    if (call) call();
}

// ---------------------------------------------------------------- square awards

namespace {
// Weak for the same reason as the prayer panel's slot: closing the popup must be enough to release
// it.
std::weak_ptr<MiracleBuildingGuardRewardCtrl>& GuardRewardSlot() {
    static std::weak_ptr<MiracleBuildingGuardRewardCtrl> slot;
    return slot;
}
}  // namespace

void MiracleBuildingGuardRewardCtrl::RegisterMembers(eng::rt::ClassBuilder<MiracleBuildingGuardRewardCtrl>& c) {
    c.field("RewardsContent", &MiracleBuildingGuardRewardCtrl::RewardsContent);
    c.method("OnClickClose", &MiracleBuildingGuardRewardCtrl::OnClickClose);
}

std::shared_ptr<MiracleBuildingGuardRewardCtrl> MiracleBuildingGuardRewardCtrl::Current() {
    auto popup = GuardRewardSlot().lock();
    return popup && !IsNone(popup) ? popup : nullptr;
}

// Gives the living popup or makes one and remembers it. It can return null, which both Show
// methods check before they place anything.
std::shared_ptr<MiracleBuildingGuardRewardCtrl> MiracleBuildingGuardRewardCtrl::Slot() {
    auto popup = Current();
    if (!popup) {
        popup = mira_ui::CreateOnDefaultPanel<MiracleBuildingGuardRewardCtrl>();
        GuardRewardSlot() = popup;
    }
    return popup;
}

// Variant for a popup inside the map: it hangs under `parent`, scaled by kMapScale. Without a
// parent the popup stays where it was created or last placed.
std::shared_ptr<MiracleBuildingGuardRewardCtrl> MiracleBuildingGuardRewardCtrl::ShowInMap(
    eng::Transform* parent, std::vector<std::shared_ptr<AwardData>> awards, const std::vector<std::string>& grid) {
    auto popup = Slot();
    if (!popup || !popup->transform) return popup;
    // The false asks not to preserve the world placement; the offsets, position and scale set
    // below are relative to the new parent.
    if (parent) popup->transform->set_parent(parent, false);
    if (eng::LayoutRect* rect = eng::LayoutRect::of(*popup->gameObject)) {
        rect->set_offset_max({0, -450});
        rect->set_offset_min({0, 0});
    }
    popup->transform->set_local_position({0, 0, 0});
    popup->transform->set_local_scale({kMapScale, kMapScale, kMapScale});
    popup->init(std::move(awards), grid);
    return popup;
}

std::shared_ptr<MiracleBuildingGuardRewardCtrl> MiracleBuildingGuardRewardCtrl::Show(
    float x, float y, std::vector<std::shared_ptr<AwardData>> awards, const std::vector<std::string>& grid) {
    auto popup = Slot();
    if (!popup || !popup->transform) return popup;
    // A reused popup may still hang under a map object from ShowInMap, so it is brought back to
    // the default panel first.
    popup->transform->set_parent(UIRootCtrl::DefaultPanel(), false);
    if (eng::Transform* content = popup->transform->find("Content"))
        if (eng::LayoutRect* rect = eng::LayoutRect::of(content->owner())) rect->set_anchored_position({x, y + kRise});
    popup->init(std::move(awards), grid);
    return popup;
}

// Builds the award string that a square adds to its awards. Kinds "0" to "3" carry it ready-made
// in their last field; for other kinds the second field is a colour whose value is used twice, so
// a value of 30 gives "5,21,30,5,22,30". An empty square, or a colour without a value, adds
// nothing.
std::string MiracleBuildingGuardRewardCtrl::ExtraAwardText(const std::vector<std::string>& grid) {
    if (grid.empty()) return {};
    const std::string& kind = grid[0];
    if (kind == "0" || kind == "1" || kind == "2" || kind == "3") return grid.back();
    // The size is tested first, as a square with only its kind has no colour field to read.
    const std::optional<int> value = grid.size() > 1 ? mira_guard::ColourValue(grid[1]) : std::nullopt;
    if (!value) {
        eng::log::warning("MiracleBuildingGuardRewardCtrl: the square's colour has no value; no extra award");
        return {};
    }
    const std::string v = std::to_string(*value);
    return "5,21," + v + ",5,22," + v;
}

void MiracleBuildingGuardRewardCtrl::init(std::vector<std::shared_ptr<AwardData>> awards,
                                          const std::vector<std::string>& grid) {
    if (!RewardsContent) return;
    // Clears the items of the previous square, since Slot may have handed back a popup already
    // filled.
    LogicUtils::ClearAllOldContents(RewardsContent->transform(), true);
    // `awards` is this method's own copy, so appending the extra ones does not change the caller's
    // list. The extra awards come after the regular ones.
    if (const auto extra = UtilResManager::PreviewAwardByAwardStr(ExtraAwardText(grid)))
        awards.insert(awards.end(), extra->begin(), extra->end());
    for (const auto& award : awards)
        if (auto item = AwardResItemCtrl::ShowFromTmCamera(&RewardsContent->transform(), award, true, {}, false, true, true))
            LogicUtils::ChangeLayerTo(item->transform.get(), "ZRTileMap");
}

// Polls every frame and closes the popup as soon as the local player's figure moves. Each link is
// tested because the map dialog or the player's figure may be absent.
void MiracleBuildingGuardRewardCtrl::Update() {
    auto map = Dialogs::TilemapDialog();
    if (map && !IsNone(map) && map->LocalPlayerCtrl && !IsNone(map->LocalPlayerCtrl) && map->LocalPlayerCtrl->IsMoving)
        OnClickClose();
}

// Destroys the popup instead of hiding it, so Current no longer finds it and the next Show makes a
// new one.
void MiracleBuildingGuardRewardCtrl::OnClickClose() {
    if (gameObject) eng::destroy(*gameObject);
}

// ---------------------------------------------------------------- card item

std::shared_ptr<MiracleBuildingGuardCardItemCtrl> MiracleBuildingGuardCardItemCtrl::Show(
    eng::Transform* parent, std::shared_ptr<CardHeroModel> hero, bool builded, HeroCallback callback) {
    auto item = std::make_shared<MiracleBuildingGuardCardItemCtrl>();
    try {
        // Creating the wrapper can throw; the error is logged and the caller gets null, which the
        // hero dialog skips.
        item->wrapper = UIWrapper::UIWrapper_MiracleBuildingGuardCardItem::CreateWrapper(parent);
    } catch (const std::exception& e) {
        eng::log::error(std::string("MiracleBuildingGuardCardItemCtrl: ") + e.what());
        return nullptr;
    }
    item->gameObject = item->wrapper->gameObject;
    item->hero = std::move(hero);
    item->callback = std::move(callback);
    std::weak_ptr<MiracleBuildingGuardCardItemCtrl> weak = item;
    auto face = item->wrapper->card.lock();
    if (face && !IsNone(face)) {
        // The listener holds the item weakly, so the card's button does not keep it alive; once
        // the item is gone, a click does nothing.
        face->AddBtnListeners([weak](const std::string&) {
            if (auto self = weak.lock()) self->ClickCard();
        });
        face->Init(CardStandardCardData::FromHero(item->hero), true, true, true, true, false);
    }
    GuardPanelShown(item->wrapper->GO_buildImg, builded);
    // An item starts unselected, whatever the template shows; the dialog marks the chosen one
    // after the list is complete.
    item->SetSelectImgObj(false);
    return item;
}

void MiracleBuildingGuardCardItemCtrl::SetSelectImgObj(bool shown) {
    if (wrapper) GuardPanelShown(wrapper->GO_check, shown);
}

void MiracleBuildingGuardCardItemCtrl::ClickCard() {
    if (callback) callback(hero);
}

// ---------------------------------------------------------------- hero choice

namespace {
// The handle of the loading mask lives outside any dialog, because it must outlast the dialog that
// opened it when a choice is handed over. An empty string means that no mask is held.
std::string& GuardDialogMask() {
    static std::string mask;
    return mask;
}
}  // namespace

void MiracleBuildingGuardDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<MiracleBuildingGuardDialogCtrl>& c) {
    c.field("RawBg", &MiracleBuildingGuardDialogCtrl::RawBg);
    c.field("CardSelectContainerGo", &MiracleBuildingGuardDialogCtrl::CardSelectContainerGo);
    c.field("RarityImg", &MiracleBuildingGuardDialogCtrl::RarityImg);
    c.field("PawnImg", &MiracleBuildingGuardDialogCtrl::PawnImg);
    c.field("HeroModelAnchor", &MiracleBuildingGuardDialogCtrl::HeroModelAnchor);
    c.field("TipText", &MiracleBuildingGuardDialogCtrl::TipText);
    c.method("OnClickClose", &MiracleBuildingGuardDialogCtrl::OnClickClose);
    c.method("OnClickComfirm", &MiracleBuildingGuardDialogCtrl::OnClickComfirm);
    c.method("OnClickHoleDetail", &MiracleBuildingGuardDialogCtrl::OnClickHoleDetail);
}

// Only stores its arguments at first; the hero list is built in Init, which the blur effect calls
// back. The fields are set before that call, so Init finds them whenever it runs.
std::shared_ptr<MiracleBuildingGuardDialogCtrl> MiracleBuildingGuardDialogCtrl::Show(
    const std::string& paras, std::shared_ptr<CardHeroModel> model,
    std::shared_ptr<MirBuildingGuardPlayerData> record, Callback cb) {
    auto dialog = mira_ui::CreateOnDefaultPanel<MiracleBuildingGuardDialogCtrl>();
    if (!dialog) return nullptr;
    // Two copies of the same hero: initModel stays as it was for comparison in OnClickComfirm,
    // while selectModel follows the player's clicks.
    dialog->initModel = model;
    dialog->selectModel = std::move(model);
    dialog->playerData = std::move(record);
    dialog->callback = std::move(cb);
    std::weak_ptr<MiracleBuildingGuardDialogCtrl> weak = dialog;
    EffectUtils::ShowBlurEffect(dialog->gameObject.get(), dialog->RawBg.get(), [weak, paras] {
        // The dialog may be closed before the blur is ready, so the callback holds it weakly and
        // checks that it still exists.
        if (auto self = weak.lock(); self && !IsNone(self)) self->Init(paras);
    });
    return dialog;
}

// Hands the mask to the caller and empties the slot in one step, so the same handle is not closed
// twice. The caller then has to hide the loading display itself.
std::string MiracleBuildingGuardDialogCtrl::TakeGuidanceMask() { return std::exchange(GuardDialogMask(), {}); }

// Can be called at any time: with no mask held, nothing happens.
void MiracleBuildingGuardDialogCtrl::CloseGuidanceMask() {
    const std::string mask = TakeGuidanceMask();
    if (!mask.empty()) AlertManager::HideLoading(mask);
}

void MiracleBuildingGuardDialogCtrl::Init(const std::string& paras) {
    const std::vector<std::string> fields = LogicUtils::Explode(paras, ";");
    if (fields.size() < 4) {
        // The hole offers nobody; the dialog stays empty.
        eng::log::warning("the hole requirement \"" + paras + "\" lacks a field; the hole offers nothing");
        return;
    }
    // Only the rarity and army fields matter here; the level, hero count and cost in the first two
    // fields concern unlocking and are not checked again.
    rarityLevel = fields[2];
    armyType = fields[3];
    ShowFilterCardInSelectPanel();
}

// Builds the hero list from the card module: filter, put the current hero first, then make one
// item per hero. It appends to GuardCardItemCtrlList without clearing it, so it expects to run
// once per dialog.
void MiracleBuildingGuardDialogCtrl::ShowFilterCardInSelectPanel() {
    if (RarityImg) ZRResourcesHelper::LoadSpriteToImage(RarityImg.get(), "CardAtlas", "rarity_icon_" + rarityLevel);
    if (armyType != "0" && PawnImg)
        ZRResourcesHelper::LoadSpriteToImage(PawnImg.get(), "CardAtlas", "icon_army_type_" + armyType);
    int rarity = 0;
    int army = 0;
    try {
        rarity = eng::cs::parse_int32(rarityLevel);
        if (armyType != "0") army = eng::cs::parse_int32(armyType);
    } catch (const std::exception&) {
        eng::log::warning("the hole requirement's rarity \"" + rarityLevel + "\" or army type \"" + armyType +
                          "\" is no number; the hole offers nothing");
        return;
    }
    std::vector<std::shared_ptr<CardHeroModel>> candidates;
    if (auto cards = Modules::CardModule())
        for (const auto& [pcid, hero] : cards->dicAllCards()) {
            // Rarity is a lower bound, not an exact match: a requirement of 2 also admits heroes
            // of rarity 3. Only heroes whose dynasty is 1 are offered.
            if (!hero || static_cast<int>(hero->rarity()) < rarity || hero->dynasty() != 1) continue;
            // An army type of "0" admits every type; any other must match exactly.
            if (armyType != "0" && hero->CampArmyType() != army) continue;
            candidates.push_back(hero);
        }
    const auto chosen = std::find(candidates.begin(), candidates.end(), selectModel);
    if (selectModel && chosen != candidates.end()) {
        // Swaps the current hero with the first candidate, which leaves the other candidates where
        // they were. With B, C, A and A chosen, the list becomes A, C, B.
        std::iter_swap(candidates.begin(), chosen);
        selectIndex = 0;
    }
    std::vector<int> guarding;
    if (playerData)
        for (const auto& [key, hole] : playerData->ItemDataDic)
            if (hole && hole->NowCardId != -1 && hole->NowCardId != 0) guarding.push_back(hole->NowCardId);
    eng::Transform* container = CardSelectContainerGo ? &CardSelectContainerGo->transform() : nullptr;
    std::weak_ptr<MiracleBuildingGuardDialogCtrl> weak =
        std::static_pointer_cast<MiracleBuildingGuardDialogCtrl>(shared_from_this());
    for (size_t k = 0; k < candidates.size(); ++k) {
        const auto& hero = candidates[k];
        if (hero == selectModel) selectIndex = static_cast<int>(k);
        // Marks heroes that already guard some hole. They can still be chosen; OnClickComfirm then
        // asks before going on.
        const bool builded = std::find(guarding.begin(), guarding.end(), hero->card_id) != guarding.end();
        const int index = static_cast<int>(k);
        auto item = MiracleBuildingGuardCardItemCtrl::Show(container, hero, builded,
                                                           [weak, index](const std::shared_ptr<CardHeroModel>&) {
                                                               auto self = weak.lock();
                                                               if (self && !IsNone(self)) self->ChooseCard(index);
                                                           });
        if (!item) continue;
        if (item->gameObject) item->gameObject->set_name(CompositeFormat::FillPlaceholders(kItemName, {std::to_string(k)}));
        // The list is what keeps the items alive: their buttons hold them only weakly, so without
        // it the clicks would go nowhere.
        GuardCardItemCtrlList.push_back(item);
    }
    if (selectIndex >= 0 && selectIndex < static_cast<int>(GuardCardItemCtrlList.size())) {
        GuardCardItemCtrlList[static_cast<size_t>(selectIndex)]->SetSelectImgObj(true);
        GuardPanelText(TipText, CompositeFormat::FillPlaceholders(LANG(892), {selectModel->name()}));
        ShowHeroModel();
    }
    // Comes last, when the items exist and have their numbered names.
    GuidanceSystemManager::Instance().ShowGuidance(kGuidance);
}

// Moves the mark from the old item to the new one and updates the name and model. An index outside
// the list is ignored, and clicking the chosen card again just redraws it.
void MiracleBuildingGuardDialogCtrl::ChooseCard(int index) {
    if (index < 0 || index >= static_cast<int>(GuardCardItemCtrlList.size())) return;
    if (selectIndex >= 0 && selectIndex < static_cast<int>(GuardCardItemCtrlList.size()) && selectIndex != index)
        GuardCardItemCtrlList[static_cast<size_t>(selectIndex)]->SetSelectImgObj(false);
    selectIndex = index;
    selectModel = GuardCardItemCtrlList[static_cast<size_t>(index)]->hero;
    GuardCardItemCtrlList[static_cast<size_t>(index)]->SetSelectImgObj(true);
    GuardPanelText(TipText, CompositeFormat::FillPlaceholders(LANG(892), {selectModel ? selectModel->name() : ""}));
    ShowHeroModel();
}

void MiracleBuildingGuardDialogCtrl::ShowHeroModel() {
    if (HeroModelAnchor) {
        eng::Transform& t = HeroModelAnchor->transform();
        // Goes from the last child to the first, so removing one does not shift the indices still
        // to be visited.
        for (int i = t.child_count() - 1; i >= 0; --i) eng::destroy(t.child(i).owner());
    }
    // Dropped before the new model is made, so a failed creation does not leave a reference to the
    // destroyed one.
    heroModelObj = {};
    std::shared_ptr<BattleLogic::ArmyServiceLocator> locator;
    if (selectModel) try {
            // Creation may throw or return nothing. Both cases, like having no chosen hero, leave
            // `locator` empty and end at the error below with the anchor cleared.
            auto result = BattleLogic::ArmyFactory::CreateArmyEntity(*selectModel, nullptr, false);
            if (result) locator = result->locator;
        } catch (const std::exception& e) {
            eng::log::error(std::string("MiracleBuildingGuardDialogCtrl: ") + e.what());
        }
    eng::SceneObject* go = locator && locator->gameObject ? locator->gameObject.get() : nullptr;
    if (!go) {
        eng::log::error("ERROR! model==null!");
        return;
    }
    heroModelObj = eng::Ref<eng::SceneObject>(go);
    ZRSkinnedModel::SwitchSkinnedMeshRenderer(*go);
    eng::Transform& t = go->transform();
    if (HeroModelAnchor) t.set_parent(&HeroModelAnchor->transform(), false);
    // selectModel cannot be null here, because a model exists only if one was chosen. A hero
    // without a Soldier gets height 0 and scale 1.
    const float y = selectModel->Soldier ? selectModel->Soldier->ModelPositionYInCardDetail : 0;
    const float s = selectModel->Soldier ? selectModel->Soldier->ModelScaleInCardDetail : 1;
    t.set_local_position({0, y, 0});
    t.set_local_scale({s, s, s});
    t.set_local_rotation(eng::quat_from_euler({0, 180, 0}));
}

// Confirming goes through three stages: refuse when nothing is chosen, do nothing when the hero is
// the one the dialog opened with, then hand over the choice. If the hero already guards another
// hole, the player is asked first and the choice waits for the answer.
void MiracleBuildingGuardDialogCtrl::OnClickComfirm() {
    if (selectIndex == -1) {
        AlertManager::ShowMini(LANG(893));
        return;
    }
    if (selectModel == initModel) return;
    if (GuidanceSystemManager::Instance().isUnlockGuidance) {
        // Closes a mask left from an earlier confirmation; overwriting its handle below would lose
        // the only means of hiding it.
        CloseGuidanceMask();
        GuardDialogMask() = AlertManager::ShowLoading();
        holdsMask_ = true;
    }
    MiracleGuardChoice choice{selectModel, -1};
    // Fills removeIndex with the key of the hole that this hero already guards; it stays -1 when
    // there is none, and no question is needed.
    if (playerData && selectModel) playerData->GetItemDataKeyByCardId(selectModel->card_id, choice.removeIndex);
    if (choice.removeIndex == -1) {
        Confirmed(choice);
        return;
    }
    std::weak_ptr<MiracleBuildingGuardDialogCtrl> weak =
        std::static_pointer_cast<MiracleBuildingGuardDialogCtrl>(shared_from_this());
    // The dialog stays open behind the question, so both answers hold it weakly and check that it
    // still exists. The choice is captured by value, so it is the one made at confirmation.
    AlertManager::ShowModal(
        LANG(894),
        [weak, choice] {
            auto self = weak.lock();
            if (self && !IsNone(self)) self->Confirmed(choice);
        },
        [weak] {
            // The dialog stays for another choice; nothing will be placed.
            auto self = weak.lock();
            if (self && !IsNone(self)) self->ReleaseMask();
        });
}

void MiracleBuildingGuardDialogCtrl::Confirmed(const MiracleGuardChoice& choice) {
    // The dialog hands at most one choice; the mask goes with it to the placement.
    Callback cb = std::exchange(callback, {});
    if (cb) {
        // Cleared before the callback, so that OnDestroy, which follows the closing below, leaves
        // the mask to the receiver, who can fetch it with TakeGuidanceMask. Without a callback the
        // flag stays set and OnDestroy closes the mask.
        holdsMask_ = false;
        cb(choice);
    }
    OnClickClose();
}

// Closes the mask only if this dialog still answers for it. The flag is cleared in the same step,
// so calling it again is harmless.
void MiracleBuildingGuardDialogCtrl::ReleaseMask() {
    if (std::exchange(holdsMask_, false)) CloseGuidanceMask();
}

// Covers every way the dialog can end without a handover, so that the loading mask does not stay
// on the screen.
void MiracleBuildingGuardDialogCtrl::OnDestroy() { ReleaseMask(); }

void MiracleBuildingGuardDialogCtrl::OnClickClose() {
    // Dropping the callback means that an answer to the question arriving after the close cannot
    // place a hero any more.
    callback = {};
    if (gameObject) eng::destroy(*gameObject);
}

void MiracleBuildingGuardDialogCtrl::OnClickHoleDetail() { MiracleBuildingGuardHoleDetailCtrl::Show(rarityLevel, armyType); }
