// The working domain's decorations: the tower's skirmish timeline, its spawn
// waits and monster columns on scripted draws, and the heroes' figures with
// their one-at-a-time bubbles (the shared flag, cleared by every turn and by
// any domain change).
#include <algorithm>

#include "engine/anim_events.h"
#include "engine/random.h"
#include "engine/ui/widgets.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "modes/domain/DomainAnimations.h"
#include "tests/modes/domain/domain_fixture.h"
#include "tests/support/award_templates.h"

namespace {

using namespace domain_testing;
namespace tpl = testing_support::award_templates;

// Plays the domain decorations on scripted random draws and hand-stepped time, so that each event
// falls on a known moment. MoreTables supplies monster columns and tips, SetUp writes the prefabs,
// Session sets the domain records, and Make then builds the widget under the default panel. Draws
// have to be scripted before the widget is made or bound, because they are taken right then. Until
// moves time to a mark counted from that moment. The heroes' figures share one static bubble flag,
// so each test destroys its widgets before it ends.
class DomainAnimationsTest : public DomainModuleTest {
protected:
    // Changes the inherited tables in place, found by name, and appends two tables for the tips.
    std::vector<ConfigTable> MoreTables() override {
        auto tables = DomainModuleTest::MoreTables();
        for (auto& t : tables) {
            // Star 1: two kinds, then an empty column; star 2: none; star 3: no row.
            if (t.name == "t_domain_star")
                t = ConfigTable{"t_domain_star",
                                {"star", "addition", "monster1", "monster2", "monster3"},
                                {{"1", "0.1", "Tests/MonsterA", "Tests/MonsterB", ""}, {"2", "0.2", "", "Tests/MonsterA", ""}}};
            // Hero 1002 is a woman.
            if (t.name == "t_card_hero_mem_map") {
                // Cells are stored by position, so both columns are looked up by name first. Both
                // have to exist: a failed find would give an index one past the last column.
                const auto sex = std::find(t.columns.begin(), t.columns.end(), "sex") - t.columns.begin();
                const auto id = std::find(t.columns.begin(), t.columns.end(), "id_mem_map") - t.columns.begin();
                for (auto& row : t.rows)
                    if (row[static_cast<size_t>(id)] == "1002") row[static_cast<size_t>(sex)] = "2";
            }
        }
        // Men speak tips 1 and 2; women 3 (the quoted id matches no row).
        tables.push_back(ConfigTable{"t_domain_dialog", {"id", "dialogs"}, {{"1", "1,2"}, {"2", "3') or ('1'='1,3"}}});
        tables.push_back(ConfigTable{"t_get_a_tip", {"id", "tip"}, {{"1", "t1"}, {"2", "t2"}, {"3", "t3"}}});
        return tables;
    }
    void SetUp() override {
        DomainModuleTest::SetUp();
        eng::Json woman = hero_db::Record("pcW", 1, 2);
        // Card 1002 is the one whose sex cell MoreTables sets to 2, and pcW's figure and tips
        // follow from that.
        woman["card_id"] = 1002;
        cards->AddCard(std::make_shared<CardHeroModel>(hero_db::Shared(woman), std::nullopt));
        using tpl::Node;
        using tpl::Rect;
        // The Animator sits on a child and not on the root, so the tests fetch it with
        // get_in_children.
        for (const char* m : {"MonsterA", "MonsterB"})
            tpl::WriteTemplate(store, std::string("Tests/") + m + ".prefab",
                               Node(m, {Rect()}, {Node("body", {Rect(), tpl::Type("Animator")})}));
        // Each script field names a node by its reference id. player_TF and player_Anim point at
        // the same node, and the arrow starts inactive, as the closing false says.
        tpl::WriteTemplate(store, "Tests/DomainBattleItem.prefab",
                           Node("DomainBattleItem",
                                {Rect(), tpl::Script("DomainBattleItem", {{"player_TF", tpl::Ref("player")},
                                                                          {"monster_TF", tpl::Ref("monsters")},
                                                                          {"arrow_TF", tpl::Ref("arrow")},
                                                                          {"player_Anim", tpl::Ref("player")}})},
                                {Node("player", {Rect(), tpl::Type("Animator")}, {}, "player"), Node("monsters", {Rect()}, {}, "monsters"),
                                 Node("arrow", {Rect()}, {}, "arrow", false)}));
        // The bubble is written inactive, so one that shows has been opened by a hero's turn.
        tpl::WriteTemplate(store, DomainHeroesUI::kPath,
                           Node("DomainHeroesUI", {Rect(), tpl::Script("DomainHeroesUI")},
                                {tpl::Plain("GO_heroes"),
                                 Node("GO_bubble", {Rect()}, {tpl::Label("Text_dialog"), tpl::Raw("RawImage_head")}, nullptr, false)}));
        tpl::WriteTemplate(store, DomainHeroesUI::kMale, Node("DomainMaleHeroesUI", {Rect()}));
        tpl::WriteTemplate(store, DomainHeroesUI::kFemale, Node("DomainFemaleHeroesUI", {Rect()}));
    }
    // The caller owns the created object and has to destroy it; the returned component does not do
    // that.
    template <class T>
    std::shared_ptr<T> Make(const std::string& path) {
        eng::Ref<eng::SceneObject> go = LogicUtils::CreatePrefab(*UIRootCtrl::DefaultPanel(), path);
        EXPECT_TRUE(go) << path;
        return go ? HotGameObjectExt::GetHotComponent<T>(*go) : nullptr;
    }
    // A destroyed object can still be listed among its parent's children, so it is skipped here
    // and in the name lists.
    static std::vector<eng::SceneObject*> Live(const eng::Transform& parent) {
        std::vector<eng::SceneObject*> out;
        for (int i = 0; i < parent.child_count(); ++i)
            if (!parent.child(i).owner().destroyed()) out.push_back(&parent.child(i).owner());
        return out;
    }
    static std::vector<std::string> Names(const eng::Transform& parent) {
        std::vector<std::string> out;
        for (auto* go : Live(parent)) out.push_back(go->name());
        return out;
    }
    static bool Bubble(const DomainHeroesUI& h) { return h.GO_bubble->active_self(); }
    // Steps time in 0.05 s frames up to `seconds` after the last mark.
    void Until(double seconds) {
        // Adding 0.5 rounds to the nearest frame count. From 0.85 to 0.95 the quotient may come
        // out just under 2 in floating point, and a plain cast would then step one frame and not
        // two.
        advance(static_cast<int>((seconds - now_) / 0.05 + 0.5), 0.05f);
        now_ = seconds;
    }
    // Counts frames and hides the inherited advance, which takes seconds: advance(40, 0.1f) here
    // means 40 frames, or 4 s.
    void advance(int frames, float dt) {
        for (int i = 0; i < frames; ++i) frame(dt);
    }
    // The mark last reached. Marks have to rise within a test, and a timeline that begins later
    // has to start again from 0.
    double now_ = 0;
};

// The first monster's course in seconds: walk at 0, the player's attack about 0.9, run at 1.0,
// arrow at 1.5, death at 1.6, gone at 2.6. Most checks stand 0.05 s before and after a moment, one
// frame on either side.
TEST_F(DomainAnimationsTest, OneMonsterWalksRunsIsShotDiesAndGoesOnTheSkirmishTimeline) {
    Session(eng::Json::array({Record(4, 1, "pcA")}));
    // Kind 0 first, then 1; waits 1 s, then 2 s.
    eng::Random::script_ints({0, 1});
    eng::Random::script_floats({1.0f, 2.0f});
    auto item = Make<DomainBattleItem>("Tests/DomainBattleItem");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->monsters, (std::vector<std::string>{"Tests/MonsterA", "Tests/MonsterB"})) << "up to the first empty column";
    eng::Transform& parent = *item->monster_TF;
    ASSERT_EQ(Names(parent), (std::vector<std::string>{"MonsterA"}));
    // These plain pointers are valid only while the monster lives; they are last read at 2.0 s,
    // before it goes at 2.6 s.
    eng::SceneObject* monster = Live(parent).front();
    eng::Animator* body = monster->get_in_children<eng::Animator>(true);
    eng::Transform& arrow = *item->arrow_TF;
    EXPECT_TRUE(monster->active_self());
    EXPECT_FLOAT_EQ(monster->transform().local_position().x, -1.5f);
    EXPECT_EQ(body->played_states(), (std::vector<std::string>{"walk"}));
    // The arrow rests, hidden, at a fixed offset from the player and starts its flight from there.
    const eng::Vec3 shot = item->player_TF->position() + eng::Vec3{0.115f, 0.123f, 0};
    EXPECT_NEAR(arrow.position().x, shot.x, 1e-5);
    EXPECT_NEAR(arrow.position().y, shot.y, 1e-5);
    EXPECT_FALSE(arrow.owner().active_self());

