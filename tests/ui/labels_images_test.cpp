// Labels, images, colours, the star row and the count-down bar.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/ui/text_metric.h"
#include "net/RpcClient.h"
#include "tests/support/game_server_peer.h"
#include "tests/support/real_time.h"
#include "tests/support/server_clock.h"
#include "tests/ui/widgets_fixture.h"
#include "ui/text/OutsideText.h"
#include "ui/widgets/CommonWidgets.h"
#include "ui/widgets/UIColor.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

namespace {

using eng::LogLevel;

// Supplies two atlases that both hold a sprite called gold, and sprites that are not square, so
// that a mix-up of atlases or of width and height shows. Its helpers build labels and pictures
// with the match mode already set.
class LabelsImagesTest : public testing_support::WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        builtin("BuildOut/SpriteAtlas/icons.spriteatlas",
                R"({"sprites":[{"name":"gold","width":40,"height":40},{"name":"silver","width":80,"height":40},)"
                R"({"name":"tall","width":20,"height":40}]})");
        builtin("BuildOut/SpriteAtlas/gold.spriteatlas", R"({"sprites":[{"name":"gold","width":10,"height":10}]})");
    }
    // A label of `width` x 40 with a text element of font size 20.
    std::shared_ptr<UILabel> label(TextMatchMode mode, float width, const std::string& initial = "") {
        // The object is switched off while the widget is added and configured, so the widget wakes
        // with its match mode and the template text in place. Setting the mode after activation
        // would test a different order.
        eng::SceneObject& o = image("Label", *root);
        o.get<eng::LayoutRect>()->set_size_delta({width, 40});
        o.add<eng::Text>().text = initial;
        o.get<eng::Text>()->font_size = 20;
        o.set_active(false);
        auto l = HotGameObjectExt::AddHotComponent<UILabel>(o);
        l->MatchMode = mode;
        o.set_active(true);
        return l;
    }
    std::shared_ptr<UIImage> picture(SpriteMatchMode mode, eng::Vec2 size) {
        eng::SceneObject& o = image("Picture", *root, {}, size);
        o.set_active(false);
        auto i = HotGameObjectExt::AddHotComponent<UIImage>(o);
        i->matchMode = mode;
        o.set_active(true);
        return i;
    }
    static eng::Vec2 size_of(UIBase& w) { return w.rectTransform()->rect().size(); }
    // An empty sprite gives a fixed word, so tests can compare names without checking for a
    // missing sprite first.
    static std::string shown(UIImage& i) { return i.image()->sprite ? i.image()->sprite->name() : "(none)"; }
};

// The label compares new text with the content it last took, not with what the text element shows.
// That is why a change made directly on the element survives a repeated set_content.
TEST_F(LabelsImagesTest, LabelWritesEachChangeOnceAndKeepsTheTemplateText) {
    auto l = label(TextMatchMode::None, 200, "from the template");
    EXPECT_EQ(l->content(), "from the template");
    l->set_content("a");
    EXPECT_EQ(l->text()->text, "a");
    l->text()->text = "changed elsewhere";
    l->set_content("a");  // the same text: not written again
    EXPECT_EQ(l->text()->text, "changed elsewhere");
    l->set_color({1, 0, 0, 1});
    EXPECT_EQ(l->color(), (eng::Color{1, 0, 0, 1}));
}

TEST_F(LabelsImagesTest, LabelMatchesItsTextAlongOneAxis) {
    // Latin letters are half an em of font size 20: ten units each.
    auto fixed = label(TextMatchMode::FixedWidth, 200);
    fixed->set_content(std::string(12, 'a'));  // prefers 120
    EXPECT_FLOAT_EQ(size_of(*fixed).x, 120);
    // The limit is the current width of 120, not the 200 the label began with, so the order of the
    // texts matters: after a short text, a longer one no longer widens the label.
    fixed->set_content(std::string(18, 'b'));  // prefers 180: never wider than it is
    EXPECT_FLOAT_EQ(size_of(*fixed).x, 120);
    fixed->set_content("cc");
    EXPECT_FLOAT_EQ(size_of(*fixed).x, 20);

    auto tall = label(TextMatchMode::FixedHeight, 100);
    // Ten letters fit into 100 units, so 25 letters break into lines of 10, 10 and 5. The result
    // of 72 is more than the 40 the label began with: in this mode the height can grow, while the
    // width stays.
    tall->set_content(std::string(25, 'x'));  // 250 units wrap into three lines of 24
    EXPECT_FLOAT_EQ(size_of(*tall).y, 3 * eng::text_metric::line_height(20, 1));
    EXPECT_FLOAT_EQ(size_of(*tall).x, 100);

    auto none = label(TextMatchMode::None, 100);
    none->set_content(std::string(25, 'x'));
    EXPECT_EQ(size_of(*none), (eng::Vec2{100, 40}));
}

