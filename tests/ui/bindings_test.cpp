// UI template bindings: what each field kind takes from its child, paths,
// binding order, the three variants and their failures, over real templates.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim_events.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviourRef.h"
#include "tests/ui/dialog_fixture.h"
#include "ui/bindings/UIWrapper_AlertConsumeDialog.h"
#include "ui/bindings/Common.h"
#include "ui/bindings/features/Domain.h"
#include "ui/bindings/Museum.h"
#include "ui/core/UIUtils.h"

namespace {

using eng::Json;
using namespace UIWrapper;

// Builds one template node. Empty component and child lists are left out altogether, so a bare
// node is just its name.
Json Node(const std::string& name, std::vector<Json> components = {}, std::vector<Json> children = {}) {
    Json n{{"name", name}};
    if (!components.empty()) n["components"] = components;
    if (!children.empty()) n["children"] = children;
    return n;
}
Json Comp(const char* type) { return Json{{"type", type}}; }
// A script is stored in a template as a HotBehaviourRef component that carries the class name as
// text. The class is looked up by that name, so it has to match the registered one exactly.
Json Script(const std::string& cls) { return Json{{"type", "HotBehaviourRef"}, {"hotBehaviourName", cls}}; }

// Every field kind once; a UIBase field takes the first script deriving from it.
struct KindBinding : PlainBinding<KindBinding> {
    static constexpr const char* kClassName = "Tests.KindBinding";
    eng::Ref<eng::SceneObject> GO_obj;
    eng::Ref<eng::Transform> GO_transform;
    eng::Ref<eng::Text> Text_t;
    eng::Ref<eng::Image> Image_i;
    eng::Ref<eng::RawImage> RawImage_r;
    eng::Ref<eng::Button> Btn_b;
    eng::Ref<eng::Slider> Slider_s;
    eng::Ref<eng::LayoutRect> RT_rect;
    eng::Ref<eng::CanvasGroup> CG_group;
    eng::Ref<eng::Animator> anim;
    Hot<UILabel> label;
    // Typed as the base class, so the child may carry any script derived from UIBase; the test
    // puts a UIImage there.
    Hot<UIBase> reddot;

    // The table is built on first use and shared by all bindings of this type. Each entry pairs a
    // member pointer with the field's name and the child's path, which here are the same text.
    static const Fields<KindBinding>& BindingFields() {
        using W = KindBinding;
        static const Fields<W> table{{
            GameObjectAt(&W::GO_obj, "GO_obj", "GO_obj"),
            TransformAt(&W::GO_transform, "GO_transform", "GO_transform"),
            ComponentAt(&W::Text_t, "Text_t", "Text_t"),
            ComponentAt(&W::Image_i, "Image_i", "Image_i"),
            ComponentAt(&W::RawImage_r, "RawImage_r", "RawImage_r"),
            ComponentAt(&W::Btn_b, "Btn_b", "Btn_b"),
            ComponentAt(&W::Slider_s, "Slider_s", "Slider_s"),
            ComponentAt(&W::RT_rect, "RT_rect", "RT_rect"),
            ComponentAt(&W::CG_group, "CG_group", "CG_group"),
            ComponentAt(&W::anim, "anim", "anim"),
            ScriptAt(&W::label, "label", "label"),
            ScriptAt(&W::reddot, "reddot", "reddot"),
        }};
        return table;
    }
};

// One field of each path form, for the path table.
struct Probe {
    static constexpr const char* kClassName = "Tests.Probe";
    eng::Ref<eng::SceneObject> found;
};
// Returns a new table per call, because the path differs from case to case. The other bindings
// have fixed paths and can keep theirs static.
Fields<Probe> ProbeAt(const std::string& path) { return Fields<Probe>{{GameObjectAt(&Probe::found, "found", path)}}; }

// A component binding bound in another order than it declares.
class OrderedBinding : public UIBase {
    ZR_CLASS_NO_MEMBERS(OrderedBinding, UIBase, "Tests.Bindings.OrderedBinding")

public:
    eng::Ref<eng::SceneObject> GO_first;
    eng::Ref<eng::SceneObject> GO_second;
    static const Fields<OrderedBinding>& BindingFields() {
        using W = OrderedBinding;
        // The second list is the binding order, as indexes into the first: {1, 0} binds GO_second
        // and then GO_first. The order shows only when a child is missing, because binding stops
        // there.
        static const Fields<W> table{{GameObjectAt(&W::GO_first, "GO_first", "GO_first"),
                                      GameObjectAt(&W::GO_second, "GO_second", "GO_second")},
                                     {1, 0}};
        return table;
    }

protected:
    // Binding happens while the script is being created, so a missing child surfaces as a failed
    // creation and not as an exception in the test.
    void OnCreate() override { BindScript(*this); }
};

// A constructed panel: it keeps the root it made without being attached to it.
class ConstructedPanel : public UIBase {
    ZR_CLASS_NO_MEMBERS(ConstructedPanel, UIBase, "Tests.Bindings.ConstructedPanel")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Tests/ConstructedPanel.prefab";
    eng::Ref<eng::Text> Text_title;
    // Counts frame updates; the test expects it to stay 0, because nothing attaches this panel to
    // a scene object.
    int updates = 0;