    Until(0.85);
    EXPECT_TRUE(item->player_Anim->played_states().empty());
    Until(0.95);
    EXPECT_EQ(item->player_Anim->played_states(), (std::vector<std::string>{DomainBattleItem::kAttack}));
    EXPECT_EQ(body->played_states().size(), 1u) << "still walking";
    Until(1.0);
    // The walk covers 0.5 in the first second, from -1.5 to -1.0.
    EXPECT_NEAR(monster->transform().local_position().x, -1.0f, 1e-4);
    EXPECT_EQ(Names(parent).size(), 2u) << "the next spawn, 1 s after the first";
    Until(1.05);
    EXPECT_EQ(body->played_states().back(), "run");
    Until(1.45);
    EXPECT_FALSE(arrow.owner().active_self());
    Until(1.55);
    EXPECT_TRUE(arrow.owner().active_self()) << "shot at 1.5 s";
    Until(1.65);
    EXPECT_FALSE(arrow.owner().active_self());
    EXPECT_NEAR(arrow.local_position().x, 0, 1e-4) << "it flew in 0.1 s";
    EXPECT_EQ(body->played_states(), (std::vector<std::string>{"walk", "run", "die"}));
    Until(2.0);
    // The remaining 1.0 has been covered by the 2 s mark at the latest.
    EXPECT_NEAR(monster->transform().local_position().x, 0, 1e-4);
    Until(2.55);
    // MonsterB is kind 1, the second scripted integer; it appeared at 1 s and outlives the first.
    EXPECT_EQ(Names(parent), (std::vector<std::string>{"MonsterA", "MonsterB"}));
    Until(2.7);
    EXPECT_EQ(Names(parent), (std::vector<std::string>{"MonsterB"})) << "gone at 2.6 s";
    Until(2.95);
    EXPECT_EQ(Names(parent).size(), 1u);
    // The waits add up: 0, then 0 + 1 = 1 s, then 1 + 2 = 3 s. No kind is scripted for the third
    // monster, so only the number is checked.
    Until(3.05);
    EXPECT_EQ(Names(parent).size(), 2u) << "the third spawn, 2 s after the second";
    eng::destroy(*item->gameObject);
    frame(0.0f);
}

