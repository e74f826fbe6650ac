/*
 * Shows a triggered camp skill as an icon whose picture and rarity sprite both follow from the
 * triggered level, and describes it in a panel on a tap. The panel is looked up through a weak
 * slot: the first tap creates and measures it, later taps refill the one still open. Its
 * measurements must be taken before the first fill, because each fill computes the height from
 * them.
 */
#include "battle/view/CampItem.h"

#include "data/CampSkill.h"
#include "data/ZRResources.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "ui/alerts/AutoAnchor.h"
#include "ui/core/UIRoot.h"

namespace BattleLogic {

namespace {
// The reference is weak, so the slot does not keep a closed panel alive.
struct CampPanelSlot {
    std::weak_ptr<CampItemDescPanel> panel;
};
}  // namespace

void CampItem::RegisterMembers(eng::rt::ClassBuilder<CampItem>& c) {
    c.method("OnClick", &CampItem::OnClick);
    c.field("rimgIcon", &CampItem::rimgIcon);
    c.field("imgRarity", &CampItem::imgRarity);
}

std::shared_ptr<CampItem> CampItem::Show(eng::Transform* parent, std::shared_ptr<const CampSkill> campData) {
    auto item = ZRResources::inited() ? LogicUtils::AddHotChild<CampItem>(parent, kPath) : nullptr;
    if (!item) {
        eng::log::warning(std::string("no camp item template ") + kPath);
        return nullptr;
    }
    item->Init(std::move(campData));
    return item;
}

// An empty list gives an empty string. With three entries, level 1 gives the second, while level 3
// or -1 gives the third.
std::string CampItem::EntryAt(const std::vector<std::string>& list, int level, const char* what) {
    if (list.empty()) {
        eng::log::error(std::string("camp skill without ") + what);
        return {};
    }
    if (level < 0 || level >= static_cast<int>(list.size())) {
        eng::log::error(std::string("camp skill ") + what + " has no level " + std::to_string(level) + ", the last taken");
        return list.back();
    }
    return list[static_cast<size_t>(level)];
}

// Without data the item keeps the look of its template and gets no click listener. Each call that
// finds a button adds a listener, so an item is initialised once, as Show does.
void CampItem::Init(std::shared_ptr<const CampSkill> campData) {
    _campData = std::move(campData);
    if (!_campData) return;
    const int level = _campData->TriggeredLevel();
    if (rimgIcon)
        ZRResourcesHelper::LoadTextureToRawImage(rimgIcon.get(),
                                                 "SkillIcons/" + EntryAt(_campData->Img(), level, "Img") + ".png");
    // Levels count from 0 but the sprite names from 1, so level 0 loads campAddition_quality1.
    if (imgRarity)
        ZRResourcesHelper::LoadSpriteToImage(imgRarity.get(), "CommonAtlas",
                                             "campAddition_quality" + std::to_string(level + 1));
    if (gameObject)
        if (auto* button = gameObject->get<eng::Button>()) {
            // The listener holds the item weakly, so the button does not prolong its life and a
            // tap on a destroyed item is ignored.
            std::weak_ptr<HotBehaviour> weak = weak_from_this();
            button->on_click.add_listener([weak] {
                if (auto self = std::static_pointer_cast<CampItem>(weak.lock()); self && !IsNone(self)) self->OnClick();
            });
        }
}

void CampItem::OnClick() {
    if (_campData && gameObject) CampItemDescPanel::Show(gameObject->name(), *gameObject, _campData);
}

void CampItemDescPanel::RegisterMembers(eng::rt::ClassBuilder<CampItemDescPanel>& c) {
    c.field("txtName", &CampItemDescPanel::txtName);
    c.field("txtDesc", &CampItemDescPanel::txtDesc);
}

// A destroyed panel can still be held by someone, so a successful lock is not enough and IsNone is
// asked too.
std::shared_ptr<CampItemDescPanel> CampItemDescPanel::instance() {
    auto panel = eng::reset_static<CampPanelSlot>().panel.lock();
    return panel && !IsNone(panel) ? panel : nullptr;
}

std::shared_ptr<CampItemDescPanel> CampItemDescPanel::Show(const std::string& trigger, eng::SceneObject& parent,
                                                           const std::shared_ptr<const CampSkill>& campData) {
    auto panel = instance();
    if (!panel) {
        panel = ZRResources::inited() ? LogicUtils::AddHotChild<CampItemDescPanel>(UIRootCtrl::DefaultPanel(), kPath)
                                      : nullptr;
        if (!panel) return nullptr;
        eng::reset_static<CampPanelSlot>().panel = panel;
        panel->TriggerName = trigger;
        // Panel height and text height are taken while the template text is still in place. They
        // are the base for every later Fill, which keeps repeated fills from adding up.
        if (auto* rect = panel->gameObject->get<eng::LayoutRect>()) panel->_orgRecVec2 = rect->size_delta();
        if (panel->txtDesc) panel->_orgTxtHeight = panel->txtDesc->preferred_height();
    }
    if (campData) panel->Fill(parent, *campData);
    return panel;
}

void CampItemDescPanel::Fill(eng::SceneObject& parent, const CampSkill& campData) {
    if (!gameObject) return;
    // The panel becomes the last sibling so that it is drawn over the others under its parent.
    gameObject->transform().set_as_last_sibling();
    if (txtName) txtName->set_text(campData.Name());
    const int level = campData.TriggeredLevel();
    if (txtDesc)
        txtDesc->set_text("<color=green>" + CampItem::EntryAt(campData.AffectDesc(), level, "AffectDesc") + "</color>\n");
    auto* rect = gameObject->get<eng::LayoutRect>();
    if (!rect) return;
    // Only the text's growth is added to the original height: a 200 high panel whose text goes
    // from 40 to 100 becomes 260, and a shorter text shrinks it.
    const float grown = txtDesc ? txtDesc->preferred_height() - _orgTxtHeight : 0;
    rect->set_size_delta({rect->size_delta().x, _orgRecVec2.y + grown});
    AutoAnchor::SetAutoAnchor(parent.get<eng::LayoutRect>(), rect, UGUISide::Bottom);
}

}  // namespace BattleLogic
