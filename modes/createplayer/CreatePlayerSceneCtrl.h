#pragma once
// The hero-list form of role creation: a scrolling list of the
// t_create_player rows (one HeroCardForChoiceCtrl each), the figure of the
// selected hero, a name field with a random-name button and a create button.
// Its template's events call its operations by name.
#include <map>
#include <memory>
#include <string>

#include "cards/CardHeroModel.h"
#include "engine/reflect.h"
#include "engine/scene.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "net/RpcClient.h"

class HeroCardForChoiceCtrl : public HotBehaviour {
    ZR_CLASS(HeroCardForChoiceCtrl, HotBehaviour, "HeroCardForChoiceCtrl")

public:
    static constexpr const char* kTemplate = "BuildOut/ScenePrefabs/CreatePlayerScene/HeroCardForChoiceItem";
    static constexpr const char* kAtlas = "CreatePlayer";

    // ---- set on the template
    eng::Ref<eng::SceneObject> goSelected;
    eng::Ref<eng::Image> imgFace;
    eng::Ref<eng::Image> imgFaceSelected;

    std::string imgName;
    std::string facePath;
    int faceId = 0;
    int pawnId = 0;
    int staticId = 0;
    std::shared_ptr<CardHeroModel> detailModel;

    // A new item under `parent`, its template's size kept.
    static std::shared_ptr<HeroCardForChoiceCtrl> Show(eng::Transform& parent, std::shared_ptr<CardHeroModel> detailModel,
                                                       const std::string& imgName, const std::string& facePath,
                                                       int pawnId, int staticId);
    void SetCardDetailModel(std::shared_ptr<CardHeroModel> detailModel, const std::string& imgName,
                            const std::string& facePath, int pawnId, int staticId);
    void OnClick();
    void OnSelected();
    void OnSelectedCancel();
};

class CreatePlayerSceneCtrl : public HotBehaviour {
    ZR_CLASS(CreatePlayerSceneCtrl, HotBehaviour, "CreatePlayerSceneCtrl")

public:
    static constexpr const char* kRandomNameCmd = "main.logic_player_information.on_randomName";
    static constexpr const char* kFigureFolder = "CreatePlayer/hero_fg_";
    static constexpr int kEmptyNameLang = 432;
    static constexpr int kLongNameLang = 433;
    // Names of this many UTF-16 units or more are refused.
    static constexpr size_t kNameUnitLimit = 8;
    static constexpr int BeginerGuideMapId = 195;

    // ---- set on the template
    eng::Ref<eng::SceneObject> goHeroes;
    eng::Ref<eng::ScrollRect> srHeroes;
    eng::Ref<eng::RawImage> imgHeroFigure;
    eng::Ref<eng::InputField> inputName;

    // The panel made last; none once it is gone.
    static std::shared_ptr<CreatePlayerSceneCtrl> inst();

    std::map<int, std::shared_ptr<HeroCardForChoiceCtrl>> dicHeroForChoice;
    std::map<std::string, std::shared_ptr<CardHeroModel>> cardModelDic;
    int curSelectedStaticId = 0;

    void OnSceneCreated();
    void OnClickHero(int staticId);
    void OnClickRandomName();
    void OnClickCreatePlayer();
    bool CheckNameRight(const std::string& name);
    void CreateRole(const std::string& nickname, std::function<void()> cbSuccuss, ZRCallBackString cbError);
    void GotoBeginnerGuidance();
    void GotoMainScene();

private:
    void Awake();
    void OnDestroy();
};