// Star 2 has a monster in its second column, yet nothing appears: reading stops at the first empty
// column and does not skip over it.
TEST_F(DomainAnimationsTest, NoSkirmishWithoutWorkOrWithoutMonsterValues) {
    struct Case {
        const char* what;
        eng::Json domains;
    };
    for (const Case& c : {Case{"idle", eng::Json::array({Record(4, 1, "")})}, Case{"not owned", eng::Json::array()},
                          Case{"first column empty", eng::Json::array({Record(4, 1, "pcA", "", 2)})},
                          Case{"no star row", eng::Json::array({Record(4, 1, "pcA", "", 3)})}}) {
        SCOPED_TRACE(c.what);
        Session(c.domains);
        auto item = Make<DomainBattleItem>("Tests/DomainBattleItem");
        ASSERT_TRUE(item);
        // 40 frames of 0.1 s make 4 s, longer than the three spawns of the timeline test need.
        advance(40, 0.1f);
        EXPECT_TRUE(item->monsters.empty());
        EXPECT_TRUE(Live(*item->monster_TF).empty());
        eng::destroy(*item->gameObject);
        frame(0.0f);
    }
}

// Empty slots and unknown cards leave no gap among the figures: ";pcW" gives one woman, and "gone"
// gives no figure and a warning.
TEST_F(DomainAnimationsTest, FiguresFollowTheHeroListAndTheOnlySecondHeroAlwaysSpeaks) {
    Session(eng::Json::array({Record(1, 1, ";pcW"), Record(2, 1, "pcA;pcW"), Record(3, 1, ""), Record(5, 1, "gone")}));
    struct Case {
        int type;
        std::vector<std::string> figures;
    };
    for (const Case& c : {Case{1, {"DomainFemaleHeroesUI"}}, Case{2, {"DomainMaleHeroesUI", "DomainFemaleHeroesUI"}},
                          Case{3, {}}, Case{5, {}}}) {
        SCOPED_TRACE(c.type);
        auto h = Make<DomainHeroesUI>(DomainHeroesUI::kPath);
        ASSERT_TRUE(h);
        log->clear();
        h->BindValue(domains->FindData(c.type));
        frame(0.0f);
        EXPECT_EQ(Names(h->GO_heroes->transform()), c.figures);
        if (c.type == 5) {
            EXPECT_TRUE(log->has(eng::LogLevel::Warning, "gone")) << "no owned card: no figure";
        }
        eng::destroy(*h->gameObject);
        frame(0.0f);
    }

    // ";pcW": the woman speaks every turn, tip 3 only (the quoted id matched nothing).
    auto h = Make<DomainHeroesUI>(DomainHeroesUI::kPath);
    // One wait is drawn at the bind and kept for later turns. 15 s of quiet and 5 s of bubble make
    // a turn of 20 s, so the bubbles open at 15, 35 and 55 s.
    eng::Random::script_floats({15});
    h->BindValue(domains->FindData(1));
    now_ = 0;
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(turn);
        const double start = 20.0 * turn;
        Until(start + 14.9);
        EXPECT_FALSE(Bubble(*h));
        Until(start + 15.1);
        ASSERT_TRUE(Bubble(*h));
        EXPECT_EQ(h->Text_dialog->text, "t3");
        EXPECT_TRUE(DomainHeroesUI::popup());
        Until(start + 20.1);
        EXPECT_FALSE(Bubble(*h));
        EXPECT_FALSE(DomainHeroesUI::popup());
    }
    eng::destroy(*h->gameObject);
    frame(0.0f);

    // No hero: never a bubble.
    auto none = Make<DomainHeroesUI>(DomainHeroesUI::kPath);
    none->BindValue(domains->FindData(3));
    // 1200 frames of 0.05 s make 60 s, enough for three turns at a wait of 15 s.
    advance(20 * 60, 0.05f);
    EXPECT_FALSE(Bubble(*none));
    EXPECT_FALSE(DomainHeroesUI::popup());
}