// Text from outside can be shown in two ways: SetPlain turns rich text off for the whole label,
// while Literal makes a piece harmless to the tag parser so that it can stand inside markup of our
// own.
TEST_F(LabelsImagesTest, OutsideTextShowsEveryCharacterAsWritten) {
    const std::string markup = "<color=red>x</color><quad>";  // 26 narrow characters
    // A label of outside text only: rich text off from the code.
    auto plain = label(TextMatchMode::None, 2000, "template");
    ASSERT_TRUE(plain->text()->rich_text);
    OutsideText::SetPlain(plain.get(), markup);
    EXPECT_FALSE(plain->text()->rich_text);
    EXPECT_EQ(plain->text()->text, markup);
    // At ten units a character the full 26 characters give 260; a tag read as markup would make
    // the text narrower.
    EXPECT_FLOAT_EQ(plain->text()->preferred_width(), 26 * 10);
    // Inside our own markup: the outside part's tags stay text, the joiner has no width.
    EXPECT_EQ(OutsideText::Literal("a<b>c"), "a<\u2060b>c");
    EXPECT_EQ(OutsideText::Literal("no tag here > ok"), "no tag here > ok");
    EXPECT_EQ(OutsideText::Literal(""), "");
    // The characters drawn (quads with a width) of a rich label.
    const auto drawn = [](const eng::Text& t) {
        const auto layout = t.generate();
        int n = 0;
        // Each character takes four vertices, and the first two span its width. A joiner's quad
        // has no width and is not counted, so the count can be compared with the characters of the
        // original text.
        for (size_t i = 0; i + 3 < layout.vertices.size(); i += 4)
            n += layout.vertices[i + 1].position.x > layout.vertices[i].position.x;
        return n;
    };
    auto rich = label(TextMatchMode::None, 2000);
    rich->set_content("<b>" + OutsideText::Literal(markup) + "</b>");
    EXPECT_TRUE(rich->text()->rich_text);
    EXPECT_EQ(drawn(*rich->text()), 26) << "only our <b> is read as a tag";
    // The counter-check: without Literal the same text draws fewer characters, which proves that
    // the count above would notice a tag being read.
    rich->set_content("<b>" + markup + "</b>");
    EXPECT_LT(drawn(*rich->text()), 26) << "unescaped, the colour and the quad would be read";
}

// The first part of an address names the atlas and the last part the sprite; parts between them
// are skipped. With a single part, first and last are the same, so it names both.
TEST_F(LabelsImagesTest, ImageAddresses) {
    struct Case {
        const char* address;
        const char* atlas;
        const char* sprite;
    };
    for (const Case& c : std::vector<Case>{{"icons/gold", "icons", "gold"},
                                           {"gold", "gold", "gold"},                // one part names both
                                           {"icons/ignored/silver", "icons", "silver"}}) {
        SCOPED_TRACE(c.address);
        auto i = picture(SpriteMatchMode::None, {100, 50});
        i->set_url(c.address);
        ASSERT_TRUE(i->atlas);
        EXPECT_EQ(i->atlas->name(), c.atlas);
        EXPECT_EQ(shown(*i), c.sprite);
        EXPECT_EQ(i->sprite(), c.sprite);
        EXPECT_EQ(i->url(), c.address);
    }
    EXPECT_TRUE(log->texts(LogLevel::Error).empty());
}