    // ConstructPanel has to come first: it makes the root from PATH, and InitPanel looks up the
    // children below that root.
    ConstructedPanel() {
        ConstructPanel(*this);
        InitPanel();
    }
    // The shared pointer is the panel's only owner here, since no component refers to it.
    static std::shared_ptr<ConstructedPanel> CreateWrapper() { return std::make_shared<ConstructedPanel>(); }
    static const Fields<ConstructedPanel>& BindingFields() {
        static const Fields<ConstructedPanel> table{
            {ComponentAt(&ConstructedPanel::Text_title, "Text_title", "Top/Text_title")}};
        return table;
    }

protected:
    void OnUpdate(float) override { ++updates; }

private:
    void InitPanel() { BindScript(*this); }
};

// A component binding whose class the script domain does not know.
class UnknownBinding : public UIBase {
    ZR_CLASS_NO_MEMBERS(UnknownBinding, UIBase, "Tests.Bindings.UnknownBinding")

public:
    // SetUp does not register this class, unlike the two above, so the template loads and the
    // failure comes from making the script.
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Tests/Unknown.prefab";
};

// Writes small templates into the test's resources and binds against them, so each test controls
// exactly which children, components and scripts exist.
class BindingsTest : public testing_support::DialogTest {
protected:
    // The base set-up must run first, as it creates the log and panel used below. Registering the
    // classes lets templates name them as scripts. The log is emptied last because several tests
    // expect an error count of zero.
    void SetUp() override {
        DialogTest::SetUp();
        eng::rt::register_class<OrderedBinding>();
        eng::rt::register_class<ConstructedPanel>();
        log->clear();  // the UI root's own start-up lines
    }
    // Writes (or replaces) a template; a replaced one is read again at its next load.
    void write_template(const std::string& path, const Json& root) {
        write(path, Json{{"format", "zr.template/1"}, {"root", root}}.dump());
        // Several tests write a second template to the same path. Without dropping both the cache
        // and the loaded assets, the next load could still return the earlier one.
        ZRResources::ClearCache(true);
        eng::assets::BuiltIn::unload_all();
    }
    // Node names have to match the paths in the binding letter for letter, odd spellings included.
    // Without the cancel button the binding's path to Btn_CanleBtn leads nowhere, which gives the
    // missing-child case.
    Json alert_consume(bool withCancel) {
        std::vector<Json> buttons{
            Node("Btn_CofirmBtn", {Comp("Image"), Comp("Button")},
                 {Node("Text_ConfirmButtonText", {Comp("Text")}), Node("GO_CostContainer")})};
        if (withCancel)
            buttons.push_back(Node("Btn_CanleBtn", {Comp("Button")}, {Node("Text_CanleButtonText", {Comp("Text")})}));
        return Node("AlertConsumeDialog", {},
                    {Node("Content", {}, {Node("BgImg", {}, {Node("ContentBgImg", {}, {Node("Text_ContentText", {Comp("Text")})}),
                                                             Node("BtnNormalParent", {}, buttons)})})});
    }
    // carriesScript decides whether the root already has the binding's script, for the reuse and
    // add cases. withRule leaves out BtnRule, so binding gets through BtnReturn and fails on the
    // next field.
    Json head_banner(bool carriesScript, bool withRule) {
        std::vector<Json> kids{Node("BtnReturn", {Script("ZRAudio")})};
        if (withRule) kids.push_back(Node("BtnRule", {Script("ZRAudio")}));
        std::vector<Json> comps;
        if (carriesScript) comps.push_back(Script("UIWrapper.UIWrapper_HeadBanner"));
        return Node("HeadBanner", comps, {Node("Common", {}, kids)});
    }
    // Counts the scripts of one class on one object, which tells reuse (1) from adding beside an
    // existing one (2).
    static size_t scripts_of(eng::SceneObject& go, const eng::rt::TypeInfo& type) {
        return HotGameObjectExt::GetHotComponents(go, type).size();
    }
};

// Binds the same field table to two templates, one with the right component on each child and one
// with the children alone. A missing component leaves a field empty, whereas a missing child is an
// error.
TEST_F(BindingsTest, EachFieldTakesItsKindAndAChildWithoutItLeavesTheFieldEmpty) {
    auto full = [&](const char* type) { return std::vector<Json>{Comp(type)}; };
    std::vector<Json> withAll{Node("GO_obj"),
                              Node("GO_transform"),
                              Node("Text_t", full("Text")),
                              Node("Image_i", full("Image")),
                              Node("RawImage_r", full("RawImage")),
                              Node("Btn_b", full("Button")),
                              Node("Slider_s", full("Slider")),
                              Node("RT_rect", full("LayoutRect")),
                              Node("CG_group", full("CanvasGroup")),
                              Node("anim", full("Animator")),
                              Node("label", {Script("UILabel")}),
                              Node("reddot", {Script("UIImage")})};
    std::vector<Json> bare;
    // Copies only the names, so both templates have the same paths and any difference in the
    // results comes from the components.
    for (const auto& n : withAll) bare.push_back(Node(n["name"].get<std::string>()));
    write_template("BuildOut/Tests/Kinds.prefab", Node("Kinds", {}, withAll));
    write_template("BuildOut/Tests/Bare.prefab", Node("Kinds", {}, bare));

    auto go = UIUtils::CreateGameObject(&panel->transform(), "BuildOut/Tests/Kinds.prefab");
    auto b = KindBinding::BindValue(*go);
    auto bareGo = UIUtils::CreateGameObject(&panel->transform(), "BuildOut/Tests/Bare.prefab");
    auto empty = KindBinding::BindValue(*bareGo);

    // Finds the child independently of the binding, to compare the field against the very object
    // it should hold. The name must exist, as the result is dereferenced.
    auto child = [&](const char* name) { return &go->transform().find(name)->owner(); };
    struct Case {
        const char* field;
        std::function<bool(const KindBinding&)> set;
        // True for GO_obj and GO_transform alone, since a scene object and its transform exist on
        // any child.
        bool presentOnBare;  // a scene object or transform is there without any component
    };
    const std::vector<Case> cases{
        {"GO_obj", [&](const KindBinding& k) { return k.GO_obj.get() != nullptr; }, true},
        {"GO_transform", [&](const KindBinding& k) { return k.GO_transform.get() != nullptr; }, true},
        {"Text_t", [](const KindBinding& k) { return k.Text_t.get() != nullptr; }, false},
        {"Image_i", [](const KindBinding& k) { return k.Image_i.get() != nullptr; }, false},
        {"RawImage_r", [](const KindBinding& k) { return k.RawImage_r.get() != nullptr; }, false},
        {"Btn_b", [](const KindBinding& k) { return k.Btn_b.get() != nullptr; }, false},
        {"Slider_s", [](const KindBinding& k) { return k.Slider_s.get() != nullptr; }, false},
        {"RT_rect", [](const KindBinding& k) { return k.RT_rect.get() != nullptr; }, false},
        {"CG_group", [](const KindBinding& k) { return k.CG_group.get() != nullptr; }, false},
        {"anim", [](const KindBinding& k) { return k.anim.get() != nullptr; }, false},
        {"label", [](const KindBinding& k) { return !(k.label == nullptr); }, false},
        {"reddot", [](const KindBinding& k) { return !(k.reddot == nullptr); }, false},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.set(*b)) << c.field;
        EXPECT_EQ(c.set(*empty), c.presentOnBare) << c.field << " on a child without its component";
    }
    // The table above only showed that the fields are set. These lines check that each one holds
    // the component of its own child and not one found elsewhere.
    EXPECT_EQ(b->GO_obj.get(), child("GO_obj"));
    EXPECT_EQ(b->GO_transform.get(), &child("GO_transform")->transform());
    EXPECT_EQ(b->Text_t.get(), child("Text_t")->get<eng::Text>());
    EXPECT_EQ(b->anim.get(), child("anim")->get<eng::Animator>());
    EXPECT_EQ(b->label.get(), HotGameObjectExt::GetHotComponent<UILabel>(*child("label")).get());
    EXPECT_EQ(&b->reddot.get()->GetClass(), &UIImage::StaticClass()) << "a derived script fills a UIBase field";
    // The bare template was bound too, so this also shows that a missing component is not logged
    // as an error.
    EXPECT_EQ(log->count(eng::LogLevel::Error), 0) << (log->texts(eng::LogLevel::Error).empty() ? "" : log->texts(eng::LogLevel::Error)[0]);
}