TEST_F(DomainAnimationsTest, OneBubbleAtATimeAndAnyDomainChangeClosesIt) {
    Session(eng::Json::array({Record(1, 1, "pcA"), Record(2, 1, "pcW")}));
    // Waits of 15, 17, 21 and 23 s, one per bind.
    eng::Random::script_floats({15, 17, 21, 23});
    std::vector<std::shared_ptr<DomainHeroesUI>> b;
    for (int type : {1, 2, 2, 1}) {
        b.push_back(Make<DomainHeroesUI>(DomainHeroesUI::kPath));
        // The draws are taken in bind order, so the four displays first speak at 15, 17, 21 and 23
        // s whatever their type.
        b.back()->BindValue(domains->FindData(type));
    }
    // One mark for each display in bind order, a star for an open bubble: "..*." means that only
    // the third speaks.
    auto shown = [&] {
        std::string s;
        for (const auto& h : b) s += Bubble(*h) ? '*' : '.';
        return s;
    };
    Until(15.1);
    EXPECT_EQ(shown(), "*...");
    // The second display's turn comes at 17 s while the first speaks until 20 s. It stays silent,
    // but its turn still runs its 5 s, to 22 s.
    Until(17.1);
    EXPECT_EQ(shown(), "*...") << "one bubble in the same 5 s";
    Until(20.1);
    EXPECT_EQ(shown(), "....");
    Until(21.1);
    EXPECT_EQ(shown(), "..*.");
    // The second's turn ends while the third speaks: the flag clears anyway,
    // so the fourth shows a second bubble.
    Until(22.1);
    EXPECT_FALSE(DomainHeroesUI::popup());
    Until(23.1);
    EXPECT_EQ(shown(), "..**");

    // None of the displays is bound to type 7, so the listeners do not filter by type.
    domains->onDomainDataChanged.Call(7);
    EXPECT_EQ(shown(), "....") << "a change of any domain";
    EXPECT_FALSE(DomainHeroesUI::popup());
    // The change closes bubbles without restarting the waits: the first display speaks again at 15
    // + 5 + 15 = 35 s, where a restart at 23.1 s would give 38.1 s.
    Until(35.1);
    EXPECT_EQ(shown(), "*...") << "the loops go on";
    // The first bubble is open at this point, so the flag has to be cleared by the disposal. Being
    // static, it would otherwise outlast these widgets.
    for (auto& h : b) eng::destroy(*h->gameObject);
    frame(0.0f);
    EXPECT_FALSE(DomainHeroesUI::popup()) << "cleared on disposal";
    EXPECT_EQ(domains->onDomainDataChanged.Count(), 1) << "only the fixture's trace is left";
}

}  // namespace