TEST_F(LabelsImagesTest, ImageIgnoresRepeatsEmptyAddressesAndSpritesWithoutAnAtlas) {
    auto i = picture(SpriteMatchMode::None, {100, 50});
    i->set_sprite("gold");  // no atlas yet
    EXPECT_EQ(shown(*i), "(none)");
    i->set_url("icons/gold");
    // The sprite is removed behind the widget's back, so a reload by either of the next two calls
    // would bring gold back and be noticed.
    i->image()->sprite = {};
    i->set_url("icons/gold");  // the same address
    i->set_url("");
    EXPECT_EQ(shown(*i), "(none)");
    // The atlas of the earlier address is still loaded, so a sprite name alone is enough to pick
    // another picture from it.
    i->set_sprite("silver");
    EXPECT_EQ(shown(*i), "silver");
    EXPECT_EQ(i->url(), "icons/gold");  // the address stays
    // A failed load clears the picture, so the silver sprite of the earlier atlas does not stay on
    // show under the new address.
    i->set_url("missing/gold");
    EXPECT_EQ(shown(*i), "(none)");
    EXPECT_FALSE(log->texts(LogLevel::Error).empty());  // the resource facade reports the missing atlas
}

TEST_F(LabelsImagesTest, ImageMatchesItsSprite) {
    struct Case {
        SpriteMatchMode mode;
        const char* address;
        eng::Vec2 want;
    };
    // Each picture starts at 100 x 50. For silver, 80 x 40, the fixed width gives a height of 50 x
    // 100 / 80 = 62.5; for tall, 20 x 40, the fixed height gives a width of 100 x 50 / 40 = 125.
    const std::vector<Case> cases = {
        {SpriteMatchMode::None, "icons/silver", {100, 50}},
        {SpriteMatchMode::NativeSize, "icons/silver", {80, 40}},
        // Width kept; height = own height x own width / sprite width.
        {SpriteMatchMode::FixedWidth, "icons/silver", {100, 62.5f}},
        // Height kept; width = own width x own height / sprite height.
        {SpriteMatchMode::FixedHeight, "icons/tall", {125, 50}},
        // No sprite of that name: the size stays.
        {SpriteMatchMode::FixedHeight, "icons/nothing", {100, 50}},
        {SpriteMatchMode::FixedWidth, "icons/nothing", {100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Matching changes the widget's size, and the formulas start from that size, so each case
        // needs a fresh picture.
        auto i = picture(c.mode, {100, 50});
        i->set_url(c.address);
        EXPECT_EQ(size_of(*i), c.want);
    }
}

TEST_F(LabelsImagesTest, AlphaTestAndTheIconHook) {
    eng::SceneObject& o = image("Hit", *root);
    o.set_active(false);
    auto i = HotGameObjectExt::AddHotComponent<UIImage>(o);
    // The flag must be set before activation, since the hit threshold is written to the image when
    // the widget wakes.
    i->alphaTest = true;
    o.set_active(true);
    EXPECT_FLOAT_EQ(o.get<eng::Image>()->alpha_hit_test_minimum_threshold, 0.1f);

    // UIBase::set_icon reaches the "icon" child's image widget.
    auto owner = widget<UIBase>("Owner");
    eng::SceneObject& icon = image("icon", *owner->gameObject);
    auto iconImage = HotGameObjectExt::AddHotComponent<UIImage>(icon);
    owner->set_icon("icons/gold");
    EXPECT_EQ(shown(*iconImage), "gold");
}

TEST_F(LabelsImagesTest, Colours) {
    struct Case {
        std::string (*op)(bool);
        const char* light;
        const char* dark;
    };
    // The first text is the result for true, the second for false. Yellow's second value is the
    // same as Brown's first, and both are expected.
    const std::vector<Case> cases = {{UIColor::Brown, "#825238", "#f5ecd0"}, {UIColor::Coffee, "#5a4b43", "#fff9f6"},
                                     {UIColor::Yellow, "#ffee61", "#825238"}, {UIColor::Red, "#ba2108", "#ff9b8e"},
                                     {UIColor::Green, "#018730", "#93feaf"},  {UIColor::Blue, "#3797bb", "#a9f4ff"}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.op(true), c.light);
        EXPECT_EQ(c.op(false), c.dark);
    }
}

TEST_F(LabelsImagesTest, StarRowShowsStarsAndHidesNone) {
    std::string children;
    for (int i = 1; i <= 5; ++i) {
        std::string n = std::to_string(i);
        // Each star is an inactive child of its own background, so an unlit place in the row still
        // shows the background. The comma goes before each entry but the first to keep the JSON
        // valid.
        children += std::string(i > 1 ? "," : "") + R"({"name":"star_)" + n + R"(_bg","children":[{"name":"star_)" + n +
                    R"(","active":false}]})";
    }
    builtin("BuildOut/ScenePrefabs/Common/StarsContainer.prefab",
            R"({"format":"zr.template/1","root":{"name":"StarsContainer","components":[{"type":"LayoutRect"},)"
            R"({"type":"HotBehaviourRef","hotBehaviourName":"StarsContainerCtrl"}],"children":[)" +
                children + "]}}");
    auto stars = StarsContainerCtrl::CreatStarsContainer(&root->transform());
    ASSERT_TRUE(stars);
    EXPECT_EQ(stars->gameObject->name(), "StarsContainer");
    EXPECT_EQ(stars->gameObject->get<eng::LayoutRect>()->rect().size(), (eng::Vec2{0, 0}));
    auto shownCount = [&] {
        int n = 0;
        // An entry may be an empty reference, so it is tested before its state is read.
        for (auto& s : stars->Stars) n += s && s->active_self();
        return n;
    };
    ASSERT_EQ(stars->Stars.size(), 5u);
    stars->ShowStarCount(5);
    // Asking for fewer stars leaves the lit ones on: the call switches stars on and hides none.
    stars->ShowStarCount(3);
    EXPECT_EQ(shownCount(), 5);
    // Since stars are not switched off again, the next count needs a new row, and the old one is
    // removed at once.
    eng::destroy_now(*stars->gameObject);

    stars = StarsContainerCtrl::CreatStarsContainer(&root->transform());
    stars->ShowStarCount(2);
    EXPECT_EQ(shownCount(), 2);
    // A count above the five places lights all of them and goes no further.
    stars->ShowStarCount(9);
    EXPECT_EQ(shownCount(), 5);
}

