/*
 * Lists, for each floor award entry, the awards that its floor range adds over the one before. The
 * dialog creates one row per entry and passes it a floor number, which the row uses as the id of
 * its configuration. The row follows that configuration to a tile rule, takes the rule's resource
 * pool, removes what the previous configuration also offers and shows the awards that remain. Each
 * row catches its own failures, so one bad configuration does not stop the others.
 */
#include "modes/endless_cave/EndlessCaveFloorAwardDialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/ui/rect.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "modes/endless_cave/EndlessCaveModule.h"
#include "player/AwardData.h"
#include "player/AwardResItemCtrl.h"
#include "ui/bindings/generated/EndlessCave.h"
#include "ui/core/UIUtils.h"

namespace {

constexpr int kFloorAwardLangTitle = 143;
constexpr int kFloorAwardLangTips = 144;
constexpr int kFloorAwardLangFloor = 139;
constexpr float kFloorAwardRowHeight = 380;
// The box's own resource, never listed.
constexpr const char* kFloorAwardSkippedRes = "70501";

// Throws when the row is missing, which OnBind of the award row catches. Lookups that may come
// back empty query the table directly instead.
ZRSqliteRowPtr FloorAwardRow(const char* table, const std::string& id) {
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne(table, "id", id);
    if (!row) throw eng::KeyNotFoundError(std::string(table) + " has no row " + id);
    return row;
}

// The resource ids of a floor configuration row's tile rule, in order.
std::vector<std::string> FloorAwardPool(const ZRSqliteRow& floorConfig) {
    const ZRSqliteRowPtr rule = FloorAwardRow("t_endless_cave_tile_rule", floorConfig["randomRuleId"]);
    return LogicUtils::Explode((*rule)["contentPool"], ",");
}

}  // namespace

std::shared_ptr<EndlessCaveFloorAwardDialogCtrl> EndlessCaveFloorAwardDialogCtrl::Show() {
    auto dialog = UIDialog::CreateDialog<EndlessCaveFloorAwardDialogCtrl>();
    if (!dialog) return nullptr;
    const eng::rt::Args none;
    UIUtils::ShowBlur(dialog, &none);
    return dialog;
}

void EndlessCaveFloorAwardDialogCtrl::OnCreate() {
    UIDialog::OnCreate();
    wrapper = UIWrapper::UIWrapper_EndlessCaveFloorAwardDialog::CreateWrapper(transform.get());
    set_content(wrapper->gameObject.get());
    if (wrapper->Text_TitleText) wrapper->Text_TitleText->set_text(LANG(kFloorAwardLangTitle));
    if (wrapper->Text_ClickTipsText) wrapper->Text_ClickTipsText->set_text(LANG(kFloorAwardLangTips));
}

void EndlessCaveFloorAwardDialogCtrl::OnBind() {
    if (!wrapper || !wrapper->GO_Container) return;
    for (const auto& entry : Modules::EndlessCaveModule()->FloorAwardDataList()) {
        // MAXFloor becomes the row's floorNum, and Fill looks up the floor configuration by that
        // number.
        auto row = EndlessCaveFloorAwardInfoCtrl::Show(&wrapper->GO_Container->transform(), entry->MAXFloor());
        if (auto* rect = row ? row->rectTransform() : nullptr) rect->set_size_delta({0, kFloorAwardRowHeight});
    }
}

void EndlessCaveFloorAwardDialogCtrl::OnHide() { Dispose(); }

void EndlessCaveFloorAwardInfoCtrl::RegisterMembers(eng::rt::ClassBuilder<EndlessCaveFloorAwardInfoCtrl>&) {
    UIParamAttribute::Mark(0, &EndlessCaveFloorAwardInfoCtrl::floorNum, "floorNum");
}

std::shared_ptr<EndlessCaveFloorAwardInfoCtrl> EndlessCaveFloorAwardInfoCtrl::Show(eng::Transform* parent,
                                                                                   int32_t floorNum) {
    return UIUtils::CreateUIElementWithParams<EndlessCaveFloorAwardInfoCtrl>(parent, PATH, eng::rt::Args{floorNum});
}

