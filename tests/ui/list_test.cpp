// The simple list: its layout numbers, refills that destroy the old items at
// once, the click types' events (single and multiple choice, buttons), items
// added at a slot, and the animated re-layout after a removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/rect.h"
#include "engine/ui/toggle.h"
#include "tests/ui/widgets_fixture.h"
#include "ui/lists/UIList.h"

namespace {

// Every listener writes to one shared log, so a test can check the order in which different events
// arrive as well as their number.
class ListTest : public testing_support::WidgetsTest {
protected:
    std::shared_ptr<UIList> list(const char* type, bool setparas = true) {
        // The item template stays under the canvas root, outside the list, so the list's child
        // count covers its items alone.
        template_ = &image("Item", *root, {}, {100, 50});
        auto l = widget<UIList>("List");
        l->type = type;
        l->item = template_;
        l->setparas = setparas;
        l->padding = {10, 20};
        l->cell = {0, 50};
        l->spacing = 5;
        // The listeners are attached before the first set_Count, because the items are rendered
        // during that call.
        l->itemRenderer.AddListener([this](int i, UIBase* it) { log_.push_back("render " + std::to_string(i) + "@" + it->gameObject->name()); });
        l->onClick.AddListener([this](int i, UIBase*) { log_.push_back("on " + std::to_string(i)); });
        l->offClick.AddListener([this](int i, UIBase*) { log_.push_back("off " + std::to_string(i)); });
        l->onChanged.AddListener([this](bool on, int i, UIBase*) {
            log_.push_back(std::string("changed ") + (on ? "true " : "false ") + std::to_string(i));
        });
        return l;
    }
    static float y_of(UIBase* it) { return eng::LayoutRect::of(*it->gameObject)->anchored_position().y; }
    static eng::Toggle& toggle(UIList& l, int i) { return *l.GetItemByIndex(i)->gameObject->get<eng::Toggle>(); }
    eng::SceneObject* template_ = nullptr;
    std::vector<std::string> log_;
};

TEST_F(ListTest, LayoutRuleStacksItemsAndSizesTheList) {
    auto l = list("None");
    l->set_Count(3);
    ASSERT_EQ(l->Count(), 3);
    EXPECT_EQ(log_, (std::vector<std::string>{"render 0@0", "render 1@1", "render 2@2"}));
    // The top padding is 10 and each slot takes 50 + 5, so the tops are at -10, -65 and -120. The
    // height is 10 + 20 for the padding plus 3 x 55 - 5 = 160, which makes 190.
    const float ys[] = {-10, -65, -120};
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(y_of(l->GetItemByIndex(i)), ys[i]) << i;
    eng::LayoutRect* r = eng::LayoutRect::of(*l->gameObject);
    EXPECT_FLOAT_EQ(r->size_delta().y, 190);
    EXPECT_EQ(l->gameObject->get<eng::Button>(), nullptr);

    l->set_Count(0);
    EXPECT_EQ(l->transform->child_count(), 0);  // at once, not at the end of the frame
    // The same sum with no items still takes off one spacing, so an empty list is 25 high, not 30.
    EXPECT_FLOAT_EQ(r->size_delta().y, 10 + 20 - 5);
    EXPECT_EQ(l->Count(), 0);
}

TEST_F(ListTest, SingleChoiceReportsTheOldItemOffBeforeTheNewOneOn) {
    auto l = list("Single");
    l->set_Count(3);
    l->SetSelectedIndex(0);
    // Clearing here leaves out the three renders and the events of the first selection, so the log
    // holds the change from 0 to 2 alone.
    log_.clear();
    l->SetSelectedIndex(2);
    EXPECT_EQ(log_, (std::vector<std::string>{"changed false 0", "off 0", "changed true 2", "on 2"}));
    EXPECT_FALSE(toggle(*l, 0).is_on());
    // Each item's toggle belongs to the list's own group, which turns the old choice off when a
    // new one goes on.
    EXPECT_EQ(toggle(*l, 0).group(), &l->group());
    log_.clear();
    // Selecting all and inverting make no sense with a single choice, so both calls change nothing
    // and report nothing.
    l->SetAllSelected();
    l->SetInvertSelected();
    EXPECT_TRUE(log_.empty());
}

TEST_F(ListTest, MultipleChoiceReportsOnlyTheChangeWhenTurnedOff) {
    auto l = list("Multi");
    l->set_Count(3);
    l->SetAllSelected();
    // Three renders, then a "changed" and an "on" for each of the three items.
    EXPECT_EQ(log_.size(), 3u + 3 * 2);
    log_.clear();
    toggle(*l, 1).set_is_on(false);
    // Unlike the single choice, turning an item off here raises no "off" event.
    EXPECT_EQ(log_, (std::vector<std::string>{"changed false 1"}));
    log_.clear();
    l->SetInvertSelected();
    EXPECT_FALSE(toggle(*l, 0).is_on());
    EXPECT_TRUE(toggle(*l, 1).is_on());
    // Items 0 and 2 were on and item 1 off. The inversion goes through them in index order, and
    // just the item that turns on adds an "on".
    EXPECT_EQ(log_, (std::vector<std::string>{"changed false 0", "changed true 1", "on 1", "changed false 2"}));
}

TEST_F(ListTest, ButtonClicksReportTheItemsIndexUntilItLeavesTheList) {
    auto l = list("Button");
    l->set_Count(2);
    eng::Button* b = l->GetItemByIndex(1)->gameObject->get<eng::Button>();
    ASSERT_NE(b, nullptr);
    log_.clear();
    b->on_click.invoke();
    EXPECT_EQ(log_, (std::vector<std::string>{"on 1"}));
    eng::Button* first = l->GetItemByIndex(0)->gameObject->get<eng::Button>();
    // Removal takes the item out of the list at once, while its object and button live on until
    // the frame ends. The button that was item 1 now reports 0, so the index is worked out at the
    // click and not fixed when the item is made.
    l->RemoveItemAt(0);
    log_.clear();
    first->on_click.invoke();  // its object goes at the end of the frame
    b->on_click.invoke();
    EXPECT_EQ(log_, (std::vector<std::string>{"on 0"}));
}

TEST_F(ListTest, AddedItemSitsAtItsSlotButJoinsAtTheEnd) {
    auto l = list("None");
    l->set_Count(3);
    log_.clear();
    auto added = l->AddItem(1);
    EXPECT_EQ(l->Count(), 4);
    EXPECT_EQ(l->GetItemByIndex(3), added.get());
    // The new item takes slot 1's position, 10 + 55 down, although its index is 3. The others are
    // neither moved nor rendered again, and the list keeps the height for three items, 190 instead
    // of 245.
    EXPECT_FLOAT_EQ(y_of(added.get()), -65);
    EXPECT_EQ(log_.size(), 1u);
    EXPECT_FLOAT_EQ(eng::LayoutRect::of(*l->gameObject)->size_delta().y, 190);
}

TEST_F(ListTest, BubbleRelayoutSlidesTheEntriesBelowTheRemovedOneUp) {
    auto l = list("None");
    l->set_Count(4);
    l->RemoveItemAt(1);
    log_.clear();
    l->RefreshItemsWithBubble(1, 0.5f);
    ASSERT_EQ(l->Count(), 3);
    // All three remaining items are rendered again, the one above the gap included, because their
    // indices may have changed.
    EXPECT_EQ(log_.size(), 3u);
    // Entries from the removed one on start at the slot below theirs.
    EXPECT_FLOAT_EQ(y_of(l->GetItemByIndex(1)), -120);
    // One second of frames outlasts the half-second slide, so the final positions are read.
    step(10, 0.1f);
    const float ys[] = {-10, -65, -120};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(l->GetItemByIndex(i)->transform->local_position().y, ys[i], 1e-3) << i;
}

}  // namespace
