/*
 * Gives the map editor's widgets their behaviour: state-coloured buttons, the dialog frame, popup
 * menus and a paged grid. The buttons subscribe to their state controller in OnCreate and then
 * apply its present state by hand. A TopMenu entry opens a Menu built from its item data, and a
 * click on an entry of that menu hides it. Frame expresses unapplied changes through the enabled
 * state of its apply button. CommonGrid spreads a long list over groups and converts between slots
 * and whole-list indexes, so its item events carry whole-list indexes.
 */
#include "tools/editor/EditMapWidgets.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/ui/camera.h"
#include "fmt/format.h"
#include "framework/HotGameObjectExt.h"
#include "ui/bindings/generated/EditMap.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

namespace EditMap {

const eng::Color Button::ENABLE{1, 1, 1, 1};
// A half transparent grey: 200 / 255 is about 0.78 per colour channel, 128 / 255 about 0.5 alpha.
const eng::Color Button::DISABLE{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};

void Button::RegisterMembers(eng::rt::ClassBuilder<Button>&) {}

void Button::OnCreate() {
    // Set before the base OnCreate, so that the base setup already finds the type.
    type = ButtonType::Button;
    UIButton::OnCreate();
    if (gameObject) {
        image = HotGameObjectExt::GetHotComponentInChildren<UIImage>(*gameObject, true);
        label = HotGameObjectExt::GetHotComponentInChildren<UILabel>(*gameObject, true);
    }
    controller().onValueChanged.AddListener(ENG_METHOD(this, Button::Tint));
    // The listener hears later changes, not the state the button starts in. The image has to be
    // found before this call, since Tint does nothing without one.
    Tint(controller().selectedValue());
}

// States other than up and disabled keep the present colour.
void Button::Tint(const std::string& state) {
    UIImage* picture = image.get();
    if (!picture) return;
    if (state == BTN_STATE_UP) picture->set_color(ENABLE);
    else if (state == BTN_STATE_DISABLE) picture->set_color(DISABLE);
}

void RadioButton::RegisterMembers(eng::rt::ClassBuilder<RadioButton>& c) {
    c.field("selected_GO", &RadioButton::selected_GO);
}

void RadioButton::OnCreate() {
    type = ButtonType::RadioButton;
    UIButton::OnCreate();
    controller().onValueChanged.AddListener(ENG_METHOD(this, RadioButton::Mark));
    // Here a state other than down hides the mark, while Mark would leave it as the template has
    // it.
    UIUtils::SetShown(selected_GO, controller().selectedValue() == BTN_STATE_DOWN);
}

// Other states do not touch the mark, so a selected button keeps it when it is disabled.
void RadioButton::Mark(const std::string& state) {
    if (state == BTN_STATE_UP) UIUtils::SetShown(selected_GO, false);
    else if (state == BTN_STATE_DOWN) UIUtils::SetShown(selected_GO, true);
}

const eng::Color MenuItem::LABEL_GREY{0.5f, 0.5f, 0.5f, 1};
const eng::Color MenuItem::LABEL_BLACK{0, 0, 0, 1};

void MenuItem::RegisterMembers(eng::rt::ClassBuilder<MenuItem>& c) { c.field("over_GO", &MenuItem::over_GO); }

void MenuItem::OnCreate() {
    UIButton::OnCreate();
    if (gameObject) label = HotGameObjectExt::GetHotComponentInChildren<UILabel>(*gameObject, true);
    controller().onValueChanged.AddListener(ENG_METHOD(this, MenuItem::Follow));
    Follow(controller().selectedValue());
}

// Covers all states, unlike Tint: the text is black unless disabled, and the highlight stays on
// when a hovered entry is pressed.
void MenuItem::Follow(const std::string& state) {
    if (UILabel* text = label.get()) text->set_color(state == BTN_STATE_DISABLE ? LABEL_GREY : LABEL_BLACK);
    UIUtils::SetShown(over_GO, state == BTN_STATE_OVER || state == BTN_STATE_DOWN);
}

void Frame::RegisterMembers(eng::rt::ClassBuilder<Frame>&) {}

void Frame::Find() {
    // Before the object exists the search is not counted as done, so a later call can still
    // succeed. After one real search, buttons that were not found stay null.
    if (_found || !gameObject || !transform) return;
    _found = true;
    // Found by type, not by name as the other three are, so adding another UIButton to the
    // template can change which one is taken.
    _closeBtn = HotGameObjectExt::GetHotComponentInChildren<UIButton>(*gameObject, true);
    // Null when the child is absent or carries no Button; the users of these buttons test for
    // that.
    auto named = [this](const char* name) -> Hot<Button> {
        eng::Transform* child = transform->find(name);
        return child ? HotGameObjectExt::GetHotComponent<Button>(child->owner()) : nullptr;
    };
    _confirmBtn = named("confirmBtn");
    _cancelBtn = named("cancelBtn");
    _applyBtn = named("applyBtn");
}

void Frame::OnCreate() {
    Find();
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    auto apply = [self] {
        if (auto frame = std::dynamic_pointer_cast<Frame>(self.lock())) frame->Apply();
    };
    if (Button* b = applyBtn()) b->onClick().add_listener(apply);
    if (Button* b = confirmBtn()) b->onClick().add_listener(apply);
    // A new frame starts with nothing to apply; SetDirty enables the button on the first change.
    Apply();
}

void Frame::SetDirty() {
    if (Button* b = applyBtn()) b->set_enable(true);
}

// Stores no values itself: the dialogs attach their own listeners to the same buttons for that.
void Frame::Apply() {
    if (Button* b = applyBtn()) b->set_enable(false);
}

// Gives null, after logging, when there is no UI root or the template cannot be created, so
// callers must test the result.
std::shared_ptr<Menu> Menu::CreateMenu(float x, float y) {
    auto root = UIRoot::Instance();
    if (!root || !root->transform) {
        eng::log::error("EditMap.Menu: no UI root");
        return nullptr;
    }
    std::shared_ptr<Menu> menu;
    try {
        menu = UIUtils::CreateUIElement<Menu>(root->transform.get(), UIWrapper::UIWrapper_Menu::PATH);
    } catch (const eng::Exception& e) {
        eng::log::error("EditMap.Menu: " + e.full_text());
        return nullptr;
    }
    // The menu is shown while still empty; the caller adds the entries afterwards, as
    // TopMenu::CreateMenu does.
    UIUtils::ShowPopup(menu, eng::Vec2{x, y});
    return menu;
}

void Menu::DropItemTemplate(UIGrid& grid, std::vector<Hot<UIBase>>& items) {
    const eng::SceneObject* tpl = grid.resource.get();
    if (!tpl) return;
    // Takes the template out of the list but leaves its object alone, as the grid still needs it
    // to make new entries.
    std::erase_if(items, [tpl](const Hot<UIBase>& h) {
        UIBase* item = h.get();
        return item && item->gameObject.get() == tpl;
    });
}

namespace {

// A new entry of a menu grid, shown even when its template is a hidden child.
std::shared_ptr<MenuItem> EditMapNewMenuItem(UIGrid& grid, const char* owner) {
    auto item = std::dynamic_pointer_cast<MenuItem>(grid.Add());
    if (!item) {
        eng::log::error(std::string(owner) + ": the item template is no EditMap.MenuItem");
        return nullptr;
    }
    if (item->gameObject) item->gameObject->set_active(true);
    return item;
}

}  // namespace

void Menu::OnCreate() {
    UIGrid::OnCreate();
    // Has to follow the base OnCreate, because the template may be among the items the base has
    // collected.
    DropItemTemplate(*this, items);
}

void TopMenu::OnCreate() {
    UIGrid::OnCreate();
    Menu::DropItemTemplate(*this, items);
}

std::shared_ptr<MenuItem> Menu::AddItem(const std::string& title, bool enable, std::function<void()> onClick) {
    auto item = EditMapNewMenuItem(*this, "EditMap.Menu");
    if (!item) return nullptr;
    item->set_title(title);
    item->set_enable(enable);
    // The caller's action is attached before the listener that hides the menu. That second one is
    // added even without an action, so such an entry still closes the menu.
    if (onClick) item->onClick().add_listener(std::move(onClick));
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    item->onClick().add_listener([self] {
        auto menu = std::dynamic_pointer_cast<Menu>(self.lock());
        if (menu && !IsNone(menu)) UIUtils::HidePopup(menu);
    });
    return item;
}

std::shared_ptr<MenuItem> TopMenu::AddMenu(const std::string& title, std::vector<MenuItemData> items) {
    auto item = EditMapNewMenuItem(*this, "EditMap.TopMenu");
    if (!item) return nullptr;
    item->set_title(title);
    item->set_enable(true);
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    // The listener is stored in the item itself; a shared pointer in it would make the item keep
    // itself alive.
    std::weak_ptr<MenuItem> weakItem = item;
    // The entries are kept in the listener and their checks run in CreateMenu, so enabled states
    // are worked out anew at each opening.
    item->onClick().add_listener([self, weakItem, items = std::move(items)] {
        auto bar = std::dynamic_pointer_cast<TopMenu>(self.lock());
        auto at = weakItem.lock();
        if (bar && at && !IsNone(bar)) bar->CreateMenu(*at, items);
    });
    return item;
}

std::shared_ptr<MenuItem> TopMenu::AddItem(const MenuItemData& data) {
    auto item = EditMapNewMenuItem(*this, "EditMap.TopMenu");
    if (!item) return nullptr;
    item->set_title(data.title);
    // An entry placed directly in the bar is checked once, here; later changes of the condition do
    // not reach it. Without a check it is enabled.
    item->set_enable(!data.check || data.check());
    if (data.onClick) item->onClick().add_listener(data.onClick);
    return item;
}

std::shared_ptr<Menu> TopMenu::CreateMenu(MenuItem& item, const std::vector<MenuItemData>& items) {
    eng::Vec2 at{};
    if (item.transform) {
        const eng::Vec3 world = item.transform->position();
        auto ctrl = UIRootCtrl::inst();
        const eng::Camera* camera = ctrl && ctrl->defaultCamera ? ctrl->defaultCamera.get() : nullptr;
        // Without a camera the world position is used as the screen position.
        const eng::Vec3 screen = camera ? camera->world_to_screen_point(world) : world;
        at = {screen.x, screen.y};
        if (eng::LayoutRect* r = item.rectTransform()) {
            const eng::Rect own = r->rect();
            // Moves from the item's position to its rect's origin: a screen point of (300, 700)
            // and a rect starting at (-50, -20) put the menu at (250, 680).
            at.x += own.x;
            at.y += own.y;
        }
    }
    auto menu = Menu::CreateMenu(at.x, at.y);
    if (!menu) return nullptr;
    for (const MenuItemData& data : items) menu->AddItem(data.title, !data.check || data.check(), data.onClick);
    return menu;
}

void CommonGrid::RegisterMembers(eng::rt::ClassBuilder<CommonGrid>&) {}

namespace {

// The first UIGrid on a descendant of that name.
Hot<UIGrid> CommonGridPart(eng::Transform& t, const std::string& name) {
    // Depth first: a child's whole subtree is searched before its next sibling. A child with the
    // right name but no UIGrid does not end the search.
    for (int i = 0; i < t.child_count(); ++i) {
        eng::Transform& child = t.child(i);
        if (child.owner().name() == name)
            if (auto grid = HotGameObjectExt::GetHotComponent<UIGrid>(child.owner())) return grid;
        if (auto found = CommonGridPart(child, name); found.get()) return found;
    }
    return nullptr;
}

}  // namespace

void CommonGrid::Find() {
    if (_found || !transform) return;
    _found = true;
    indexes = CommonGridPart(*transform, "indexes");
    items = CommonGridPart(*transform, "items");
    // A grid without its parts stays empty; the dialog around it still works.
    if (!indexes.get() || !items.get()) eng::log::warning("EditMap.CommonGrid: the template lacks its indexes or items grid");
}

void CommonGrid::OnCreate() {
    Find();
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    auto with = [self](auto act) {
        return [self, act](int index, UIBase* item) {
            auto grid = std::dynamic_pointer_cast<CommonGrid>(self.lock());
            if (grid && !IsNone(grid)) act(*grid, index, item);
        };
    };
    if (UIGrid* pages = indexes.get()) {
        pages->itemRenderer.AddListener(with([](CommonGrid& g, int page, UIBase* button) {
            if (!button) return;
            // The last page ends at the last item. If PAGE_MAX_COUNT is 100 and the count 250,
            // page 2 starts at 200 and reads "0200 - 0249".
            const int first = page * PAGE_MAX_COUNT;
            button->set_title(fmt::format("{:04} - {:04}", first, std::min(first + PAGE_MAX_COUNT - 1, g.count - 1)));
        }));
        pages->onClick.AddListener(with([](CommonGrid& g, int page, UIBase* button) {
            // The group is switched, with its first slot selected, before the event goes out, so
            // listeners see the new state.
            g.ShowGroup(page, 0);
            g.onIndexClick.Call(page, button);
        }));
    }
    if (UIGrid* slots = items.get()) {
        slots->itemRenderer.AddListener(with([](CommonGrid& g, int slot, UIBase* item) {
            g.itemRenderer.Call(g._selectedGroup * PAGE_MAX_COUNT + slot, item);
        }));
        slots->onClick.AddListener(with([](CommonGrid& g, int slot, UIBase* item) {
            // Stored before the event for the same reason. Slot 5 of group 2 is index 205 with
            // groups of 100.
            g._selectedIndex = g._selectedGroup * PAGE_MAX_COUNT + slot;
            g.onItemClick.Call(g._selectedIndex, item);
        }));
    }
}

// The last group may be shorter: 250 items in groups of 100 leave 50 for group 2. The group must
// exist, or the result is zero or negative.
int CommonGrid::SlotsOf(int group) const { return std::min(PAGE_MAX_COUNT, count - group * PAGE_MAX_COUNT); }

void CommonGrid::ShowGroup(int group, int slot) {
    // Set before the slot grid gets its count, because the item renderer adds the group's offset
    // to the slot.
    _selectedGroup = group;
    _selectedIndex = group * PAGE_MAX_COUNT + slot;
    if (UIGrid* slots = items.get()) {
        slots->set_Count(SlotsOf(group));
        slots->SetSelectedIndex(slot);
    }
}

void CommonGrid::set_Count(int n) {
    // Lets a count be set before OnCreate has run; the search itself is done once.
    Find();
    count = std::max(n, 0);
    // Handled apart because the clamp below needs an upper bound of at least 0.
    if (count == 0) {
        _selectedIndex = 0;
        _selectedGroup = 0;
        if (UIGrid* pages = indexes.get()) pages->set_Count(0);
        if (UIGrid* slots = items.get()) slots->set_Count(0);
        return;
    }
    // The selection survives a new count where it can: with groups of 100, index 249 and a count
    // cut to 120 give 119, which is group 1, slot 19.
    _selectedIndex = std::clamp(_selectedIndex, 0, count - 1);
    const int group = _selectedIndex / PAGE_MAX_COUNT;
    if (UIGrid* pages = indexes.get()) {
        // Rounds up, so a partly filled group gets its page: with groups of 100, 250 items make 3
        // pages and 200 make 2.
        pages->set_Count((count + PAGE_MAX_COUNT - 1) / PAGE_MAX_COUNT);
        pages->SetSelectedIndex(group);
    }
    ShowGroup(group, _selectedIndex % PAGE_MAX_COUNT);
}

void CommonGrid::SetSelectedIndex(int index) {
    // An index outside the list keeps the present selection and group.
    if (index < 0 || index >= count) return;
    const int group = index / PAGE_MAX_COUNT;
    if (UIGrid* pages = indexes.get()) pages->SetSelectedIndex(group);
    ShowGroup(group, index % PAGE_MAX_COUNT);
}

void CommonGrid::RefreshItem(int index) {
    // Items of other groups are skipped: they have no slot now, and refreshing index %
    // PAGE_MAX_COUNT would hit an unrelated item of the shown group.
    if (index < 0 || index >= count || index / PAGE_MAX_COUNT != _selectedGroup) return;
    if (UIGrid* slots = items.get()) slots->RefreshItem(index % PAGE_MAX_COUNT);
}

}  // namespace EditMap
