/*
 * Builds the statistics dialog from the two battle tables that BattleModule holds, one per side.
 * Create makes the panel and its mask, queues the mask's tap handler in onShown and calls Show,
 * which fills both heads, works out each side's maxima, adds the rows and only then runs onShown.
 * The maxima have to exist before the rows, because a row scales its bars and decides its MVP mark
 * against them. The explanation icons work apart from this and share one static slot that holds
 * the open bubble.
 */
#include "battle/view/BattleSettlementDataDialog.h"

#include <algorithm>

#include "battle/BattleModule.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleCardManager.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "framework/GameObjectHelper.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRObjectFinder.h"
#include "framework/ZRUtils.h"
#include "player/PlayerModule.h"
#include "player/ResUtils.h"
#include "ui/alerts/RenderWidgets.h"
#include "ui/lists/UIGrid.h"

using namespace BattleLogic;

namespace {

// A statistic the table does not hold reads as 0, so rows, sorting and maxima need no check of
// their own for a missing key.
float StatOf(const BattleSettlementDataDialog::Stats& stats, const char* key) {
    const float* v = stats.Find(key);
    return v ? *v : 0.f;
}

}  // namespace

void BattleSettlementDataDialog::RegisterMembers(eng::rt::ClassBuilder<BattleSettlementDataDialog>& c) {
    c.field("selfName", &BattleSettlementDataDialog::selfName);
    c.field("enemyName", &BattleSettlementDataDialog::enemyName);
    c.field("selfFighting", &BattleSettlementDataDialog::selfFighting);
    c.field("enemtFight", &BattleSettlementDataDialog::enemtFight);
    c.field("selfRawImage_Head", &BattleSettlementDataDialog::selfRawImage_Head);
    c.field("enemyRawImage_Head", &BattleSettlementDataDialog::enemyRawImage_Head);
    c.field("selfImage_Frame", &BattleSettlementDataDialog::selfImage_Frame);
    c.field("enemyImage_Frame", &BattleSettlementDataDialog::enemyImage_Frame);
}

// The steps run in a fixed order: prefab, script, mask, tap handler, then Show. The handler must
// be queued before Show, since Show is what runs the onShown list.
std::shared_ptr<BattleSettlementDataDialog> BattleSettlementDataDialog::Create(std::shared_ptr<BSettlementData> bsData,
                                                                               eng::SceneObject* parent,
                                                                               std::function<void()> cb) {
    if (!parent) return nullptr;
    eng::Ref<eng::SceneObject> go = LogicUtils::CreatePrefab(parent->transform(), kPath);
    if (!go) return nullptr;
    go->transform().set_as_last_sibling();
    auto dialog = HotGameObjectExt::GetHotComponent<BattleSettlementDataDialog>(*go);
    if (!dialog || IsNone(dialog)) {
        eng::log::error(std::string("BattleSettlementDataDialog is missing on ") + kPath);
        return nullptr;
    }
    // The mask is a child of the dialog itself. As first sibling it is drawn behind the dialog's
    // content, so it does not cover the rows.
    std::shared_ptr<UIMask> mask = UIMask::CreateMask(&go->transform());
    if (mask && mask->gameObject) mask->gameObject->transform().set_as_first_sibling();
    // Weak pointers, because the dialog owns onShown: a strong pointer to the dialog inside that
    // list would keep the dialog alive through itself.
    std::weak_ptr<HotBehaviour> weak = dialog->weak_from_this();
    std::weak_ptr<HotBehaviour> weakMask = mask ? mask->weak_from_this() : std::weak_ptr<HotBehaviour>();
    dialog->onShown.push_back([weak, weakMask, cb] {
        auto m = std::static_pointer_cast<UIMask>(weakMask.lock());
        if (!m || IsNone(m)) return;
        // Attached only once the dialog is filled and shown. A tap runs the caller's `cb` first
        // and hides the dialog afterwards, so `cb` still finds it open.
        m->onClick().add_listener([weak, cb] {
            auto self = std::static_pointer_cast<BattleSettlementDataDialog>(weak.lock());
            if (!self || IsNone(self)) return;
            if (cb) cb();
            self->Hide();
        });
    });
    dialog->Show(std::move(bsData));
    return dialog;
}

std::vector<std::string> BattleSettlementDataDialog::SortedKeys(const Table& table) {
    std::vector<std::pair<std::string, float>> entries;
    for (const auto& [key, stats] : table) entries.emplace_back(key, StatOf(stats, "MvpScore"));
    // The stable sort keeps heroes with equal scores in table order: A 3, B 5, C 3 gives B, A, C.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::string> keys;
    for (const auto& e : entries) keys.push_back(e.first);
    return keys;
}

