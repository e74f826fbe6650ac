/*
 * Fills and places the talking dialog of one tutorial step. Show adds the dialog under the UI root
 * panel and hands the step's row to Init, which turns on the left or the right side and writes the
 * portrait and texts there. Init then takes its draw order from the spot held by the manager's
 * current controller, so that spot must exist before Show runs if the dialog is to sit just above
 * it.
 */
#include "services/guidance/GuidanceDialogCtrl.h"

#include "data/ZRResourcesHelper.h"
#include "engine/ui/rect.h"
#include "framework/LogicUtils.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "ui/core/UIRoot.h"

void GuidanceDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<GuidanceDialogCtrl>& c) {
    using D = GuidanceDialogCtrl;
    c.field("ContentLeft", &D::ContentLeft);
    c.field("ContentRight", &D::ContentRight);
    c.field("SpeakerImgLeft", &D::SpeakerImgLeft);
    c.field("SpeakerImgRight", &D::SpeakerImgRight);
    c.field("DialogTitleTextLeft", &D::DialogTitleTextLeft);
    c.field("DialogContentTextLeft", &D::DialogContentTextLeft);
    c.field("DialogTitleTextRight", &D::DialogTitleTextRight);
    c.field("DialogContentTextRight", &D::DialogContentTextRight);
}

std::shared_ptr<GuidanceDialogCtrl> GuidanceDialogCtrl::Show(const GuidanceConfigData& data) {
    // Zero size: the content hangs from the anchor.
    auto dialog = LogicUtils::AddHotChild<GuidanceDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath, true);
    if (dialog) dialog->Init(data);
    return dialog;
}

void GuidanceDialogCtrl::Init(const GuidanceConfigData& data) {
    // The other side is only hidden, its widgets keep what they held. A widget missing from the
    // template costs its own part and nothing else.
    const bool left = data.DialogLeft();
    if (ContentLeft) ContentLeft->set_active(left);
    if (ContentRight) ContentRight->set_active(!left);
    eng::RawImage* portrait = (left ? SpeakerImgLeft : SpeakerImgRight).get();
    eng::Text* title = (left ? DialogTitleTextLeft : DialogTitleTextRight).get();
    eng::Text* body = (left ? DialogContentTextLeft : DialogContentTextRight).get();
    if (portrait) ZRResourcesHelper::LoadTextureToRawImage(portrait, "TalkerHead/" + data.TalkerHeadImg() + ".png");
    if (title) title->text = data.DialogTitleStr();
    if (body) body->text = data.DialogContentStr();

    // Just above the spot of the step on screen; a step without a spot (a
    // dialogue, a transparent mask) puts it last under the panel.
    const auto& ctrl = GuidanceSystemManager::Instance().CurGuidanceCtrl;
    eng::SceneObject* spot = ctrl && ctrl->CurSpotMask ? ctrl->CurSpotMask.get() : nullptr;
    eng::Transform& t = gameObject->transform();
    // Sibling indices compare only under one parent, hence the parent test. With the spot at 4 the
    // dialog asks for 5.
    if (spot && spot->transform().parent() == t.parent()) t.set_sibling_index(spot->transform().sibling_index() + 1);
    else t.set_as_last_sibling();
    if (eng::LayoutRect* rect = eng::LayoutRect::of(*gameObject)) {
        // Equal minimum and maximum anchors pin the dialog to one point, so it does not stretch
        // with the panel.
        rect->set_anchor_min(data.DialogPos());
        rect->set_anchor_max(data.DialogPos());
    }
}
