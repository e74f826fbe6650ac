/*
 * Decides for each fixed object of the arena map when it is visible, which script the unit gets as
 * its content, and what running it does. The init and show hooks prepare the object, and Begin
 * then opens something or asks the module for data and finishes with End(). Boards share one set
 * of hooks and differ through small virtual answers such as the label id and the badge node.
 * Position objects look up their ladder entry in OnInit, and the later hooks work on that stored
 * entry. Code that needs the ladder fetches the arena module on the spot and copes with getting
 * none.
 */
#include "modes/arena/ArenaMapObjects.h"

#include <string>

#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/ui/html_color.h"
#include "framework/HotBehaviour.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "modes/arena/ArenaBoardDialogs.h"
#include "modes/arena/ArenaModule.h"
#include "modes/arena/ArenaRankAwards.h"
#include "modes/arena/ArenaUi.h"
#include "services/reddot/RedDotManager.h"
#include "services/reddot/RedDotNodes.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"

namespace {

// The first picture among the runner's object and its children; none,
// logged, without one.
eng::Image* ArenaObjectPicture(const eng::Ref<eng::SceneObject>& go, const char* what) {
    eng::Image* image = go ? go->get_in_children<eng::Image>(true) : nullptr;
    // A null object returns null silently; only an existing object without a picture is logged.
    if (go && !image) eng::log::error(std::string(what) + ": no image under " + go->name());
    return image;
}

// The script on that picture's object (added when it has none): what the
// unit shows of the object.
std::shared_ptr<UIBase> ArenaObjectPictureContent(const eng::Ref<eng::SceneObject>& go, const char* what) {
    eng::Image* image = ArenaObjectPicture(go, what);
    return image ? HotGameObjectExt::RequireHotComponent<UIBase>(image->owner()) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- boards

void ArenaBoardFlowItem::RegisterMembers(eng::rt::ClassBuilder<ArenaBoardFlowItem>& c) {
    c.field("RedPointImg", &ArenaBoardFlowItem::RedPointImg);
}

void ArenaBoardFlowItem::OnInit() {
    // Show runs this again while there is no content (a hidden board): the
    // badge is listened to once.
    RedDotNode* node = BadgeNode();
    if (!node || listened) return;
    // The subscribed node is kept so that OnDispose removes the handler from that same node, and a
    // non-null value also marks that a subscription exists. The handler is a member because the
    // removal needs it again.
    listened = node;
    badgeHandler = NetEvent<bool>::Handler::bind(this, &ArenaBoardFlowItem::OnRedPointFlagUpdate);
    node->onChanged += badgeHandler;
}

void ArenaBoardFlowItem::OnShown() {
    if (!gameObject) return;
    auto module = arena_ui::Module();
    const bool listed = module && module->IsPlayerListContainLocalPlayer();
    // A hidden board leaves here without content, so its label and picture are built only on a
    // show that finds the local player listed.
    if (OnlyWithLocalPlayer() && !listed) {
        gameObject->set_active(false);
        return;
    }
    // The unit made its runners hidden.
    gameObject->set_active(true);
    // The handler hears only changes, so the badge's present state has to be read from the node on
    // each show.
    if (RedDotNode* node = BadgeNode(); node && RedPointImg) RedPointImg->owner().set_active(node->flag());
    // The module cannot be null when it is read here: a board that needs the local player has
    // already returned without one, and the rules board stops at the first operand. A list of any
    // other length leaves the scale untouched.
    if (OnlyWithLocalPlayer() && module->ArenaPlayerInfoList().size() == 7) transform->set_local_scale({1, 1, 1});
    // A later show keeps the one label.
    if (!label || IsNone(label)) label = UIUtils::CreateUIElement(transform.get(), kNameUI);
    if (label) label->set_title(LANG(LabelTextId()));
    eng::Image* image = ArenaObjectPicture(gameObject, "arena board");
    if (!image) return;
    set_content(HotGameObjectExt::RequireHotComponent<UIBase>(image->owner()));
    eng::LayoutRect* imageRect = eng::LayoutRect::of(image->owner());
    // The label sits at half the picture's height plus the board's offset: for a height of 100 the
    // default 20 gives 70, and the battle records' -20 gives 30.
    if (label && label->rectTransform() && imageRect)
        label->rectTransform()->set_anchored_position({0, imageRect->rect().height * 0.5f + LabelOffset()});
}

// The handler is bound to this object, so it must be off the node before the object goes. Clearing
// the node makes a second dispose skip the removal.
void ArenaBoardFlowItem::OnDispose() {
    if (listened) listened->onChanged -= badgeHandler;
    listened = nullptr;
    ArenaMapRunner::OnDispose();
}

// The value handed over is not read: the node's flag at this moment is.
void ArenaBoardFlowItem::OnRedPointFlagUpdate(bool) {
    if (!gameObject || !RedPointImg || !listened) return;
    RedPointImg->owner().set_active(listened->flag());
}

void ArenaMissionFlowItem::RegisterMembers(eng::rt::ClassBuilder<ArenaMissionFlowItem>& c) { (void)c; }

// The manager hands out a reference, so the board keeps only an address and must never delete the
// node.
RedDotNode* ArenaMissionFlowItem::BadgeNode() const { return &RedDotManager::arenaDailyMission(); }

void ArenaMissionFlowItem::Begin() {
    ArenaDailyMissionDialogCtrl::Show();
    End();
}

void ArenaRankFlowItem::RegisterMembers(eng::rt::ClassBuilder<ArenaRankFlowItem>& c) { (void)c; }

void ArenaRankFlowItem::Begin() {
    UIRoot::Forward("Rank", eng::Json{{"rankType", kArenaRankType}});
    End();
}

void ArenaRuleFlowItem::RegisterMembers(eng::rt::ClassBuilder<ArenaRuleFlowItem>& c) { (void)c; }

void ArenaRuleFlowItem::Begin() {
    ArenaRuleDialogCtrl::Show();
    End();
}

void ArenaShopFlowItem::RegisterMembers(eng::rt::ClassBuilder<ArenaShopFlowItem>& c) { (void)c; }

void ArenaShopFlowItem::Begin() {
    UIRoot::Forward("Shop", eng::Json{{"shopId", kShopId}});
    End();
}

void ArenaBattleRecordFlowItem::RegisterMembers(eng::rt::ClassBuilder<ArenaBattleRecordFlowItem>& c) { (void)c; }

RedDotNode* ArenaBattleRecordFlowItem::BadgeNode() const { return &RedDotManager::arenaBattleRecord(); }

void ArenaBattleRecordFlowItem::Begin() {
    ArenaBattleRecordNode& node = RedDotManager::arenaBattleRecord();
    if (node.flag()) node.CloseRedDot();
    ArenaBattleRecordDialogCtrl::Show();
    End();
}

// ---------------------------------------------------------------- positions

void ArenaPositionFlowItem::RegisterMembers(eng::rt::ClassBuilder<ArenaPositionFlowItem>& c) { (void)c; }

// A tag "box_12" gives 12. With "box_0" the number parses but fails the range test, and with "box"
// there is no mark; both reach the shared error below, as does a missing unit.
std::optional<int> ArenaPositionFlowItem::PosIndex() const {
    const std::string tag = unit() ? unit()->ItemId() : std::string();
    const size_t mark = tag.find('_');
    if (mark != std::string::npos) {
        // Text that is no number makes the parse throw; swallowing it here leads to the same
        // logged "none" as the other bad tags.
        try {
            const int32_t pos = eng::cs::parse_int32(tag.substr(mark + 1));
            if (pos >= 1) return pos;
        } catch (const std::exception&) {
        }
    }
    eng::log::error("arena map object: the unit tag \"" + tag + "\" names no position");
    return std::nullopt;
}

// The old entry is dropped first, so a failed lookup cannot leave a stale one behind. Positions
// count from 1: in a list of seven, position 7 reads index 6 and position 8 hides the object. The
// cast to an unsigned size relies on PosIndex never returning less than 1.
bool ArenaPositionFlowItem::TakeEntry() {
    arenaPlayerData.reset();
    auto module = arena_ui::Module();
    const std::optional<int> pos = PosIndex();
    if (module && pos && static_cast<size_t>(*pos) <= module->ArenaPlayerInfoList().size())
        arenaPlayerData = module->ArenaPlayerInfoList()[static_cast<size_t>(*pos) - 1];
    if (gameObject) gameObject->set_active(arenaPlayerData != nullptr);
    return arenaPlayerData != nullptr;
}

void ArenaAwardBoxFlowItem::RegisterMembers(eng::rt::ClassBuilder<ArenaAwardBoxFlowItem>& c) { (void)c; }

// A smaller number is a better rank, and the comparison is with the local player's best rank, not
// the current one. With a best of 80, an entry at 50 passes and one at 80 does not.
bool ArenaAwardBoxFlowItem::Condition() const {
    auto module = arena_ui::Module();
    const std::shared_ptr<ArenaPlayerData> local = module ? module->LocalArenaPlayerData() : nullptr;
    return arenaPlayerData && local && !arenaPlayerData->IsLocalPlayer() &&
           arenaPlayerData->CurRankNum() < local->HighestRankNum();
}

// TakeEntry must run first because Condition reads the entry it stores. It shows the object for
// any entry found, and the second step narrows that to entries that meet the condition.
void ArenaAwardBoxFlowItem::OnInit() {
    TakeEntry();
    if (gameObject) gameObject->set_active(Condition());
}

void ArenaAwardBoxFlowItem::OnShown() { set_content(ArenaObjectPictureContent(gameObject, "arena award box")); }

void ArenaAwardBoxFlowItem::Begin() {
    // Tested again at the tap because the local record is read anew from the module, while the
    // entry is still the one taken at init.
    if (Condition()) ArenaBoxAwardPreviewDialogCtrl::Show(arenaPlayerData);
    End();
}

void ArenaRankNumFlowItem::RegisterMembers(eng::rt::ClassBuilder<ArenaRankNumFlowItem>& c) { (void)c; }

// Keyed by the map id as text, the form in which OnShown looks it up; a new map needs a row here
// to get coloured digits.
ArenaRankNumFlowItem::ArenaRankNumFlowItem()
    : mapRankNumColorDic{{"1002", "#dde56d"}, {"1003", "#97e9f3"}, {"1004", "#a8f3d1"},
                         {"1005", "#dde56d"}, {"1006", "#ff691f"}, {"1007", "#ff691f"}} {}

// The result can be ignored: OnShown checks the stored entry itself.
void ArenaRankNumFlowItem::OnInit() { TakeEntry(); }

void ArenaRankNumFlowItem::OnShown() {
    if (!arenaPlayerData || !gameObject) return;
    wrapper = UIWrapper::UIWrapper_ArenaRankNumMapItem::BindValue(*gameObject);
    // The plate is its own content, unlike the boards, which hand over the script on their
    // picture. This needs the plate to be owned by a shared_ptr.
    set_content(std::static_pointer_cast<UIBase>(shared_from_this()));
    const std::string digits = std::to_string(arenaPlayerData->CurRankNum());
    const size_t length = digits.size();
    const eng::Ref<eng::Image> images[] = {wrapper->Image_Thousand, wrapper->Image_Hundred, wrapper->Image_Ten,
                                           wrapper->Image_One, wrapper->Image_Plus};
    // Rank 87 hides the plus, thousand and hundred images, while 12345 shows them all and reads
    // 2345 with the plus. The ones image is not switched, since a number has at least one digit.
    arena_ui::SetShown(wrapper->Image_Plus, length > 4);
    arena_ui::SetShown(wrapper->Image_Thousand, length > 3);
    arena_ui::SetShown(wrapper->Image_Hundred, length > 2);
    arena_ui::SetShown(wrapper->Image_Ten, length > 1);
    // A map without a colour row leaves the digits white.
    eng::Color color{1, 1, 1, 1};
    const std::string mapId = TilemapDialog::Current_Map_ID().value_or("");
    auto row = mapRankNumColorDic.find(mapId);
    std::optional<eng::Color> parsed = row != mapRankNumColorDic.end() ? eng::parse_html_color(row->second) : std::nullopt;
    if (parsed) color = *parsed;
    else eng::log::warning("arena rank plate: no digit colour for the map \"" + mapId + "\", white");
    // The plus is in the list too, so it takes the same tint as the digits.
    for (const auto& image : images)
        if (image) image->set_color(color);
    // The digits counted from the right: the plate shows the last four.
    auto put = [&](const eng::Ref<eng::Image>& image, size_t fromRight) {
        // The length test keeps the unsigned index from wrapping below zero. For rank 305 the tens
        // place reads index 1, "0", and the thousands place is skipped. The digit itself is the
        // sprite's name in the atlas.
        if (image && length >= fromRight)
            ZRResourcesHelper::LoadSpriteToImage(image.get(), kAtlas, std::string(1, digits[length - fromRight]));
    };
    put(wrapper->Image_Thousand, 4);
    put(wrapper->Image_Hundred, 3);
    put(wrapper->Image_Ten, 2);
    put(wrapper->Image_One, 1);
}

// ---------------------------------------------------------------- portal and exit

void ArenaPortalFlowItem::RegisterMembers(eng::rt::ClassBuilder<ArenaPortalFlowItem>& c) { (void)c; }

void ArenaPortalFlowItem::OnShown() {
    if (gameObject) gameObject->set_active(true);
    set_content(ArenaObjectPictureContent(gameObject, "arena portal"));
}

void ArenaPortalFlowItem::Begin() {
    // The second argument is what sets this apart from the exit's reload, which passes false
    // there.
    if (auto module = arena_ui::Module()) module->GetAllArenaData({}, true, false);
    End();
}

void ArenaExitFlowItem::RegisterMembers(eng::rt::ClassBuilder<ArenaExitFlowItem>& c) { (void)c; }

void ArenaExitFlowItem::OnInit() {
    if (!gameObject) return;
    gameObject->set_active(true);
    // The exit loads its picture under its own transform instead of finding one in the template,
    // so its content is set at init and it needs no show hook.
    eng::Ref<eng::SceneObject> sprite = LogicUtils::LoadContent(kPortalSprite, *transform);
    // Content left by an earlier init is disposed before the new sprite's script takes its place.
    if (UIBase* former = content()) former->Dispose();
    if (!sprite) {
        eng::log::error(std::string("arena exit: no sprite ") + kPortalSprite);
        return;
    }
    auto shown = HotGameObjectExt::RequireHotComponent<UIBase>(*sprite);
    set_content(shown);
    // Drawn behind the rest of the unit.
    sprite->transform().set_as_first_sibling();
}

void ArenaExitFlowItem::Begin() {
    auto module = arena_ui::Module();
    // Without a module neither branch runs and the flow just ends.
    if (module && module->IsPlayerListContainLocalPlayer()) UIRoot::Return();
    else if (module) module->GetAllArenaData({}, false, false);
    End();
}
