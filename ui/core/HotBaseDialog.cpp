#include "ui/core/HotBaseDialog.h"

#include <fmt/format.h>

#include <memory>
#include <vector>

#include "engine/error.h"
#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "ui/alerts/AlertManager.h"
#include "ui/anim/UIUtilities.h"
#include "ui/anim/ZRUIAnimation.h"

namespace {
struct Registry {
    std::map<int, Hot<HotBaseDialog>> _allDialogs;
    int _globalDialogId = 0;
};
Registry& registry() { return eng::reset_static<Registry>(); }

// Closes a loading-mask request once; later calls do nothing.
void close(const std::shared_ptr<std::string>& request) {
    if (!request || request->empty()) return;
    std::string id = std::move(*request);
    request->clear();
    AlertManager::HideLoading(id);
}
}  // namespace

void HotBaseDialog::RegisterMembers(eng::rt::ClassBuilder<HotBaseDialog>& c) {
    c.method("ShowDialog", &HotBaseDialog::ShowDialog);
    c.method("HideDialog", &HotBaseDialog::HideDialog);
    c.method("OnHide", &HotBaseDialog::OnHide);
    c.field("AutoDestoryWhenChange", &HotBaseDialog::AutoDestoryWhenChange);
}

void HotBaseDialog::Awake() {
    auto& r = registry();
    _dialogId = r._globalDialogId++;
    r._allDialogs[_dialogId] = Hot<HotBaseDialog>(std::static_pointer_cast<HotBaseDialog>(shared_from_this()));
}

void HotBaseDialog::OnDestroy() {
    // Swept or destroyed mid-animation: its tweens die without calling back.
    close(showRequest);
    close(hideRequest);
    auto& dialogs = registry()._allDialogs;
    auto it = dialogs.find(_dialogId);
    if (it != dialogs.end()) {
        dialogs.erase(it);
        return;
    }
    std::string name = gameObject ? gameObject->name() : std::string();
    eng::log::error(fmt::format("ERROR! 没有找到此弹窗ID：{}，弹窗名称：{}", _dialogId, name));
}

const std::map<int, Hot<HotBaseDialog>>& HotBaseDialog::GetAllDialogs() { return registry()._allDialogs; }

void HotBaseDialog::ShowDialog() {
    AutoDestoryWhenChange = true;
    close(showRequest);
    uuid = AlertManager::ShowLoading();
    std::weak_ptr<HotBaseDialog> weak = std::static_pointer_cast<HotBaseDialog>(shared_from_this());
    // The request closes even when the dialog died meanwhile, and already once
    // a looping show animation has run its first cycle.
    auto request = std::make_shared<std::string>(uuid);
    showRequest = request;
    ZRUIAnimationUtil::GetInstance().PlayDialogShowAnimation(
        gameObject.get(),
        [weak, request] {
            auto self = weak.lock();
            if (self) self->loadFinishedCb.Call();
            close(request);
            if (self) self->loadFinished = true;
        },
        [request] { close(request); });
}

void HotBaseDialog::HideDialog() {
    if (!gameObject) {
        closeFinishedCb.Call();
        return;
    }
    // Hidden during its show: the show's request goes with the show.
    close(showRequest);
    close(hideRequest);
    auto request = std::make_shared<std::string>(AlertManager::ShowLoading());
    hideRequest = request;
    std::weak_ptr<HotBaseDialog> weak = std::static_pointer_cast<HotBaseDialog>(shared_from_this());
    // OnHide runs before the end, also when no hide animation holds the end back.
    struct Progress {
        bool hookRan = false;
        bool animationsDone = false;
    };
    auto progress = std::make_shared<Progress>();
    auto end = [weak, request] {
        close(request);
        auto self = weak.lock();
        if (!self) return;
        Callbacks callbacks = self->closeFinishedCb;
        // Its teardown completes an unfinished show animation: that is no show.
        self->loadFinishedCb.Clear();
        if (self->gameObject) eng::destroy_now(*self->gameObject);
        callbacks.Call();
    };
    ZRUIAnimationUtil::GetInstance().PlayDialogHideAnimation(gameObject.get(), [progress, end] {
        progress->animationsDone = true;
        if (progress->hookRan) end();
    });
    OnHide();
    progress->hookRan = true;
    if (progress->animationsDone) end();
}

void HotBaseDialog::OnChangeView() {
    std::vector<std::shared_ptr<HotBaseDialog>> going;
    // A snapshot: the callbacks may open or close dialogs.
    auto snapshot = registry()._allDialogs;
    for (auto& [id, hot] : snapshot) {
        auto dialog = hot.lock();
        if (!dialog || !dialog->AutoDestoryWhenChange) continue;
        dialog->closeFinishedCb.Call();
        going.push_back(dialog);
    }
    try {
        for (auto& dialog : going) {
            // Swept during its show: the teardown completes the show
            // animation, which must not count as shown.
            dialog->loadFinishedCb.Clear();
            if (dialog->gameObject) eng::destroy_now(*dialog->gameObject);
        }
    } catch (const eng::Exception& e) {
        eng::log::error("ERROR! " + e.full_text());
    }
}

// ---------------------------------------------------------------- ModalBaseDialog

void ModalBaseDialog::RegisterMembers(eng::rt::ClassBuilder<ModalBaseDialog>& c) {
    c.field("TriggerName", &ModalBaseDialog::TriggerName);
}

void ModalBaseDialog::Update() {
    if (TriggerName == "orignal") {
        eng::log::error("未设置_uniqueKey");
        return;
    }
    if (_closing || !gameObject) return;
    eng::SceneObject* selected = eng::EventSystem::current().current_selected_game_object();
    if (selected && selected->name() == TriggerName) return;
    for (eng::SceneObject* o = selected; o; o = o->parent()) {
        if (o->name() == "ScreenSpace") break;
        if (o == gameObject.get() || o->name() == "AlertWaitLoading(Clone)") return;
    }
    // One fade: it runs to its end instead of being restarted every frame.
    _closing = true;
    if (gameObject->get<eng::CanvasGroup>()) {
        std::weak_ptr<ModalBaseDialog> weak = std::static_pointer_cast<ModalBaseDialog>(shared_from_this());
        ZRAnimFade::ShowFadeOut(
            *gameObject,
            [weak] {
                auto self = weak.lock();
                if (self && self->gameObject) eng::destroy_now(*self->gameObject);
            },
            0.3f);
    } else {
        eng::destroy_now(*gameObject);
    }
}
