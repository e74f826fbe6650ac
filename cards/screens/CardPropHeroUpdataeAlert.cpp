/*
 * Works out how far experience medicines can raise one hero card and runs the dialog in which the
 * player chooses how many to spend. Show builds the dialog and RefreshUI gives it a card; the
 * owned medicines are then fetched, the growth table after them, and only then is a medicine
 * selected. Slider and buttons both lead to ChangeExpMedicUseNum, which accepts or refuses a
 * count, and PreviewAddExp turns an accepted count into the target level and leftover experience.
 * OnClickUseBtn sends those previewed values, so a preview has to come before it. Asynchronous
 * callbacks hold the dialog weakly and do nothing to it once it is gone.
 */
#include "cards/screens/CardPropHeroUpdataeAlert.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "cards/widgets/CardStandardCardCtrl.h"
#include "data/CardConfigText.h"
#include "data/LogicCache.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/CompositeFormat.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/AwardResItemCtrl.h"
#include "player/Player.h"
#include "player/ResourceData.h"
#include "player/ResourceSystem.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"

namespace heroexp {
namespace {

// Each missing or mistyped step on the way to the number yields 0, so a grade or rarity without an
// entry simply adds no bonus.
double AddRatioOf(const eng::Json& growConfig, const char* section, int32_t key) {
    auto sec = growConfig.find(section);
    if (sec == growConfig.end() || !sec->is_object()) return 0;
    auto entry = sec->find(std::to_string(key));
    if (entry == sec->end() || !entry->is_object()) return 0;
    auto ratio = entry->find("add_ratio");
    if (ratio == entry->end() || !ratio->is_number()) return 0;
    return ratio->get<double>();
}

}  // namespace

// An absent level gives no value, which differs from a level whose need is 0: PreviewAddExp stops
// climbing at the first but passes straight through the second.
std::optional<int32_t> GrowTable::Need(int32_t level) const {
    for (const auto& [lv, exp] : need)
        if (lv == level) return exp;
    return std::nullopt;
}

// Percentages of 15 for the grade and 10 for the rarity give 25 / 100 + 1 = 1.25. With neither
// entry present the ratio is 1 and the table's needs stay as configured.
float CalcAddRatio(const eng::Json& growConfig, int32_t grade, int32_t rarity) {
    double bonus = AddRatioOf(growConfig, "addGradeConfig", grade) + AddRatioOf(growConfig, "addRarityConfig", rarity);
    return static_cast<float>(bonus / 100.0 + 1.0);
}

GrowTable BuildGrowTable(const eng::Json& growConfig, float ratio) {
    GrowTable table;
    auto config = growConfig.find("config");
    if (config == growConfig.end() || !config->is_object()) return table;
    for (const auto& [key, row] : config->items()) {
        // For a row that is no object, next is only a placeholder; the test below checks is_object
        // first, so the placeholder is not compared or read.
        auto next = row.is_object() ? row.find("next_exp") : row.end();
        if (!row.is_object() || next == row.end() || !next->is_number()) {
            eng::log::warning(fmt::format("hero grow row {} has no number next_exp", key));
            continue;
        }
        auto lv = row.find("hero_level");
        int32_t level = lv != row.end() && lv->is_number() ? cardcfg::ToInt32(lv->get<double>()) : 0;
        // With ratio 1.25 and next_exp 90 the product is 112.5, which rounds to the even 112.
        // Doing this in double precision could move a product that lies close to a half and so
        // change the need.
        float product = ratio * next->get<float>();
        int32_t need = cardcfg::ToInt32(eng::cs::round_even(product));
        // A level that appears twice keeps its first position and takes the later need, so
        // CalcUpgradeCap does not count it twice in its sum.
        auto it = std::find_if(table.need.begin(), table.need.end(), [&](const auto& p) { return p.first == level; });
        if (it != table.need.end())
            it->second = need;
        else
            table.need.emplace_back(level, need);
        // The last accepted row sets the last level, without a comparison with earlier rows, so
        // the result depends on the order in which config yields its rows.
        table.maxHeroLevel = level;
    }
    return table;
}

// Take needs 100, 200 and 300 for levels 1 to 3 and a card at level 1 with 30 experience. A player
// at level 1 gives cap 1 and 100 - 30 = 70 to add. A player at level 2 gives cap 2 and 100 + 200 -
// 30 = 270, plus one because level 3 is the last, so 271.
UpgradeCap CalcUpgradeCap(const GrowTable& table, int32_t cardLevel, int64_t cardExp, int32_t playerLevel) {
    UpgradeCap cap;
    cap.maxLevelCanUpgrade = playerLevel < table.maxHeroLevel ? playerLevel : table.maxHeroLevel - 1;
    int64_t sum = 0;
    // The cap level's own need is included, so a card held back by the player's level can still
    // fill its bar there without rising further.
    for (const auto& [level, need] : table.need)
        if (level >= cardLevel && level <= cap.maxLevelCanUpgrade) sum += need;
    // Experience already on the card counts against the room. The result can be zero or negative,
    // for example with an empty table, and PreviewAddExp then goes straight to its capped branch.
    cap.canAddExpMaxNum = sum - cardExp;
    // The one more that lands on the table's last level; a card already there rises no further.
    if (table.maxHeroLevel == cap.maxLevelCanUpgrade + 1 && cardLevel < table.maxHeroLevel) cap.canAddExpMaxNum += 1;
    return cap;
}

// Between one and ten seconds the step is the square of the time rounded up: 2.5 seconds gives
// 6.25, so 7. The two limits keep a tap at 1 and a long hold at 100.
int64_t StepForPressTime(float pressTime) {
    if (pressTime <= 1.0f) return 1;
    if (pressTime >= 10.0f) return 100;
    return static_cast<int64_t>(std::ceil(static_cast<double>(pressTime) * pressTime));
}

// Rounding up lets the last medicine overshoot: with 271 to add and 100 per medicine the count is
// 2 + 1 = 3, or 2 if only two are owned.
int64_t UsefulMedicCount(int64_t owned, int64_t canAddExpMaxNum, int64_t a) {
    if (a <= 0 || owned <= 0) return 0;
    int64_t canAdd = std::max<int64_t>(canAddExpMaxNum, 0);
    int64_t useful = canAdd / a + (canAdd % a != 0 ? 1 : 0);
    return std::min(owned, useful);
}

}  // namespace heroexp