// ---------------------------------------------------------------- count-down bar

// The bar reads the server clock of a real game server's heartbeats.
class ProgressBarTest : public LabelsImagesTest {
protected:
    testing_support::GameServerPeer peer;
    // The end time in server seconds, the same in all tests. Each test sets the remaining time by
    // moving the server's clock relative to it.
    static constexpr int64_t kEnd = 1'800'000'000;

    void SetUp() override {
        LabelsImagesTest::SetUp();
        // The templates carry numbered places for the values, and an unknown key comes back as
        // itself, so a missing text would be visible in the title.
        HotBehaviour::SetLanguageLookup([](const std::string& key) -> std::string {
            if (key == "429") return "剩余{0}小时{1}分";
            if (key == "430") return "剩余{0}秒";
            if (key == "261") return "已结束";
            return key;
        });
        // The references tie the bar's fields to the nodes by id. The position of 7, 9 is there to
        // be reset by Show, while the size of 300 x 40 has to survive it.
        builtin("BuildOut/ScenePrefabs/Common/ProgressBar.prefab",
                R"({"format":"zr.template/1","root":{"id":"bar","name":"ProgressBar","components":[
                    {"type":"LayoutRect","size_delta":[300,40],"anchored_position":[7,9]},
                    {"type":"HotBehaviourRef","hotBehaviourName":"ProgressBarCtrl",
                     "_referencesObject":{"Title":{"ref":"title"},"SliderImg":{"ref":"fill"}}}],
                  "children":[{"id":"title","name":"Title","components":[{"type":"LayoutRect"},{"type":"Text"}]},
                              {"id":"fill","name":"Fill","components":[{"type":"LayoutRect"},
                                {"type":"Image","image_type":"Filled","fill_amount":0}]}]}})");
        bool connected = false;
        // The clock arrives with heartbeats over this connection, so it must stand before a test
        // calls server_time. The wait runs in real time with an empty frame function, as the
        // network does not follow game time.
        RpcClient::inst()->CreateTcpClient(peer.host(), peer.port(), "cn", [&] { connected = true; },
                                           [](const std::string&) {});
        ASSERT_TRUE(testing_support::run_real_time_until([&] { return connected; }, 5, [](float) {}));
        ASSERT_TRUE(peer.wait_accepted(1, 5));
    }
    void TearDown() override {
        // The lookup is shared by all HotBehaviour widgets, so it is taken back here to keep these
        // texts out of later tests.
        HotBehaviour::SetLanguageLookup({});
        LabelsImagesTest::TearDown();
    }
    // The server's clock reads `seconds`: one heartbeat, waited for without game time passing.
    void server_time(int64_t seconds) { ASSERT_TRUE(testing_support::set_server_clock(peer, seconds)); }
    static float fill(ProgressBarCtrl& b) { return b.SliderImg->fill_amount(); }
    static std::string title(ProgressBarCtrl& b) { return b.Title->text; }
};

