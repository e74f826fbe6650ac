// The unit views: parts sorted by name from the model's anchors, the body and
// renderer lists, grey and restore, the effects on their anchors, both death
// looks with the dissolve frame by frame, the hero's death effect, and the
// mount's scale-only load.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/units/ArmyBaseView.h"
#include "engine/line_renderer.h"
#include "presentation/render/ModelEffects.h"
#include "tests/battle/units/unit_controller_fixture.h"

namespace unit_testing {
namespace {

// One row of the sorting table: a node name and the name of the list it must fall into.
struct PartCase {
    const char* name;
    const char* part;  // none: no list
};

TEST(UnitViewPartsTest, FirstRuleThatFitsSortsANode) {
    // Several names fit more than one rule, which makes the rule order visible: dun_jian goes to
    // Dun before jian can make it a weapon, and kui_head to HeadKui before HeadOrigin. A gongb
    // name is not taken for gong, yet gongb_jian is a weapon through jian. Dun_Kui fits nothing
    // because matching respects case.
    const PartCase cases[] = {
        {"dun_jian", "Dun"},         {"gongb_01", nullptr},     {"kui_head", "HeadKui"},
        {"gong_01", "Weapons"},      {"gongb_jian", "Weapons"}, {"qiang", "Weapons"},
        {"chui_r", "Weapons"},       {"changdao", "Weapons"},   {"dao_l", "Weapons"},
        {"head_bare", "HeadOrigin"}, {"flag_back", "Back"},     {"Dun_Kui", nullptr},
        {"Bip01 Head", nullptr},     {"body", nullptr},
    };
    for (const auto& c : cases) {
        const char* got = BattleLogic::ArmyBaseView::PartOf(c.name);
        // The null result is asserted first, then the text is compared, since PartOf returns a C
        // string and comparing pointers would say nothing about its content.
        if (c.part) {
            ASSERT_NE(got, nullptr) << c.name;
            EXPECT_STREQ(got, c.part) << c.name;
        } else {
            EXPECT_EQ(got, nullptr) << c.name;
        }
    }
}

// Loaded builds a unit with a full set of anchors, parts and renderers and runs the load through
// model and view; Drive then advances frames and view together. The shared_ptr members own the
// materials and the texture, because the Refs handed to renderers are made from raw pointers.
class UnitViewTest : public UnitControllerFixture {
protected:
    void SetUp() override {
        UnitControllerFixture::SetUp();
        dead = "BuildOut/Materials/ArmyDeadDissolve.mat";
        // The dissolve material has to be there as a file before a death view runs, as the death
        // tests expect copies of it on the renderers.
        File(dead, R"({"shader":"Q41/Dissolve"})");
        heroMat = std::make_shared<eng::Material>("hero_mat");
        heroMat->set_color("_Color", {0.4f, 0.6f, 0.8f, 1});
        heroTex = std::make_shared<eng::Texture2D>("skin");
        heroMat->main_texture = eng::Ref<eng::Texture2D>(heroTex.get());
        // This material gets no _Color, so a renderer using it belongs in the renderer cache but
        // not in renders(), which lists coloured materials alone.
        plainMat = std::make_shared<eng::Material>("plain_mat");
    }

    // The local handle ends with the call, so the returned reference relies on the object living
    // on under its parent.
    eng::SceneObject& Node(const std::string& name, eng::SceneObject& parent, bool active = true) {
        auto o = eng::SceneObject::create(name, &parent.transform());
        o->set_active(active);
        return *o;
    }
    eng::Renderer& Draw(eng::SceneObject& o, const std::shared_ptr<eng::Material>& m) {
        auto& r = o.add<eng::Renderer>();
        r.shared_materials = {eng::Ref<eng::Material>(m.get())};
        return r;
    }
    static std::vector<std::string> Names(const std::vector<eng::Ref<eng::SceneObject>>& list) {
        std::vector<std::string> out;
        for (auto& o : list) out.push_back(o ? o->name() : "<none>");
        return out;
    }

