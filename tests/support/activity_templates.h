/*
 * Builds the node trees of the activity screens as JSON and writes them under the prefab paths of
 * a store folder. A builder makes its nodes through an Ids value, whose refs() ties the script's
 * fields to those nodes by id, so the names listed in refs() and the names given to the nodes have
 * to agree. Rows and cards shown in a grid are nested in their panel's tree, while the race tabs
 * and the happy-days row, box and tab become templates of their own. WriteActivityTemplates runs
 * the builders and is the entry point for a test's set-up.
 */
#pragma once
// Stub templates of the activity lobby and its panels: the lobby with its two
// tabs in one group, the item list, the content area (960 x 540, so a panel
// is scaled by one half) and the empty note and badges; the cumulative
// recharge and spending panels with their row; the growth fund with its award
// row; the seven-day and month sign-ins with their cards; the home activity
// button; the first-recharge dialog; the opening-server race with its
// preview; and the atlases "RechargeActivity" and "DrillGround" answering
// any sprite name. Item nodes carry a prefix in
// their ids, so they never meet the panel's own.
#include <filesystem>
#include <string>

#include "tests/support/award_templates.h"
#include "tests/support/card_screen_templates.h"
#include "tests/support/deck_templates.h"

namespace testing_support {

namespace activity_templates {

using award_templates::Json;
using award_templates::Node;
using award_templates::Rect;
using award_templates::Script;
using award_templates::Type;

// The nodes of one template whose ids carry `prefix`.
struct Ids {
    // Empty for a panel, a short tag such as "li_" for an item or a tab.
    std::string prefix;

