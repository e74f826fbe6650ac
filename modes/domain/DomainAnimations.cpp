/*
 * Animates two separate decorations, both fed from the domain module and the local tables. The
 * skirmish reads its monster templates once at creation; one coroutine then keeps spawning, and a
 * tween sequence per monster plays the fight. The hero figures are rebuilt by each BindValue,
 * which also starts an endless sequence that tries to show a bubble and later hides it. All
 * buildings share the `popup` flag, so a bubble on one holds back the others. Disposal empties the
 * monster list, which ends the spawning, and for the heroes it removes the listener and kills the
 * loop.
 */
#include "modes/domain/DomainAnimations.h"

#include <algorithm>

#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/anim_events.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/widgets.h"
#include "framework/HotHelper.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "modes/modules/DomainModule.h"
#include "player/ResUtils.h"
#include "ui/bindings/generated/Tilemap.h"

// ---------------------------------------------------------------- skirmish

void DomainBattleItem::RegisterMembers(eng::rt::ClassBuilder<DomainBattleItem>& c) {
    c.field("player_TF", &DomainBattleItem::player_TF);
    c.field("monster_TF", &DomainBattleItem::monster_TF);
    c.field("arrow_TF", &DomainBattleItem::arrow_TF);
    c.field("player_Anim", &DomainBattleItem::player_Anim);
}

// Each early return leaves the skirmish empty for good, since nothing here looks at the tower
// again later.
void DomainBattleItem::OnCreate() {
    auto domains = Modules::DomainModule();
    if (!domains || domains->CheckDomain(kTower) != DomainState::Work) return;
    auto tower = domains->FindData(kTower);
    if (!tower) return;
    ZRSqliteRowPtr row;
    // A lookup that fails leaves `row` null; the loop below then does not run and no coroutine
    // starts.
    eng::guarded("t_domain_star", [&] {
        row = ZRSqlite::inst().SqlQueryOne("select * from t_domain_star where star=?", {ZRSqliteParam(tower->star)});
    });
    monsters.clear();
    // The monster columns are all but the first two, "monster1" on.
    for (int n = 1; row && n <= row->Count() - 2; ++n) {
        const std::string* value = row->Find("monster" + std::to_string(n));
        // The first gap ends the list: with monster1 and monster3 filled but monster2 empty, only
        // monster1 is used.
        if (!value || value->empty()) break;
        monsters.push_back(*value);
    }
    if (monsters.empty()) return;
    StartCoroutine(CreatAnim());
}

// Runs until OnDispose clears `monsters`. A run takes 2.6 seconds and the next spawn comes after
// 0.7 to 2, so several monsters can be on their way at once, sharing one defender and one arrow.
eng::Routine DomainBattleItem::CreatAnim() {
    while (!monsters.empty()) {
        const int k = eng::Random::range_int(0, static_cast<int>(monsters.size()));
        eng::Ref<eng::SceneObject> monster = LogicUtils::AddGameObjectChild(monster_TF.get(), monsters[static_cast<size_t>(k)]);
        if (monster) {
            // Kept hidden until PlayAnim has put it at its starting place, or it would flash up
            // elsewhere.
            monster->set_active(false);
            eng::Animator* animator = monster->get_in_children<eng::Animator>(true);
            StartCoroutine(PlayAnim(monster, animator ? eng::Ref<eng::Animator>(*animator) : eng::Ref<eng::Animator>()));
        }
        // Stands outside the test above: if a template yields no object, the loop must still
        // pause, or it would spin without giving way to the frame.
        co_await eng::wait_seconds(eng::Random::range(kSpawnMin, kSpawnMax));
    }
}