    // A unit whose model has every anchor, the spine first in the hierarchy so
    // the anchor order is not the hierarchy's.
    template <class V>
    std::shared_ptr<V> Loaded(Unit& u, float scale = 1.5f) {
        eng::SceneObject& go = *u.go;
        // The nodes must all exist before the load calls at the end, because the parts are
        // gathered from them at that moment.
        eng::SceneObject& spine = Node("Bip01 Spine", go);
        Node("flag_back", spine);
        Node("qiang_s", spine);
        eng::SceneObject& head = Node("Bip01 Head", spine);
        Node("kui_01", head);
        // Built inactive on purpose: it must still be sorted into HeadOrigin, and a later test
        // sees it switched on when the helmet is hidden.
        Node("head_bare", head, false);
        Node("dao_h", head);
        eng::SceneObject& left = Node("Bip01 L_Hand", go);
        Node("dun_l", left);
        eng::SceneObject& leftWeapon = Node("jian_l", left);
        Node("chui_deep", leftWeapon);  // a grandchild: no part
        eng::SceneObject& right = Node("Bip01 R_Hand", go);
        Node("jian_r", right);
        Node("gongb_r", right);
        // This node is an anchor itself and not the child of one, so it covers the rule that an
        // anchor is sorted by its own name too.
        Node("hero_head_01", go);
        Draw(Node("hero_body", go), heroMat);
        Draw(Node("arm_l", go), plainMat);
        // The ef_ node separates two lists: its renderer is cached and can be tinted, but the node
        // does not count as body.
        Draw(Node("ef_glow", go), heroMat);
        // An inactive renderer must stay out of both the body list and the renderer cache.
        Draw(Node("hidden_cape", go, false), heroMat);
        shadowObject = &Node("shadow", go);
        shadow = HotGameObjectExt::AddHotComponent<ShadowCtrl>(*shadowObject);
        foot = &Node("buff_foot", go);
        // The scale is set first because the view applies it during its load. The model loads
        // before the view, since the view takes its anchors from the model.
        u.model->ScaleFactor = scale;
        u.model->OnArmyLoadFinish(u.army);
        auto view = std::make_shared<V>();
        u.army->set_view(view);
        view->OnArmyLoadFinish(u.army);
        return view;
    }

    // Frames with the view driven as the locator drives it; the view's
    // threshold after each.
    std::vector<float> Drive(BattleLogic::ArmyBaseView& view, int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            // Frames runs the timers before the view is updated, so a dissolve started by a timer
            // already advances in the same pass. The expected threshold in the death test depends
            // on this order.
            Frames(1);
            view.OnUpdate(dt());
            out.push_back(view.threshold());
        }
        return out;
    }