TEST_F(BindingsTest, PathsMatchNamesExactlyBelowTheRoot) {
    auto root = eng::SceneObject::create("Root", &panel->transform());
    // Returns the new child, so calls can be nested to build a chain from the outside in.
    auto add = [](eng::Ref<eng::SceneObject> parent, const char* name) {
        return eng::SceneObject::create(name, &parent->transform());
    };
    auto scroll = add(root, "Scroll View (1)");
    auto viewport = add(scroll, "Viewport");
    auto x = add(viewport, "x");
    auto btn = add(add(add(root, "Bottom_Anchor"), "Buttom-Group-Anchor"), "Btn_go");
    // This name and the deeper Image_Mask differ only in case and depth, so a lookup that ignores
    // case or searches all levels would return the wrong object.
    auto lower = add(root, "Image_mask");
    auto upper = add(add(add(root, "Top_Anchor"), "Title"), "Image_Mask");
    struct Case {
        const char* path;
        eng::SceneObject* expected;
    };
    // Paths start at the root's direct children, which is why "Root/Image_mask" and the nested
    // "Viewport" fail. Case and the "(1)" suffix count as part of the name, and kRoot stands for
    // the root itself.
    const std::vector<Case> cases{
        {"Scroll View (1)/Viewport/x", x.get()},
        {"Bottom_Anchor/Buttom-Group-Anchor/Btn_go", btn.get()},
        {"Image_mask", lower.get()},
        {"Top_Anchor/Title/Image_Mask", upper.get()},
        {kRoot, root.get()},
        {"Image_Mask", nullptr},
        {"scroll view (1)/Viewport/x", nullptr},
        {"Scroll View/Viewport/x", nullptr},
        {"Root/Image_mask", nullptr},
        {"Viewport", nullptr},
    };
    for (const auto& c : cases) {
        // A fresh probe per case, so a result from the previous path cannot pass for this one.
        Probe p;
        if (c.expected) {
            Bind(p, root->transform(), ProbeAt(c.path), Probe::kClassName);
            EXPECT_EQ(p.found.get(), c.expected) << c.path;
        } else {
            // Caught by hand because the message is checked as well: it must quote the full path,
            // so that a broken template can be traced from the log.
            try {
                Bind(p, root->transform(), ProbeAt(c.path), Probe::kClassName);
                ADD_FAILURE() << c.path << " should be missing";
            } catch (const eng::NullReferenceError& e) {
                EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.path + "\""), std::string::npos) << e.what();
            }
        }
    }
}