// ---------------------------------------------------------------- the dialog

namespace {

// The order matters: ShowAllExpMedic gives the medicine at index i to the child at index i of the
// toggle group.
const std::vector<int> kMedicIds{9, 10, 11, 12};
constexpr const char* kUseFormat = "<color=#00FF00FF>{0}</color>";

int PlayerLevel() { return Player::LocalPlayer().Level(); }

// A language text with its one value; a text that is no format shows as it is.
std::string Formatted(const std::string& text, const std::string& value) {
    // The texts come from configuration, so a malformed placeholder is logged and shown raw
    // instead of letting the exception escape into a click handler.
    try {
        return CompositeFormat::Format(text, {value});
    } catch (const eng::Exception& e) {
        eng::log::error("no format: " + text + ": " + e.message());
        return text;
    }
}

void SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

// Covers the members the header lists as set in the template. cardDetail and the refresh callback
// are left out because code assigns them.
void CardPropHeroUpdataeAlert::RegisterMembers(eng::rt::ClassBuilder<CardPropHeroUpdataeAlert>& c) {
    using C = CardPropHeroUpdataeAlert;
    c.field("MaskRawImg", &C::MaskRawImg);
    c.field("CurLevelText", &C::CurLevelText);
    c.field("TargetLevelText", &C::TargetLevelText);
    c.field("CurExpText", &C::CurExpText);
    c.field("TargetExpText", &C::TargetExpText);
    c.field("IncresedExpNumText", &C::IncresedExpNumText);
    c.field("CurExpSliderFillImg", &C::CurExpSliderFillImg);
    c.field("IncresedExperFillImg", &C::IncresedExperFillImg);
    c.field("ExpMedicUseNumSlider", &C::ExpMedicUseNumSlider);
    c.field("HeroHeadAnchors", &C::HeroHeadAnchors);
    c.field("ExpMedicContainer", &C::ExpMedicContainer);
    c.field("HeroName", &C::HeroName);
    c.field("ExpMedicUseNumberText", &C::ExpMedicUseNumberText);
    c.field("ExpNumAddBtn", &C::ExpNumAddBtn);
    c.field("ExpNumSubBtn", &C::ExpNumSubBtn);
    c.field("group", &C::group);
}

// Needs the dialog to be owned by a shared_ptr already, so it cannot be called from a constructor.
// Callbacks capture this weak pointer so that widgets and pending requests do not keep the dialog
// alive.
std::weak_ptr<CardPropHeroUpdataeAlert> CardPropHeroUpdataeAlert::Weak() {
    return std::static_pointer_cast<CardPropHeroUpdataeAlert>(shared_from_this());
}

// The returned dialog has no card yet: the caller still has to call RefreshUI, and to set the
// refresh callback if it wants one.
std::shared_ptr<CardPropHeroUpdataeAlert> CardPropHeroUpdataeAlert::Show() {
    eng::Transform* panel = UIRootCtrl::DefaultPanel();
    auto dialog = LogicUtils::AddHotChild<CardPropHeroUpdataeAlert>(panel, kPath, false);
    if (!dialog) return nullptr;
    const auto* parent = panel ? eng::LayoutRect::of(panel->owner()) : nullptr;
    if (auto* rect = dialog->gameObject ? eng::LayoutRect::of(*dialog->gameObject) : nullptr; rect && parent)
        rect->set_size_delta(parent->rect().size());
    dialog->Init();
    return dialog;
}

// The slider's listener is added here and not in RefreshUI, so it is in place before the first
// selection moves the slider.
void CardPropHeroUpdataeAlert::Init() {
    auto weak = Weak();
    if (ExpMedicUseNumSlider)
        ExpMedicUseNumSlider->on_value_changed.add_listener([weak](float v) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnExpMedicUseNumSliderValueChanged(v);
        });
    EffectUtils::ShowBlurEffect(gameObject.get(), MaskRawImg.get());
    ShowDialog();
    addFinishCallback([] { GuidanceSystemManager::Instance().ShowGuidance(kGuidance); });
}

