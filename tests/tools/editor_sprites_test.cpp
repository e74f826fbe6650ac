// The sprite picker over a project folder of sprites: the tab a name opens,
// the folder walk with its skips, the preview and its size, a map sprite
// chosen without a preview, and what apply, confirm and cancel report.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/ZRResources.h"
#include "engine/text.h"
#include "tests/tools/editor_fixture.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tools/editor/EditImageDialog.h"
#include "tools/editor/EditMapWidgets.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/ChoiceWidgets.h"

namespace {

namespace tpl = testing_support::award_templates;
namespace et = testing_support::editor_templates;

// Drives EditImageDialog against a sprite folder built in the test's store. SetUp writes the
// templates and prefabs before creating the dialog, and Open shows it with a name and a callback
// that appends what is picked to reported. The tests then read the tabs, the page's sprite list
// and grid, the preview anchor and the texts back from the dialog's wrapper, calling step so that
// a show, close or preview change takes effect before it is checked.
class EditorSpritesTest : public testing_support::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        et::WriteImageDialogs(store);
        const auto sprites = store / "BuildOut/Maps/Sprites";
        // Writes a prefab whose single node has the given size. The tests compare that size with
        // Text_size, so Monster/x at 120 by 80 must read "120 X 80".
        auto sprite = [&](const std::string& rel, float w, float h) {
            tpl::WriteTemplate(sprites, rel, tpl::Node("sprite", {tpl::Rect(w, h), tpl::Type("Image")}));
        };
        sprite("Misc/Map_Empty.prefab", 64, 64);
        sprite("Monster/x.prefab", 120, 80);
        sprite("Monster/sub/y.prefab", 10, 10);
        // The name carries a backslash on purpose: the page must list this sprite with forward
        // slashes, as Monster/a/b.
        sprite("Monster/a\\b.prefab", 10, 10);
        // From here to readme.txt nothing may reach the Monster list: a dot file, a file under
        // .svn, one under a folder whose name merely contains ".vscode", and two files that are no
        // prefabs.
        sprite("Monster/.hidden.prefab", 10, 10);
        sprite("Monster/.svn/z.prefab", 10, 10);
        sprite("Monster/tools.vscode/w.prefab", 10, 10);
        tpl::WriteFile(sprites / "Monster/x.prefab.meta", "guid");
        tpl::WriteFile(sprites / "Monster/readme.txt", "text");
        // This folder's name contains "Building", which makes it match the Building tab.
        sprite("MiracleBuilding/y.prefab", 30, 30);
        sprite("Building/map.prefab", 50, 50);
        dialog = UIDialog::CreateDialog<EditImageDialog>();
        ASSERT_TRUE(dialog);
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT in SetUp, so dialog may be null here. It is
        // disposed before the base fixture is torn down.
        if (dialog && !IsNone(dialog)) dialog->Dispose();
        EditorTest::TearDown();
    }

    void Open(const std::string& name) {
        // Show takes the sprite name first and the boxed callback second. The callback adds to
        // reported, which is not cleared between two calls of Open in one test.
        const eng::rt::Args args{name, eng::rt::Any::boxed(std::make_shared<ZRCallBackString>([this](const std::string& s) {
                                                                  reported.push_back(s);
                                                              }),
                                                              eng::rt::type_of<ZRCallBackString>())};
        UIUtils::Show(dialog, &args);
        // The wrapper and its widgets are expected to exist once these steps have run; Tabs, Page
        // and Anchored rely on that.
        step(2);
        ASSERT_TRUE(dialog->shown());
        ASSERT_TRUE(dialog->wrapper && dialog->wrapper->tabs.get() && dialog->wrapper->Frame.get());
    }
    UITabs& Tabs() { return *dialog->wrapper->tabs.get(); }
    // Gives null when the tab has no page or the page is of another type, so tests assert the
    // result before using it.
    SpritesPage* Page(int tab) { return dynamic_cast<SpritesPage*>(Tabs().GetPage(tab)); }
    // Names what is under the preview anchor. Objects already destroyed but still listed as
    // children are left out, so a replaced preview does not count.
    std::vector<std::string> Anchored() {
        std::vector<std::string> out;
        eng::Transform& anchor = dialog->wrapper->GO_anchor->transform();
        for (int i = 0; i < anchor.child_count(); ++i)
            if (!anchor.child(i).owner().destroyed()) out.push_back(anchor.child(i).owner().name());
        return out;
    }
    std::string Text(const eng::Ref<eng::Text>& t) { return t ? t->text : "<none>"; }

    std::shared_ptr<EditImageDialog> dialog;
    std::vector<std::string> reported;
};

TEST_F(EditorSpritesTest, AnEmptyNamePreviewsTheEmptySpriteOnTheFirstTabWithNothingSelected) {
    Open("");
    EXPECT_EQ(Anchored(), std::vector<std::string>{"sprite"});
    // All the prefabs here have a root named "sprite", so the name proves little; only Map_Empty
    // is 64 by 64, and the size identifies it.
    EXPECT_EQ(Text(dialog->wrapper->Text_size), "64 X 64");
    EXPECT_EQ(Tabs().Count(), 9);
    EXPECT_EQ(Tabs().selectedIndex(), 0);
    ASSERT_TRUE(Page(0));
    EXPECT_EQ(Page(0)->tag, "Activity");
    EXPECT_TRUE(Page(0)->sprites.empty());
    EXPECT_TRUE(logged("没有找到此目录：")) << "the project has no Activity folder";
    EXPECT_EQ(Page(0)->wrapper->sprites.get()->selectedIndex(), -1);
}

