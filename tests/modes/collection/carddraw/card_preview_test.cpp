// The pool preview of a pack: its request, the card groups by rarity in the
// order of first appearance, the debris groups after them, the group heights,
// and its failures and late replies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/widgets/CardStandardCardCtrl.h"
#include "engine/ui/rect.h"
#include "modes/collection/carddraw/DivinationCardPreviewDialogCtrl.h"
#include "net/RpcClient.h"
#include "tests/modes/collection/carddraw/carddraw_fixture.h"

namespace carddraw_testing {
namespace {

constexpr const char* kPool = DivinationCardPreviewDialogCtrl::kPoolCmd;

// The rarity is written twice, as the third field of params and as a field of its own, so the two
// agree whichever one is read.
eng::Json DebrisStatic(int id, int rarity) {
    return {{"r_type", "6"}, {"r_id", id}, {"name", "debris"}, {"desc", ""}, {"img", "c" + std::to_string(id)},
            {"params", "20,0," + std::to_string(rarity) + ",0,1,1,0"}, {"forward", ""}, {"rarity", rarity}};
}

class CardPreviewTest : public CardDrawTest {
protected:
    // The fixture's language lookup returns the key itself for these titles, so the text of a
    // title is its language id.
    std::vector<std::string> Titles(const DivinationCardPreviewDialogCtrl& dialog) const {
        std::vector<std::string> titles;
        for (const auto& group : dialog.Groups()) titles.push_back(group->txtTitle->text);
        return titles;
    }
    // Counts direct children of the group's anchor. Cards are told by their component, debris by
    // the name of the object.
    static size_t Faces(const DivinationCardTypeItemCtrl& group, bool cards) {
        size_t n = 0;
        const eng::Transform& anchor = group.goAnchor->transform();
        for (int i = 0; i < anchor.child_count(); ++i)
            n += cards ? HotGameObjectExt::GetHotComponent<CardStandardCardCtrl>(anchor.child(i).owner()) != nullptr
                       : anchor.child(i).owner().name() == "CardDebrisUI";
        return n;
    }
    // `bag` becomes the pack's id and comes back as bagId in the request. The tests register the
    // pool's reply before they call this.
    std::shared_ptr<DivinationCardPreviewDialogCtrl> Open(const std::string& bag) {
        auto dialog = DivinationCardPreviewDialogCtrl::Create(DivinationCardPackData::Parse(Pack({{"id", bag}})));
        EXPECT_TRUE(dialog);
        return dialog;
    }
};

TEST_F(CardPreviewTest, CardsThenDebrisGroupedByRarityInTheOrderTheyFirstCome) {
    // By rarity the cards run blue, orange, blue, green, so the groups are blue with 1001 and
    // 1003, orange with 1002 and green with 1004. The debris follow with the rarities 4, 2 and 0,
    // one to a group.
    const eng::Json pool{{"card", {{"id", {1001, 1002, 1003, 1004, 9999}}}}, {"debris", {{"id", {1002, 1003, 1001}}}}};
    peer.reply(kPool, Rule(Rule::Kind::Now, "", pool));
    // Debris 1002 is held zero times and still has to appear: the preview shows the pool, not what
    // the player owns.
    peer.reply(card_testing::kGetPlayerRes,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"dynamic_data", {{"6", {{"1002", {{"r_num", 0}}}, {"1003", {{"r_num", 2}}}, {"1001", {{"r_num", 1}}}}}}},
                              {"static_data",
                               {{"6", {{"1002", DebrisStatic(1002, 4)}, {"1003", DebrisStatic(1003, 2)},
                                       {"1001", DebrisStatic(1001, 0)}}}}}}));
    auto dialog = Open("2");
    EXPECT_EQ(dialog->txtTitle->text, "437");
    ASSERT_TRUE(pump_until([&] { return dialog->Groups().size() == 6; }));

    const auto requests = peer.requests_for(kPool);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["data"], (eng::Json{{"playerId", "p-1"}, {"bagId", "2"}}));
    EXPECT_TRUE(Logged(eng::LogLevel::Info, "438" + pool.dump()));
    EXPECT_TRUE(Logged(eng::LogLevel::Warning, "9999")) << "a card without a row is skipped";

    // A card title is 439 plus the rarity and a debris title 444 plus the rarity: 2, 4, 1 give
    // 441, 443, 440, and 4, 2, 0 give 448, 446, 444.
    EXPECT_EQ(Titles(*dialog), (std::vector<std::string>{"441", "443", "440", "448", "446", "444"}));
    const auto groups = dialog->Groups();
    const size_t cards[] = {2, 1, 1};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Faces(*groups[i], true), cards[i]) << i;
    for (size_t i = 3; i < 6; ++i) EXPECT_EQ(Faces(*groups[i], false), 1u) << i;
    for (const auto& group : groups) {
        ASSERT_EQ(group->gameObject->transform().parent(), &dialog->goAnchorContent->transform());
        const float anchor = eng::LayoutRect::of(*group->goAnchor)->rect().height;
        // Without this check an anchor that was not laid out would pass the next one with a height
        // of 0 and a group of 250.
        EXPECT_GT(anchor, 0);
        EXPECT_FLOAT_EQ(eng::LayoutRect::of(*group->gameObject)->rect().height, anchor + 250);
    }
    // These rarities do not occur in the pool above, so their titles are asked for directly.
    EXPECT_EQ(DivinationCardTypeItemCtrl::GetCardTitleText(CardRarity::Purple), 442);
    EXPECT_EQ(DivinationCardTypeItemCtrl::GetCardTitleText(CardRarity::White), 439);
    EXPECT_EQ(DivinationCardTypeItemCtrl::GetDebrisTitleText(CardRarity::Green), 445);
    EXPECT_EQ(DivinationCardTypeItemCtrl::GetDebrisTitleText(CardRarity::Purple), 447);
}

