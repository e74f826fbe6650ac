// The UI template catalogue: every binding instantiates its skeleton template
// by its variant and binds it; spot checks of paths and names taken from the
// binding lists, written here independently of the catalogue; and the
// catalogue's totals against the totals the binding lists state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "tests/ui/catalogue_table.h"
#include "tests/ui/effects_fixture.h"
#include "tests/support/tree_paths.h"
#include "ui/bindings/generated/AllBindings.h"

namespace {

using eng::Json;
using namespace UIWrapper;
using catalogue_table::FieldState;
using catalogue_table::Variant;

// The effects fixture gives the materials the skeletons' effects load.
class CatalogueTest : public testing_support::EffectsTest {
protected:
    // The inherited set-up goes first because the copy writes into device_root, which comes from
    // the base fixture. A file already there wins over a skeleton of the same relative path, since
    // existing files are skipped rather than overwritten.
    void SetUp() override {
        EffectsTest::SetUp();
        // The skeletons beside the application's own templates.
        std::filesystem::copy(ZR_BINDING_SKELETONS, device_root / "Resources",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
        // Cleared last, so that errors() reports what a test caused and not what its set-up
        // logged.
        log->clear();
    }
    // Finds a descendant by its slash-separated path. A miss is recorded with the path but does
    // not stop the test, and null is returned, so callers that go straight on to owner() depend on
    // the path existing in the skeleton.
    eng::Transform* at(eng::SceneObject& root, const char* path) {
        eng::Transform* t = root.transform().find(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
    // Messages at error level logged since the last clear; the tests take an empty result as proof
    // that a binding was quiet.
    std::vector<std::string> errors() { return log->texts(eng::LogLevel::Error); }
};

// True when W has an accessible member called gameObject. Because W is a template parameter, a
// missing member makes the constant false instead of stopping the compilation, which lets a
// static_assert check for absence.
template <class W>
constexpr bool kKeepsRoot = requires(W& w) { w.gameObject; };

// Keeps what follows the last slash and cuts the length of ".prefab" off the end without checking
// that it is there: "BuildOut/BattlePrefabs/BattleUI.prefab" gives the 15 characters
// "BattleUI.prefab", less 7, so "BattleUI". A path without a slash is kept from its start, since
// npos + 1 wraps to 0.
std::string TemplateName(const std::string& path) {
    std::string file = path.substr(path.rfind('/') + 1);
    return file.substr(0, file.size() - std::string(".prefab").size());
}

// Walks the table, creating one binding at a time, and checks where its root stands, what it is
// called and which fields were filled. The ASSERT lines guard pointers and indices used right
// after them; a failing one ends the whole test, so later entries go unchecked.
TEST_F(CatalogueTest, EveryBindingInstantiatesItsSkeletonAndBindsByItsVariant) {
    std::vector<std::string> pending;
    std::set<std::string> pendingClasses;
    for (const auto& e : catalogue_table::Entries()) {
        SCOPED_TRACE(e.name);
        // Cleared per entry, so that a logged error is blamed on the binding named in the trace.
        log->clear();
        eng::Transform& parent = panel->transform();
        // Taken before creation: a plain binding's root is expected as the last child, so its
        // index equals the old count. With 2 children before, there must be 3 after and the new
        // root is child(2).
        const int before = parent.child_count();
        catalogue_table::Made made = e.create(&parent);

        eng::SceneObject* root = nullptr;
        if (e.variant == Variant::Plain) {
            ASSERT_EQ(parent.child_count(), before + 1) << "a plain binding's root goes under the parent";
            root = &parent.child(before).owner();
        } else {
            // These variants receive the parent too but must not attach to it, so the root comes
            // from what the creating function reported.
            ASSERT_FALSE(made.root == nullptr);
            root = made.root.get();
            EXPECT_EQ(root->transform().parent(), nullptr) << "the root stands at the top level";
        }
        EXPECT_EQ(root->name(), TemplateName(e.path)) << "the instance keeps the template's name";
        if (e.variant == Variant::Component) {
            ASSERT_NE(made.script, nullptr);
            EXPECT_EQ(made.script->GetClass().full_name, std::string("UIWrapper.") + e.name);
            // Counted on the root itself: a script added beside the template's own would make this
            // 2.
            EXPECT_EQ(HotGameObjectExt::GetHotComponents(*root, made.script->GetClass()).size(), 1u)
                << "the template's own script is the binding; none is added";
        }
        for (const auto& f : made.fields) {
            switch (f.state) {
                case FieldState::Bound:
                    EXPECT_TRUE(f.set) << f.name << " (" << f.type << ")";
                    break;
                case FieldState::Pending:
                    // A pending field that turns up set fails here, so once its class is bound the
                    // table has to list the field as Bound, where it must be set.
                    EXPECT_FALSE(f.set) << f.name << " of a class not built yet";
                    pending.push_back(std::string(e.name) + "." + f.name + " (" + f.type + ")");
                    pendingClasses.insert(f.type);
                    break;
                case FieldState::NotBound:
                    EXPECT_FALSE(f.set) << f.name << " is never bound";
                    break;
            }
        }
        // The streamed message is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(errors().empty()) << errors().front();
        // Destroyed at once, so that one entry's instance is gone before the next is made.
        eng::destroy_now(*root);
    }
    // Fields bound to classes not built yet; the list shrinks as they land.
    std::cout << "pending binding fields: " << pending.size() << " of " << pendingClasses.size() << " classes\n";
    for (const auto& c : pendingClasses) std::cout << "  " << c << "\n";
    for (const auto& p : pending) std::cout << "    " << p << "\n";
}

// Each case creates one wrapper and compares its fields with objects looked up by a path written
// out here, so a mistake in the catalogue cannot confirm itself. Comparing addresses shows that
// the field holds that very child, not merely one of the same type.
TEST_F(CatalogueTest, BindingsReachTheChildrenTheListsName) {
    auto under = &panel->transform();
    struct Case {
        const char* what;
        std::function<void()> check;
    };
    const std::vector<Case> cases{
        {"a path with a space and parentheses",
         [&] {
             auto w = UIWrapper_BossWarningDialog::CreateWrapper(under);
             EXPECT_EQ(w->bg.get(), &at(*w->gameObject, "Image (1)")->owner());
             EXPECT_EQ(w->name.get(), at(*w->gameObject, "Text_name/Name")->owner().get<eng::Text>());
         }},
        {"names that differ only in letter case",
         [&] {
             // Created without a parent, so this root is destroyed by the case itself at its end.
             auto w = UIWrapper_BattleAccountView::CreateWrapper();
             eng::SceneObject& root = *w->gameObject;
             EXPECT_EQ(w->Image_mask.get(), at(root, "Image_mask")->owner().get<eng::Image>());
             EXPECT_EQ(w->Image_Mask.get(), at(root, "Top_Anchor/Title/Image_Mask")->owner().get<eng::Image>());
             EXPECT_NE(w->Image_mask.get(), w->Image_Mask.get());
             eng::destroy_now(root);
         }},
        {"a field named otherwise than its child",
         [&] {
             auto w = UIWrapper_DiscoveryDetailsDialog::CreateWrapper(under);
             EXPECT_EQ(w->close.get(), HotGameObjectExt::GetHotComponent<UIButton>(at(*w->gameObject, "CloseBtn")->owner()).get());
             EXPECT_EQ(w->resBottomItems.get(), &at(*w->gameObject, "GO_resoucre/Bottom/Scroll/Viewport/items")->owner());
         }},
        {"a second page reusing child names",
         [&] {
             auto w = UIWrapper_DomainView::CreateWrapper(under);
             EXPECT_EQ(w->reddot.get(), &at(*w->gameObject, "Content/Btn_Force/Reddot")->owner());
             // Both pages have a child called domainItem0, so only the full path tells them apart.
             EXPECT_NE(at(*w->gameObject, "Content/DomainsPage2/domainItem0"), at(*w->gameObject, "Content/Domains/domainItem0"));
             EXPECT_TRUE(w->GO_state0 == nullptr) << "declared, never bound";
         }},
        {"a nested binding binds its own children",
         [&] {
             auto w = UIWrapper_DomainHeroSelectedItem::CreateWrapper(under);
             // Inside a lambda an ASSERT leaves just that lambda, so the remaining cases still
             // run.
             ASSERT_FALSE(w->HeroItem == nullptr);
             EXPECT_EQ(w->HeroItem.get()->gameObject.get(), &at(*w->gameObject, "GO_hero/HeroItem")->owner());
             EXPECT_EQ(w->HeroItem->Text_name.get(),
                       at(*w->gameObject, "GO_hero/HeroItem/Text_name")->owner().get<eng::Text>());
         }},
        {"two fields on one child",
         [&] {
             auto w = UIWrapper_MuseumDialog::CreateWrapper(under);
             EXPECT_EQ(w->Btn_Museum.get(),
                       HotGameObjectExt::GetHotComponent<UIButton>(
                           at(*w->gameObject, "Content/GO_Item_Anchor/MuseumTypeAnchor/MuseumType")->owner())
                           .get());
             // The label field holds the object of a sibling branch, while the button above is a
             // script on MuseumType.
             EXPECT_EQ(w->Label_Btn.get(), &at(*w->gameObject, "Content/GO_Item_Anchor/LabelButton")->owner());
         }},
        {"misspelt names stay as written",
         [&] {
             auto a = UIWrapper_AdvBattleCardItem::CreateWrapper(under);
             EXPECT_EQ(a->tilte.get(), HotGameObjectExt::GetHotComponent<UILabel>(at(*a->gameObject, "GO_boss/tilte")->owner()).get());
             auto b = UIWrapper_EndlessCaveRevivePlayerDialog::CreateWrapper(under);
             EXPECT_FALSE(b->CofirmBtn == nullptr);
             EXPECT_FALSE(b->CanleBtn == nullptr);
         }},
        {"the animator first found at or below a child",
         [&] {
             auto w = UIWrapper_BattleSummonDialog::CreateWrapper(under);
             EXPECT_EQ(w->Ani.get(), at(*w->gameObject, "GO_effect_1")->owner().get<eng::Animator>());
         }},
        {"a root field takes the root's own component",
         [&] {
             auto w = UIWrapper_DomainUI::CreateWrapper(under);
             EXPECT_EQ(w->anim.get(), w->gameObject->get<eng::Animator>());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.check();
        // Checked and cleared after each case, so that an error is reported under the case that
        // logged it.
        EXPECT_TRUE(errors().empty()) << errors().front();
        log->clear();
    }
}

TEST_F(CatalogueTest, NamesAndPathsKeepTheirSpelling) {
    // A keyword is renamed in C++ only; the table keeps the child's name.
    const auto& fields = UIWrapper_EditMissionDialog::BindingFields().fields;
    auto del = std::find_if(fields.begin(), fields.end(), [](const auto& f) { return f.name == "delete"; });
    // Guards the dereference below, as find_if returns end() when no field has the name.
    ASSERT_NE(del, fields.end());
    EXPECT_EQ(del->path, "delete");
    static_assert(std::is_same_v<decltype(UIWrapper_EditMissionDialog::delete_), Hot<EditMap::Button>>);

    // STREQ compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(UIWrapper_ArenaRankNumMapItem::PATH, "BuildOut/Tilemap/Prefabs/Flow/ArenaRankNumMapItem.prefab");
    EXPECT_STREQ(UIWrapper_BattleUI::PATH, "BuildOut/BattlePrefabs/BattleUI.prefab");
    EXPECT_STREQ(UIWrapper_ef_ui_box_crystal2::PATH, "BuildOut/ScenePrefabs/Award/ef_ui_box_crystal2.prefab");
    EXPECT_STREQ(UIWrapper_Frame::PATH, "BuildOut/ScenePrefabs/EditMap/Common/Frame.prefab");

    // Generic, so it accepts the table of whichever binding is passed. An unknown name gives
    // "(none)", which shows up as a readable mismatch in the caller's check.
    auto pathOf = [](const auto& table, const char* name) {
        for (const auto& f : table.fields)
            if (f.name == name) return f.path;
        return std::string("(none)");
    };
    // Field numbers run on across the pages while child names start again, so domainItem7 is child
    // domainItem0 of the second page.
    EXPECT_EQ(pathOf(UIWrapper_DomainView::BindingFields(), "domainItem7"), "Content/DomainsPage2/domainItem0");
    // The same child that Btn_Museum is compared with in the test above: two fields may share one
    // path.
    EXPECT_EQ(pathOf(UIWrapper_MuseumDialog::BindingFields(), "ctrl"),
              "Content/GO_Item_Anchor/MuseumTypeAnchor/MuseumType");
    EXPECT_EQ(pathOf(UIWrapper_MissionDialog::BindingFields(), "items"), "Content/GO_Daily/Scroll View/Viewport/items");
    EXPECT_EQ(pathOf(UIWrapper_DiscoveryDetailsDialog::BindingFields(), "GO_resoucre"), "GO_resoucre");

    // The one plain binding that keeps no root.
    static_assert(!kKeepsRoot<UIWrapper_GuestBindDialog>);
    // The positive counterpart, showing that the trait does not simply answer false for each
    // wrapper.
    static_assert(kKeepsRoot<UIWrapper_BountyListScene>);
}

// Reads the catalogue file itself and recounts it, needing no scene or fixture. The recount is
// compared with the stated totals, then with the size of the test table.
TEST(CatalogueTotals, TheCatalogueHoldsWhatTheBindingListsState) {
    std::ifstream in(ZR_BINDING_CATALOGUE);
    ASSERT_TRUE(in) << ZR_BINDING_CATALOGUE;
    Json doc = Json::parse(in);
    const Json& bindings = doc["bindings"];
    int withFields = 0, fields = 0, bound = 0;
    std::set<std::string> names;
    for (const auto& b : bindings) {
        // insert() reports false in second for a name already present, so a duplicate binding is
        // named here.
        EXPECT_TRUE(names.insert(b["name"].get<std::string>()).second) << b["name"];
        // A binding without a field list still counts towards the number of bindings, but not
        // towards withFields.
        if (!b.contains("fields")) continue;
        ++withFields;
        for (const auto& f : b["fields"]) {
            ++fields;
            bound += f["bound"].get<bool>() ? 1 : 0;
        }
    }
    // The figures the lists state, recorded at extraction.
    const Json& stated = doc["totals"]["stated"];
    EXPECT_EQ(static_cast<int>(bindings.size()), stated["bindings"].get<int>());
    EXPECT_EQ(fields, stated["fields"].get<int>());
    EXPECT_EQ(bound, stated["boundFields"].get<int>());
    EXPECT_EQ(withFields, doc["totals"]["withFields"].get<int>());
    for (const auto& list : doc["lists"])
        for (const auto& [key, value] : list["stated"].items())
            if (!value.is_null()) {
                // A null means the list states no such figure, so only figures it does state are
                // compared with those read from it.
                EXPECT_EQ(value, list["read"][key]) << list["list"] << " " << key;
            }

    // Every binding is in the test table but the two lenient hand-written ones.
    EXPECT_EQ(catalogue_table::Entries().size() + 2, bindings.size());
}

}  // namespace