TEST_F(EditorSpritesTest, AMonsterNameOpensTheMonsterTabWithItSelectedAndTheWalkSkipsWhatIsNoSprite) {
    Open("Monster/x");
    EXPECT_EQ(Tabs().selectedIndex(), 7);
    SpritesPage* page = Page(7);
    ASSERT_TRUE(page);
    // Sorted in a copy because the order of the folder walk is not what is tested. The selected
    // index below must be looked up in the unsorted page->sprites, which runs parallel to the
    // grid.
    std::vector<std::string> names = page->sprites;
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Monster/a/b", "Monster/sub/y", "Monster/x"}));
    UIGrid* grid = page->wrapper->sprites.get();
    ASSERT_EQ(grid->Count(), 3);
    const int selected = grid->selectedIndex();
    ASSERT_GE(selected, 0);
    EXPECT_EQ(page->sprites[static_cast<size_t>(selected)], "Monster/x");
    EXPECT_EQ(Text(dialog->wrapper->Text_name), "Monster/x");
    EXPECT_EQ(Text(dialog->wrapper->Text_size), "120 X 80");
}

// TabOf looks for each tab's folder name anywhere in the sprite name, and the earliest tab wins.
// "MiracleBuilding/y" contains "Building", so it gives 1, and a name with no match falls back to
// 0.
TEST_F(EditorSpritesTest, TheFirstFolderNamedAnywhereInTheNameOpens) {
    EXPECT_EQ(EditImageDialog::TabOf("MiracleBuilding/y"), 1) << "Building comes first";
    EXPECT_EQ(EditImageDialog::TabOf("Resource/r"), 8);
    EXPECT_EQ(EditImageDialog::TabOf("Nowhere/n"), 0);
    Open("MiracleBuilding/y");
    EXPECT_EQ(Tabs().selectedIndex(), 1);
    ASSERT_TRUE(Page(1));
    EXPECT_EQ(Page(1)->sprites, std::vector<std::string>{"Building/map"});
    EXPECT_EQ(Page(1)->wrapper->sprites.get()->selectedIndex(), -1) << "the name is not in this folder";
}

TEST_F(EditorSpritesTest, AMapSpriteIsChosenWithoutAPreviewAndTheTextsKept) {
    eng::Ref<eng::SceneObject> mapSprite = ZRResources::Load<eng::SceneObject>("BuildOut/Maps/Sprites/Building/map.prefab");
    ASSERT_TRUE(mapSprite);
    // The component is added to the loaded prefab itself, before the dialog asks for that path, so
    // that ShowSprite meets it and takes the map sprite branch.
    mapSprite->add<ZRTMSpriteImpl>();
    Open("Monster/x");
    dialog->ShowSprite("Building/map");
    step(1);
    // The old preview is removed although nothing replaces it, while both texts go on describing
    // Monster/x. The chosen name alone moves to the map sprite.
    EXPECT_TRUE(Anchored().empty());
    EXPECT_EQ(Text(dialog->wrapper->Text_name), "Monster/x");
    EXPECT_EQ(Text(dialog->wrapper->Text_size), "120 X 80");
    EXPECT_EQ(EditImageDialog::spriteName(), "Building/map");
}

TEST_F(EditorSpritesTest, ApplyReportsAndStaysConfirmReportsAndClosesCancelReportsNothing) {
    Open("Monster/x");
    SpritesPage* page = Page(7);
    ASSERT_TRUE(page);
    // A click on an entry previews it and makes it the chosen one.
    const auto at = std::find(page->sprites.begin(), page->sprites.end(), "Monster/sub/y") - page->sprites.begin();
    // An entry has the same index in page->sprites and in the grid, so the position found in the
    // list picks the button to click.
    dynamic_cast<UIButton*>(page->wrapper->sprites.get()->GetItemByIndex(static_cast<int>(at)))->onClick().invoke();
    EXPECT_EQ(Text(dialog->wrapper->Text_name), "Monster/sub/y");
    EXPECT_EQ(Text(dialog->wrapper->Text_size), "10 X 10");
    EditMap::Frame& frame = *dialog->wrapper->Frame.get();
    EXPECT_TRUE(frame.applyBtn()->enable());

    frame.applyBtn()->onClick().invoke();
    step(1);
    EXPECT_EQ(reported, std::vector<std::string>{"Monster/sub/y"});
    EXPECT_TRUE(dialog->shown());
    frame.confirmBtn()->onClick().invoke();
    step(2);
    EXPECT_EQ(reported, (std::vector<std::string>{"Monster/sub/y", "Monster/sub/y"}));
    EXPECT_FALSE(dialog->shown());

    // reported still holds the two names from the first round, so a size of 2 at the end means
    // cancel added none. The frame is fetched again from the reopened dialog.
    Open("Monster/x");
    dialog->wrapper->Frame.get()->cancelBtn()->onClick().invoke();
    step(2);
    EXPECT_FALSE(dialog->shown());
    EXPECT_EQ(reported.size(), 2u);
}

}  // namespace