BattleSettlementDataDialog::Stats BattleSettlementDataDialog::GetMAX(const Table& table) {
    Stats max;
    for (const char* stat : {"AddHp", "Damage", "ReduceHp", "KillCount", "MvpScore"}) {
        float best = 0;
        // `first` lets the first entry set the maximum whatever its sign, so a side with only
        // negative values keeps its largest one instead of 0. With no entries `best` stays 0, and
        // the key is still written.
        bool first = true;
        for (const auto& [key, stats] : table) {
            const float v = StatOf(stats, stat);
            if (first || v > best) best = v;
            first = false;
        }
        max.Set(stat, best);
    }
    return max;
}

// Reads the players and decks from the battle managers and the figures from BattleModule; `bsData`
// only tells who won.
void BattleSettlementDataDialog::Show(std::shared_ptr<BSettlementData> bsData) {
    // Any result but VICTORY, and also null data, counts as not won, which gives the MVP mark to
    // the enemy side below.
    const bool won = bsData && bsData->result == BattleResult::VICTORY;
    auto players = BPlayerManager::Inst();
    auto& roster = BattleCardManager::Inst();
    // Fills one side's head, name and power and hands back its deck. A missing player gives no
    // deck, and Rows then adds nothing for that side; a player without a deck shows power 0.
    auto side = [&](const std::shared_ptr<BattlePlayer>& player, const eng::Ref<eng::RawImage>& head,
                    const eng::Ref<eng::Text>& name, const eng::Ref<eng::Text>& fight) -> std::shared_ptr<CardGroupModel> {
        if (!player) return nullptr;
        ZRResourcesHelper::LoadTextureToRawImage(head.get(), "cardHead/" + player->FacePath() + ".png");
        if (name) name->set_text(player->Nickname());
        auto deck = roster.GetCardgroup(player->PID());
        if (fight) fight->set_text(std::to_string(deck ? deck->Fighting : 0));
        return deck;
    };
    auto ownDeck = side(players ? players->GetLocalPlayer() : nullptr, selfRawImage_Head, selfName, selfFighting);
    // The own frame comes from the account's model through the head frame table, not from the
    // battle player, and stays as it is when the table has no row for the id.
    if (auto module = Modules::Get<PlayerModule>()) {
        auto frames = module->cache_t_headFrame();
        auto me = module->GetModel();
        if (frames && me)
            if (auto row = frames->Get(std::to_string(me->frame_id)))
                ZRResourcesHelper::LoadSpriteToImage(selfImage_Frame.get(), "SettingRole", row->image);
    }
    auto enemyDeck = side(players ? players->GetEnemyPlayer() : nullptr, enemyRawImage_Head, enemyName, enemtFight);
    auto battle = Modules::Get<BattleModule>();
    // Static, so that the references below have a living empty table to bind to when the battle
    // module is absent.
    static const Table kNone;
    const Table& own = battle ? battle->ownBattleData : kNone;
    const Table& enemy = battle ? battle->enemyBattleData : kNone;
    ownMax = GetMAX(own);
    enemyMax = GetMAX(enemy);
    // Each side is measured against its own maxima, so a full bar means best of that side and not
    // best of the battle.
    Rows(own, ownDeck, ownMax, kSelfContent, won, true);
    Rows(enemy, enemyDeck, enemyMax, kEnemyContent, !won, false);
    ShowDialog();
    for (const auto& fn : onShown)
        if (fn) fn();
}

// Turns a side's table into rows in score order, matching each key to a hero of the deck by name.
void BattleSettlementDataDialog::Rows(const Table& table, const std::shared_ptr<CardGroupModel>& deck,
                                      const Stats& max, const char* parent, bool isWin, bool self) {
    eng::SceneObject* content = gameObject ? ZRObjectFinder::FindChild(gameObject.get(), parent) : nullptr;
    for (const std::string& key : SortedKeys(table)) {
        // The hero's name is the part of the key before the first underscore: "abc_2" gives "abc".
        // A key without an underscore is used whole, because find then returns npos.
        const std::string name = key.substr(0, key.find('_'));
        std::shared_ptr<CardHeroModel> hero;
        if (deck)
            for (const auto& h : deck->Heros)
                if (h && h->name() == name) {
                    // The first hero of that name wins, so two keys that differ only after the
                    // underscore show the same hero with their own figures.
                    hero = h;
                    break;
                }
        // Figures whose hero is not in the deck get no row, though they have already counted
        // towards the side's maxima.
        if (!hero) continue;
        auto row = LogicUtils::AddHotChild<BattleHeroDataItem>(content ? &content->transform() : nullptr,
                                                              BattleHeroDataItem::kPath);
        if (row) row->Init(hero, table.Get(key), max, isWin, self);
    }
}