// Unlike the other field kinds, this one searches below the named child. Inactive objects are
// skipped, and finding nothing leaves the field empty without an error.
TEST_F(BindingsTest, TheAnimatorSearchTakesTheFirstActiveOneAtOrBelowTheChild) {
    struct W {
        eng::Ref<eng::Animator> Ani;
    };
    auto root = eng::SceneObject::create("Root", &panel->transform());
    auto effect = eng::SceneObject::create("GO_effect_1", &root->transform());
    auto hidden = eng::SceneObject::create("Hidden", &effect->transform());
    hidden->add<eng::Animator>();
    // Its animator comes first in depth-first order, so only the active check can pass it over.
    hidden->set_active(false);
    auto shown = eng::SceneObject::create("Shown", &effect->transform());
    auto deep = eng::SceneObject::create("Deep", &shown->transform());
    auto& deepAnim = deep->add<eng::Animator>();
    // Later sits nearer to GO_effect_1 than Deep does, but comes after it. Taking Deep therefore
    // proves a depth-first search and not one level by level.
    auto& later = eng::SceneObject::create("Later", &effect->transform())->add<eng::Animator>();
    (void)later;
    const Fields<W> table{{FirstAnimatorAt(&W::Ani, "Ani", "GO_effect_1")}};

    W w;
    Bind(w, root->transform(), table, "W");
    EXPECT_EQ(w.Ani.get(), &deepAnim) << "the inactive first match is skipped, depth first";

    // Added after the descendants' animators, so order of creation cannot explain why it wins.
    auto& own = effect->add<eng::Animator>();
    Bind(w, root->transform(), table, "W");
    EXPECT_EQ(w.Ani.get(), &own) << "the child itself comes first";

    // Switching off the child makes everything under it inactive in the hierarchy, Deep and Later
    // included. The field held a value from the bind before, so it must be cleared and not merely
    // left alone.
    effect->set_active(false);
    Bind(w, root->transform(), table, "W");
    EXPECT_EQ(w.Ani.get(), nullptr) << "nothing active at or below the child";
}