void CardPropHeroUpdataeAlert::RefreshUI(const std::shared_ptr<CardHeroModel>& card) {
    // A null card keeps the one from an earlier call; if there has been none, the medicines still
    // load but no growth table is built and nothing gets selected.
    if (card) cardDetail = card;
    InitHeroInfo();
    ShowAllExpMedic();
    auto weak = Weak();
    // One handler serves both gestures: a click passes 0 and so steps by one, while a hold passes
    // its duration, which StepForPressTime turns into a larger step.
    auto wire = [weak](const eng::Ref<UIButtonLongPress>& button, void (CardPropHeroUpdataeAlert::*handler)(float)) {
        if (!button) return;
        button->TriggerTime = kHoldDelay;
        button->on_click.add_listener([weak, handler] {
            if (auto self = weak.lock(); self && !IsNone(self)) ((*self).*handler)(0);
        });
        button->LongPressed = [weak, handler](float held) {
            if (auto self = weak.lock(); self && !IsNone(self)) ((*self).*handler)(held);
        };
    };
    wire(ExpNumAddBtn, &CardPropHeroUpdataeAlert::OnClickExpNumAdd);
    wire(ExpNumSubBtn, &CardPropHeroUpdataeAlert::OnClickExpNumSub);
}

std::string CardPropHeroUpdataeAlert::LevelText(int level) const {
    return "LV." + std::to_string(level) + " / LV." + std::to_string(PlayerLevel());
}

void CardPropHeroUpdataeAlert::InitHeroInfo() {
    if (!cardDetail) return;
    auto data = CardStandardCardData::FromHero(cardDetail);
    // Both fields are cleared before the face is built from data; the card's level appears in
    // CurLevelText instead, next to the player's level.
    data->cardLeve = 0;
    data->canBreakOrUpstar = false;
    if (HeroHeadAnchors)
        if (auto face = CardStandardCardCtrl::ShowWithStandardCardData(&HeroHeadAnchors->transform(), data, true, false,
                                                                       true, true, false);
            face && face->gameObject) {
            eng::Transform& t = face->gameObject->transform();
            t.set_local_position({0, 0, 0});
            t.set_local_rotation(eng::Quat{});
            t.set_local_scale({kFaceScale, kFaceScale, kFaceScale});
        }
    SetText(HeroName, data->cardName);
    SetText(CurLevelText, LevelText(cardDetail->card_level));
}

