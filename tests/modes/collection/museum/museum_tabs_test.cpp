// The museum dialog's tab buttons: an area tab made from its template and a
// type tab of the dialog's own template, in and out of a toggle group.
#include "modes/collection/museum/MuseumSelectCtrls.h"
#include "tests/modes/collection/museum/museum_fixture.h"
#include "tests/support/award_templates.h"

namespace {

using namespace museum_testing;

// Exercises the tab buttons with and without a toggle group on their parent. Each test builds a
// bar, makes tabs under it and gives every tab a key, a caption and a recording callback, then
// flips toggles by hand. What the callbacks report gathers in one shared list, cleared between
// steps so that a check sees just the keys of the latest switch. The area tab's template has to be
// in the store before a tab is made from it, which is why the setup writes it.
class MuseumTabsTest : public MuseumTest {
protected:
    void SetUp() override {
        MuseumTest::SetUp();
        testing_support::award_templates::WriteFile(store / (std::string(MuseumSelectAreaCtrl::kTemplate) + ".prefab"), kMuseumAreaTemplate);
    }
    // Callbacks of all tabs append to the same list, so a stray call from the tab being switched
    // off would show up beside the expected key. The callback holds the fixture's pointer and must
    // not outlive the test.
    MuseumTabParts::Callback Recorder() {
        return [this](const std::string& key) { calls.push_back(key); };
    }
    // Matches level and text exactly: if the logged wording changes, the count drops to 0, which
    // the test without a group notices.
    int GroupErrors() const {
        int n = 0;
        for (const auto& e : log->entries())
            n += e.level == eng::LogLevel::Error && e.text == "LanterTagBtn父对象未设置togglegroup";
        return n;
    }
    std::vector<std::string> calls;
};

TEST_F(MuseumTabsTest, SwitchingTabsInAGroupSwapsTheMarksAndCallsOnceWithTheNewKey) {
    auto bar = eng::SceneObject::create("Bar");
    bar->add<eng::LayoutRect>();
    bar->add<eng::ToggleGroup>();
    auto first = MuseumSelectAreaCtrl::GetTagBtn(&bar->transform());
    auto second = MuseumSelectAreaCtrl::GetTagBtn(&bar->transform());
    ASSERT_TRUE(first && second);
    first->Init("a1", "汉", Recorder());
    second->Init("a2", "唐", Recorder());
    EXPECT_EQ(first->name->text, "汉");
    EXPECT_EQ(second->name->text, "唐");

    first->toggle->set_is_on(true);
    EXPECT_EQ(calls, std::vector<std::string>{"a1"});
    calls.clear();
    // Turning the second tab on also turns the first off through the group; the list must hold
    // "a2" alone, so losing the selection reports nothing.
    second->toggle->set_is_on(true);
    EXPECT_EQ(calls, std::vector<std::string>{"a2"});
    EXPECT_FALSE(first->toggle->is_on());
    EXPECT_FALSE(first->selectImage->active_self());
    EXPECT_TRUE(second->selectImage->active_self());

    // The type tabs of the dialog's template wire the same way.
    auto typeTab = eng::SceneObject::create("MuseumTypeAnimal", &bar->transform());
    typeTab->add<eng::LayoutRect>();
    auto& toggle = typeTab->add<eng::Toggle>();
    auto mark = eng::SceneObject::create("Select", &typeTab->transform());
    mark->set_active(false);
    auto ctrl = HotGameObjectExt::AddHotComponent<MuseumTypeSelectCtrl>(*typeTab);
    // This node is built in code, so its references are filled in by hand before Init wires them.
    ctrl->toggle = &toggle;
    ctrl->selectImage = mark;
    calls.clear();
    ctrl->Init("2", "动物", Recorder());
    toggle.set_is_on(true);
    EXPECT_EQ(calls, std::vector<std::string>{"2"});
    EXPECT_TRUE(mark->active_self());
    // The area tab selected earlier loses its mark, since both kinds of tab sit in the group of
    // the same bar.
    EXPECT_FALSE(second->selectImage->active_self());
    EXPECT_EQ(GroupErrors(), 0);
}

TEST_F(MuseumTabsTest, WithoutAGroupEachInitLogsOnceAndTheTabNeverCalls) {
    auto lone = eng::SceneObject::create("Lone");
    lone->add<eng::LayoutRect>();
    auto tab = MuseumSelectAreaCtrl::GetTagBtn(&lone->transform());
    ASSERT_TRUE(tab);
    tab->Init("a1", "汉", Recorder());
    EXPECT_EQ(GroupErrors(), 1);
    tab->Init("a1", "汉", Recorder());
    EXPECT_EQ(GroupErrors(), 2);
    EXPECT_EQ(tab->name->text, "汉") << "the caption is still set";
    // On, off and on again makes real state changes, so the empty list is not just a toggle that
    // never moved.
    tab->toggle->set_is_on(true);
    tab->toggle->set_is_on(false);
    tab->toggle->set_is_on(true);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