    std::string dead;
    std::shared_ptr<eng::Material> heroMat, plainMat;
    std::shared_ptr<eng::Texture2D> heroTex;
    // Both pointers are null until Loaded has built a unit, and they point into that unit's
    // hierarchy without owning anything.
    eng::SceneObject* shadowObject = nullptr;
    eng::SceneObject* foot = nullptr;
    std::shared_ptr<ShadowCtrl> shadow;
};

TEST_F(UnitViewTest, LoadScalesSortsPartsInAnchorOrderAndCachesRenderers) {
    auto u = Make(1, CardFaction::Army1);
    auto view = Loaded<BattleLogic::HeroView>(u);
    EXPECT_EQ(u.go->transform().local_scale(), (eng::Vec3{1.5f, 1.5f, 1.5f}));
    // Head, left hand, right hand, spine, hero head: each node, then its direct children.
    EXPECT_EQ(Names(view->Weapons()), (std::vector<std::string>{"dao_h", "jian_l", "jian_r", "qiang_s"}));
    EXPECT_EQ(Names(view->Dun()), (std::vector<std::string>{"dun_l"}));
    EXPECT_EQ(Names(view->HeadKui()), (std::vector<std::string>{"kui_01"}));
    EXPECT_EQ(Names(view->HeadOrigin()), (std::vector<std::string>{"head_bare", "hero_head_01"}));
    EXPECT_EQ(Names(view->Back()), (std::vector<std::string>{"flag_back"}));
    EXPECT_EQ(Names(view->Body()), (std::vector<std::string>{"hero_body", "arm_l"}));
    std::vector<std::string> cached;
    for (auto& r : view->RenderersCache()) cached.push_back(r->owner().name());
    EXPECT_EQ(cached, (std::vector<std::string>{"hero_body", "arm_l", "ef_glow"})) << "active renderers only";
    // Three renderers are cached, but arm_l has the material without a colour, which leaves
    // hero_body and ef_glow.
    ASSERT_EQ(view->renders().size(), 2u) << "only materials with a colour";
    EXPECT_EQ(view->leftHandAnchor()->owner().name(), "Bip01 L_Hand");
    EXPECT_FALSE(IsNone(HotGameObjectExt::GetHotComponent<ModelGlitter>(*u.go)));
    EXPECT_EQ(view->shadowFX(), shadow.get());
    EXPECT_TRUE(IsNone(HotGameObjectExt::GetHotComponent<ModelRenderCtrl>(*u.go))) << "stealth has no look";
    view->SetStealthView(true);
    // Without a ModelRenderCtrl the stealth call must leave the material alone; an _Alpha value
    // here would mean that it had been written to.
    EXPECT_FALSE(view->renders()[0]->material()->has_float("_Alpha"));
}

TEST_F(UnitViewTest, HidingPartsAndGreyingAndRestoring) {
    auto u = Make(1, CardFaction::Army1);
    auto view = Loaded<BattleLogic::PawnView>(u);
    view->HideShield();
    view->HideWeapon();
    view->HideHelmet();
    EXPECT_FALSE(view->Dun()[0]->active_self());
    for (auto& w : view->Weapons()) EXPECT_FALSE(w->active_self()) << w->name();
    EXPECT_FALSE(view->HeadKui()[0]->active_self());
    // Loaded creates head_bare inactive, so finding it active means the bare head was switched on
    // in place of the helmet.
    EXPECT_TRUE(view->HeadOrigin()[0]->active_self());
    EXPECT_TRUE(view->Back()[0]->active_self());

    // This is the renderer's own material, not heroMat, which is why heroMat can still be at its
    // old colour at the end.
    eng::Material* m = view->renders()[0]->material();
    const eng::Color before = m->get_color("_Color");
    // Grey halves red, green and blue and leaves alpha at 1. Red goes from 0.4 to 0.2, then to 0.1
    // on the second call, and two restores bring it back to 0.4, so calls have to be paired.
    view->SetGrayView(true);
    EXPECT_NEAR(m->get_color("_Color").g, before.g * 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(m->get_color("_Color").a, 1);
    view->SetGrayView(true);
    EXPECT_NEAR(m->get_color("_Color").r, before.r * 0.25f, 1e-6) << "greying twice darkens twice";
    view->SetGrayView(false);
    view->SetGrayView(false);
    EXPECT_NEAR(m->get_color("_Color").r, before.r, 1e-6);
    EXPECT_NEAR(m->get_color("_Color").b, before.b, 1e-6);
    EXPECT_NEAR(heroMat->get_color("_Color").r, 0.4f, 1e-6) << "the shared material is untouched";
}

TEST_F(UnitViewTest, ChargeEffectIsMadeOnceAndShownAgainAfterHiding) {
    Prefab("BuildOut/Art/Effect_q41/ef_buff_chongfeng", "chongfeng");
    auto u = Make(1, CardFaction::Army1);
    auto view = Loaded<BattleLogic::HeroView>(u);
    for (int i = 0; i < 3; ++i) view->PlayChongfengFx();
    auto fx = view->chongfengFX();
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->transform().parent(), &foot->transform());
    EXPECT_EQ(fx->transform().local_position(), (eng::Vec3{0, 1, 0.6f}));
    EXPECT_EQ(fx->transform().local_scale(), (eng::Vec3{1, 1, 1}));
    // The odd position is a marker: a call while the effect is showing must not place it again.
    fx->transform().set_local_position({9, 9, 9});
    view->PlayChongfengFx();
    EXPECT_EQ(fx->transform().local_position(), (eng::Vec3{9, 9, 9})) << "shown: untouched";
    view->HideChongfengFX();
    EXPECT_FALSE(fx->active_self());
    // The turn is made while the effect is hidden, so the identity rotation after the next play
    // proves that showing it again resets the pose.
    fx->transform().set_local_rotation(eng::quat_from_euler({0, 90, 0}));
    view->PlayChongfengFx();
    EXPECT_TRUE(view->chongfengFX().same(fx)) << "the same instance";
    EXPECT_TRUE(fx->active_self());
    EXPECT_EQ(fx->transform().local_rotation(), eng::Quat{});
}

TEST_F(UnitViewTest, FlashLineShieldBreakAndIndicators) {
    File("BuildOut/Art/Effect_q41/shifa_shunyi.prefab",
         R"({"format":"zr.template/1","root":{"name":"flash","components":[{"type":"LineRenderer"}]}})");
    Prefab("BuildOut/Art/Effect_q41/ef_hit_gongj", "break");
    Prefab("BuildOut/BattlePrefabs/BlueIndicator", "blue");
    Prefab("BuildOut/BattlePrefabs/RedIndicator", "red");
    auto u = Make(1, CardFaction::Army1);
    auto view = Loaded<BattleLogic::HeroView>(u);

    view->CreateFlashFX({1, 0, 2}, {30, 0, 40});
    auto flash = view->flashFX();
    ASSERT_TRUE(flash);
    EXPECT_EQ(flash->transform().parent(), &u.go->transform());
    EXPECT_EQ(flash->get<eng::LineRenderer>()->positions(), (std::vector<eng::Vec3>{{1, 0, 2}, {30, 0, 40}}));
    // Recycling does two things: the object is switched off but kept for reuse, so the local
    // handle can still be read, and the view drops its own reference.
    view->RecycleFlashFX();
    EXPECT_FALSE(flash->active_self()) << "back in its pool";
    EXPECT_FALSE(view->flashFX());

    view->PlayShieldBreakFX();
    eng::Transform& hand = *view->leftHandAnchor();
    // The new effect is found as the last child of the hand, behind dun_l and jian_l, so this
    // relies on effects being appended.
    eng::Transform& hit = hand.child(hand.child_count() - 1);
    EXPECT_EQ(hit.owner().name(), "break(Clone)");
    EXPECT_EQ(hit.local_position(), (eng::Vec3{0, 0, 0}));
    FramesFor(1.9f);
    EXPECT_TRUE(hit.owner().active_self());
    FramesFor(0.2f);
    EXPECT_FALSE(hit.owner().active_self()) << "returned after 2 s";

    view->CreateIndicator();
    auto enemy = Make(2, CardFaction::Army2);
    auto enemyView = std::make_shared<BattleLogic::HeroView>();
    // This view loads without Loaded, so its unit has no anchors at all, which is the case where
    // the indicator falls back to the unit's own object.
    enemyView->OnArmyLoadFinish(enemy.army);
    enemyView->CreateIndicator();
    eng::Transform& ind = foot->transform().child(foot->transform().child_count() - 1);
    // The colour follows the faction: the Army1 unit gets the blue prefab and the Army2 unit the
    // red one.
    EXPECT_EQ(ind.owner().name(), "blue(Clone)");
    EXPECT_EQ(ind.local_position(), (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(ind.local_scale(), (eng::Vec3{1, 1, 1}));
    eng::Transform& enemyInd = enemy.go->transform().child(enemy.go->transform().child_count() - 1);
    EXPECT_EQ(enemyInd.owner().name(), "red(Clone)") << "no foot anchor: the unit itself";
}

TEST_F(UnitViewTest, DeathWaitsTwoSecondsThenDissolvesAndDestroysItsMaterials) {
    auto u = Make(1, CardFaction::Army1);
    auto view = Loaded<BattleLogic::PawnView>(u);
    // The material in use before death is remembered to show that nothing is swapped during the
    // two seconds of waiting.
    const eng::Material* own = view->RenderersCache()[0]->shared_materials[0].get();
    view->PlayDeathView();
    EXPECT_FALSE(shadowObject->active_self()) << "the shadow hides at once";
    const int wait = static_cast<int>(2.f / dt());
    // Stopping two frames early leaves room for rounding in the frame count. The loop below then
    // allows up to four more frames for the timer to fire.
    Drive(*view, wait - 2);
    EXPECT_FALSE(view->isPlayDeadEffect());
    EXPECT_EQ(view->RenderersCache()[0]->shared_materials[0].get(), own);
    // The timer fires within the frames around the 2 s mark.
    int k = 0;
    while (!view->isPlayDeadEffect() && k < 4) Drive(*view, 1), ++k;
    ASSERT_TRUE(view->isPlayDeadEffect());
    ASSERT_EQ(view->deadMats().size(), 3u);
    // Weak pointers watch the copies without keeping them alive, so the final check can see that
    // the view let go of them.
    std::vector<std::weak_ptr<eng::Material>> copies(view->deadMats().begin(), view->deadMats().end());
    for (size_t i = 0; i < 3; ++i) {
        eng::Renderer& r = *view->RenderersCache()[i];
        EXPECT_EQ(r.shared_materials[0].get(), view->deadMats()[i].get()) << "a copy per renderer";
        EXPECT_EQ(view->deadMats()[i]->shader_name, view->deadMats()[0]->shader_name);
    }
    EXPECT_EQ(view->deadMats()[0]->main_texture.get(), heroTex.get()) << "carries the renderer's texture";
    // The second cached renderer is arm_l, whose plain material has no texture, so its copy must
    // have none either instead of taking over the hero's.
    EXPECT_EQ(view->deadMats()[1]->main_texture.get(), nullptr);

    // 2·dt per frame until 1, then inactive on the next frame.
    // The frame the dissolve starts on already counts.
    float expected = view->threshold();
    EXPECT_FLOAT_EQ(expected, 2 * dt());
    int frames = 1;
    // Whether the threshold has reached 1 is noted before the frame runs, because the unit is
    // switched off one frame later. With a dt of 0.04 the step is 0.08: frame 13 reaches 1.04 and
    // frame 14 deactivates the unit. The limit of 60 ends the loop if that never happens.
    while (u.go->active_self() && frames < 60) {
        const bool reached = expected >= 1;
        Drive(*view, 1);
        ++frames;
        if (reached) break;
        expected += 2 * dt();
        EXPECT_FLOAT_EQ(view->threshold(), expected);
        for (auto& w : copies) {
            // The value is read from the material copies as well as from the view, since the
            // copies are what the renderers draw with.
            if (auto m = w.lock()) { EXPECT_FLOAT_EQ(m->get_float("_Threshold"), expected); }
        }
    }
    EXPECT_EQ(frames, static_cast<int>(std::ceil(0.5f / dt())) + 1) << "half a second, then the frame after";
    EXPECT_FALSE(u.go->active_self());
    EXPECT_FALSE(view->isPlayDeadEffect());
    for (auto& w : copies) EXPECT_TRUE(w.expired()) << "the dissolve copies are destroyed";
}

TEST_F(UnitViewTest, InactiveUnitPlaysNoDeathAndTheImmediateDeathDropsByFive) {
    auto u = Make(1, CardFaction::Army1);
    auto view = Loaded<BattleLogic::HeroView>(u);
    u.go->set_active(false);
    view->PlayDeathView();
    view->PlayDeathViewImmediately();
    // Three seconds is past the two-second wait, so a death timer started despite the inactive
    // object would have fired by now.
    Drive(*view, static_cast<int>(3.f / dt()));
    EXPECT_FALSE(view->isPlayDeadEffect());
    EXPECT_TRUE(view->deadMats().empty());
    EXPECT_TRUE(shadowObject->active_self());
    EXPECT_EQ(u.go->transform().position().y, 0.f);

    auto v = Make(2, CardFaction::Army1, CardType::Hero, {3, 1, 4});
    auto view2 = std::make_shared<BattleLogic::HeroView>();
    v.go->transform().set_position({3, 1, 4});
    view2->OnArmyLoadFinish(v.army);
    view2->PlayDeathViewImmediately();
    // The height goes from 1 to -4 and the unit is inactive right after the call, with no frame
    // run in between.
    EXPECT_EQ(v.go->transform().position(), (eng::Vec3{3, -4, 4}));
    EXPECT_FALSE(v.go->active_self());
}

TEST_F(UnitViewTest, HeroDeathEffectAtTheFeetForTwoSeconds) {
    Prefab("BuildOut/Art/Effect_q41/ef_buff_siwang", "siwang");
    auto u = Make(1, CardFaction::Army1);
    auto view = Loaded<BattleLogic::HeroView>(u);
    view->PlayDeathView();
    ASSERT_GT(foot->transform().child_count(), 0);
    eng::Transform& fx = foot->transform().child(foot->transform().child_count() - 1);
    EXPECT_EQ(fx.owner().name(), "siwang(Clone)");
    EXPECT_EQ(fx.local_position(), (eng::Vec3{0, 4, 0}));
    EXPECT_EQ(fx.local_scale(), (eng::Vec3{2, 2, 2}));
    FramesFor(1.9f);
    EXPECT_TRUE(fx.owner().active_self());
    FramesFor(0.2f);
    EXPECT_FALSE(fx.owner().active_self());
}

// Loaded builds the same parts and renderers here as for a hero, so the empty lists show that the
// mount's load skips the sorting, not that there was nothing to find.
TEST_F(UnitViewTest, MountViewSetsTheScaleOnlyAndItsDeathDissolvesNothing) {
    auto u = Make(1, CardFaction::Army1, CardType::Mount);
    auto view = Loaded<BattleLogic::MountView>(u, 0.8f);
    EXPECT_EQ(u.go->transform().local_scale(), (eng::Vec3{0.8f, 0.8f, 0.8f}));
    EXPECT_TRUE(view->RenderersCache().empty());
    EXPECT_TRUE(view->Dun().empty());
    EXPECT_TRUE(view->Weapons().empty());
    EXPECT_TRUE(view->renders().empty());
    EXPECT_TRUE(IsNone(HotGameObjectExt::GetHotComponent<ModelGlitter>(*u.go)));
    EXPECT_EQ(view->shadowFX(), nullptr);
    view->PlayDeathView();
    EXPECT_TRUE(shadowObject->active_self()) << "a mount keeps no shadow";
    Drive(*view, static_cast<int>(2.f / dt()) + 2);
    // The dissolve phase still runs without any material copies, because it is also what switches
    // the mount off at the end.
    ASSERT_TRUE(view->isPlayDeadEffect());
    EXPECT_TRUE(view->deadMats().empty());
    // The shared material must not receive the threshold, or other renderers using it would
    // dissolve as well.
    EXPECT_EQ(heroMat->get_float("_Threshold"), 0.f);
    const int half = static_cast<int>(std::ceil(0.5f / dt()));
    // A few dissolve frames may already have passed in the Drive above, so this one stops three
    // short of the half second with the mount still active. The next four frames carry it past the
    // end.
    Drive(*view, half - 3);
    EXPECT_TRUE(u.go->active_self());
    Drive(*view, 4);
    EXPECT_FALSE(u.go->active_self());
}

}  // namespace
}  // namespace unit_testing