// The steps are chained because each needs the one before: items need the owned records, and
// selecting a medicine needs both the items and the experience limit from the growth table. If the
// request fails, the error is logged and the chain ends there.
void CardPropHeroUpdataeAlert::ShowAllExpMedic() {
    std::vector<std::vector<int>> pairs;
    for (int id : kMedicIds) pairs.push_back({kMedicType, id});
    auto weak = Weak();
    UtilResManager::GetMyRes(
        pairs,
        [weak](const std::vector<std::shared_ptr<ResourceData>>& list) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            self->expMedicResDatas = list;
            self->expMedicAwardItemCtrlLsit.clear();
            if (self->group) {
                eng::Transform& t = self->group->owner().transform();
                for (int i = 0; i < t.child_count(); ++i) {
                    auto* toggle = t.child(i).owner().get<eng::Toggle>();
                    auto* container = t.child(i).find("AwardContainer");
                    // A child skipped here still uses up its index, so the children's positions in
                    // the group decide which medicine each one shows.
                    if (!toggle || !container) continue;
                    // Every toggle starts off, whatever the template holds.
                    toggle->set_is_on_without_notify(false);
                    if (i >= static_cast<int>(kMedicIds.size())) continue;
                    // Toggle i is medicine i; the answer leaves out what the server does not
                    // list, so its records are found by id, never by position.
                    const int id = kMedicIds[static_cast<size_t>(i)];
                    auto record = std::find_if(list.begin(), list.end(), [id](const auto& r) {
                        return r && r->id() == id && r->type() == kMedicType;
                    });
                    if (record == list.end()) {
                        eng::log::warning(fmt::format("experience medicine {} is not in the answer", id));
                        continue;
                    }
                    auto awards = AwardData::ParseResFormatData({*record}, "previewResource");
                    if (awards.empty()) continue;
                    awards.front()->Count = (*record)->num();
                    auto item = AwardResItemCtrl::Show(
                        container, awards.front(), true,
                        [weak](AwardResItemCtrl& clicked) {
                            if (auto s = weak.lock(); s && !IsNone(s)) s->OnExpMedicClick(clicked);
                        },
                        false, true, true, {});
                    if (!item) continue;
                    // The listener lives on the toggle, so it holds the item weakly;
                    // expMedicAwardItemCtrlLsit is what owns it for the dialog.
                    std::weak_ptr<AwardResItemCtrl> weakItem = item;
                    toggle->on_value_changed.add_listener([weak, weakItem](bool on) {
                        auto s = weak.lock();
                        auto it = weakItem.lock();
                        // Only switching on selects. The off event of the toggle that loses the
                        // selection is ignored, otherwise the old medicine could be selected
                        // again.
                        if (on && s && !IsNone(s) && it) s->OnClickExpMedicAwardItem(*it);
                    });
                    self->expMedicAwardItemCtrlLsit.push_back(item);
                }
            }
            self->GetHeroUpgradeConfig([weak] {
                if (auto s = weak.lock(); s && !IsNone(s)) s->SelectFirstUseful();
            });
        },
        [](const std::string& error) { eng::log::error("experience medicines: " + error); }, true);
}

// The limit belongs to the card, not to a medicine. If it is positive, the first owned medicine
// stays selected; if not, the loop passes over all owned ones and the selection ends on the first
// item, as it also does when none is owned.
void CardPropHeroUpdataeAlert::SelectFirstUseful() {
    for (const auto& item : expMedicAwardItemCtrlLsit) {
        auto record = item ? RecordOf(*item) : nullptr;
        if (!record || record->num() <= 0) continue;
        OnExpMedicClick(*item);
        if (canAddExpMaxNum > 0) return;
    }
    if (!expMedicAwardItemCtrlLsit.empty()) OnExpMedicClick(*expMedicAwardItemCtrlLsit.front());
}