TEST_F(ProgressBarTest, CountsDownByTheServerClockAndEndsOnce) {
    server_time(kEnd - 3700);
    int ended = 0;
    std::shared_ptr<ProgressBarCtrl> bar;
    std::string endTitle;
    float endFill = 0;
    // The callback reads bar, which is assigned when Show returns. That works because 3700 seconds
    // are left, so the end cannot come inside the call.
    bar = ProgressBarCtrl::Show(&root->transform(), "建造", kEnd, 7200, [&] {
        ++ended;
        endTitle = title(*bar);
        endFill = fill(*bar);
    }, true);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->transform->local_scale(), (eng::Vec3{0.5f, 0.5f, 1}));
    EXPECT_EQ(bar->gameObject->get<eng::LayoutRect>()->anchored_position(), (eng::Vec2{0, 0}));
    EXPECT_EQ(bar->gameObject->get<eng::LayoutRect>()->rect().size(), (eng::Vec2{300, 40}));  // the size is kept
    // 3500 of 7200 seconds gone: 0.48611 to three decimals.
    EXPECT_FLOAT_EQ(fill(*bar), 0.486f);
    // 3700 seconds are 1 hour, 1 minute and 40 seconds; the odd seconds are dropped, not rounded
    // up.
    EXPECT_EQ(title(*bar), "建造\n剩余1小时1分");

    // The client's copy of the server clock moves on with the frames between heartbeats.
    server_time(kEnd - 60);
    // Four frames of a quarter second take the remaining time from 60 to 59. The fill is then 7141
    // / 7200 = 0.9918, rounded to 0.992.
    step(4, 0.25f);
    EXPECT_EQ(title(*bar), "建造\n剩余59秒");
    EXPECT_FLOAT_EQ(fill(*bar), 0.992f);

    // The test still holds the widget through bar, so it needs this separate reference to see the
    // object itself go.
    eng::Ref<eng::SceneObject> go(*bar->gameObject);
    server_time(kEnd - 1);
    // The last second runs out through frames alone. Title and fill are read inside the callback,
    // because the bar is removed soon after it.
    step(4, 0.25f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(endTitle, "已结束");
    EXPECT_FLOAT_EQ(endFill, 1);
    step(8, 0.25f);
    EXPECT_FALSE(go);  // destroyed: miss was set
    EXPECT_EQ(ended, 1);
}

TEST_F(ProgressBarTest, EndsAtOnceWhenTheTimeHasPassedAndStaysWithoutMiss) {
    server_time(kEnd + 10);
    int ended = 0;
    // The end is reported from inside Show, before it returns, so a callback for a time already
    // past must not rely on the returned bar.
    auto bar = ProgressBarCtrl::Show(&root->transform(), "x", kEnd, 600, [&] { ++ended; }, false);
    ASSERT_TRUE(bar);
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(fill(*bar), 1);
    EXPECT_EQ(title(*bar), "已结束");
    // The same two seconds in which the other test's bar disappeared; without miss this one is
    // still there.
    step(8, 0.25f);
    EXPECT_FALSE(IsNone(bar));
}

TEST_F(ProgressBarTest, HalvesRoundToEvenAndAZeroTotalShowsFull) {
    // 1 of 16 seconds gone: 0.0625 rounds to 0.062 (even), not 0.063.
    server_time(kEnd - 15);
    // 1 / 16 is exact in binary, so this is a true tie at the third decimal and shows which way
    // halves go.
    auto half = ProgressBarCtrl::Show(&root->transform(), "x", kEnd, 16);
    EXPECT_FLOAT_EQ(fill(*half), 0.062f);
    // A total of 0 would divide by zero: the bar shows full.
    auto empty = ProgressBarCtrl::Show(&root->transform(), "x", kEnd, 0);
    EXPECT_FLOAT_EQ(fill(*empty), 1);
    // A full bar does not mean the end here: the title still counts the 15 seconds that are left.
    EXPECT_EQ(title(*empty), "x\n剩余15秒");
}

}  // namespace