// Lays out the whole fight on one timeline and then ends; the sequence plays on by itself. Local x
// goes from -1.5 to -1 in the first second and on to 0 in the next. The defender strikes at 0.9,
// the arrow flies from 1.5 to 1.6, the monster dies at 1.6 and is destroyed at 2.6.
eng::Routine DomainBattleItem::PlayAnim(eng::Ref<eng::SceneObject> monster, eng::Ref<eng::Animator> animator) {
    if (!monster) co_return;
    eng::Transform& t = monster->transform();
    t.set_local_position({-1.5f, 0, 0});
    // The callbacks capture copies of these references instead of `this`, and test them again when
    // they fire, because the objects may be gone by then.
    eng::Ref<eng::Transform> arrow = arrow_TF;
    if (arrow && player_TF) arrow->set_position(player_TF->position() + eng::Vec3{0.115f, 0.123f, 0});
    monster->set_active(true);
    if (animator) animator->play("walk");
    eng::Ref<eng::Animator> defender = player_Anim;
    auto run = eng::tween::sequence();
    // Killed with the monster, whatever ends it.
    run->set_target(*monster);
    auto walk = eng::tween::move_local_x(t, -1, 1);
    walk->set_ease(eng::tween::Ease::Linear);
    run->insert(0, walk);
    run->insert_callback(0.9f, [defender] {
        if (defender) defender->play(kAttack);
    });
    run->insert_callback(1, [animator] {
        if (animator) animator->play("run");
    });
    auto rush = eng::tween::move_local_x(t, 0, 1);
    rush->set_ease(eng::tween::Ease::Linear);
    run->insert(1, rush);
    if (arrow) {
        run->insert_callback(1.5f, [arrow] {
            if (arrow) arrow->owner().set_active(true);
        });
        run->insert(1.5f, eng::tween::move_local_x(*arrow, 0, 0.1f));
    }
    // The rush tween lasts until second 2, so the dying monster still slides from about -0.4 to 0.
    run->insert_callback(1.6f, [arrow, animator] {
        if (arrow) arrow->owner().set_active(false);
        if (animator) animator->play("die");
    });
    run->insert_callback(2.6f, [monster] {
        if (monster) eng::destroy(*monster);
    });
    co_await eng::next_frame();
}

// CreatAnim tests the list after every wait, so emptying it stops further spawns.
void DomainBattleItem::OnDispose() { monsters.clear(); }

// ---------------------------------------------------------------- heroes and bubbles

bool& DomainHeroesUI::popup() { return eng::reset_static<bool, DomainHeroesUI>(); }

void DomainHeroesUI::OnCreate() {
    if (gameObject)
        eng::guarded("DomainHeroesUI", [&] {
            auto w = UIWrapper::UIWrapper_DomainHeroesUI::BindValue(*gameObject);
            GO_heroes = w->GO_heroes;
            GO_bubble = w->GO_bubble;
            Text_dialog = w->Text_dialog;
            RawImage_head = w->RawImage_head;
        });
    std::weak_ptr<DomainHeroesUI> weak = std::static_pointer_cast<DomainHeroesUI>(shared_from_this());
    // Kept as a member because OnDispose needs the same handler to unsubscribe. It holds the
    // object weakly, so the subscription does not keep it alive.
    changed_ = BattleLogic::Event<int>::Handler([weak](int type) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnDomainDataChanged(type);
    });
    if (auto domains = Modules::DomainModule()) {
        domains->onDomainDataChanged.AddListener(changed_);
        // Remembered so that the listener is removed from the very module it was added to.
        domains_ = domains;
    }
}

// Can be called again for another domain: the old figures and the old loop go before new ones are
// made, so neither piles up.
void DomainHeroesUI::BindValue(const std::shared_ptr<DomainData>& value) {
    domain = value;
    if (GO_heroes) {
        eng::Transform& t = GO_heroes->transform();
        // Counting down keeps the remaining indexes right even if a child leaves its parent at
        // once.
        for (int i = t.child_count() - 1; i >= 0; --i) eng::destroy(t.child(i).owner());
    }
    if (sequence) sequence->kill();
    sequence = nullptr;
    ShowHeroes();
    std::weak_ptr<DomainHeroesUI> weak = std::static_pointer_cast<DomainHeroesUI>(shared_from_this());
    sequence = eng::tween::sequence();
    if (gameObject) sequence->set_target(*gameObject);
    // One round lasts the drawn wait plus 5 seconds. With a wait of 20, bubbles are tried at 20,
    // 45 and 70 seconds and closed at 25, 50 and 75.
    sequence->append_interval(eng::Random::range(kWaitMin, kWaitMax))
        .append_callback([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->TryShowBubble();
        })
        .append_interval(kBubbleSeconds)
        .append_callback([weak] {
            // Cleared whoever showed the bubble: another building may show the next.
            if (auto self = weak.lock(); self && !IsNone(self)) self->HideBubble();
        });
    sequence->set_loops(-1);
}