// The bar is drawn by scaling x alone, so 30 of 100 experience gives x = 0.3. The ratio is not
// clamped here; callers must avoid dividing by zero.
void CardPropHeroUpdataeAlert::Fill(const eng::Ref<eng::Image>& image, float ratio) {
    if (!image) return;
    eng::Transform& t = image->owner().transform();
    auto scale = t.local_scale();
    scale.x = ratio;
    t.set_local_scale(scale);
}

void CardPropHeroUpdataeAlert::ShowImage(const eng::Ref<eng::Image>& image, bool shown) {
    if (image) image->owner().set_active(shown);
}

// loadFinished runs only after the table and the limits are stored. On an error, or when the
// dialog or card is gone, it is not called, so no medicine is preselected and the limit keeps its
// former value, 0 at first.
void CardPropHeroUpdataeAlert::GetHeroUpgradeConfig(std::function<void()> loadFinished) {
    auto weak = Weak();
    LogicCache::GetHeroGrowConfig(
        [weak, loadFinished](const LogicCache::HeroGrowMap& config) {
            auto self = weak.lock();
            if (!self || IsNone(self) || !self->cardDetail) return;
            // The cached map is copied into one JSON object because the heroexp functions look up
            // their sections by name in such an object.
            eng::Json growConfig = eng::Json::object();
            for (const auto& [key, value] : config) growConfig[key] = value;
            const CardHeroModel& card = *self->cardDetail;
            const float ratio =
                heroexp::CalcAddRatio(growConfig, static_cast<int32_t>(card.grade()), static_cast<int32_t>(card.rarity()));
            self->_table = heroexp::BuildGrowTable(growConfig, ratio);
            self->maxHeroLevel = self->_table.maxHeroLevel;
            const auto need = self->_table.Need(card.card_level);
            SetText(self->CurExpText, std::to_string(card.card_exp) + "/" + std::to_string(need.value_or(0)));
            // Starts full so that a card at the last level shows a complete bar even though there
            // is no next level to measure against.
            float fill = 1;
            if (card.card_level != self->maxHeroLevel) {
                // A level that needs nothing counts as full.
                if (need && *need > 0) fill = static_cast<float>(card.card_exp) / static_cast<float>(*need);
                else eng::log::warning(fmt::format("hero growth level {} needs no experience", card.card_level));
            }
            Fill(self->CurExpSliderFillImg, fill);
            const auto cap = heroexp::CalcUpgradeCap(self->_table, card.card_level, card.card_exp, PlayerLevel());
            self->maxLevelCanUpgrade = cap.maxLevelCanUpgrade;
            self->canAddExpMaxNum = cap.canAddExpMaxNum;
            if (loadFinished) loadFinished();
        },
        [](const std::string& error) { eng::log::error("hero growth configuration: " + error); });
}

std::shared_ptr<ResourceData> CardPropHeroUpdataeAlert::curSelectExpMedicResData() const {
    return curSelectedExpMedicAwardItem ? RecordOf(*curSelectedExpMedicAwardItem) : nullptr;
}

std::shared_ptr<ResourceData> CardPropHeroUpdataeAlert::RecordOf(const AwardResItemCtrl& item) const {
    if (!item.data()) return nullptr;
    const AwardData& award = *item.data();
    for (const auto& r : expMedicResDatas)
        if (r && r->id() == award.ResId && r->type() == static_cast<int>(award.ResType)) return r;
    return nullptr;
}

int64_t CardPropHeroUpdataeAlert::Owned() const {
    auto r = curSelectExpMedicResData();
    return r ? r->num() : 0;
}

// This runs at each change of the count, so the ids already reported are remembered; otherwise
// dragging the slider would repeat the same error. Text that cannot be parsed is treated like a
// value of 0.
int64_t CardPropHeroUpdataeAlert::MedicExp() {
    auto r = curSelectExpMedicResData();
    if (!r) return 0;
    int64_t a = 0;
    try {
        a = eng::cs::parse_int64(r->staticParam());
    } catch (const std::exception&) {
        a = 0;
    }
    if (a <= 0 && std::find(_badMedicsLogged.begin(), _badMedicsLogged.end(), r->id()) == _badMedicsLogged.end()) {
        _badMedicsLogged.push_back(r->id());
        eng::log::error(fmt::format("experience medicine {} gives no experience: \"{}\"", r->id(), r->staticParam()));
    }
    return std::max<int64_t>(a, 0);
}

