/*
 * Lets the player force out a hang-up reward a limited number of times, free at first and then for
 * resources. OnInit reads the limits and the cost text from the config and binds the buttons;
 * OnShown works out the used count and fills `costs`; the click handler checks both before it
 * sends the requests. The answer either runs OnShown again or hides the dialog, so OnShown has to
 * cope with repeated calls.
 */
#include "modes/adventure/HookForceRewardDialog.h"

#include "data/HangUpConfig.h"
#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRUtilTime.h"
#include "modes/modules/DomainModule.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/ResourceInfo.h"
#include "player/ResourceModule.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/generated/Hook.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UIButton.h"

namespace {

// Empty or unparsable text counts as 0. A total of 0 leaves the claim button gray and makes a
// click end in the toast.
int HookForceNumber(const std::string& text) {
    try {
        return text.empty() ? 0 : eng::cs::parse_int32(text);
    } catch (const std::exception&) {
        return 0;
    }
}

void HookForceToast(const std::string& text) { AlertManager::ShowMini(text, 1.7f); }

}  // namespace

HookForceRewardDialog::HookForceRewardDialog() = default;
HookForceRewardDialog::~HookForceRewardDialog() = default;

int HookForceRewardDialog::Total() const { return HookForceNumber(totalCount); }
int HookForceRewardDialog::Free() const { return HookForceNumber(freeCount); }

void HookForceRewardDialog::OnInit() {
    // The three reads share one try: if the second throws, the first value stays and the other two
    // keep what they had.
    try {
        totalCount = HangUpConfigValue(3);
        freeCount = HangUpConfigValue(4);
        ResourceOverhead = HangUpConfigValue(5);
    } catch (const std::exception& e) {
        eng::log::error(std::string("t_hangUp_config: ") + e.what());
    }
    try {
        wrapper = UIWrapper::UIWrapper_HookForceRewardDialog::CreateWrapper(transform.get());
    } catch (const eng::Exception& e) {
        eng::log::error(std::string("HookForceRewardDialog: ") + e.message());
        wrapper.reset();
        return;
    }
    set_content(wrapper->gameObject.get());
    // The buttons' listeners hold the dialog weakly, so a button in its content does not keep it
    // alive.
    std::weak_ptr<HookForceRewardDialog> weak = std::static_pointer_cast<HookForceRewardDialog>(shared_from_this());
    if (auto* button = wrapper->forceBtn.get())
        button->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnForceGetRewardClick();
        });
    if (auto* button = wrapper->closeBtn.get())
        button->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->Hide();
        });
}

void HookForceRewardDialog::DoViewShonAnimation(Done callback) {
    UIUtils::PopupDialog(content(), [] {});
    // Reports completion at once instead of waiting for the popup animation, which gets an empty
    // callback of its own.
    if (callback) callback();
}