TEST_F(BindingsTest, APlainBindingOverAnExistingRootAndUnderAParent) {
    write_template(UIWrapper_AlertConsumeDialog::PATH, alert_consume(true));
    // Makes an instance of the template under the panel and binds it in one call. The instance
    // keeps the template's plain name, without the "(Clone)" that the alert boxes carry.
    auto b = UIWrapper_AlertConsumeDialog::CreateWrapper(&panel->transform());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->gameObject->parent(), panel.get());
    EXPECT_EQ(b->gameObject->name(), "AlertConsumeDialog");
    EXPECT_EQ(b->Btn_CofirmBtn->owner().name(), "Btn_CofirmBtn");
    // The parent is checked as well as the field, to show that the nested path was followed and
    // not just a matching name found.
    EXPECT_EQ(b->Text_CanleButtonText->owner().parent()->name(), "Btn_CanleBtn");
    EXPECT_EQ(b->GO_CostContainer->parent()->name(), "Btn_CofirmBtn");

    auto top = UIWrapper_AlertConsumeDialog::CreateWrapper(nullptr);
    EXPECT_EQ(top->gameObject->parent(), nullptr) << "no parent: the top level";

    // Binding an existing root creates no scene objects: the new binding is a second set of
    // references to the same widgets.
    auto again = UIWrapper_AlertConsumeDialog::BindValue(*b->gameObject);
    EXPECT_NE(again.get(), b.get()) << "a new binding every call";
    EXPECT_EQ(again->gameObject, b->gameObject);
    EXPECT_EQ(again->Text_ContentText.get(), b->Text_ContentText.get());
    EXPECT_EQ(again->Btn_CanleBtn.get(), b->Btn_CanleBtn.get());

    // Neither binding owns the scene objects. Destroying the root empties the references in both
    // of them, so holders have to test for null before use.
    eng::destroy_now(*b->gameObject);
    EXPECT_TRUE(b->gameObject == nullptr);
    EXPECT_TRUE(b->Btn_CofirmBtn == nullptr) << "a destroyed root leaves fields that read as none";
    EXPECT_TRUE(again->GO_CostContainer == nullptr);
}