// The toggle sits two levels above the item, over its AwardContainer. A first click switches the
// toggle on, and its listener makes the selection; a click on the already selected item raises no
// such change and goes to the item's own click action.
void CardPropHeroUpdataeAlert::OnExpMedicClick(AwardResItemCtrl& awardItemCtrl) {
    eng::Transform* parent = awardItemCtrl.gameObject ? awardItemCtrl.gameObject->transform().parent() : nullptr;
    eng::Transform* owner = parent ? parent->parent() : nullptr;
    auto* toggle = owner ? owner->owner().get<eng::Toggle>() : nullptr;
    if (!toggle) return;
    if (toggle->is_on()) awardItemCtrl.OnClickItem();
    else toggle->set_is_on(true);
}

void CardPropHeroUpdataeAlert::OnClickExpMedicAwardItem(AwardResItemCtrl& expMedicAwardObejct) {
    // The list is searched because the argument is a plain reference, while the selection has to
    // share ownership of the item.
    for (const auto& item : expMedicAwardItemCtrlLsit)
        if (item.get() == &expMedicAwardObejct) curSelectedExpMedicAwardItem = item;
    ShowMaxUseExp();
}

void CardPropHeroUpdataeAlert::ShowMaxUseExp() {
    const int64_t owned = Owned();
    // The range must fit the newly selected medicine before a value is set, since the former range
    // may end below the new count.
    if (ExpMedicUseNumSlider) ExpMedicUseNumSlider->set_range(0, static_cast<float>(owned));
    const int64_t a = MedicExp();
    const int64_t count = heroexp::UsefulMedicCount(owned, canAddExpMaxNum, a);
    curExpMedicUseNum = count;
    if (owned < 1) {
        if (ExpMedicUseNumSlider) ExpMedicUseNumSlider->set_value(0);
        return;
    }
    // No change event follows a set to the value it holds.
    if (!ExpMedicUseNumSlider || std::abs(ExpMedicUseNumSlider->value() - static_cast<float>(count)) < 0.1f) {
        PreviewAddExp(count * a);
        return;
    }
    // The change event carries on from here: the slider's handler calls ChangeExpMedicUseNum,
    // which writes the count and the preview. A count from UsefulMedicCount for a positive limit
    // passes the test there.
    ExpMedicUseNumSlider->set_value(static_cast<float>(count));
}

void CardPropHeroUpdataeAlert::OnExpMedicUseNumSliderValueChanged(float changeValue) {
    // The buttons set this flag before they move the slider themselves. Their change has already
    // been handled, so the one event it raises is swallowed and the flag is cleared for the next
    // drag.
    if (isPressChangeExpMedicBtn) {
        isPressChangeExpMedicBtn = false;
        return;
    }
    if (Owned() == 0 && ExpMedicUseNumSlider) ExpMedicUseNumSlider->set_value(0);
    // The fraction is cut off, so 3.7 counts as 3 medicines. The slider is not written back,
    // because it is the source of this change.
    ChangeExpMedicUseNum(static_cast<int64_t>(changeValue), false, false);
}

void CardPropHeroUpdataeAlert::OnClickExpNumAdd(float pressTime) {
    const int64_t owned = Owned();
    if (curExpMedicUseNum >= owned) {
        AlertManager::ShowMini(LANG(kNoMore), kToastTime);
        return;
    }
    // With 20 owned, 15 chosen and a hold of 2.5 seconds, the step of 7 would reach 22 and is held
    // at 20.
    const int64_t n = std::min(owned, curExpMedicUseNum + heroexp::StepForPressTime(pressTime));
    isPressChangeExpMedicBtn = true;
    ChangeExpMedicUseNum(n, true, pressTime >= kHoldDelay);
}