void HookForceRewardDialog::OnShown() {
    auto domains = Modules::DomainModule();
    const DomainRewardData reward = domains && domains->data ? *domains->data : DomainRewardData{};
    RpcClient* rpc = RpcClient::inst();
    const int64_t now = rpc ? rpc->ServerTime() : 0;
    forceCount = reward.forceCount;
    // A count whose reset time has passed belongs to the previous period and is dropped: reset at
    // 1000, now 1001 gives 0 used.
    if (reward.force_refresh_time < now) forceCount = 0;
    refesh_time = reward.force_refresh_time;
    // Needs `refesh_time` set first, and must precede the count text below, because on an expired
    // time it writes the full count.
    ShowCountDonw();
    if (!wrapper) return;
    if (wrapper->Text_Times) wrapper->Text_Times->set_text(std::to_string(Total() - forceCount) + "/" + std::to_string(Total()));
    eng::SceneObject* cost = wrapper->GO_Cost.get();
    eng::Text* freeLabel = cost ? cost->get<eng::Text>() : nullptr;
    // OnShown also runs after a claim, so the old cost rows go first or they would pile up.
    if (cost) LogicUtils::ClearAllOldContents(cost->transform(), true);
    costs.clear();
    if (forceCount < Free()) {
        if (freeLabel) freeLabel->set_enabled(true);
    } else {
        if (freeLabel) freeLabel->set_enabled(false);
        if (auto list = PlayerResManager::PreviewAwardByAwardStr(ResourceOverhead)) costs = std::move(*list);
        float s = 0;
        for (const auto& award : costs) {
            if (!award || !cost) continue;
            eng::Ref<eng::SceneObject> entry = LogicUtils::AddGameObjectChild(&cost->transform(), PATH, -1, "", false);
            if (!entry) continue;
            // Each row is shifted by half the height of those before it: three rows of height 60
            // sit at 0, 30 and 60.
            entry->transform().set_position(cost->transform().position() + eng::Vec3{0, s, 0});
            if (auto* rect = entry->get<eng::LayoutRect>()) s += rect->rect().size().y / 2;
            for (const auto& child : entry->children()) {
                if (child->name() == "icon")
                    if (auto* image = child->get<eng::Image>()) {
                        const auto parts = LogicUtils::Explode(award->ImgPath.value_or(""), ";");
                        // The second part of the path names the sprite if there is one: "a;b"
                        // loads b, "a" loads a.
                        const std::string sprite = parts.size() > 1 ? parts[1] : parts.empty() ? "" : parts[0];
                        eng::guarded("HookForceRewardDialog icon", [&] { ZRResourcesHelper::LoadSpriteToImage(image, "CommonAtlas", sprite); });
                    }
                if (child->name() == "text")
                    if (auto* text = child->get<eng::Text>()) text->set_text(std::to_string(award->Count));
            }
        }
    }
    if (auto* button = wrapper->forceBtn.get()) button->set_gray(forceCount >= Total());
}

void HookForceRewardDialog::ShowCountDonw() {
    // The reset time is the server's: the device clock may be set anywhere.
    RpcClient* rpc = RpcClient::inst();
    current = rpc ? rpc->ServerTime() : 0;
    int64_t shown = 0;
    // With under a second left the target moves on by `kDay` and this call shows zero; the next
    // one counts toward the new target. At 999 of 1000 it still shows 1.
    if (refesh_time - current < 1) {
        refesh_time += kDay;
        if (wrapper && wrapper->Text_Times) wrapper->Text_Times->set_text(totalCount + "/" + totalCount);
    } else {
        shown = refesh_time - current;
    }
    if (wrapper && wrapper->Text_Time) wrapper->Text_Time->set_text(ZRUtilTime::ConvertToTime(static_cast<int>(shown)));
}

void HookForceRewardDialog::Update() {
    if (!shown()) return;
    // The remaining time is recomputed from the server clock, not decremented, so a late tick adds
    // no drift.
    if (tick.Tick()) ShowCountDonw();
}

void HookForceRewardDialog::OnForceGetRewardClick() {
    if (forceCount >= Total()) {
        HookForceToast(LANG(769));
        return;
    }
    // Must match the free test in OnShown, which fills `costs` only once the free claims are used
    // up.
    if (forceCount >= Free()) {
        auto resources = Modules::ResourceModule();
        for (const auto& award : costs) {
            if (!award) continue;
            const int type = static_cast<int>(award->ResType), id = award->ResId;
            auto model = resources ? resources->Find([&](const ResourceModel& m) { return m.r_type == type && m.r_id == id; })
                                   : nullptr;
            // A resource the player has no record of counts as 0. The first shortage, such as 4
            // held for a cost of 5, stops the claim before anything is sent.
            if ((model ? model->r_num : 0) < award->Count) {
                HookForceToast(LANG(242));
                return;
            }
        }
    }
    RpcClient* rpc = RpcClient::inst();
    auto domains = Modules::DomainModule();
    if (!rpc || !domains) return;
    rpc->RpcWithoutBack(kAddForceNumCmd, eng::Json::object());
    std::weak_ptr<HookForceRewardDialog> weak = std::static_pointer_cast<HookForceRewardDialog>(shared_from_this());
    domains->GetDomainRewardForce(ZRCallBackobject([weak](const eng::Json&) {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        // `forceCount` still dates from the last OnShown, so 1 is added for this claim. With a
        // total of 5, a count of 3 refreshes the dialog and 4 closes it.
        if (self->forceCount + 1 < self->Total()) self->OnShown();
        else self->Hide();
    }));
}

void HookForceRewardDialog::OnHide() { Dispose(); }