// Fills `heroes` for TryShowBubble as well, so a hero without an owned card gets no figure but
// stays in that list.
void DomainHeroesUI::ShowHeroes() {
    heroes.clear();
    if (!domain || domain->heroes.empty()) return;
    heroes = HotHelper::Split(domain->heroes, ';');
    auto cards = Modules::CardModule();
    for (const std::string& pcid : heroes) {
        if (pcid.empty()) continue;
        auto card = cards && cards->dicAllCards().ContainsKey(pcid) ? cards->GetCardByPcid(pcid) : nullptr;
        if (!card) {
            eng::log::warning("DomainHeroesUI: hero " + pcid + " is no owned card; no figure");
            continue;
        }
        LogicUtils::AddGameObjectChild(GO_heroes ? &GO_heroes->transform() : nullptr,
                                       static_cast<int>(card->sex()) == 1 ? kMale : kFemale);
    }
}

// Only the first two filled entries can speak: "a;;b;c" gives a and b, each with an even chance.
// The flag is set last, after every early return, so a try that finds no card or tip does not
// block other buildings.
void DomainHeroesUI::TryShowBubble() {
    if (popup()) return;
    std::vector<std::string> speakers;
    for (const std::string& pcid : heroes)
        if (!pcid.empty() && speakers.size() < 2) speakers.push_back(pcid);
    if (speakers.empty()) return;
    const std::string& speaker =
        speakers.size() == 2 ? speakers[static_cast<size_t>(eng::Random::range_int(0, 2))] : speakers.front();
    auto cards = Modules::CardModule();
    auto card = cards && cards->dicAllCards().ContainsKey(speaker) ? cards->GetCardByPcid(speaker) : nullptr;
    if (!card) return;
    ZRSqliteRows tips;
    eng::guarded("DomainHeroesUI tips", [&] {
        auto row = ZRSqlite::inst().SqlQueryOne("select * from t_domain_dialog where id = ?",
                                                {ZRSqliteParam(static_cast<int>(card->sex()))});
        const std::string* dialogs = row ? row->Find("dialogs") : nullptr;
        // Leaves just the lambda; `tips` stays empty, and the test after it ends the turn.
        if (!dialogs || dialogs->empty()) return;
        // The ids are matched as cells, never spliced into a statement.
        tips = ZRSqlite::inst().CacheQuery("t_get_a_tip", "id", LogicUtils::Explode(*dialogs, ","));
    });
    if (tips.empty()) return;
    const ZRSqliteRowPtr& tip = tips[static_cast<size_t>(eng::Random::range_int(0, static_cast<int>(tips.size())))];
    const std::string* text = tip ? tip->Find("tip") : nullptr;
    if (Text_dialog) Text_dialog->set_text(text ? *text : "");
    if (RawImage_head) ZRResourcesHelper::LoadTextureToRawImage(RawImage_head.get(), ResUtils::CombineCardHeadPath(card->face_id()));
    if (GO_bubble) GO_bubble->set_active(true);
    popup() = true;
}

void DomainHeroesUI::HideBubble() {
    if (GO_bubble) GO_bubble->set_active(false);
    popup() = false;
}

void DomainHeroesUI::OnDomainDataChanged(int) { HideBubble(); }

void DomainHeroesUI::OnDispose() {
    popup() = false;
    // If the module is already gone, the lock fails and there is nothing to unsubscribe from.
    if (auto domains = domains_.lock()) domains->onDomainDataChanged.RemoveListener(changed_);
    domains_.reset();
    changed_ = {};
    if (sequence) sequence->kill();
    sequence = nullptr;
}