void CardPropHeroUpdataeAlert::OnClickExpNumSub(float pressTime) {
    // Leaves before the flag is set: with no slider change to follow, a flag left on would swallow
    // the player's next drag.
    if (curExpMedicUseNum <= 0) {
        curExpMedicUseNum = 0;
        return;
    }
    const int64_t n = std::max<int64_t>(0, curExpMedicUseNum - heroexp::StepForPressTime(pressTime));
    isPressChangeExpMedicBtn = true;
    ChangeExpMedicUseNum(n, true, false);
}

void CardPropHeroUpdataeAlert::ChangeExpMedicUseNum(int64_t useNum, bool updateUseSliderValue, bool isLongPress) {
    const int64_t a = MedicExp();
    // A count is accepted while its last medicine is still partly needed. With 271 to add and 100
    // each, 3 leaves an excess of 29 and passes; 4 leaves 129 and is refused.
    if (useNum * a - canAddExpMaxNum < a) {
        SetText(ExpMedicUseNumberText, Formatted(kUseFormat, std::to_string(useNum)));
        if (updateUseSliderValue && ExpMedicUseNumSlider) {
            const float v = Owned() > 0 ? static_cast<float>(useNum) : 0.f;
            // A set that changes nothing raises no event to swallow.
            if (ExpMedicUseNumSlider->value() == v) isPressChangeExpMedicBtn = false;
            ExpMedicUseNumSlider->set_value(v);
        }
        curExpMedicUseNum = useNum;
        PreviewAddExp(useNum * a);
        return;
    }
    const bool playerCap = cardDetail && targetLevel >= cardDetail->card_level;
    const std::string message =
        playerCap ? Formatted(LANG(kPlayerLevelText), std::to_string(PlayerLevel()))
                  : Formatted(LANG(kMaxLevelText), std::to_string(maxHeroLevel));
    // A held button gets no message, so running into the limit during a hold does not raise a
    // toast; the count is still reset below.
    if (!isLongPress) AlertManager::ShowMini(message, kToastTime);
    ShowMaxUseExp();
}

// With needs 100, 200 and 300, a limit of 271 and a card at level 1 with 30 experience, adding 150
// makes 180. Level 1 takes 100, so the target is level 2 with 80/200. The stored target, surplus
// and total are what OnClickUseBtn sends.
void CardPropHeroUpdataeAlert::PreviewAddExp(int64_t addExpNum) {
    if (!cardDetail) return;
    SetText(IncresedExpNumText, "+" + std::to_string(addExpNum));
    addTotalExp = addExpNum;
    const int cardLevel = cardDetail->card_level;
    auto showBars = [&](int level, int64_t total, int64_t need) {
        ShowImage(IncresedExperFillImg, false);
        // The bar of current experience is measured against the card's present level, so it is
        // hidden as soon as the preview reaches another one.
        ShowImage(CurExpSliderFillImg, level == cardLevel);
        if (total > 0 && need > 0) {
            ShowImage(IncresedExperFillImg, true);
            Fill(IncresedExperFillImg, static_cast<float>(total) / static_cast<float>(need));
        }
    };
    if (addExpNum < canAddExpMaxNum) {
        int level = cardLevel;
        int64_t total = addExpNum + cardDetail->card_exp;
        for (auto need = _table.Need(level); need && level < maxHeroLevel; need = _table.Need(level)) {
            // Meeting a need exactly is enough to rise, leaving 0 on the next level.
            if (total - *need < 0) break;
            total -= *need;
            ++level;
        }
        const int64_t need = _table.Need(level).value_or(0);
        SetText(TargetLevelText, LevelText(level));
        SetText(TargetExpText, std::to_string(total) + "/" + std::to_string(need));
        showBars(level, total, need);
        targetLevel = level;
        surplusExp = static_cast<int>(total);
        return;
    }
    // The limit is reached, so no climbing is needed: the target is the cap level with a full bar,
    // for example 100/100 for a card kept at level 1 by the player's level.
    int level = maxLevelCanUpgrade;
    int64_t d = _table.Need(level).value_or(0);
    SetText(TargetLevelText, LevelText(level));
    SetText(TargetExpText, std::to_string(d) + "/" + std::to_string(d));
    // When the cap is one below the last level, the card goes on to that last level, where no bar
    // is left to fill and the surplus is 0.
    if (maxHeroLevel == level + 1) {
        SetText(TargetLevelText, "Level Max");
        SetText(TargetExpText, "");
        level = maxHeroLevel;
        d = 0;
    }
    ShowImage(IncresedExperFillImg, false);
    ShowImage(CurExpSliderFillImg, level == cardLevel);
    if (d > 0) {
        ShowImage(IncresedExperFillImg, true);
        Fill(IncresedExperFillImg, 1);
    }
    targetLevel = level;
    surplusExp = static_cast<int>(d);
    // Replaces the amount written at the top: three medicines of 100 against a limit of 271 show
    // and send 271, not 300.
    SetText(IncresedExpNumText, "+" + std::to_string(canAddExpMaxNum));
    addTotalExp = canAddExpMaxNum;
}