TEST_F(CardPreviewTest, AnErrorIsLoggedAndTheDialogStaysALateReplyFindsNoDialog) {
    peer.reply(kPool, Rule(Rule::Kind::Now, "pool is closed"));
    auto dialog = Open("1");
    ASSERT_TRUE(pump_until([&] { return Logged(eng::LogLevel::Error, "pool is closed"); }));
    // A few more frames, so that a close following the error would have time to show.
    step(5);
    EXPECT_FALSE(IsNone(dialog));
    EXPECT_TRUE(dialog->Groups().empty());

    // Closed before its reply.
    const eng::Json latePool{{"card", {{"id", {1001}}}}, {"debris", {{"id", eng::Json::array()}}}};
    // Later holds the reply back until release_later, which lets the dialog close while its
    // request is still open.
    peer.reply(kPool, Rule(Rule::Kind::Later, "", latePool));
    auto late = Open("1");
    // The second request must have reached the peer before the close, or there would be no reply
    // to arrive late. The first dialog sent the other one.
    ASSERT_TRUE(pump_until([&] { return peer.requests_for(kPool).size() == 2; }));
    late->OnClickClose();
    ASSERT_TRUE(pump_until([&] { return IsNone(late); }));
    // Cleared so that the search below sees only what is logged after the close.
    log->clear();
    peer.release_later(1);
    // Nothing pending means that the client has dealt with the reply; only then does a missing log
    // line prove anything.
    ASSERT_TRUE(pump_until([&] { return RpcClient::inst()->PendingCount() == 0 && OpenBoxes() == 0; }));
    step(5);
    // The whole line: the network log of the reply carries a request id that may hold "438" too.
    EXPECT_FALSE(Logged(eng::LogLevel::Info, "438" + latePool.dump()));
    EXPECT_TRUE(HotGameObjectExt::GetHotComponentsInChildren<DivinationCardTypeItemCtrl>(*panel, true).empty());
}

}  // namespace
}  // namespace carddraw_testing
