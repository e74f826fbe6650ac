#pragma once
// The debris synthesis screen ("DebrisHeCheng"): the debris the server names
// for the player, each with its owned and needed counts; a debris held in
// full number has a button that turns it into its card and shows the card.
#include <memory>

#include "cards/CardDebris.h"
#include "engine/json.h"
#include "engine/math.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "presentation/MaterialEffects.h"
#include "ui/core/UIView.h"

class CardDebrisUICtrl;

class DebrisHCItemCtrl : public HotBehaviour {
    ZR_CLASS(DebrisHCItemCtrl, HotBehaviour, "DebrisHCItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Debris/DebrisHCItem";
    static constexpr const char* kHeChengCmd = "main.logic_hecheng.on_cardDebrisHecheng";

    // A new item under `parent` (zero size and position, unit scale),
    // refreshed; none without the template (logged).
    static std::shared_ptr<DebrisHCItemCtrl> Show(eng::Transform* parent, const CardDebrisData& data, int index);
    void Refresh(const CardDebrisData& data, int index);
    // Hides the button while the debris held are short of the need.
    void DisabledHeChengBtn(const CardDebrisData& data);
    void OnClickHeCheng();

    const CardDebrisData& data() const { return _data; }
    int index() const { return _index; }
    const std::shared_ptr<CardDebrisUICtrl>& face() const { return _uiCtrl; }

    // Set in the template.
    eng::Ref<eng::Text> txtName, txtBtnLabel, CountLabel;
    eng::Ref<eng::Transform> debrisAnchor;
    eng::Ref<eng::SceneObject> tabel, HeChengBtn;

private:
    void OnHeCheng(const eng::Json& rst);

    CardDebrisData _data;
    std::shared_ptr<CardDebrisUICtrl> _uiCtrl;
    int _index = 0;
};

class DebrisHeChengCtrl : public HotBehaviour {
    ZR_CLASS(DebrisHeChengCtrl, HotBehaviour, "DebrisHeChengCtrl")

public:
    static constexpr const char* kListCmd = "main.logic_hecheng.on_getAllCardDebris";

    void OnSceneForwarded();
    // Fits `FixGridLineCount` lines into the scroll view's height.
    void InitGridLayout();
    // The scroll view's position: the lower arrow shows while there is more below.
    void onValueChanged(eng::Vec2 position);

    bool dataGetFinish() const { return _isDataGetFinish; }

    // The navigation parameter; never read.
    eng::rt::Any ObjParam;
    // Set in the template; the items' grid is on `debrisAnchor`.
    eng::Ref<eng::Transform> debrisAnchor;
    eng::Ref<eng::ScrollRect> DragPanelScrollRect;
    eng::Ref<TextureFrameAni> UpTip, DownTip;
    int FixGridLineCount = 2;

private:
    void Start();
    void OnListed(const eng::Json& rst);
    std::weak_ptr<DebrisHeChengCtrl> Self();

    bool _isDataGetFinish = false;
    bool _hooked = false;
};

class DebrisHeChengView : public UIView {
    ZR_CLASS(DebrisHeChengView, UIView, "DebrisHeChengView")

public:
    static constexpr const char* Command = "DebrisHeCheng";
    static constexpr const char* kScenePath = "BuildOut/ScenePrefabs/Debris/DebrisHeCheng";

    std::shared_ptr<DebrisHeChengCtrl> wrapper;

protected:
    void OnEnter(Done callback) override;
    void OnShown() override;
    // Takes the scene away: it lives under the default panel, not the view.
    void OnExit(Done callback) override;
    void OnHide() override {}
};