void CardPropHeroUpdataeAlert::OnClickUseBtn() {
    if (!cardDetail) return;
    const float at = ExpMedicUseNumSlider ? ExpMedicUseNumSlider->value() : 0;
    if (at == 0) {
        // A zero on the slider has two causes. An upper end of 0 means none of this medicine is
        // owned; otherwise there is stock but none of it is chosen.
        if (!ExpMedicUseNumSlider || ExpMedicUseNumSlider->max_value() == 0) {
            AlertManager::ShowMini(LANG(kNoMore), kToastTime);
            return;
        }
        if (targetLevel >= cardDetail->card_level) {
            AlertManager::ShowMini(Formatted(LANG(kPlayerLevelText), std::to_string(PlayerLevel())),
                                   kToastTime);
            return;
        }
    }
    // Nothing chosen, or the growth table not arrived: nothing is sent.
    if (curExpMedicUseNum <= 0) {
        AlertManager::ShowMini(LANG(kNoMore), kToastTime);
        return;
    }
    auto medic = curSelectExpMedicResData();
    if (!medic) return;
    // The cost is one string of type, id and count, so three of medicine 9 are sent as "5,9,3".
    // The target level and experience are the figures from the last preview.
    const eng::Json args{{"costExpMedic", fmt::format("{},{},{}", medic->type(), medic->id(), curExpMedicUseNum)},
                         {"targetLevel", targetLevel},
                         {"cardExp", surplusExp},
                         {"addExp", std::to_string(addTotalExp)},
                         {"CardPcid", cardDetail->pcid},
                         {"PlayerLv", PlayerLevel()}};
    auto weak = Weak();
    // The card is held strongly, unlike the dialog, so its cache can still be refreshed if the
    // player closes the dialog before the answer comes.
    auto card = cardDetail;
    RpcClient::inst()->RpcWait(
        kUseCmd, args,
        ZRCallBackobject([weak, card](const eng::Json& rst) {
            // The cache refresh finishes later than this callback, so the changes are copied into
            // shared storage instead of keeping a reference into the answer.
            auto change = std::make_shared<eng::Json>(rst.is_object() && rst.contains("subRes") ? rst["subRes"]
                                                                                              : eng::Json());
            auto cards = Modules::Get<CardModule>();
            if (!cards) return;
            // The resource changes are applied before the check on the dialog, so the owned
            // amounts are updated even when it has been closed meanwhile.
            cards->RequestRefreshCardCache(card, [weak, change] {
                if (change->is_null()) eng::log::error("the medicine use answer has no subRes");
                else ResourceSystem::DeserializeResourceByNetRst(*change, false);
                auto self = weak.lock();
                if (!self || IsNone(self)) return;
                // Copied first because the dialog is destroyed before the opener's refresh runs,
                // and the call should not rely on a member of a destroyed dialog.
                auto refresh = self->_RefreshCardPropBtnHeroDetailPageCtrl;
                if (self->gameObject) eng::destroy(*self->gameObject);
                if (refresh) refresh();
            });
        }),
        ZRCallBackString([](const std::string& error) { eng::log::error(eng::Json(error).dump()); }));
}

// The opener is refreshed even when no medicine was used, and before the dialog starts to hide.
void CardPropHeroUpdataeAlert::OnClickClose() {
    if (_RefreshCardPropBtnHeroDetailPageCtrl) _RefreshCardPropBtnHeroDetailPageCtrl();
    HideDialog();
}