    // With the prefix "li_", id("act_title") gives "li_act_title"; with an empty prefix the id
    // equals the name.
    std::string id(const char* name) const { return prefix + name; }
    // The node keeps its bare name and the prefix goes into the id alone. `active` false makes a
    // node that starts hidden and waits for its script to show it.
    Json obj(const char* name, Json children = Json::array(), bool active = true) const {
        return Node(name, {Rect()}, std::move(children), id(name).c_str(), active);
    }
    // Takes no raycasts, so a picture laid over a button or a clickable row does not catch the
    // click meant for it.
    Json img(const char* name, bool active = true) const {
        return Node(name, {Rect(), {{"type", "Image"}, {"raycast_target", false}}}, {}, id(name).c_str(), active);
    }
    // Sets no raycast flag, unlike img() and text(); a raw picture that must let clicks through
    // has to be written out by hand, as "titleBg" is in Happy().
    Json raw(const char* name) const { return Node(name, {Rect(), Type("RawImage")}, {}, id(name).c_str()); }
    // Starts with an empty string, so whatever text a case reads here was put there by the client.
    // Like img(), it lets clicks pass.
    Json text(const char* name) const {
        return Node(name, {Rect(300, 40), {{"type", "Text"}, {"font_size", 20}, {"text", ""}, {"raycast_target", false}}},
                    {}, id(name).c_str());
    }
    // A UIButton with a caption child "title".
    Json button(const char* name, float x = 0, float y = 0) const {
        // The caption and the components come from IconButton; the position and the id are then
        // overwritten on the finished node.
        Json b = card_screen_templates::IconButton(name);
        // Relies on the rect being the node's first component, the order the builders here keep as
        // well. With another component in front, the position would land on that one and the
        // button would stay where it was.
        b["components"][0]["anchored_position"] = {x, y};
        b["id"] = id(name);
        return b;
    }
    Json commonButton(const char* name) const {
        Json b = card_screen_templates::CommonButtonNode(name);
        // Replaces the id with the prefixed one, which is what refs() points at; two rows' buttons
        // of the same name are told apart by it.
        b["id"] = id(name);
        return b;
    }
    Json grid(const char* name, Json item, const char* itemId) const {
        // The grid and its item get separate ids: grid("activities", LobbyItem(), "item") with an
        // empty prefix makes a grid "activities" and passes "item" for the item. The item builders
        // give their root no id, so it has to be named here.
        Json g = card_screen_templates::Grid(name, std::move(item), (prefix + itemId).c_str(), "UIGrid");
        g["id"] = id(name);
        return g;
    }
    Json refs(std::initializer_list<const char*> names) const {
        // A field is bound to the node of the same name: with the prefix "li_", the field "rp"
        // refers to the id "li_rp". Nothing here checks that such a node exists, so a name added
        // to the list needs its node in the tree too.
        Json r = Json::object();
        for (const char* n : names) r[n] = award_templates::Ref(id(n).c_str());
        return r;
    }
};

// The root carries both Image and Button, which makes the whole 300 x 100 row the click target;
// its children take no raycasts. The selection frame, both labels and the badge start hidden.
inline Json LobbyItem() {
    const Ids i{"li_"};
    return Node("ActivityLobbyItem",
                {Rect(300, 100), Type("Image"), Type("Button"),
                 Script("ActivityLobbyItemCtrl", i.refs({"selectedImg", "act_title", "label_recommend", "label_hot", "rp"}))},
                {i.img("selectedImg", false), i.text("act_title"), i.img("label_recommend", false),
                 i.img("label_hot", false), i.img("rp", false)});
}

inline Json Lobby() {
    const Ids i{""};
    // Both tabs share this component, and its group points at the ToggleGroup on the node "tabs",
    // so switching one on switches the other off. The id "tabs" is repeated where that node is
    // made and must stay the same in both places.
    Json toggle = {{"type", "Toggle"}, {"group", {{"ref", "tabs"}, {"component", "ToggleGroup"}}}};
    // The tabs are 80 high and stand at y 400 and 300, which leaves a gap of 20 between them, so a
    // click on one cannot reach the other.
    auto tab = [&](const char* name, float y) {
        return Node(name, {deck_templates::At(Rect(200, 80), -800, y), Type("Image"), toggle}, {}, name);
    };
    // Half of 1920 x 1080 on both axes (960 / 1920 = 540 / 1080 = 0.5), so a full-size panel fits
    // without being stretched. A button at (300, -300) on such a panel lands at (150, -150) from
    // the area's centre.
    Json area = Node("GO_panel", {deck_templates::At(Rect(960, 540), 300, 0)}, {}, "GO_panel");
    return Node("ActivityLobby",
                {Rect(1920, 1080),
                 Script("ActivityLobbyCtrl", i.refs({"toggle_daily", "toggle_limit", "activities", "GO_panel",
                                                     "panel_empty", "rp_daily", "rp_limit"}))},
                {Node("tabs", {Rect(200, 200), {{"type", "ToggleGroup"}}}, {tab("toggle_daily", 400), tab("toggle_limit", 300)},
                      "tabs"),
                 i.img("rp_daily", false), i.img("rp_limit", false), i.grid("activities", LobbyItem(), "item"), area,
                 i.img("panel_empty", false)});
}

inline Json CumulativeItem() {
    // This row is nested in the panel by Cumulative(), so its ids share one tree with the panel's
    // and need the prefix.
    const Ids i{"ci_"};
    return Node("CumulativeRechargeItem",
                {Rect(900, 120), Script("CumulativeRechargeItem",
                                        i.refs({"btn_receive", "progressImg", "progressTxt", "descTxt", "rewards", "GO_got"}))},
                {i.commonButton("btn_receive"), i.img("progressImg"), i.text("progressTxt"), i.text("descTxt"),
                 i.obj("rewards"), i.obj("GO_got", {}, false)});
}

// Serves the recharge and the spending panel alike: `name` becomes the root's name and `script`
// its controller, while the fields and nodes are the same for both. A field that one controller
// needs is therefore added to the other's template as well.
inline Json Cumulative(const char* name, const char* script) {
    const Ids i{""};
    return Node(name,
                {Rect(1920, 1080),
                 Script(script, i.refs({"titleImg", "timeText", "descText", "awards", "scrollView", "content"}))},
                {i.raw("titleImg"), i.text("timeText"), i.text("descText"),
                 i.obj("scrollView", {i.obj("content", {i.grid("awards", CumulativeItem(), "row")})})});
}

// The row starts locked: both lock pictures show and both masks are hidden. The two award buttons
// stand at x -200 and 200, 400 apart in a row 900 wide, so each can be clicked on its own.
inline Json FundItem() {
    const Ids i{"fi_"};
    return Node("FundAwardItem",
                {Rect(900, 120),
                 Script("FundAwardItemCtrl",
                        i.refs({"questDesc", "baseAwardBtn", "upgradeAwardBtn", "GO_baseAward", "GO_upgradeAward",
                                "lockImg_base", "lockImg_upgrade", "maskImg_base", "maskImg_upgrade"}))},
                {i.text("questDesc"), i.button("baseAwardBtn", -200, 0), i.button("upgradeAwardBtn", 200, 0),
                 i.obj("GO_baseAward"), i.obj("GO_upgradeAward"), i.img("lockImg_base"), i.img("lockImg_upgrade"),
                 i.img("maskImg_base", false), i.img("maskImg_upgrade", false)});
}

// Starts in the state before the purchase: "desc_upgrade" is hidden and "desc_upgrade_lock" shows.
// The latter is a button, not a plain text, and sits 300 to the left of "purchaseBtn" at the same
// height.
inline Json GrowFund() {
    const Ids i{""};
    return Node("ActivityGrowFund",
                {Rect(1920, 1080),
                 Script("ActivityGrowFundCtrl",
                        i.refs({"titleImg", "awardGrids", "purchaseBtn", "timeText", "descText", "desc_upgrade",
                                "desc_upgrade_lock", "countDownTxt", "scrollView"}))},
                {i.raw("titleImg"), i.text("timeText"), i.text("descText"), i.obj("desc_upgrade", {}, false),
                 i.button("desc_upgrade_lock", 0, -300), i.text("countDownTxt"), i.button("purchaseBtn", 300, -300),
                 i.obj("scrollView", {i.grid("awardGrids", FundItem(), "row")})});
}

// The card itself is the button; its picture and title let the click through to it. The mask
// starts hidden.
inline Json SevenDayItem() {
    const Ids i{"si_"};
    return Node("SevenDaysSignItem",
                {Rect(200, 300), Type("Image"), Type("Button"),
                 Script("SevenDaysSignItem", i.refs({"bgImg", "titleTxt", "go_award", "go_mask"}))},
                {i.img("bgImg"), i.text("titleTxt"), i.obj("go_award"), i.obj("go_mask", {}, false)});
}

// "receivedImg" is a plain node without an Image component, despite its name, and starts hidden
// while "signBtn" shows. A case can tell the signed state by which of the two is active, but
// cannot read a sprite from it.
inline Json SevenDays() {
    const Ids i{""};
    return Node("SevenDaysSign",
                {Rect(1920, 1080), Script("SevenDaysSignCtrl", i.refs({"titleImg", "go_item", "go_award_all", "signBtn",
                                                                      "receivedImg", "descTxt"}))},
                {i.raw("titleImg"), i.grid("go_item", SevenDayItem(), "card"), i.obj("go_award_all"),
                 i.button("signBtn", 0, -400), i.obj("receivedImg", {}, false), i.text("descTxt")});
}

// "selectedTxt" is a child of "go_selected", so it is hidden with it at the start and appears once
// its parent is shown. The script still refers to it directly by its own id.
inline Json MonthItem() {
    const Ids i{"mi_"};
    return Node("ActivityMonthSignItem",
                {Rect(150, 150), Type("Image"), Type("Button"),
                 Script("ActivityMonthSignItem", i.refs({"titleTxt", "go_selected", "selectedTxt", "go_award", "go_mask"}))},
                {i.text("titleTxt"), i.obj("go_selected", {i.text("selectedTxt")}, false), i.obj("go_award"),
                 i.obj("go_mask", {}, false)});
}

inline Json Month() {
    // "scorllView" is spelled this way in the refs and on the node; the two must match, as the
    // field is bound through that name.
    const Ids i{""};
    return Node("ActivityMonthSign",
                {Rect(1920, 1080), Script("ActivityMonthSignCtrl", i.refs({"monthImg", "go_item", "scorllView"}))},
                {i.raw("monthImg"), i.obj("scorllView", {i.grid("go_item", MonthItem(), "card")})});
}

// The home activity button with its pictures, title, first-recharge frame and
// badge; made at size zero, it keeps its width in the bar's strip by its layout element.
inline Json HomeButton() {
    // The frame "go_shouchong" and the badge "go_rp" start hidden, so seeing either one active
    // means the script turned it on.
    const Ids i{""};
    return Node("HomeActivityBtn",
                {Rect(100, 100), Type("Image"), Type("Button"),
                 {{"type", "LayoutElement"}, {"preferred_width", 100}, {"preferred_height", 100}},
                 Script("HomeActivityBtn", i.refs({"headImg", "iconImg", "titleTxt", "go_shouchong", "go_rp"}))},
                {i.raw("headImg"), i.img("iconImg"), i.text("titleTxt"), i.obj("go_shouchong", {}, false),
                 i.obj("go_rp", {}, false)});
}

// The first-recharge dialog: its body, buttons, award holders, the hero
// card with its names and pictures, the day tabs (one group) and markers.
inline Json FirstRecharge() {
    const Ids i{""};
    // The group names the node "fr_days" by its id, so the three day tabs exclude one another.
    // That node is made further down, and its id has to stay the same as here.
    Json toggle = {{"type", "Toggle"}, {"group", {{"ref", "fr_days"}, {"component", "ToggleGroup"}}}};
    // Tabs 100 wide at x -200, 0 and 200 leave 100 free between neighbours.
    auto tab = [&](const char* name, float x) {
        return Node(name, {deck_templates::At(Rect(100, 60), x, 400), Type("Image"), toggle}, {}, name);
    };
    // A marker's Toggle names no group, unlike the day tabs', so several markers can be on at the
    // same time.
    auto marker = [&](const char* name) { return Node(name, {Rect(), Type("Image"), Type("Toggle")}, {}, name); };
    // Everything visible hangs under "contents", so hiding that node hides the whole dialog. Both
    // main award holders and "character" start hidden; the card face, the hero name and the NPC's
    // picture and name are hidden with their holders until the script picks what to show.
    return Node("ActivityFirstRecharge",
                {Rect(1920, 1080),
                 Script("ActivityFirstRechargeCtrl",
                        i.refs({"contents", "titleImg", "btnClose", "previewHero", "btnGoPage", "otherAwards",
                                "mainAward_item", "mainAward_card", "RawImgCardFace", "HeroName", "toggle_firstday",
                                "toggle_secondday", "toggle_thirdday", "toggle_one", "toggle_two", "toggle_three",
                                "character", "NPCImg", "NPCname", "grayTxt"}))},
                {i.obj("contents",
                       {i.raw("titleImg"), i.button("btnClose", 800, 450), i.button("previewHero", -500, 0),
                        i.commonButton("btnGoPage"), i.obj("otherAwards"), i.obj("mainAward_item", {}, false),
                        i.obj("mainAward_card", {i.raw("RawImgCardFace"), i.text("HeroName")}, false),
                        Node("fr_days", {Rect(400, 60), {{"type", "ToggleGroup"}}},
                             {tab("toggle_firstday", -200), tab("toggle_secondday", 0), tab("toggle_thirdday", 200)},
                             "fr_days"),
                        marker("toggle_one"), marker("toggle_two"), marker("toggle_three"),
                        i.obj("character", {i.raw("NPCImg"), i.text("NPCname")}, false), i.text("grayTxt")})});
}

// The opening-server race and its preview: the body, the tab holder (a
// toggle group), the ranked list in a holder of 600 x 600, the own panel
// and the end picture; the row and the two tabs.
inline Json KaifuItem() {
    // The prefix matters here: the row and KaifuDash() both have a "go_award" in the same tree.
    // The row's becomes "ki_go_award", and the panel's own stays "go_award".
    const Ids i{"ki_"};
    return Node("KaifuDashItem",
                {Rect(900, 100),
                 Script("KaifuDashItem", i.refs({"imgBG", "imgRank", "playerHeadBG", "playerHead", "rankTxt", "lvTxt",
                                                 "playerName", "playerTitle", "score", "go_award"}))},
                {i.img("imgBG"), i.img("imgRank", false), i.img("playerHeadBG"), i.raw("playerHead"), i.text("rankTxt"),
                 i.text("lvTxt"), i.text("playerName"), i.text("playerTitle"), i.text("score"), i.obj("go_award")});
}
// One layout for the tab of either screen; `script` is both the root's name and its controller.
// The Toggle names no group, as the ToggleGroup sits on "toggleParent" in the panel's template,
// which is a separate tree.
inline Json KaifuTab(const char* script) {
    const Ids i{"kt_"};
    // The toggle is written out by hand to carry Image and Toggle, so its id "kt_toggle" has to
    // repeat the prefix given above for refs() to find it.
    return Node(script, {Rect(200, 60), Script(script, i.refs({"toggle", "descTxt"}))},
                {Node("toggle", {Rect(200, 60), Type("Image"), Type("Toggle")}, {}, "kt_toggle"), i.text("descTxt")});
}
// The list's holder has no scroll view: a stub grid lays nothing out, so a
// view would report its bottom at once; the cases drive the paging.
inline Json KaifuList(const Ids& i) {
    // Takes the caller's Ids so that "rankGrid" gets the id the caller's refs() uses. The id
    // "scrollRect" is fixed without a prefix, so it matches the caller's field as long as that
    // prefix is empty, as it is for both callers.
    return Node("scrollRect", {deck_templates::At(Rect(600, 600), 0, -100)}, {i.grid("rankGrid", KaifuItem(), "row")},
                "scrollRect");
}
// The fields "rankGrid" and "scrollRect" are met by the nodes KaifuList() adds, the others by
// nodes made here. "rect" is a separate node of the list holder's size, 600 x 600. "toggleParent"
// is empty, since the tabs have a template of their own, and "endPic" starts hidden.
inline Json KaifuDash() {
    const Ids i{""};
    return Node("KaifuDash",
                {Rect(1920, 1080),
                 Script("KaifuDashCtrl", i.refs({"contents", "titleImg", "toggleParent", "btn_close", "btn_preview",
                                                 "rankGrid", "selfRank", "selfScore", "go_award", "timeTxt", "descTxt",
                                                 "titleTxt", "endPic", "selfAnchor", "scrollRect", "rect"}))},
                {i.obj("contents",
                       {i.raw("titleImg"), Node("toggleParent", {Rect(600, 60), {{"type", "ToggleGroup"}}}, {}, "toggleParent"),
                        i.button("btn_close", 800, 450), i.button("btn_preview", 600, 450), KaifuList(i),
                        Node("rect", {Rect(600, 600)}, {}, "rect"),
                        i.obj("selfAnchor", {i.text("selfRank"), i.text("selfScore"), i.obj("go_award")}),
                        i.text("timeTxt"), i.text("descTxt"), i.text("titleTxt"), i.obj("endPic", {}, false)})});
}
// Shares the list and the tab holder with KaifuDash() but has no own rank, texts or end picture. A
// change to KaifuList() or KaifuItem() reaches both screens.
inline Json KaifuPreview() {
    const Ids i{""};
    return Node("KaifuDashPreview",
                {Rect(1920, 1080),
                 Script("KaifuDashPreview", i.refs({"contents", "toggleParent", "btn_close", "rankGrid", "scrollRect", "rect"}))},
                {i.obj("contents",
                       {Node("toggleParent", {Rect(600, 60), {{"type", "ToggleGroup"}}}, {}, "toggleParent"),
                        i.button("btn_close", 800, 450), KaifuList(i), Node("rect", {Rect(600, 600)}, {}, "rect")})});
}

// The happy-days dialog: its body, close button, score anchor, the mission
// rows, the day tabs (a toggle group) in a scroll view, the score boxes and
// the bar; the mission row, the score box and the day tab.
// The row's claim button stands right of its awards.
inline Json RightOf(Json node) {
    // The row is 900 wide, so around its centre it runs from -450 to 450, and x 350 lies 100
    // inside the right edge. As in Ids::button(), the rect must be the first component.
    node["components"][0]["anchored_position"] = {350, 0};
    return node;
}
inline Json HappyRow() {
    // "GO_got" starts hidden, while the claim button and "UnTips" both start active; which of them
    // stays is left to the script.
    const Ids i{"hr_"};
    return Node("HappyCumulativeItem",
                {Rect(900, 120), Script("HappyCumulativeItem", i.refs({"btn_receive", "progressImg", "progressTxt",
                                                                       "descTxt", "rewards", "GO_got", "UnTips"}))},
                {RightOf(i.commonButton("btn_receive")), i.img("progressImg"), i.text("progressTxt"), i.text("descTxt"),
                 i.obj("rewards"), i.obj("GO_got", {}, false), i.obj("activityNumAnchor"), i.text("UnTips")});
}
// The received, mask, lock, lighting and badge nodes start hidden, so an active one shows a state
// the script has set. The box has two buttons: the root itself and "receivedbtn" inside it.
inline Json HappyBox() {
    const Ids i{"hb_"};
    Json script = Script("ActivityScoreRewardItem", i.refs({"go_received", "go_award", "go_mask", "go_lock",
                                                            "go_ef_lighting", "go_rp", "scoreNum", "go_kp", "receivedbtn"}));
    return Node("ScoreReward", {Rect(100, 100), Type("Image"), Type("Button"), script},
                {i.obj("go_received", {}, false), i.obj("go_award"), i.obj("go_mask", {}, false), i.obj("go_lock", {}, false),
                 i.obj("go_ef_lighting", {}, false), i.obj("go_rp", {}, false), i.text("scoreNum"), i.img("go_kp"),
                 i.button("receivedbtn")});
}
inline Json HappyDay() {
    // Like KaifuTab(), the toggle is built by hand with the prefixed id "hd_toggle" and names no
    // group; the ToggleGroup for the days is on the node "days" in Happy().
    const Ids i{"hd_"};
    return Node("ActivityDayItemCtrl",
                {Rect(150, 60), Script("ActivityDayItemCtrl", i.refs({"toggle", "selectedImg", "day_title",
                                                                      "label_recommend", "label_hot", "isLock", "go_rp"}))},
                {Node("toggle", {Rect(150, 60), Type("Image"), Type("Toggle")}, {}, "hd_toggle"), i.img("selectedImg", false),
                 i.text("day_title"), i.img("label_recommend", false), i.img("label_hot", false), i.obj("isLock", {}, false),
                 i.obj("go_rp", {}, false)});
}
// The mission rows stand below the boxes and the title, so a click reaches them.
inline Json Below(Json node) {
    // Moves the node 350 down from its anchor and, like RightOf(), expects the rect as the first
    // component. It takes the node by value and returns it, so it can wrap a builder call in
    // place.
    node["components"][0]["anchored_position"] = {0, -350};
    return node;
}
inline Json Happy() {
    const Ids i{""};
    // "awards", "days" and "boxes" are empty holders here, because their rows, tabs and boxes are
    // separate templates. The day tabs sit three levels down, in a view and a content node that
    // are both 600 wide: four tabs of 150 fill it exactly, before any spacing. "titleBg" is
    // spelled out instead of using raw() to turn its raycasts off, so that the title's background
    // does not take clicks.
    return Node("HappyDialog",
                {Rect(1920, 1080),
                 Script("HappyDialogCtrl", i.refs({"contents", "btnClose", "mainScoreItemAnchor", "awards", "days",
                                                   "boxes", "sliderProgress", "titleBg", "curScoreTips", "fishText",
                                                   "scrollRect", "contentTransform", "viewPointTransform"}))},
                {i.obj("contents",
                       {i.button("btnClose", 800, 450), i.obj("mainScoreItemAnchor"), Below(i.obj("awards")),
                        Node("scrollRect", {Rect(600, 60), {{"type", "ScrollRect"}}},
                             {Node("viewPointTransform", {Rect(600, 60)},
                                   {Node("contentTransform", {Rect(600, 60)},
                                         {Node("days", {Rect(600, 60), {{"type", "ToggleGroup"}}}, {}, "days")},
                                         "contentTransform")},
                                   "viewPointTransform")},
                             "scrollRect"),
                        i.obj("boxes"), Node("sliderProgress", {Rect(600, 20), {{"type", "Slider"}}}, {}, "sliderProgress"),
                        Node("titleBg", {Rect(), {{"type", "RawImage"}, {"raycast_target", false}}}, {}, "titleBg"),
                        i.text("curScoreTips"), i.text("fishText")})});
}

}  // namespace activity_templates

// Paths are relative to `store`. A panel's file also contains its grid's item, so LobbyItem(),
// FundItem() and the like have no file of their own; a new panel needs a builder and a line here.
inline void WriteActivityTemplates(const std::filesystem::path& store) {
    namespace a = activity_templates;
    using award_templates::WriteTemplate;
    WriteTemplate(store, "BuildOut/ScenePrefabs/Activity/Lobby/ActivityLobby.prefab", a::Lobby());
    WriteTemplate(store, "BuildOut/ScenePrefabs/Activity/CumulativeRecharge/CumulativeRecharge.prefab",
                  a::Cumulative("CumulativeRecharge", "CumulativeRechargeCtrl"));
    // The same tree as the recharge panel above, under the spending panel's root name and
    // controller.
    WriteTemplate(store, "BuildOut/ScenePrefabs/Activity/CumulativeRecharge/CumulativeUsed.prefab",
                  a::Cumulative("CumulativeUsed", "CumulativeUsedCtrl"));
    WriteTemplate(store, "BuildOut/ScenePrefabs/Activity/Growfund/ActivityGrowFund.prefab", a::GrowFund());
    WriteTemplate(store, "BuildOut/ScenePrefabs/RechargeActivity/SevenDaysSign.prefab", a::SevenDays());
    WriteTemplate(store, "BuildOut/ScenePrefabs/RechargeActivity/ActivityMonthSign.prefab", a::Month());
    WriteTemplate(store, "BuildOut/ScenePrefabs/RechargeActivity/HomeActivityBtn.prefab", a::HomeButton());
    WriteTemplate(store, "BuildOut/ScenePrefabs/Activity/FirstRecharge/ActivityFirstRecharge.prefab", a::FirstRecharge());
    WriteTemplate(store, "BuildOut/ScenePrefabs/RechargeActivity/KaifuDash.prefab", a::KaifuDash());
    WriteTemplate(store, "BuildOut/ScenePrefabs/RechargeActivity/KaifuDashPreview.prefab", a::KaifuPreview());
    // The file name begins with a lower-case k, while the root and the script are
    // "KaifuDashToggle"; where file names are case-sensitive, the two spellings are not
    // interchangeable.
    WriteTemplate(store, "BuildOut/ScenePrefabs/RechargeActivity/kaifuDashToggle.prefab", a::KaifuTab("KaifuDashToggle"));
    WriteTemplate(store, "BuildOut/ScenePrefabs/RechargeActivity/KaifuDashPreviewToggle.prefab",
                  a::KaifuTab("KaifuDashPreviewToggle"));
    // The dialog and the parts that fill its empty holders are written together, since the
    // dialog's own file contains no row, box or tab.
    WriteTemplate(store, "BuildOut/ScenePrefabs/Activity/Happy/HappyDialog.prefab", a::Happy());
    WriteTemplate(store, "BuildOut/ScenePrefabs/Activity/Happy/HappyCumulativeItem.prefab", a::HappyRow());
    WriteTemplate(store, "BuildOut/ScenePrefabs/Activity/Happy/ScoreReward.prefab", a::HappyBox());
    WriteTemplate(store, "BuildOut/ScenePrefabs/Activity/Happy/ActivityDayItemCtrl.prefab", a::HappyDay());
    // An atlas is no node tree, so its text goes out through WriteFile instead of WriteTemplate.
    award_templates::WriteFile(store / "BuildOut/SpriteAtlas/DrillGround.spriteatlas", R"({"any_name": true})");
    award_templates::WriteFile(store / "BuildOut/SpriteAtlas/RechargeActivity.spriteatlas", R"({"any_name": true})");
}

}  // namespace testing_support
