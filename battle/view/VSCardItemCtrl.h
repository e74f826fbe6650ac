#pragma once
// The versus card of the match screen (and the HUD's loading versus view): a
// hero's face, level, name and country on a blue (own, left) or red (enemy,
// right) background, with a boss mark.
#include <memory>
#include <string>

#include "cards/CardEnums.h"
#include "engine/math.h"
#include "engine/ui/widgets.h"
#include "ui/core/UIBase.h"

class CardHeroModel;

class VSCardItemCtrl : public UIBase {
    ZR_CLASS(VSCardItemCtrl, UIBase, "VSCardItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Match/VSCardItem";
    static constexpr const char* kRightTextColor = "#BF6883FF";

    // The card of a new template instance under `parent`; none when the
    // template is missing (warned) or carries no card script.
    static std::shared_ptr<VSCardItemCtrl> Create(eng::Transform* parent, int nIndex, bool isLeft);

    void Init(int nIndex, bool isLeft);
    void SetTxtAnchor(bool isLeft);
    void SetBGImg(bool isLeft);
    void RefreshUI(const std::shared_ptr<CardHeroModel>& cardDetail, bool isBoss = false);
    // Plain values; the country text and the boss mark stay as they are.
    void RefreshUI(const std::string& name, int level, const std::string& faceImg);
    static std::string GetCountryStr(::Country country);

    int index() const { return _nIndex; }
    const std::shared_ptr<CardHeroModel>& cardDetail() const { return _cardDetail; }

    eng::Ref<eng::RawImage> RIFace;
    eng::Ref<eng::Text> TxtLv;
    eng::Ref<eng::Text> TxtName;
    eng::Ref<eng::Text> TxtCountry;
    eng::Vec3 LVRightPos{266, 48, 0};
    eng::Vec3 BossRightPos{38, -14, 0};
    eng::Vec3 NameRightPos{244, -2, 0};
    eng::Ref<eng::Image> ImgBlueBG;
    eng::Ref<eng::Image> ImgRedBG;
    eng::Ref<eng::SceneObject> GOImageTip;

private:
    void LoadFace(const std::string& faceImg);

    int _nIndex = 0;
    std::shared_ptr<CardHeroModel> _cardDetail;
};
