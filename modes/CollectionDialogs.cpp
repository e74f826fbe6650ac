/*
 * Fills a scrolling book with one entry for each valid pass the server reports for an era. OnShown
 * sends the era's map ids, and the reply goes to Layout, which filters and sorts the passes and
 * hands them one by one to CreateItem. The counter showing_ ties the asynchronous steps, the reply
 * and the stamp animation, to the showing that began them; OnShown and OnHide both raise it. With
 * isPass set the close button is off from OnShown until the new stamp has landed, so a path that
 * strikes no stamp has to turn it on again.
 */
#include "modes/CollectionDialogs.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <exception>
#include <limits>
#include <map>
#include <optional>

#include "cards/CardModule.h"
#include "data/ConfigTables.h"
#include "data/ZRResourcesHelper.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/tween/ease.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/widgets.h"
#include "framework/Modules.h"
#include "framework/ZRUtilTime.h"
#include "net/RpcClient.h"
#include "player/PlayerModel.h"
#include "player/PlayerModule.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "ui/bindings/UIWrapperBinding.h"
#include "ui/bindings/generated/Carnet.h"
#include "ui/widgets/UILabel.h"

namespace {

// The registered module, or none outside a session.
template <class T>
std::shared_ptr<T> CarnetModuleOrNone() {
    // An exception from Get becomes null, so callers test a pointer and the page still opens
    // without the module's data.
    try {
        return Modules::Get<T>();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The slots of line numbers 1 to 4.
constexpr eng::Vec3 kCarnetLinePositions[CarnetDialog::kLineSlots] = {
    {44, -115, 0}, {294, -109, 0}, {55, -397, 0}, {288, -397, 0}};
// Runs parallel to kCarnetLinePositions: the same index describes the same slot, so the two tables
// must change together.
constexpr eng::Vec3 kCarnetLineRotations[CarnetDialog::kLineSlots] = {
    {0, 0, -34}, {0, 0, 29}, {0, 0, 206}, {0, 0, 151}};
// A line numbered 1 or 2 is drawn mirrored.
constexpr eng::Vec3 kCarnetFirstLineMirror{-1, 1, 2};
// Both mirrors flip x; they differ only in the z scale.
constexpr eng::Vec3 kCarnetSecondLineMirror{-1, 1, 1};

// The era's rows, in table order.
std::vector<std::shared_ptr<const config_t_territory_info>> CarnetEraRows(int era) {
    auto cards = CarnetModuleOrNone<CardModule>();
    if (!cards || !cards->cache_t_territory_info()) return {};
    return cards->cache_t_territory_info()->FindAll([era](const config_t_territory_info& r) { return r.era == era; });
}

// Null for an id outside the given rows. Layout uses that to drop maps of other eras.
std::shared_ptr<const config_t_territory_info> CarnetEraRow(
    const std::vector<std::shared_ptr<const config_t_territory_info>>& rows, int id) {
    for (const auto& row : rows)
        if (row->id == id) return row;
    return nullptr;
}

// An integer field of a reply element; none for anything else.
std::optional<int64_t> CarnetInteger(const eng::Json& element, const char* key) {
    const auto it = element.find(key);
    // A number sent as a string, or one with a fraction, counts as missing rather than being
    // converted.
    if (it == element.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int64_t>();
}

// A label that is gone is skipped silently. The stamp animation depends on this, since it may
// finish after its entry was destroyed.
void CarnetSetLabel(const Hot<UILabel>& label, const std::string& text) {
    if (auto l = label.lock(); l && !IsNone(l)) l->set_content(text);
}

}  // namespace

// The numbers are the positions of the arguments the dialog is shown with, so they must keep the
// order era, map, pass flag.
void CarnetDialog::RegisterMembers(eng::rt::ClassBuilder<CarnetDialog>&) {
    UIParamAttribute::Mark(0, &CarnetDialog::bigmapId, "bigmapId");
    UIParamAttribute::Mark(1, &CarnetDialog::mapId, "mapId");
    UIParamAttribute::Mark(2, &CarnetDialog::isPass, "isPass");
}

void CarnetDialog::OnInit() {
    linePosition.assign(std::begin(kCarnetLinePositions), std::end(kCarnetLinePositions));
    lineRotation.assign(std::begin(kCarnetLineRotations), std::end(kCarnetLineRotations));
    eng::guarded("CarnetDialog", [&] { wrapper = UIWrapper::UIWrapper_CarnetDialog::CreateWrapper(transform.get()); });
    // The wrapper stays null when its creation fails; the later methods test for that, and the
    // dialog then shows no entries.
    if (!wrapper) return;
    set_content(wrapper->gameObject.get());
    auto* close = wrapper->GO_BtnHide ? wrapper->GO_BtnHide->get<eng::Button>() : nullptr;
    if (!close) {
        eng::log::warning("CarnetDialog: GO_BtnHide has no button");
        return;
    }
    // The listener holds the dialog weakly, because a strong pointer inside the dialog's own
    // button would keep the dialog alive.
    std::weak_ptr<CarnetDialog> weak = std::static_pointer_cast<CarnetDialog>(shared_from_this());
    close->on_click.add_listener([weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->Hide();
    });
}

void CarnetDialog::SetCloseEnabled(bool enabled) {
    if (!wrapper || !wrapper->GO_BtnHide) return;
    if (auto* close = wrapper->GO_BtnHide->get<eng::Button>()) close->set_enabled(enabled);
}

void CarnetDialog::OnShown() {
    // This showing's number is copied into the reply handlers. If the dialog is shown (1), hidden
    // (2) and shown again (3), a reply to the first request still carries 1, no longer matches 3
    // and is dropped.
    const int showing = ++showing_;
    // Shown again while shown: the page is built anew, not added to.
    ClearItems();
    GuidanceSystemManager::Instance().ShowGuidance(kGuidance);
    // A pass of an earlier showing may have left it disabled.
    SetCloseEnabled(true);
    if (isPass) SetCloseEnabled(false);
    if (wrapper) {
        auto player = CarnetModuleOrNone<PlayerModule>();
        CarnetSetLabel(wrapper->Text, player && player->data ? player->data->player_nickname : std::string());
    }
    // Without the card module the list is empty, and the request is sent all the same.
    eng::Json ids = eng::Json::array();
    for (const auto& row : CarnetEraRows(bigmapId)) ids.push_back(row->id);
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) {
        eng::log::error("CarnetDialog: no server connection");
        SetCloseEnabled(true);
        return;
    }
    std::weak_ptr<CarnetDialog> weak = std::static_pointer_cast<CarnetDialog>(shared_from_this());
    // Only the reply to this showing, while it lasts.
    auto current = [weak, showing]() -> std::shared_ptr<CarnetDialog> {
        auto self = weak.lock();
        if (!self || IsNone(self) || !self->shown() || self->showing_ != showing) return nullptr;
        return self;
    };
    rpc->RpcWait(
        kOpenCmd, {{"map_id", ids}}, ZRCallBackobject([current](const eng::Json& reply) {
            auto self = current();
            if (!self) return;
            const auto rst = reply.is_object() ? reply.find("rst") : reply.end();
            if (!reply.is_object() || rst == reply.end() || !rst->is_array()) {
                eng::log::error("rst is err");
                // No entry will be built from this reply, so a close button waiting for a stamp is
                // released here.
                self->SetCloseEnabled(true);
                return;
            }
            self->Layout(*rst);
        }),
        ZRCallBackString([current](const std::string& error) {
            eng::log::error("rst is err");
            eng::log::error(error);
            if (auto self = current()) self->SetCloseEnabled(true);
        }));
}

void CarnetDialog::Layout(const eng::Json& rst) {
    const auto rows = CarnetEraRows(bigmapId);
    std::vector<int> maps;
    // Each map's pass times in the reply's order; a map keeps its own time
    // whatever order the maps are drawn in.
    std::map<int, std::deque<int64_t>> times;
    for (const auto& element : rst) {
        if (!element.is_object()) {
            eng::log::warning("CarnetDialog: a pass that is no map: " + element.dump());
            continue;
        }
        const auto flag = element.find("flagState");
        // The flag must be the string "1"; a numeric 1 is passed over, without a warning.
        if (flag == element.end() || !flag->is_string() || flag->get<std::string>() != "1") continue;
        const auto id = CarnetInteger(element, "mapId");
        const auto time = CarnetInteger(element, "occupy_time");
        // The range is checked before the casts to int below, which could otherwise turn a huge id
        // into that of another map.
        if (!id || !time || *id < std::numeric_limits<int>::min() || *id > std::numeric_limits<int>::max()) {
            eng::log::warning("CarnetDialog: a pass without an integer mapId and occupy_time: " + element.dump());
            continue;
        }
        // Every id that gets past this line has a row, which is why the drawing loop below uses
        // its row without a null test.
        if (!CarnetEraRow(rows, static_cast<int>(*id))) continue;
        maps.push_back(static_cast<int>(*id));
        // Each push to maps is matched by one push here, so the drawing loop never takes from an
        // empty queue. For passes (map 5, time 10), (3, 20), (5, 30) the sorted maps are 3, 5, 5
        // and they take the times 20, 10, 30.
        times[static_cast<int>(*id)].push_back(*time);
    }
    if (wrapper && wrapper->GO_bg)
        ZRResourcesHelper::LoadSpriteToImage(wrapper->GO_bg->get<eng::Image>(), kAtlas, kBackground);
    // Stays false when the map just passed is not among the accepted passes, for instance because
    // its entry was malformed.
    bool struck = false;
    if (!maps.empty()) {
        SortMaps(maps);
        for (const int map : maps) {
            const auto row = CarnetEraRow(rows, map);
            const bool newPass = isPass && map == mapId;
            struck = struck || newPass;
            std::deque<int64_t>& own = times[map];
            const int64_t time = own.front();
            own.pop_front();
            CreateItem(row->name, row->icon, row->icon_position, newPass, TimeText(time), row->line1, row->line2);
        }
    }
    // No stamp to wait for.
    if (!struck) SetCloseEnabled(true);
}

void CarnetDialog::SortMaps(std::vector<int>& maps) {
    std::sort(maps.begin(), maps.end());
    // The rotation brings the last element to the front and keeps the others in order: 3, 40, 195
    // becomes 195, 3, 40, while 3, 195, 200 stays as it is because 195 is not the largest.
    if (!maps.empty() && maps.back() == kFrontMap) std::rotate(maps.begin(), maps.end() - 1, maps.end());
}

std::string CarnetDialog::TimeText(int64_t seconds) {
    return ZRUtilTime::TimeMan(ZRUtilTime::GetTimeZone(), seconds, ZRUtilTime::kDefaultPattern).substr(0, kTimeLength);
}

void CarnetDialog::PlaceLine(const eng::Ref<eng::Image>& image, int line, bool first) {
    // Line number 0 means that the entry has no such line; its image is left untouched.
    if (line == 0 || !image) return;
    if (line < 1 || line > kLineSlots || static_cast<size_t>(line) > linePosition.size() ||
        static_cast<size_t>(line) > lineRotation.size()) {
        eng::log::warning(fmt::format("CarnetDialog: line number {} has no slot; no line drawn", line));
        return;
    }
    eng::SceneObject& go = image->owner();
    go.set_active(true);
    const eng::Vec3 position = linePosition[static_cast<size_t>(line - 1)];
    if (auto* rect = go.get<eng::LayoutRect>()) rect->set_anchored_position({position.x, position.y});
    go.transform().set_local_rotation(eng::quat_from_euler(lineRotation[static_cast<size_t>(line - 1)]));
    if (line == 1 || line == 2) go.transform().set_local_scale(first ? kCarnetFirstLineMirror : kCarnetSecondLineMirror);
}

void CarnetDialog::CreateItem(const std::string& mapName, const std::string& icon, int icon_pos, bool isPass,
                              const std::string& time, int line1, int line2) {
    if (!wrapper || !wrapper->GO_Content) return;
    std::shared_ptr<UIWrapper::UIWrapper_CarnetItem> item;
    eng::guarded("CarnetDialog", [&] { item = UIWrapper::UIWrapper_CarnetItem::CreateWrapper(&wrapper->GO_Content->transform()); });
    if (!item || !item->gameObject) return;
    // Recorded before it is filled in, so that ClearItems destroys the entry whatever happens
    // further down.
    items.push_back(item->gameObject);
    CarnetSetLabel(item->name, mapName);
    if (item->Image_yz) ZRResourcesHelper::LoadSpriteToImage(item->Image_yz.get(), kAtlas, icon);
    if (icon_pos == kStampBelow && item->GO_yz) {
        eng::Transform& t = item->GO_yz->transform();
        // The offset is added to the template's own position: with the default offset a stamp at y
        // 100 moves to y -80.
        t.set_local_position(t.local_position() + iconImageOffset);
    }
    PlaceLine(item->Image_line1, line1, true);
    PlaceLine(item->Image_line2, line2, false);
    // An older pass shows its date at once; a new one gets it only when the stamp has landed.
    if (!isPass) {
        CarnetSetLabel(item->date, time);
        return;
    }
    // Scrolls to the right-hand end, so that the new stamp is struck in view when its entry is the
    // last one.
    if (wrapper->GO_ScrollView)
        if (auto* scroll = wrapper->GO_ScrollView->get<eng::ScrollRect>()) scroll->set_horizontal_normalized_position(1);
    // Without a stamp image there is no animation to finish, so the date and the close button are
    // dealt with here.
    if (!item->Image_yz) {
        CarnetSetLabel(item->date, time);
        SetCloseEnabled(true);
        return;
    }
    eng::Transform& stamp = item->Image_yz->owner().transform();
    // The stamp starts at five times its size and drops to normal size within half a second.
    stamp.set_local_scale({kStampScale, kStampScale, kStampScale});
    std::weak_ptr<CarnetDialog> weak = std::static_pointer_cast<CarnetDialog>(shared_from_this());
    const Hot<UILabel> date = item->date;
    const int showing = showing_;
    eng::tween::scale(stamp, {1, 1, 1}, kStampSeconds)
        ->set_ease(eng::tween::Ease::OutBounce)
        .on_complete([weak, date, time, showing] {
            CarnetSetLabel(date, time);
            auto self = weak.lock();
            // The date above may be set regardless, as it belongs to this entry, but the button is
            // shared: an animation left over from an earlier showing must not enable it while a
            // newer stamp is still falling.
            if (self && !IsNone(self) && self->showing_ == showing) self->SetCloseEnabled(true);
        });
}

void CarnetDialog::ClearItems() {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (*it && !(*it)->destroyed()) eng::destroy_now(**it);
    items.clear();
}

void CarnetDialog::OnHide() {
    // Raised before the entries go, so that a reply or animation still under way no longer
    // matches.
    ++showing_;
    ClearItems();
    SetCloseEnabled(true);
}
