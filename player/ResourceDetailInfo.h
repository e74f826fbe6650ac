#pragma once
// The detail views of one resource: its name, the owned count (for card
// debris also the count a card needs), its description, its icon and the
// where-to-get-it buttons of its forward rows. ResourceDetailInfoCtrl is the
// popup beside a clicked icon; ResourceMaskDetailInfoCtrl the dialog over a
// blurred screen, closed by a tap on the mask.
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/widgets.h"
#include "player/ResourceType.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIBase.h"

class CardDebrisData;
class ResourceData;

// The forward rows of a comma-separated id text as where-to-get-it buttons
// under `parent` (its children destroyed first), in table order; the ids are
// bound values of the query. Answers the number of buttons listed.
int ListResourceForwardButtons(eng::SceneObject& parent, const std::string& forward, std::function<void()> onClick,
                               bool onShowBtn);

class ResourceDetailInfoCtrl : public UIBase {
    ZR_CLASS(ResourceDetailInfoCtrl, UIBase, "ResourceDetailInfoCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Award/ResourceDetailInfo";
    static constexpr const char* kItemPath = "BuildOut/ScenePrefabs/Common/ResourceItem.prefab";

    // The popup for (type, id) on the top side of `anchor`, the UI root's one popup.
    static std::shared_ptr<ResourceDetailInfoCtrl> Show(eng::LayoutRect* anchor, int type, int id, bool onShowBtn,
                                                        std::function<void()> onclickForwardCB);

    void ShowForwardButton(const std::string& forward);
    void OnClickDetail();

    // Set on the template.
    eng::Ref<eng::SceneObject> btnShowDetail, ResItemContainerGo, ButtomObj;
    eng::Ref<eng::Text> txtName, txtCount, txtDesc, btnDetailLabel;

    std::function<void()> onclickForwardCB;

protected:
    void OnBind() override;

private:
    eng::Vec2 PopupSize();
    void SetPopupSize(eng::Vec2 size);

    eng::Ref<eng::LayoutRect> anchor;
    int type = 0;
    int id = 0;
    bool onShowBtn = false;
    eng::Vec2 _normalSize{};
};

class ResourceMaskDetailInfoCtrl : public HotBaseDialog {
    ZR_CLASS(ResourceMaskDetailInfoCtrl, HotBaseDialog, "ResourceMaskDetailInfoCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Award/ResourceMaskDetailInfo";

    // Fetches the player's record of the resource from the server, then shows
    // it (a card shows nothing; an answer without a record neither).
    static void ShowPlayerRes(ResourceType resType, int resId);
    static std::shared_ptr<ResourceMaskDetailInfoCtrl> Show(const ResourceData& data);
    static std::shared_ptr<ResourceMaskDetailInfoCtrl> Show(const CardDebrisData& data);
    // The dialog under the UI root controller's default panel, or null.
    static std::shared_ptr<ResourceMaskDetailInfoCtrl> CreateIn();

    void Init(const ResourceData& data);
    void Init(const CardDebrisData& data);
    void ShowForwardButton(const std::string& forward);
    void OnClickDetail();

    // Set on the template.
    eng::Ref<eng::RawImage> MaskBg;
    eng::Ref<eng::SceneObject> btnShowDetail, ResItemContainerGo, ButtomObj;
    eng::Ref<eng::Text> txtName, txtCount, txtDesc, btnDetailLabel;
};
