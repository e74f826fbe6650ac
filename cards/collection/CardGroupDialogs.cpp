/*
 * Runs two dialogs that collect a deck name and hand it to callbacks given by the opener; neither
 * changes a deck itself. LiveOrNew finds or builds a dialog under the default panel and remembers
 * it weakly, and OnDestroy forgets it again. The opener has to set callbacks and values after each
 * fetch, since a reused dialog still holds those of its last use. Renaming checks the text locally
 * and closes at once, while buying waits for the server's answer before it calls back.
 */
#include "cards/collection/CardGroupDialogs.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/text.h"
#include "framework/CompositeFormat.h"
#include "framework/LogicUtils.h"
#include "net/RpcClient.h"
#include "player/HeadBannerCtrl.h"
#include "player/ResourceSystem.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"

namespace {
constexpr float kDialogToastSeconds = 1.7f;

template <class T>
std::weak_ptr<T>& Instance() {
    // A struct local to a function template is a separate type for each T, so the two dialogs do
    // not share a slot.
    struct Tag;
    return eng::reset_static<std::weak_ptr<T>, Tag>();
}

template <class T>
std::shared_ptr<T> LiveOrNew(bool isSetSizeZero) {
    std::weak_ptr<T>& instance = Instance<T>();
    // The lock alone is not enough: a pointer held elsewhere can keep the object after its view is
    // gone. IsNone catches that case, and a fresh dialog is built.
    if (auto live = instance.lock(); live && !IsNone(live)) return live;
    auto dialog = LogicUtils::AddHotChild<T>(UIRootCtrl::DefaultPanel(), T::kPath, isSetSizeZero);
    instance = dialog;
    return dialog;
}
}  // namespace

// ---------------------------------------------------------------- rename

void ChangeCardGroupNameCtrl::RegisterMembers(eng::rt::ClassBuilder<ChangeCardGroupNameCtrl>& c) {
    c.field("BG", &ChangeCardGroupNameCtrl::BG);
    c.field("InputText", &ChangeCardGroupNameCtrl::InputText);
    c.method("OnClickChangeBtn", &ChangeCardGroupNameCtrl::OnClickChangeBtn);
    c.method("OnClickDarkPlaceOrIgnore", &ChangeCardGroupNameCtrl::OnClickDarkPlaceOrIgnore);
}

std::shared_ptr<ChangeCardGroupNameCtrl> ChangeCardGroupNameCtrl::Show() {
    return LiveOrNew<ChangeCardGroupNameCtrl>(true);
}

void ChangeCardGroupNameCtrl::MakeBgDark() {
    if (gameObject && BG) EffectUtils::ShowBlurEffect(gameObject.get(), BG.get());
}

void ChangeCardGroupNameCtrl::InitValue(NameCallback callBackChageNewName, NameCallback _refreshName) {
    SaveChangeName = std::move(callBackChageNewName);
    RefreshName = std::move(_refreshName);
}

void ChangeCardGroupNameCtrl::OnClickChangeBtn() {
    const std::string name = InputText ? InputText->text() : std::string();
    if (name.empty()) {
        AlertManager::ShowMini(LANG(325), kDialogToastSeconds);
        return;
    }
    // Counted in UTF-16 units: with the limit of 8, eight units pass and nine fail, and a
    // character outside the basic plane takes two. A name that is too long is wiped and the dialog
    // stays open for another try.
    if (eng::text::u16_len(name) > static_cast<size_t>(nameLength)) {
        if (InputText) InputText->set_text("");
        AlertManager::ShowMini(CompositeFormat::FillPlaceholders(LANG(326), {std::to_string(nameLength)}), kDialogToastSeconds);
        return;
    }
    // The saving callback runs before the refreshing one. Either may be unset; the toast and the
    // closing follow regardless.
    if (SaveChangeName) SaveChangeName(name);
    if (RefreshName) RefreshName(name);
    AlertManager::ShowMini(LANG(327), kDialogToastSeconds);
    HideDialog();
}

void ChangeCardGroupNameCtrl::OnClickDarkPlaceOrIgnore() { HideDialog(); }

void ChangeCardGroupNameCtrl::OnDestroy() {
    HotBaseDialog::OnDestroy();
    std::weak_ptr<ChangeCardGroupNameCtrl>& instance = Instance<ChangeCardGroupNameCtrl>();
    // A newer dialog may hold the slot by the time this one is destroyed, and then it must stay.
    // The slot is cleared only when it has expired or still points here.
    if (auto live = instance.lock(); !live || live.get() == this) instance.reset();
}

// ---------------------------------------------------------------- purchase

void PurchaseCardGroupDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<PurchaseCardGroupDialogCtrl>& c) {
    c.field("MainDarkBg", &PurchaseCardGroupDialogCtrl::MainDarkBg);
    c.field("YuanBaoNumber", &PurchaseCardGroupDialogCtrl::YuanBaoNumber);
    c.field("LastTimes", &PurchaseCardGroupDialogCtrl::LastTimes);
    c.field("InputName", &PurchaseCardGroupDialogCtrl::InputName);
    c.method("OnPurchaseBtnClick", &PurchaseCardGroupDialogCtrl::OnPurchaseBtnClick);
    c.method("OnClickDarkPlace", &PurchaseCardGroupDialogCtrl::OnClickDarkPlace);
}

std::shared_ptr<PurchaseCardGroupDialogCtrl> PurchaseCardGroupDialogCtrl::GetInstance() {
    return LiveOrNew<PurchaseCardGroupDialogCtrl>(false);
}

void PurchaseCardGroupDialogCtrl::MakeMainDarkBg() {
    if (!MainDarkBg || !transform) return;
    // Cancels the dialog's own offset: at (30, -20) the backdrop gets the local position (-30,
    // 20), which is the parent's origin again if the backdrop is a direct, unscaled child.
    const eng::Vec3 own = transform->local_position();
    MainDarkBg->owner().transform().set_local_position({-own.x, -own.y, 0});
    if (gameObject) EffectUtils::ShowBlurEffect(gameObject.get(), MainDarkBg.get());
}

namespace {
std::string Field(const eng::Json& rst, const char* key) {
    if (!rst.is_object() || !rst.contains(key)) return {};
    const eng::Json& v = rst[key];
    // Text is returned as it is, because dump would wrap it in quotes; a number such as 3 becomes
    // "3". A missing key has already given an empty string.
    return v.is_string() ? v.get<std::string>() : v.dump();
}
}  // namespace

void PurchaseCardGroupDialogCtrl::SetVlaue(const eng::Json& rst, NameCallback CallBackaddNewGroup) {
    eng::log::warning("rst " + rst.dump());
    const std::string cost = Field(rst, "cost");
    std::vector<std::string> parts;
    // Empty parts are kept: "5,1,200" gives three parts, "5,1," also gives three with the last one
    // empty, and an empty cost gives one empty part, which fails the triple check below.
    for (size_t start = 0;;) {
        const size_t comma = cost.find(',', start);
        parts.push_back(cost.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (YuanBaoNumber) {
        // A price that is no resource triple shows nothing.
        if (parts.size() == 3) {
            YuanBaoNumber->set_text(CompositeFormat::FillPlaceholders(LANG(328), {"red", parts[2]}));
        } else {
            eng::log::error("PurchaseCardGroupDialogCtrl: the cost is no resource triple: " + cost);
            YuanBaoNumber->set_text("");
        }
    }
    if (LastTimes) LastTimes->set_text(LANG(364) + Field(rst, "has_used") + "/" + Field(rst, "all_"));
    _AddCardgroup = std::move(CallBackaddNewGroup);
}

void PurchaseCardGroupDialogCtrl::OnPurchaseBtnClick() {
    if (auto banner = HeadBannerCtrl::inst()) banner->UpdateHeadBannerData({{5, 1}});
    std::weak_ptr<PurchaseCardGroupDialogCtrl> weak =
        std::static_pointer_cast<PurchaseCardGroupDialogCtrl>(shared_from_this());
    RpcClient::inst()->RpcWait(
        kPurchase, eng::Json::object(),
        ZRCallBackobject([weak](const eng::Json& rst) {
            const std::string state = Field(rst, "state");
            // This branch returns early, so a refusal applies no resources. A state other than
            // "no" and "ok" shows no toast but still reaches the subRes step.
            if (state == "no") {
                AlertManager::ShowMini(LANG(329), kDialogToastSeconds);
                return;
            }
            if (state == "ok") {
                AlertManager::ShowMini(LANG(95), kDialogToastSeconds);
                // The answer can arrive after the dialog was destroyed. The toast and the
                // resources still apply then; only the name callback and the closing are skipped.
                auto self = weak.lock();
                if (self && !IsNone(self)) {
                    // Unchecked, possibly empty: the server validates the name.
                    const std::string name = self->InputName ? self->InputName->text() : std::string();
                    if (self->_AddCardgroup) self->_AddCardgroup(name);
                    self->HideDialog();
                }
            }
            if (rst.is_object() && rst.contains("subRes")) ResourceSystem::DeserializeResourceByNetRst(rst["subRes"], false);
        }),
        ZRCallBackString([](const std::string& err) {
            AlertManager::ShowMini(LANG(330), kDialogToastSeconds);
            eng::log::error(err);
        }));
}

void PurchaseCardGroupDialogCtrl::OnClickDarkPlace() { HideDialog(); }

void PurchaseCardGroupDialogCtrl::OnDestroy() {
    HotBaseDialog::OnDestroy();
    std::weak_ptr<PurchaseCardGroupDialogCtrl>& instance = Instance<PurchaseCardGroupDialogCtrl>();
    if (auto live = instance.lock(); !live || live.get() == this) instance.reset();
}
