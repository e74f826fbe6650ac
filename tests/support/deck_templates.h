#pragma once
// Stub templates of the collection screens: the split and rebirth scene (the
// five rarity toggles, the two deck toggles in their group, the tab parent,
// the three buttons with outlined labels, the list and the preview panels),
// its item, the lantern tab the scene makes its tabs from, and the debris face,
// cost button, picking dialog and its item; the deck
// editor's card view, model panel, slot and lock tip, the model picture
// capture (planar or blob shadow), the scheme panel, its item, the pawn's
// scheme row and its description popup, the atlas "Scheme" and the level-up
// effect; the deck edit scene with its slot row and heap, its deck list
// item, the rename and purchase dialogs, and the wide deck item; the
// handbook scene, its tabs, item and sheet and the compound effect
// "ef_ui_kapaips"; the debris synthesis scene and its item.
// Written into a built-in store folder, beside the award and card
// screen templates.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/award_templates.h"

namespace testing_support {

namespace deck_templates {

using award_templates::ClickCalls;
using award_templates::Json;
using award_templates::Node;
using award_templates::Rect;
using award_templates::Ref;
using award_templates::Script;
using award_templates::Type;

inline Json At(Json rect, float x, float y) {
    rect["anchored_position"] = {x, y};
    return rect;
}
inline Json Refs(std::initializer_list<const char*> names) {
    Json refs = Json::object();
    for (const char* n : names) refs[n] = Ref(n);
    return refs;
}
inline Json Obj(const char* name, Json children = Json::array(), bool active = true) {
    return Node(name, {Rect()}, std::move(children), name, active);
}
inline Json Img(const char* name, bool active = true) {
    return Node(name, {Rect(), {{"type", "Image"}, {"raycast_target", false}}}, {}, name, active);
}
inline Json Text(const char* name) {
    return Node(name, {Rect(300, 40), {{"type", "Text"}, {"font_size", 20}, {"text", "text"}, {"raycast_target", false}}},
                {}, name);
}
// A button label with an outline and a shadow.
inline Json OutlinedText(const char* name) {
    return Node(name,
                {Rect(300, 40), {{"type", "Text"}, {"font_size", 20}, {"text", "text"}, {"raycast_target", false}},
                 {{"type", "Outline"}}, {{"type", "Shadow"}}},
                {}, name);
}
inline Json Button(const char* name, float x, float y, const char* label) {
    return Node(name, {At(Rect(160, 60), x, y), Type("Image"), Type("Button")}, {OutlinedText(label)}, name);
}
inline Json Toggle(const char* name, float x, float y, Json children = Json::array(), const char* group = nullptr) {
    Json toggle = {{"type", "Toggle"}};
    if (group) toggle["group"] = {{"ref", group}, {"component", "ToggleGroup"}};
    return Node(name, {At(Rect(60, 60), x, y), Type("Image"), toggle}, std::move(children), name);
}

// The scene: rarity toggles along the top, deck toggles below them, the tabs
// on the left, the buttons along the bottom.
inline Json CardsSplitScene() {
    Json rarities = Json::array();
    for (int i = 0; i < 5; ++i)
        rarities.push_back(Toggle(("RarityToggle" + std::to_string(i)).c_str(), -300.0f + 80.0f * i, 450));
    Json decks = Node("DeckToggles", {Rect(400, 100), {{"type", "ToggleGroup"}, {"allow_switch_off", false}}},
                      {Toggle("ShowInTeamToggle", -100, 350, {Img("ShowInTeamImg"), Text("ShowInTeamToggleText")}, "decks"),
                       Toggle("ShowNotInTeamToggle", 100, 350,
                              {Img("ShowNotInTeamImg"), Text("ShowNotInTeamToggleText")}, "decks")},
                      "decks");
    Json content = Rect(1200, 600);
    content["pivot"] = {0.5, 1};
    return Node("CardsSplitScene",
                {Rect(1920, 1080),
                 Script("CardSplitSceneCtrl",
                        Refs({"ShowInTeamToggle", "ShowNotInTeamToggle", "ShowInTeamImg", "ShowNotInTeamImg",
                              "ShowInTeamToggleText", "ShowNotInTeamToggleText", "LabelParent", "SelectAllButton",
                              "SelectAllBtnText", "SplitButton", "SplitBtnText", "RebirthButton", "RebirthBtnText",
                              "OperationTipsText", "CardSelectPanelContentGo", "ReturnAwardPanelContentGo"}))},
                {Node("Content", {Rect()},
                      {Node("SelectFilterPanle", {Rect()}, {Node("CardRaritySelectToggleGroup", {Rect()}, rarities)})}),
                 decks,
                 Node("LabelParent", {At(Rect(200, 600), -850, 0), {{"type", "ToggleGroup"}}}, {}, "LabelParent"),
                 Button("SelectAllButton", -400, -450, "SelectAllBtnText"),
                 Button("SplitButton", 400, -450, "SplitBtnText"), Button("RebirthButton", 600, -450, "RebirthBtnText"),
                 Text("OperationTipsText"),
                 Node("ScrollView", {Rect(1200, 600)}, {Node("CardSelectPanelContentGo", {content}, {}, "CardSelectPanelContentGo")}),
                 Node("ReturnAwardPanelContentGo", {At(Rect(1200, 150), 0, -300)}, {}, "ReturnAwardPanelContentGo")});
}

inline Json LongPressButton(const char* name, float x) {
    return Node(name, {At(Rect(40, 40), x, -60), Type("Image"), Type("UIButtonLongPress")}, {}, name);
}

inline Json CardSplitItem() {
    Json stars = Json::array();
    for (int i = 1; i <= 5; ++i) stars.push_back(Img(("StarImg" + std::to_string(i)).c_str()));
    return Node("CardSplitItem",
                {Rect(150, 200),
                 Script("CardSplitItemCtrl",
                        Refs({"CardFaceImg", "CardDebrisBgImg", "CardBgImg", "LevelBgImg", "SelectMaskImg",
                              "CardDebrisHeadBgImg", "btnClickCard", "AddCardDebrisBtn", "SubCardDebrisBtn", "LevelText",
                              "CardNameText", "InTeamTipsText", "CardDebrisNumText", "InTeamSignGo",
                              "CardDebrisNumGo"}))},
                {Node("btnClickCard", {Rect(150, 200), Type("Image"), Type("Button")}, {}, "btnClickCard"),
                 Node("Content", {Rect()},
                      {Node("CardBgImg", {Rect(), {{"type", "Image"}, {"raycast_target", false}}},
                            {Node("UI", {Rect()}, {Node("Star", {Rect()}, stars)})}, "CardBgImg")}),
                 Node("CardFaceImg", {Rect(), {{"type", "RawImage"}, {"raycast_target", false}}}, {}, "CardFaceImg"),
                 Img("CardDebrisBgImg"), Img("LevelBgImg"), Img("SelectMaskImg", false), Img("CardDebrisHeadBgImg"),
                 Text("LevelText"), Text("CardNameText"), Obj("InTeamSignGo", {Text("InTeamTipsText")}),
                 Obj("CardDebrisNumGo", {Text("CardDebrisNumText")}), LongPressButton("AddCardDebrisBtn", 50),
                 LongPressButton("SubCardDebrisBtn", -50)});
}

// The lantern tab: a toggle with its name, light and icon.
inline Json Btnlanter() {
    return Node("Btnlanter",
                {Rect(100, 100), Type("Image"), Type("Toggle"),
                 Script("LanterTagBtnCtrl", {{"Name", Ref("name")},
                                             {"LightImg", Ref("light")},
                                             {"FunctionImg", Ref("icon")},
                                             {"toggle", Ref("root")}})},
                {Node("Name", {Rect(), {{"type", "Text"}, {"raycast_target", false}}}, {}, "name"),
                 Node("Light", {Rect(), {{"type", "Image"}, {"raycast_target", false}}}, {}, "light"),
                 Node("Icon", {Rect(), {{"type", "Image"}, {"raycast_target", false}}}, {}, "icon")},
                "root");
}


// ---- the debris widgets

// The debris face: a head on a rarity ground, a name and a count on its own
// ground (300 x 40 in the template).
inline Json CardDebrisUI() {
    return Node("CardDebrisUI",
                {Rect(120, 160), Type("Image"), Type("Button"),
                 Script("CardDebrisUICtrl", Refs({"ContentGo", "debrisHeadImg", "debrisHeadBgImg", "debrisHeadBgColor",
                                                  "countText", "cardBg", "txtName", "countTextBg"}))},
                {Obj("ContentGo", {Img("debrisHeadBgColor"), Img("debrisHeadBgImg"),
                                   Node("debrisHeadImg", {Rect(), {{"type", "RawImage"}, {"raycast_target", false}}}, {},
                                        "debrisHeadImg")}),
                 Obj("cardBg"), Text("txtName"),
                 Node("countTextBg", {Rect(300, 40)}, {Text("countText")}, "countTextBg")});
}

inline Json ScriptImage(const char* name) {
    return Node(name, {Rect(40, 40), {{"type", "Image"}, {"raycast_target", false}}, Script("UIImage")});
}
inline Json ScriptLabel(const char* name) {
    return Node(name, {Rect(200, 40), {{"type", "Text"}, {"font_size", 20}, {"raycast_target", false}}, Script("UILabel")});
}

// The cost button: its binding's children.
inline Json CardDebrisButton() {
    return Node("CardDebrisButton", {Rect(120, 120), Type("Image"), Type("Button"), Script("CardDebrisButton")},
                {Node("GO_rawIcon", {Rect()}), ScriptImage("frame"), ScriptImage("icon"), ScriptLabel("count"),
                 ScriptImage("dot")});
}

// A dialog item: a resource item, the two marks and the count.
inline Json CardDebrisItem() {
    return Node("CardDebrisItem", {Rect(120, 140), Type("Image"), Type("Button"), Script("CardDebrisItem")},
                {[] {
                     Json item = award_templates::ResourceItem();
                     item["name"] = "item";
                     return item;
                 }(),
                 ScriptImage("check"), ScriptImage("_lock"), ScriptLabel("count")});
}
// The grid makes its items from a template outside it (off the dialog), so a
// greyed item is never what the next one is copied from.
inline Json DebrisGrid() {
    return Node("debris", {Rect(800, 200), Script("UIGrid", {{"resource", Ref("dd_item")}}),
                           {{"type", "HorizontalLayoutGroup"}, {"spacing", 10}}});
}
inline Json DebrisItemTemplate() {
    Json item = CardDebrisItem();
    item["id"] = "dd_item";
    item["components"][0]["anchored_position"] = {5000, 5000};
    return item;
}

inline Json CardDebrisDialog() {
    Json frame = Node("frame", {Rect(800, 600), Script("UIBase")}, {ScriptLabel("title")});
    return Node("CardDebrisDialog", {Rect(800, 600)},
                {frame, Obj("GO_empty"), DebrisItemTemplate(),
                 Node("Scroll View", {Rect(800, 200)}, {Node("Viewport", {Rect(800, 200)}, {DebrisGrid()})}),
                 [] {
                     Json b = CardDebrisButton();
                     b["components"][0]["anchored_position"] = {0, 200};
                     return b;
                 }(),
                 Node("cancelBtn", {At(Rect(160, 60), -200, -250), Type("Image"), Type("Button"), Script("UIButton")}),
                 Node("confirmBtn", {At(Rect(160, 60), 200, -250), Type("Image"), Type("Button"), Script("UIButton")},
                      {Img("confirmIcon")})});
}
// ---- the deck editor's card views

// The capture: its camera (with a lens) and the model's anchor; `shadow` is
// "RealTime" or "BlobShadow".
inline Json CardModelPictureCapture(const char* shadow = "RealTime") {
    Json script = Script("CardModelPictureCaptureCtrl", {{"CaptureCamera", Ref("camera")}, {"HeroModelArchorGO", Ref("anchor")}});
    script["_referencesCommon"] = {{"shadowType", shadow}};
    return Node("CardModelPictureCapture", {script},
                {Node("CaptureCamera", {Type("Camera")}, {}, "camera"), Node("HeroModelArchor", Json::array(), {}, "anchor")});
}

// The card view: a 352 x 552 plate (the slot's drag source) with its click
// area, the two form containers and the gains' anchor.
inline Json CardInfo() {
    return Node("CardInfo",
                {Rect(352, 552), Type("Image"),
                 Script("CardInfoCtrl", {{"GoClick", Ref("click")},
                                         {"GoClickRT", Ref("click")},
                                         {"CardSimpleContainer", Ref("CardSimpleContainer")},
                                         {"CardModelContainer", Ref("CardModelContainer")},
                                         {"PropertyChangeGO", Ref("PropertyChangeGO")}})},
                {Node("GoClick", {Rect(20, 20), Type("Image"), Type("Button")}, {}, "click"),
                 Obj("CardSimpleContainer"), Obj("CardModelContainer"), Obj("PropertyChangeGO", Json::array(), false)},
                "root");
}

// The model panel; the scheme icon is its scheme button.
inline Json CardInfoModel() {
    return Node("CardInfoModel",
                {Rect(352, 552),
                 Script("CardInfoModelCtrl",
                        Refs({"starAnchor", "heroModelAnchor", "txtHeroName", "txtHeroLevel", "imgRarityFrame",
                              "imgScheme", "riPawnType", "campGrid", "imgArrow", "GoExtInfo", "HeroModelGO",
                              "SchemeGO", "heroImage"}))},
                {Obj("starAnchor"), Obj("heroModelAnchor"), Obj("GoExtInfo", {Text("txtHeroName"), Text("txtHeroLevel")}),
                 Img("imgRarityFrame"),
                 Obj("SchemeGO", {Node("imgScheme", {Rect(60, 60), Type("Image"), ClickCalls("OnClickSchemeBtn")}, {},
                                       "imgScheme")}),
                 Node("riPawnType", {Rect(), {{"type", "RawImage"}, {"raycast_target", false}}}, {}, "riPawnType"),
                 Obj("campGrid"), Img("imgArrow", false), Obj("HeroModelGO", Json::array(), false),
                 Node("heroImage", {Rect(352, 552), {{"type", "RawImage"}, {"raycast_target", false}}}, {}, "heroImage",
                      false)},
                "root");
}

// A slot: a 300 x 600 plate the pointer hits, its anchors and the highlight.
inline Json CorpsInfo() {
    return Node("CorpsInfo",
                {Rect(300, 600), Type("Image"), Script("CorpsInfoCtrl", Refs({"HeroModelAnchor", "CardInfo", "HoverFX"}))},
                {Obj("HeroModelAnchor"), Obj("CardInfo"), Img("HoverFX", false)});
}

inline Json CorpsLock() { return Node("CorpsLock", {Rect(300, 100), Script("CorpsLockTipsCtrl", Refs({"tips"}))}, {Text("tips")}); }

// ---- the scheme choice

inline Json CorpSchemeSelectPanel() {
    return Node("CorpSchemeSelectPanel",
                {Rect(1920, 1080),
                 Script("CorpSchemeSelectPanel",
                        Refs({"BlurMask", "ItemParent", "txtTitle", "txtSchemeName", "txtSchemeDesc", "imgScheme"}))},
                {Node("BlurMask", {Rect(1920, 1080), {{"type", "RawImage"}, {"raycast_target", false}}}, {}, "BlurMask"),
                 Obj("ItemParent"), Text("txtTitle"), Text("txtSchemeName"), Text("txtSchemeDesc"), Img("imgScheme"),
                 Node("ConfirmBtn", {At(Rect(160, 60), 300, -400), Type("Image"), ClickCalls("OnClickConfirm")}),
                 Node("CloseBtn", {At(Rect(60, 60), 800, 450), Type("Image"), ClickCalls("OnClickClose")})},
                "root");
}

inline Json CorpSchemeItem() {
    return Node("CorpSchemeItem",
                {Rect(200, 80), Type("Image"), ClickCalls("OnClickSelect"),
                 Script("CorpSchemeItem", Refs({"imgScheme", "txtName", "selectGO"}))},
                {Img("imgScheme"), Text("txtName"), Img("selectGO", false)}, "root");
}

inline Json PawnSchemeGroup() {
    return Node("PawnSchemeGroup", {Rect(400, 100), Script("PawnSchemeGroup", Refs({"itemParent"}))}, {Obj("itemParent")});
}

inline Json PawnSchemeItem() {
    return Node("PawnSchemeItem", {Rect(80, 80), Type("Image"), Type("Button"), Script("PawnSchemeItem", Refs({"imgScheme"}))},
                {Img("imgScheme")});
}

// The description: its text 400 wide, font size 20, one line as made.
inline Json SchemeItemDesc() {
    return Node("SchemeItemDesc",
                {Rect(504, 270), Type("CanvasGroup"),
                 Script("SchemeItemDesc",
                        {{"canvasGroup", Ref("root")}, {"imgScheme", Ref("imgScheme")}, {"txtName", Ref("txtName")},
                         {"txtDesc", Ref("txtDesc")}})},
                {Img("imgScheme"), Text("txtName"),
                 Node("txtDesc", {Rect(400, 40), {{"type", "Text"}, {"font_size", 20}, {"text", "desc"}, {"raycast_target", false}}},
                      {}, "txtDesc")},
                "root");
}

// ---- the slot row, the heap and the wide deck item

// The deck edit scene: its slot row ("Cardgroup/Grid", 1500 wide) and heap
// ("CardHeapList/Scroll View/Viewport/Content", a horizontal scroll view
// 1920 wide whose content grows from its left edge), the scene's, drag
// manager's, row's and heap's scripts on the scene's object, the model
// backdrop, the deck list panel with its arrows, the name, power and badge,
// and the camp row with its four marks. Under a camera-space canvas.
inline Json CardGroupEditScene() {
    Json grid = Node("Grid", {Rect(1500, 600), Script("CardGroupLayout")}, {}, "grid");
    Json content = Rect(240, 300);
    content["anchor_min"] = {0, 0.5};
    content["anchor_max"] = {0, 0.5};
    content["pivot"] = {0, 0.5};
    Json scroll = {{"type", "ScrollRect"},
                   {"horizontal", true},
                   {"vertical", false},
                   {"movement_type", "Unrestricted"},
                   {"content", Ref("content")},
                   {"viewport", Ref("viewport")}};
    Json viewport = Node("Viewport", {Rect(1920, 320), Type("Image")},
                         {Node("Content", {content, Script("CardGroupLayout")}, {}, "content")}, "viewport");
    Json stuff = At(Rect(600, 400), 0, 588);
    return Node("CardGroupEditScene",
                {Rect(1920, 1080),
                 Script("CardGroupEditScene",
                        Refs({"modleCameraBg", "CardgroupScrollItem", "CampSkillContainer", "GoCampTitle", "RedPoint",
                              "fightingValue", "txtFighting", "CurrentGroup_Name", "addx1", "addx2", "addx3", "addx4",
                              "UP", "DOWN", "TheStuff"})),
                 Script("CardGroupDragManager"), Script("CardGroupCorpsList", {{"layout", Ref("grid")}}),
                 Script("CardGroupHeapList", {{"layout", Ref("content")}})},
                {Node("modleCameraBg", {Rect(1920, 1080), {{"type", "RawImage"}, {"raycast_target", false}}}, {},
                      "modleCameraBg"),
                 Node("Cardgroup", {At(Rect(1500, 600), 0, 200)}, {grid}),
                 Node("CardHeapList", {At(Rect(1920, 320), 0, -380)},
                      {Node("Scroll View", {Rect(1920, 320), scroll}, {viewport})}),
                 Node("TheStuff", {stuff}, {Obj("CardgroupScrollItem")}, "TheStuff"), Obj("UP", {}, false),
                 Obj("DOWN"), Text("CurrentGroup_Name"), Text("fightingValue"), Text("txtFighting"), Obj("RedPoint"),
                 Obj("GoCampTitle"), Obj("CampSkillContainer"), Obj("addx1", {}, false), Obj("addx2", {}, false),
                 Obj("addx3", {}, false), Obj("addx4", {}, false)});
}

// One deck of the deck list: its name, selection, badge and card faces over
// a click mask.
inline Json CardGroupListItem() {
    return Node("CardGroupListItem",
                {Rect(500, 120), Script("CardGroupListItem",
                                        Refs({"TxtCardgroupName", "SelectBg", "RedPoint", "CardsParent", "btnClickMask"}))},
                {Node("btnClickMask", {Rect(500, 120), Type("Image"), Type("Button")}, {}, "btnClickMask"),
                 Text("TxtCardgroupName"), Obj("SelectBg", {}, false), Obj("RedPoint", {}, false), Obj("CardsParent")});
}

// The rename dialog: its backdrop and name input.
inline Json ChangeCardGroupName() {
    return Node("ChangeCardGroupName",
                {Rect(800, 500), Script("ChangeCardGroupNameCtrl", Refs({"BG", "InputText"}))},
                {Node("BG", {Rect(1920, 1080), {{"type", "RawImage"}, {"raycast_target", false}}}, {}, "BG"),
                 Node("InputText", {Rect(300, 60), Type("InputField")}, {}, "InputText")});
}

// The purchase dialog, its object named as the class: backdrop, price,
// purchase count and the new deck's name.
inline Json PurchaseCardGroupDialog() {
    return Node("PurchaseCardGroupDialogCtrl",
                {At(Rect(800, 500), 40, 30),
                 Script("PurchaseCardGroupDialogCtrl", Refs({"MainDarkBg", "YuanBaoNumber", "LastTimes", "InputName"}))},
                {Node("MainDarkBg", {Rect(1920, 1080), {{"type", "RawImage"}, {"raycast_target", false}}}, {},
                      "MainDarkBg"),
                 Text("YuanBaoNumber"), Text("LastTimes"),
                 Node("InputName", {Rect(300, 60), Type("InputField")}, {}, "InputName")});
}

inline Json CardGroupItemWide() {
    return Node("CardGroupItemWide", {Rect(400, 80), Script("CardGroupItemWideCtrl", Refs({"CardgroupNameText", "SelectedFlagImg", "btnGroupItem"}))},
                {Text("CardgroupNameText"), Img("SelectedFlagImg", false),
                 Node("btnGroupItem", {Rect(400, 80), Type("Image"), Type("Button")}, {}, "btnGroupItem")});
}

// ---- the handbook

// A handbook item: the face's container, the debris bar with its fill and
// count, the compound mark, the overlay and the click area.
inline Json HandbookCardItem() {
    return Node("HandbookCardItem",
                {Rect(200, 300), Script("HandbookCardItemCtrl",
                                        Refs({"CardContainer", "CompoundProgressBar", "ProgressBarFillImg", "ProgressText",
                                              "CanCompoundTipsImg", "CanCompoundTipsText", "HandbookUIGo",
                                              "ClickAreaBtn"}))},
                {Obj("CardContainer"),
                 Obj("CompoundProgressBar",
                     {Node("ProgressBarFillImg", {Rect(), Type("Image")}, {},
                           "ProgressBarFillImg"),
                      Text("ProgressText")}),
                 Img("CanCompoundTipsImg"), Text("CanCompoundTipsText"), Obj("HandbookUIGo"),
                 Node("ClickAreaBtn", {Rect(200, 300), Type("Image"), Type("Button")}, {}, "ClickAreaBtn")});
}

// The handbook sheet: the blurred mask (its close button), the model
// picture, the texts and images, five stars and the containers.
inline Json HandbookCardInfoDialog() {
    Json stars = Json::array();
    for (int i = 1; i <= 5; ++i)
        stars.push_back(Node(("StarImg" + std::to_string(i)).c_str(), {Rect(), Type("Image")}));
    return Node("HandbookCardInfoDialog",
                {Rect(1200, 800),
                 Script("HandbookCardInfoDialogCtrl",
                        Refs({"MaskRawImage", "HeroModelRawImage", "HeroNameText", "RarityText", "RarityImg",
                              "StarLableText", "StarListAnchor", "CountryLableText", "CountryRarityColorImg",
                              "CountryBgImg", "CountyIconImg", "ProfessionLableText", "ProfessionIconImg",
                              "ProfessionNameText", "ProfessionTipsContainerGo", "SkillLableText",
                              "SkillListContainer", "PawnLableText", "PawnInfoContainerGo", "ClickTipsText",
                              "CardHeroModelContainer"}))},
                {Node("MaskRawImage", {Rect(1200, 800), Type("RawImage"), Type("Button")}, {}, "MaskRawImage"),
                 Node("HeroModelRawImage", {Rect(), Type("RawImage")}, {}, "HeroModelRawImage"), Text("HeroNameText"),
                 Text("RarityText"), Img("RarityImg"), Text("StarLableText"), Obj("StarListAnchor", stars),
                 Text("CountryLableText"), Img("CountryRarityColorImg"), Img("CountryBgImg"), Img("CountyIconImg"),
                 Text("ProfessionLableText"), Node("ProfessionIconImg", {Rect(), Type("Image")}, {}, "ProfessionIconImg"),
                 Text("ProfessionNameText"), Obj("ProfessionTipsContainerGo"), Text("SkillLableText"),
                 Obj("SkillListContainer"), Text("PawnLableText"), Obj("PawnInfoContainerGo"), Text("ClickTipsText"),
                 Obj("CardHeroModelContainer")});
}

// The handbook scene: the tab strip (a toggle group) and the item container.
inline Json CardsHandbookScene() {
    return Node("CardsHandbookScene",
                {Rect(1920, 1080), Script("CardHandbookSceneCtrl", Refs({"CountrySelectToggleGroup", "CardsContainerGo"}))},
                {Node("CountrySelectToggleGroup", {Rect(), Type("ToggleGroup")}, {}, "CountrySelectToggleGroup"),
                 Obj("CardsContainerGo")});
}

// A handbook tab: its toggle, the "all" text and the pawn type picture.
inline Json CardHandbookArmTypeToggle() {
    return Node("CardHandbookArmTypeToggle",
                {Rect(60, 60), Type("Image"), Type("Toggle"),
                 Script("CardHandbookArmTypeToggleCtrl",
                        {{"ArmTypeToggle", Ref("root")}, {"CountryNameText", Ref("CountryNameText")},
                         {"PawnTypeImg", Ref("PawnTypeImg")}})},
                {Text("CountryNameText"), Node("PawnTypeImg", {Rect(), Type("RawImage")}, {}, "PawnTypeImg")}, "root");
}

inline Json CardHandbookCountryToggle() {
    return Node("CardHandbookCountryToggle",
                {Rect(60, 60), Type("Image"), Type("Toggle"),
                 Script("CardHankbookCountryToggleCtrl",
                        {{"CountryToggle", Ref("root")}, {"CountryNameText", Ref("CountryNameText")}})},
                {Text("CountryNameText")}, "root");
}

// ---- the debris synthesis

// The synthesis scene: a vertical scroll view `height` high whose content is
// the items' grid (cells 150 x 200, spacing 10 x 20), the two arrows (the
// lower one hidden); `lines` is its FixGridLineCount, 0 for the default.
inline Json DebrisHeCheng(float height = 500, int lines = 0) {
    Json content = Rect(1200, 500);
    content["pivot"] = {0.5, 1};
    Json script = Script("DebrisHeChengCtrl", Refs({"debrisAnchor", "DragPanelScrollRect", "UpTip", "DownTip"}));
    if (lines > 0) script["_referencesCommon"] = {{"FixGridLineCount", std::to_string(lines)}};
    auto arrow = [](const char* name, float y, bool active) {
        return Node(name,
                    {At(Rect(40, 40), 0, y), Type("Image"),
                     {{"type", "TextureFrameAni"}, {"AniImg", {{"ref", name}, {"component", "Image"}}}}},
                    {}, name, active);
    };
    return Node("DebrisHeCheng", {Rect(1920, 1080), script},
                {Node("DragPanelScrollRect",
                      {Rect(1200, height),
                       {{"type", "ScrollRect"},
                        {"horizontal", false},
                        {"vertical", true},
                        {"content", Ref("debrisAnchor")},
                        {"viewport", Ref("Viewport")}}},
                      {Node("Viewport", {Rect(1200, height)},
                            {Node("debrisAnchor",
                                  {content,
                                   {{"type", "GridLayoutGroup"}, {"cell_size", {150, 200}}, {"spacing", {10, 20}}}},
                                  {}, "debrisAnchor")},
                            "Viewport")},
                      "DragPanelScrollRect"),
                 arrow("UpTip", 300, true), arrow("DownTip", -300, false)});
}

// A synthesis item: the name, the face's anchor, the decoration, the count
// and the button whose stored click calls OnClickHeCheng.
inline Json DebrisHCItem() {
    return Node("DebrisHCItem",
                {Rect(150, 200), Script("DebrisHCItemCtrl", Refs({"txtName", "txtBtnLabel", "CountLabel", "debrisAnchor",
                                                                   "tabel", "HeChengBtn"}))},
                {Text("txtName"), Obj("debrisAnchor"), Img("tabel"), Text("CountLabel"),
                 Node("HeChengBtn", {At(Rect(120, 50), 0, -80), Type("Image"), award_templates::ScriptClick("OnClickHeCheng")},
                      {Text("txtBtnLabel")}, "HeChengBtn")},
                "root");
}

}  // namespace deck_templates

// The template and atlas files as (path, text), for a store or a pack.
inline std::vector<std::pair<std::string, std::string>> DeckFiles() {
    using namespace deck_templates;
    using award_templates::TemplateText;
    return {{"BuildOut/ScenePrefabs/CardSplit/CardsSplitScene.prefab", TemplateText(CardsSplitScene())},
            {"BuildOut/ScenePrefabs/CardSplit/CardSplitItem.prefab", TemplateText(CardSplitItem())},
            {"BuildOut/ScenePrefabs/CommonItem/Btnlanter.prefab", TemplateText(Btnlanter())},
            {"BuildOut/ScenePrefabs/Debris/CardDebrisUI.prefab", TemplateText(CardDebrisUI())},
            {"BuildOut/ScenePrefabs/CardsInfo/CardDebrisButton.prefab", TemplateText(CardDebrisButton())},
            {"BuildOut/ScenePrefabs/CardsInfo/CardDebrisItem.prefab", TemplateText(CardDebrisItem())},
            {"BuildOut/ScenePrefabs/CardsInfo/CardDebrisDialog.prefab", TemplateText(CardDebrisDialog())},
            {"BuildOut/SpriteAtlas/Friend.spriteatlas", R"({"any_name": true})"},
            {"BuildOut/ScenePrefabs/CardsInfo/CardModelPictureCapture.prefab", TemplateText(CardModelPictureCapture())},
            {"BuildOut/ScenePrefabs/CardGroupEdit/CardInfo.prefab", TemplateText(CardInfo())},
            {"BuildOut/ScenePrefabs/cardEdit/CardInfoModel.prefab", TemplateText(CardInfoModel())},
            {"BuildOut/ScenePrefabs/CardGroupEdit/CorpsInfo.prefab", TemplateText(CorpsInfo())},
            {"BuildOut/ScenePrefabs/NewCorps/CorpsLock.prefab", TemplateText(CorpsLock())},
            {"BuildOut/ScenePrefabs/Scheme/CorpSchemeSelectPanel.prefab", TemplateText(CorpSchemeSelectPanel())},
            {"BuildOut/ScenePrefabs/Scheme/CorpSchemeItem.prefab", TemplateText(CorpSchemeItem())},
            {"BuildOut/ScenePrefabs/CardsInfo/PawnSchemeGroup.prefab", TemplateText(PawnSchemeGroup())},
            {"BuildOut/ScenePrefabs/CardsInfo/PawnSchemeItem.prefab", TemplateText(PawnSchemeItem())},
            {"BuildOut/ScenePrefabs/CardsInfo/SchemeItemDesc.prefab", TemplateText(SchemeItemDesc())},
            {"BuildOut/SpriteAtlas/Scheme.spriteatlas", R"({"any_name": true})"},
            {"BuildOut/Art/EffectUI_q41/ef_buff_shengj_02.prefab", TemplateText(Obj("ef_buff_shengj_02"))},
            {"BuildOut/ScenePrefabs/CardGroupEdit/CardGroupEditScene.prefab", TemplateText(CardGroupEditScene())},
            {"BuildOut/ScenePrefabs/CardGroupEdit/CardGroupListItem.prefab", TemplateText(CardGroupListItem())},
            {"BuildOut/ScenePrefabs/Cardgroup/ChangeCardGroupName.prefab", TemplateText(ChangeCardGroupName())},
            {"BuildOut/ScenePrefabs/Cardgroup/PurchaseCardGroupDialog.prefab", TemplateText(PurchaseCardGroupDialog())},
            {"BuildOut/ScenePrefabs/Cardgroup/CardGroupItemWide.prefab", TemplateText(CardGroupItemWide())},
            {"BuildOut/ScenePrefabs/CardsHandbook/HandbookCardItem.prefab", TemplateText(HandbookCardItem())},
            {"BuildOut/ScenePrefabs/CardsHandbook/HandbookCardInfoDialog.prefab", TemplateText(HandbookCardInfoDialog())},
            {"BuildOut/Art/EffectUI_q41/ef_ui_kapaips.prefab", TemplateText(Obj("ef_ui_kapaips"))},
            {"BuildOut/ScenePrefabs/CardsHandbook/CardsHandbookScene.prefab", TemplateText(CardsHandbookScene())},
            {"BuildOut/ScenePrefabs/CardsHandbook/CardHandbookArmTypeToggle.prefab", TemplateText(CardHandbookArmTypeToggle())},
            {"BuildOut/ScenePrefabs/CardsHandbook/CardHandbookCountryToggle.prefab", TemplateText(CardHandbookCountryToggle())},
            {"BuildOut/ScenePrefabs/Debris/DebrisHeCheng.prefab", TemplateText(DebrisHeCheng())},
            {"BuildOut/ScenePrefabs/Debris/DebrisHCItem.prefab", TemplateText(DebrisHCItem())}};
}

inline void WriteDeckTemplates(const std::filesystem::path& store) {
    for (const auto& [path, text] : DeckFiles()) award_templates::WriteFile(store / path, text);
}

}  // namespace testing_support