void BattleHeroDataItem::RegisterMembers(eng::rt::ClassBuilder<BattleHeroDataItem>& c) {
    c.field("head", &BattleHeroDataItem::head);
    c.field("star", &BattleHeroDataItem::star);
    c.field("mvp", &BattleHeroDataItem::mvp);
    c.field("level", &BattleHeroDataItem::level);
    c.field("damageSlider", &BattleHeroDataItem::damageSlider);
    c.field("damageValue", &BattleHeroDataItem::damageValue);
    c.field("BearingDamageSlider", &BattleHeroDataItem::BearingDamageSlider);
    c.field("BearingDamageValue", &BattleHeroDataItem::BearingDamageValue);
    c.field("AddHpSlider", &BattleHeroDataItem::AddHpSlider);
    c.field("AddHpValue", &BattleHeroDataItem::AddHpValue);
    c.field("KillSlider", &BattleHeroDataItem::KillSlider);
    c.field("KillValue", &BattleHeroDataItem::KillValue);
    c.field("bg", &BattleHeroDataItem::bg);
}

void BattleHeroDataItem::Init(const std::shared_ptr<CardHeroModel>& heroModel,
                              const BattleSettlementDataDialog::Stats& data,
                              const BattleSettlementDataDialog::Stats& maxValue, bool isWin, bool self) {
    ZRResourcesHelper::LoadSpriteToImage(bg.get(), "BattleData", self ? "fight_red_bg_3" : "fight_blue_bg_3");
    if (heroModel) ZRResourcesHelper::LoadTextureToRawImage(head.get(), ResUtils::CombineCardHeadPath(heroModel->face_id()));
    if (star != nullptr) {
        // Added before the count is set, so the half-size scaling is already in place for any star
        // that call renders.
        star->itemRenderer.AddListener([](int, UIBase* item) {
            if (item && item->gameObject) item->gameObject->transform().set_local_scale({0.5f, 0.5f, 0.5f});
        });
        star->set_Count(heroModel ? heroModel->card_star : 0);
    }
    // Exact float comparison works here because the maximum is an unchanged copy of one row's
    // score. Heroes tied for the best score on the winning side share the mark.
    if (mvp) mvp->set_active(isWin && StatOf(data, "MvpScore") == StatOf(maxValue, "MvpScore"));
    if (level) level->set_text(std::to_string(heroModel ? heroModel->card_level : 0));
    const std::pair<const char*, std::pair<eng::Ref<eng::Text>, eng::Ref<eng::Slider>>> pairs[] = {
        {"Damage", {damageValue, damageSlider}},
        {"ReduceHp", {BearingDamageValue, BearingDamageSlider}},
        {"AddHp", {AddHpValue, AddHpSlider}},
        {"KillCount", {KillValue, KillSlider}}};
    // Each bar shows the hero's share of the side's best: 300 against a best of 1200 gives 0.25,
    // and the best hero gets 1. A maximum of 0 gives an empty bar instead of a division by zero.
    for (const auto& [stat, widgets] : pairs) {
        const float v = StatOf(data, stat), max = StatOf(maxValue, stat);
        if (widgets.first) widgets.first->set_text(zr_numtext::Decimals(v, 0, true));
        if (widgets.second) widgets.second->set_value(max != 0 ? v / max : 0.f);
    }
}

void BattleSettlementDataIconCtrl::RegisterMembers(eng::rt::ClassBuilder<BattleSettlementDataIconCtrl>& c) {
    c.field("button", &BattleSettlementDataIconCtrl::button);
}

// Returns the slot by reference: OnClickIcon reads, replaces and clears the shared bubble through
// it.
eng::Ref<eng::SceneObject>& BattleSettlementDataIconCtrl::onChose() {
    return eng::reset_static<eng::Ref<eng::SceneObject>, BattleSettlementDataIconCtrl>();
}

// The icon's own object receives the tap that opens; the `button` field is the bubble and receives
// the tap that closes. The weak pointer keeps the listener from holding the icon alive.
void BattleSettlementDataIconCtrl::Awake() {
    if (!gameObject) return;
    auto& click = GameObjectHelper::AcquireComponent<eng::Button>(*gameObject);
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    click.on_click.add_listener([weak] {
        auto self = std::static_pointer_cast<BattleSettlementDataIconCtrl>(weak.lock());
        if (self && !IsNone(self)) self->OnClickIcon();
    });
}

void BattleSettlementDataIconCtrl::OnClickIcon() {
    // Closing the open bubble comes first, so at most one stays visible. Tapping the icon of the
    // bubble already open hides it and shows it again, so it remains open.
    if (eng::Ref<eng::SceneObject>& open = onChose(); open) open->set_active(false);
    if (!button) return;
    onChose() = eng::Ref<eng::SceneObject>(&button->owner());
    button->owner().set_active(true);
    button->on_click.add_listener([bubble = eng::Ref<eng::SceneObject>(&button->owner())] {
        if (bubble) bubble->set_active(false);
        // The slot is cleared only while it still names this bubble, so a record of another icon's
        // bubble is left alone.
        if (onChose() == bubble) onChose() = {};
    });
}