void EndlessCaveFloorAwardInfoCtrl::OnCreate() {
    // OnBind calls this again, so an existing wrapper is kept.
    if (!wrapper) wrapper = UIWrapper::UIWrapper_EndlessCaveFloorAwardInfo::BindValue(*gameObject);
}

void EndlessCaveFloorAwardInfoCtrl::OnBind() {
    // A row whose configuration is missing stays empty; the other rows fill.
    try {
        // The parameters may come before the component woke.
        OnCreate();
        Fill();
    } catch (const std::exception& e) {
        eng::log::warning("EndlessCaveFloorAwardInfoCtrl " + std::to_string(floorNum) + ": " + e.what());
    }
}

void EndlessCaveFloorAwardInfoCtrl::Fill() {
    if (!wrapper) return;
    // The lookups that throw on a missing row come before the first widget is changed, so such a
    // row is left untouched and not half filled.
    const ZRSqliteRowPtr config = FloorAwardRow("t_endless_cave_floor_config", std::to_string(floorNum));
    std::vector<std::string> pool = FloorAwardPool(*config);
    // Id 2 is shown with its whole pool. Any other id needs a configuration numbered one lower, so
    // 5 needs 4 and throws without it.
    if (floorNum != 2) {
        const ZRSqliteRowPtr before = FloorAwardRow("t_endless_cave_floor_config", std::to_string(floorNum - 1));
        // Each id of the earlier pool cancels a single occurrence: a pool of a, a, b against a, c
        // leaves a, b. The order of the rest is kept.
        for (const std::string& id : FloorAwardPool(*before))
            if (auto at = std::find(pool.begin(), pool.end(), id); at != pool.end()) pool.erase(at);
    }
    const std::string& minFloor = (*config)["minFloor"];
    if (wrapper->Text_FloorNum)
        wrapper->Text_FloorNum->set_text(minFloor + " - " + (*config)["maxFloor"] + LANG(kFloorAwardLangFloor));
    if (wrapper->Image_LockImg) {
        // Stays 0 when minFloor is not a number, and the lock is then hidden for any highest floor
        // of 0 or more.
        int32_t lockedBelow = 0;
        try {
            lockedBelow = eng::cs::parse_int32(minFloor);
        } catch (const eng::Exception&) {
            eng::log::warning("EndlessCaveFloorAwardInfoCtrl: minFloor is no integer: " + minFloor);
        }
        // With minFloor 11, a highest floor of 10 shows the lock and 11 hides it.
        wrapper->Image_LockImg->owner().set_active(Modules::EndlessCaveModule()->CurMaxFloor() < lockedBelow);
    }
    if (!wrapper->GO_AwardListContainer) return;
    for (const std::string& id : pool) {
        // Only ids with 1 as their third character are listed: 70150 would pass and 70250 would
        // not. The length is tested first so that id[2] exists.
        if (id == kFloorAwardSkippedRes || id.size() < 3 || id[2] != '1') continue;
        const ZRSqliteRowPtr res = ZRSqlite::inst().CacheQueryOne("t_endless_cave_res", "id", id);
        // A resource without a row or without award text is passed over quietly; it does not fail
        // the whole row.
        if (!res || (*res)["award"].empty()) continue;
        std::optional<AwardList> awards = UtilResManager::PreviewAwardByAwardStr((*res)["award"]);
        if (!awards || awards->empty()) continue;
        // One item per resource: only the first award of the preview is shown, with its count as
        // the text.
        const auto& award = awards->front();
        auto item = AwardResItemCtrl::ShowWithIncomeNumber(&wrapper->GO_AwardListContainer->transform(), award,
                                                           std::to_string(award->Count), true, false);
        if (item && item->gameObject) item->gameObject->transform().set_local_scale({0.8f, 0.8f, 0});
    }
}
