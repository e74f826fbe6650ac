#include "flow/FlowDialogs.h"

#include "app/Startup.h"
#include "engine/assets/store.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/tween/shortcuts.h"
#include "services/SessionManagers.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/RenderWidgets.h"
#include "ui/widgets/UIButton.h"

namespace {

// The characters of a UTF-8 text, each as its own UTF-8 text.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        if (i + n > text.size()) n = text.size() - i;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// A tap or a left click anywhere on the screen, in this frame.
bool PrimaryPressed() {
    if (eng::input::mouse_down(0)) return true;
    for (const auto& touch : eng::input::touches())
        if (touch.phase == eng::input::TouchPhase::Began) return true;
    return false;
}

template <class C>
void SetShown(const eng::Ref<C>& part, bool shown) {
    if (part) part->owner().set_active(shown);
}

}  // namespace

// ---------------------------------------------------------------- story text

void OpeningAnimDialog::RegisterMembers(eng::rt::ClassBuilder<OpeningAnimDialog>&) {
    UIParamAttribute::Mark(0, &OpeningAnimDialog::tilte, "tilte");
    UIParamAttribute::Mark(1, &OpeningAnimDialog::desp, "desp");
}

void OpeningAnimDialog::OnInit() {
    wrapper = UIWrapper::UIWrapper_OpeningAnimDialog::CreateWrapper(transform.get());
    if (wrapper) set_content(wrapper->gameObject.get());
}

void OpeningAnimDialog::OnShown() {
    RollNoticeCtrl::Instance().CloseByCode();
    if (wrapper) {
        if (wrapper->Text_maptitle) wrapper->Text_maptitle->set_text(tilte);
        SetShown(wrapper->Text_maptitle, false);
        SetShown(wrapper->Text_mapdesp, true);
        SetShown(wrapper->Image_mask, true);
    }
    desp_chars = Characters(desp);
    uuid = AlertManager::ShowLoading();
    StartCoroutine(Play());
}

eng::Routine OpeningAnimDialog::Play() {
    if (!desp.empty()) {
        std::string shown;
        for (const std::string& c : desp_chars) {
            shown += c == " " ? "\u00A0" : c;
            if (wrapper && wrapper->Text_mapdesp) wrapper->Text_mapdesp->set_text(shown);
            co_await eng::wait_seconds(kCharSeconds);
        }
    }
    // The press that ends the wait comes in a later frame than the last character.
    while (true) {
        co_await eng::next_frame();
        if (PrimaryPressed()) break;
    }
    clicked = true;
    if (wrapper) {
        SetShown(wrapper->Text_mapdesp, false);
        SetShown(wrapper->Text_maptitle, true);
    }
    co_await eng::wait_seconds(kTitleSeconds);
    AlertManager::HideLoading(uuid);
    Hide();
}

void OpeningAnimDialog::DoViewHideAnimation(Done callback) {
    eng::CanvasGroup* group = wrapper && wrapper->CG_content ? wrapper->CG_content.get() : nullptr;
    if (!group) {
        callback();
        return;
    }
    eng::Ref<eng::CanvasGroup> fading(group);
    auto mask = wrapper->Image_mask;
    eng::tween::fade(*group, 0, kFadeSeconds)->on_complete([fading, mask, callback = std::move(callback)] {
        if (mask) mask->owner().set_active(false);
        if (fading) fading->alpha = 1;
        callback();
    });
}

void OpeningAnimDialog::OnHide() {
    RollNoticeCtrl::Instance().OpenByCode();
    clicked = false;
    if (wrapper) {
        if (wrapper->Text_maptitle) wrapper->Text_maptitle->set_text("");
        if (wrapper->Text_mapdesp) wrapper->Text_mapdesp->set_text("");
    }
}

// ---------------------------------------------------------------- story animation

void PlotAnimDialog::RegisterMembers(eng::rt::ClassBuilder<PlotAnimDialog>&) {
    UIParamAttribute::Mark(0, &PlotAnimDialog::path, "path");
}

void PlotAnimDialog::OnInit() {
    wrapper = UIWrapper::UIWrapper_PlotAnimDialog::CreateWrapper(transform.get());
    if (!wrapper) return;
    set_content(wrapper->gameObject.get());
    if (wrapper->Button == nullptr) return;
    const ZRBuildConfig* config = Startup::buildConfig();
    const bool debug = config && config->buildType == ZRBuildType::Debug;
    wrapper->Button->gameObject->set_active(debug);
    std::weak_ptr<PlotAnimDialog> weak = std::static_pointer_cast<PlotAnimDialog>(shared_from_this());
    // A skip hides as the end of the animation would.
    wrapper->Button->onClick().add_listener([weak] {
        if (auto self = weak.lock()) self->Hide();
    });
}

void PlotAnimDialog::OnShown() {
    RollNoticeCtrl::Instance().CloseByCode();
    timeline = {};
    auto prefab = eng::assets::BuiltIn::load(path, &eng::rt::EngineTypeName<eng::SceneObject>::type());
    auto* model = dynamic_cast<eng::SceneObject*>(prefab.get());
    if (!model || !wrapper || wrapper->render == nullptr) {
        eng::log::error("PlotAnimDialog: cannot play " + path);
        Hide();
        return;
    }
    eng::Ref<eng::SceneObject> shown = wrapper->render->LoadModel(*model);
    eng::TimelinePlayer* player = shown ? shown->get_in_children<eng::TimelinePlayer>(true) : nullptr;
    if (!player) {
        eng::log::error("PlotAnimDialog: no timeline in " + path);
        Hide();
        return;
    }
    timeline = eng::Ref<eng::TimelinePlayer>(player);
    std::weak_ptr<PlotAnimDialog> weak = std::static_pointer_cast<PlotAnimDialog>(shared_from_this());
    player->on_stopped = [weak] {
        if (auto self = weak.lock()) self->Hide();
    };
}

void PlotAnimDialog::OnHide() {
    if (timeline) timeline->on_stopped = nullptr;
    timeline = {};
    if (wrapper && !(wrapper->render == nullptr)) wrapper->render->UnloadModel();
    RollNoticeCtrl::Instance().OpenByCode();
    auto& guidance = GuidanceSystemManager::Instance();
    if (guidance.TopStepId() == kGuidanceStep) guidance.GuidanceFinished(kGuidanceStep);
}
