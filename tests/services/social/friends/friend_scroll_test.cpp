// The friends screen's recycled list: the first window, the window moving
// down and back up over parked rows, short lists, and a clear.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/ui/layout_group.h"
#include "framework/HotGameObjectExt.h"
#include "services/social/friends/FriendScrollCtrl.h"
#include "tests/player/award_items_fixture.h"
#include "tests/support/award_templates.h"

namespace {

namespace tpl = testing_support::award_templates;

// Drives a FriendScrollCtrl over a 600-high mask with 100-high cells, using callbacks that keep
// one row object per index. SetUp builds the hierarchy, Init starts a list, and ScrollTo moves the
// content and then calls the scroll handler directly. The callbacks move rows between their slots
// and the hide container, and the tests read the resulting window through Live(), parked and the
// controller's own fields.
class FriendScrollTest : public card_testing::AwardItemsTest {
protected:
    void SetUp() override {
        AwardItemsTest::SetUp();
        tpl::WriteTemplate(device_root / "Resources", "BuildOut/ScenePrefabs/Friend/FriendItemParent.prefab",
                           tpl::Node("FriendItemParent", {tpl::Rect(500, 100)}));
        auto& mask = *eng::SceneObject::create("mask", &panel->transform());
        mask.add<eng::LayoutRect>().set_size_delta({500, 600});
        // Kept inactive until the three references below are assigned, so nothing that runs on
        // activation finds them unset.
        mask.set_active(false);
        auto& container = *eng::SceneObject::create("Container", &mask.transform());
        auto& rect = container.add<eng::LayoutRect>();
        // With the pivot on the top edge, a growing height extends the content downwards and a
        // positive y offset scrolls down the list.
        rect.set_pivot({0.5f, 1});
        container.add<eng::GridLayoutGroup>().cell_size = {500, 100};
        auto& hidden = *eng::SceneObject::create("ItemHideContainer", &mask.transform());
        hidden.add<eng::LayoutRect>();
        list = HotGameObjectExt::AddHotComponent<FriendScrollCtrl>(mask);
        list->Container = eng::Ref<eng::SceneObject>(&container);
        list->ContainerRect = eng::Ref<eng::LayoutRect>(&rect);
        list->ItemHideContainer = eng::Ref<eng::SceneObject>(&hidden);
        mask.set_active(true);
    }
    void Init(int count) {
        list->InitScrollCtrl(
            count,
            [this](eng::SceneObject* slot, int index, FriendType kind) {
                ++made[index];
                EXPECT_EQ(kind, FriendType::AcceptList);
                auto it = rows.find(index);
                // A row is created only on the first request for its index; later requests move
                // the same object back into its slot.
                if (it == rows.end()) it = rows.emplace(index, eng::SceneObject::create("row")).first;
                it->second->transform().set_parent(&slot->transform(), false);
            },
            [this](eng::SceneObject* parking, int index) {
                parked.push_back(index);
                if (auto it = rows.find(index); it != rows.end()) it->second->transform().set_parent(&parking->transform(), false);
            },
            FriendType::AcceptList);
    }
    // Moves the content to `offset` and reports the new normalized position.
    void ScrollTo(float offset, float normalized) {
        // The offset has to be in place before the handler runs. Callers pass a normalized value
        // that is 1 at the top and falls as the offset grows.
        list->ContainerRect->set_anchored_position({0, offset});
        list->OnScrollValueChanged({0, normalized});
    }
    // The rows in their slots, by index.
    std::vector<int> Live() const {
        std::vector<int> out;
        for (const auto& [index, row] : rows)
            if (row->transform().parent() != &list->ItemHideContainer->transform()) out.push_back(index);
        return out;
    }
    std::shared_ptr<FriendScrollCtrl> list;
    std::map<int, eng::Ref<eng::SceneObject>> rows;
    // Counts requests per index, including those that reuse a row, so its size is the number of
    // distinct indexes requested.
    std::map<int, int> made;
    std::vector<int> parked;
};

TEST_F(FriendScrollTest, TheWindowMovesDownAndBackOverTheSameRowObjects) {
    Init(20);
    EXPECT_EQ(list->_itemParentList.size(), 20u);
    EXPECT_EQ(Live(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(list->ContainerRect->rect().height, 2000);
    EXPECT_EQ(rows[3]->transform().parent(), &list->_itemParentList[3]->transform());
    const eng::SceneObject* row0 = rows[0].get();
    const eng::SceneObject* row1 = rows[1].get();

    // 250 / 100 gives 2 whole rows, so the last index is 7 and the window is 2 to 7.
    ScrollTo(250, 0.8f);  // k = 5 + 2
    EXPECT_EQ(Live(), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(parked, (std::vector<int>{0, 1}));
    EXPECT_EQ(list->_lastIdx, 7);
    // 2.6 rows still counts as 2; rounding up would have moved the window to 8.
    ScrollTo(260, 0.7f);
    EXPECT_EQ(list->_lastIdx, 7) << "still in the same window";

    parked.clear();
    // Back at the top k is 5, so row 5 stays live, one more than the five rows Init makes.
    ScrollTo(0, 1);
    EXPECT_EQ(Live(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(parked, (std::vector<int>{6, 7}));
    EXPECT_EQ(list->_lastIdx, 5);
    EXPECT_EQ(rows[0].get(), row0) << "the parked row comes back";
    EXPECT_EQ(rows[1].get(), row1);
    EXPECT_EQ(rows[0]->transform().parent(), &list->_itemParentList[0]->transform());

    // An offset that gives an index outside the list does nothing.
    parked.clear();
    // The same sum gives 5 + 50 = 55, past the last index 19; -300 would start the window at -3.
    ScrollTo(5000, 0.1f);
    ScrollTo(-300, 1.2f);
    EXPECT_TRUE(parked.empty());
    EXPECT_EQ(list->_lastIdx, 5);
}

TEST_F(FriendScrollTest, AShortListMakesEveryRowAndIgnoresScrollingAndAClearStartsOver) {
    Init(5);
    EXPECT_EQ(Live(), (std::vector<int>{0, 1, 2, 3, 4}));
    ScrollTo(250, 0.5f);
    EXPECT_TRUE(parked.empty());
    EXPECT_EQ(made.size(), 5u);

    list->Clear();
    // The state is read after a step, so Clear need not have emptied the container by the time it
    // returns.
    step();
    EXPECT_EQ(list->_itemCount, 0);
    // 4 is the last index of the five-row first window, ready for the next Init.
    EXPECT_EQ(list->_lastIdx, 4);
    EXPECT_FLOAT_EQ(list->_posY, 1);
    EXPECT_TRUE(list->_itemParentList.empty());
    EXPECT_EQ(list->Container->transform().child_count(), 0);
    EXPECT_EQ(list->ContainerRect->anchored_position(), (eng::Vec2{0, 0}));
    EXPECT_EQ(list->ContainerRect->rect().size(), (eng::Vec2{500, 0}));

    // The old rows sat in slots that are now gone; left in the map, they would be reused instead
    // of created anew.
    rows.clear();
    made.clear();
    Init(12);
    EXPECT_EQ(Live(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(list->ContainerRect->rect().height, 1200);
}

}  // namespace