TEST_F(BindingsTest, AMissingChildFailsNamingItsPathAndTheRootStays) {
    // The template lacks the cancel button, so the instance is made first and binding fails
    // afterwards.
    write_template(UIWrapper_AlertConsumeDialog::PATH, alert_consume(false));
    try {
        UIWrapper_AlertConsumeDialog::CreateWrapper(&panel->transform());
        // Reached only if nothing was thrown; it ends the test, since the checks after the block
        // need the failed instance.
        FAIL() << "a missing child is an error";
    } catch (const eng::NullReferenceError& e) {
        EXPECT_NE(std::string(e.what()).find("\"Content/BgImg/BtnNormalParent/Btn_CanleBtn\""), std::string::npos)
            << e.what();
    }
    // The failed call does not undo its instantiation. A caller that catches the error still has
    // the object under its parent and has to deal with it.
    ASSERT_EQ(panel->transform().child_count(), 1);
    EXPECT_EQ(panel->transform().child(0).owner().name(), "AlertConsumeDialog") << "the instance stays";
    EXPECT_THROW(UIWrapper_AlertConsumeDialog::BindValue(panel->transform().child(0).owner()), eng::NullReferenceError);

    // A script binding stops at the missing field; what it bound before stays.
    write_template(UIWrapper_HeadBanner::PATH, head_banner(true, false));
    // Here the binding runs inside the script's own creation, so the error is logged and marked on
    // the script, and CreateWrapper still returns it. Callers have to ask CreateFailed() rather
    // than rely on an exception.
    auto banner = UIWrapper_HeadBanner::CreateWrapper();
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->CreateFailed());
    // BtnReturn was bound before the missing BtnRule stopped the rest, so a failed binding may be
    // partly filled.
    EXPECT_FALSE(banner->BtnReturn == nullptr);
    EXPECT_TRUE(banner->BtnRule == nullptr);
    EXPECT_TRUE(logged("\"Common/BtnRule\""));
    EXPECT_FALSE(banner->gameObject == nullptr);

    // In a binding order of its own, the later-declared field came first.
    write_template("BuildOut/Tests/Ordered.prefab",
                   Node("Ordered", {Script("Tests.Bindings.OrderedBinding")}, {Node("GO_second")}));
    // The template has GO_second only. With order {1, 0} that field is bound before GO_first
    // fails; in declared order the failure would come first and leave both empty.
    auto go = com::ferno::client::ui::Setting::Create("BuildOut/Tests/Ordered.prefab");
    auto ordered = HotGameObjectExt::GetHotComponent<OrderedBinding>(*go);
    ASSERT_TRUE(ordered);
    EXPECT_FALSE(ordered->GO_second == nullptr);
    EXPECT_TRUE(ordered->GO_first == nullptr);
    EXPECT_TRUE(logged("\"GO_first\""));
}

// Checks both ways to one script on the root: found in the template, or added when the template
// has none.
TEST_F(BindingsTest, AComponentBindingReusesTheTemplatesScriptOrAddsOne) {
    write_template(UIWrapper_HeadBanner::PATH, head_banner(true, true));
    auto banner = UIWrapper_HeadBanner::CreateWrapper();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->gameObject->parent(), nullptr);
    EXPECT_EQ(scripts_of(*banner->gameObject, UIWrapper_HeadBanner::StaticClass()), 1u) << "no second script";
    // Fetched through the scene and not through the binding, so the comparison proves that the
    // field holds the child's own script.
    auto audio = HotGameObjectExt::GetHotComponent<ZRAudio>(banner->transform->find("Common/BtnRule")->owner());
    EXPECT_EQ(banner->BtnRule.get(), audio.get());
    EXPECT_FALSE(banner->BtnReturn == nullptr);

    // Same path, now without the script on the root. The earlier banner keeps its own instance.
    write_template(UIWrapper_HeadBanner::PATH, head_banner(false, true));
    auto added = UIWrapper_HeadBanner::CreateWrapper();
    ASSERT_TRUE(added);
    EXPECT_NE(added.get(), banner.get());
    EXPECT_EQ(scripts_of(*added->gameObject, UIWrapper_HeadBanner::StaticClass()), 1u);
    EXPECT_FALSE(added->BtnReturn == nullptr) << "the added script bound itself when it woke";
    EXPECT_FALSE(added->BtnRule == nullptr);
    EXPECT_EQ(log->count(eng::LogLevel::Error), 0) << (log->texts(eng::LogLevel::Error).empty() ? "" : log->texts(eng::LogLevel::Error)[0]);
}

// Goes through three ways of making a panel: adding a script regardless, reusing one if present,
// and constructing a panel that is no component at all.
TEST_F(BindingsTest, PanelBindingsAddedReusedAndConstructed) {
    // Added: always one more script, even where the template carries one.
    write_template(UIWrapper_CommonDialogFrame::PATH,
                   Node("CommonDialogFrame", {Script("UIWrapper.UIWrapper_CommonDialogFrame")},
                        {Node("frameContent", {}, {Node("Image_Mask", {Comp("Image")}),
                                                   Node("Frame", {}, {Node("Image_frame", {Comp("Image")})})})}));
    auto frame = UIWrapper_CommonDialogFrame::CreateWrapper();
    ASSERT_TRUE(frame);
    // Two is the expected count: the template's script plus the one that CreateWrapper added.
    EXPECT_EQ(scripts_of(*frame->gameObject, UIWrapper_CommonDialogFrame::StaticClass()), 2u);
    EXPECT_EQ(frame->Image_frame->owner().name(), "Image_frame");
    EXPECT_EQ(frame->Image_Mask->owner().parent()->name(), "frameContent");

    // Reused: the template's script when it has one, else a new one.
    write_template(UIWrapper_UIGrid::PATH, Node("UIGrid", {Script("UIWrapper.UIWrapper_UIGrid")}));
    auto grid = UIWrapper_UIGrid::CreateWrapper();
    EXPECT_EQ(scripts_of(*grid->gameObject, UIWrapper_UIGrid::StaticClass()), 1u);
    // Replaces the template by one without a script. The count is again 1, this time because a new
    // script was added.
    write_template(UIWrapper_UIGrid::PATH, Node("UIGrid"));
    auto newGrid = UIWrapper_UIGrid::CreateWrapper();
    EXPECT_EQ(scripts_of(*newGrid->gameObject, UIWrapper_UIGrid::StaticClass()), 1u);
    EXPECT_EQ(newGrid->gameObject->parent(), nullptr);

    // Constructed: binds below the root it made, but is no component of it.
    write_template(ConstructedPanel::PATH,
                   Node("ConstructedPanel", {}, {Node("Top", {}, {Node("Text_title", {Comp("Text")})})}));
    // The constructor loads the template and binds it, so the title two levels down is available
    // as soon as this returns.
    auto made = ConstructedPanel::CreateWrapper();
    ASSERT_TRUE(made->gameObject);
    EXPECT_EQ(made->gameObject->parent(), nullptr);
    EXPECT_EQ(made->Text_title->owner().name(), "Text_title");
    // Without a HotBehaviourRef on the root nothing links the scene to this panel, which is why
    // the frames stepped below do not reach it.
    EXPECT_EQ(made->gameObject->get<HotBehaviourRef>(), nullptr);
    step(5, 0.1f);
    EXPECT_EQ(made->updates, 0) << "the frame pump never drives it";
    EXPECT_FALSE(made->gameObject == nullptr) << "nor disposes it";
}

TEST_F(BindingsTest, CreationFailuresReportTheTemplateOrTheClass) {
    // No template has been written at this point, so loading fails before any binding starts.
    // Plain and script bindings must report that in the same way.
    EXPECT_THROW(UIWrapper_AlertConsumeDialog::CreateWrapper(&panel->transform()), eng::ArgumentError);
    EXPECT_TRUE(logged(std::string("path:") + UIWrapper_AlertConsumeDialog::PATH + " 加载失败"));
    EXPECT_THROW(UIWrapper_HeadBanner::CreateWrapper(), eng::ArgumentError);

    // With the template in place the load succeeds, so the error can only come from the
    // unregistered class.
    write_template(UnknownBinding::PATH, Node("Unknown"));
    try {
        CreateComponent<UnknownBinding>();
        FAIL() << "a class the domain cannot make is an error";
    } catch (const eng::Exception& e) {
        // Compared in full, as the class name in the message is what points to the missing
        // registration.
        EXPECT_EQ(e.message(), "add hot component failed: Tests.Bindings.UnknownBinding");
    }
}

// Binds catalogue classes against templates shaped like theirs, including a binding nested inside
// another one.
TEST_F(BindingsTest, CatalogueBindingsOverTheirTemplates) {
    // The museum item: its widgets by script class and the button on its root.
    write_template(UIWrapper_MuseumItem::PATH,
                   Node("MuseumItem", {Script("UIButton")},
                        {Node("Content", {},
                              {Node("GO_Red_Anchor"), Node("Image_Icon", {Script("UIImage")}),
                               Node("Iamge_Rarity", {Script("UIImage")}), Node("Text_Level", {Script("UILabel")}),
                               Node("Text_Name", {Script("UILabel")})})}));
    auto item = UIWrapper_MuseumItem::CreateWrapper(&panel->transform());
    // The item's button is a script on the root itself, not on a child.
    EXPECT_EQ(item->Btn_Onclick.get(), HotGameObjectExt::GetHotComponent<UIButton>(*item->gameObject).get());
    EXPECT_EQ(item->Iamge_Rarity->gameObject->name(), "Iamge_Rarity");
    EXPECT_EQ(item->Text_Name->gameObject->name(), "Text_Name");
    EXPECT_EQ(item->GO_Red_Anchor->parent()->name(), "Content");

    // The selected hero slot holds the hero item's binding, which bound its own children.
    Json hero = Node("HeroItem", {Script("UIWrapper.UIWrapper_DomainHeroItem")},
                     {Node("Text_name", {Comp("Text")}), Node("Text_rate", {Comp("Text")}), Node("GO_selected"),
                      Node("GO_icon"), Node("CardSmallCard", {Script("CardSmallCardCtrl")}),
                      Node("icon", {Script("UIImage")})});
    write_template(UIWrapper_DomainHeroSelectedItem::PATH,
                   Node("DomainHeroSelectedItem", {},
                        {Node("GO_bg"), Node("GO_lock", {}, {Node("Text_tips", {Comp("Text")})}),
                         Node("GO_hero", {}, {hero}), Node("ClickArea", {Script("UIButton")}),
                         Node("deselectBtn", {Script("UIButton")})}));
    auto slot = UIWrapper_DomainHeroSelectedItem::CreateWrapper(&panel->transform());
    // Has to stop the test on an empty field, because the inner binding is dereferenced right
    // below.
    ASSERT_FALSE(slot->HeroItem == nullptr);
    UIWrapper_DomainHeroItem* h = slot->HeroItem.get();
    EXPECT_EQ(h->gameObject->name(), "HeroItem");
    // Shows that the inner fields were looked up from the hero item and not from the slot's root.
    EXPECT_EQ(h->Text_rate->owner().parent(), h->gameObject.get());
    EXPECT_FALSE(h->CardSmallCard == nullptr);
    EXPECT_TRUE(h->GO_icon == nullptr) << "declared, never bound";
    // The template has an icon child with a UIImage, so an empty field here means that the binding
    // table leaves it out.
    EXPECT_TRUE(h->icon == nullptr);
    EXPECT_EQ(slot->Text_tips->owner().parent(), slot->GO_lock.get());
    // Both children carry a UIButton. Different results show that each was chosen by path and not
    // as the first script of that class.
    EXPECT_NE(slot->ClickArea.get(), slot->deselectBtn.get());
    EXPECT_EQ(log->count(eng::LogLevel::Error), 0) << (log->texts(eng::LogLevel::Error).empty() ? "" : log->texts(eng::LogLevel::Error)[0]);
}

}  // namespace
