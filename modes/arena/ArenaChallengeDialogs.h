#pragma once
// The arena's deck dialogs: the challenge of an opponent (his defence deck,
// the challenge and, against a lower-ranked one, the sweep), the local
// player's own attack and defence decks with their choice, the read-only
// preview of a ladder player's defence deck, and the hero picture toggle.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "framework/ZRCallBack.h"
#include "modes/arena/ArenaRecords.h"
#include "ui/bindings/generated/Arena.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIDialog.h"

class CardGroupModel;
class CardHeroModel;

// Ladder entries cross dialog arguments boxed.
template <>
struct eng::rt::BoxedName<ArenaPlayerData> {
    static std::string full_name() { return "ArenaPlayerData"; }
};

namespace arena_ui {
// The bound argument list of a dialog shown for one ladder entry.
eng::rt::Args PlayerArgs(const std::shared_ptr<ArenaPlayerData>& player);
}  // namespace arena_ui

class ArenaChallengeDialogCtrl : public UIDialog {
    ZR_CLASS(ArenaChallengeDialogCtrl, UIDialog, "ArenaChallengeDialogCtrl")

public:
    // One live dialog at a time: reused while it lives, made anew after.
    static std::shared_ptr<ArenaChallengeDialogCtrl> Show(const std::shared_ptr<ArenaPlayerData>& arenaPlayerData);
    // The live dialog, or none.
    static std::shared_ptr<ArenaChallengeDialogCtrl> dialogCtrl();

    const std::shared_ptr<UIWrapper::UIWrapper_ArenaChallengeDialog>& Wrapper() const { return wrapper; }
    const std::shared_ptr<ArenaPlayerData>& ArenaPlayer() const { return arenaPlayerData; }

    // Without a local record toast 224 before any count is read; no
    // challenges left toast 223; else the module's battle and the hide.
    void OnClickChallenge(bool isSweep);
    void OnCardModelRenderFinished(int32_t cardId);

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;
    void OnDispose() override;

private:
    void ShowDefenseCardGroup();
    void StopListening();

    std::shared_ptr<ArenaPlayerData> arenaPlayerData;
    std::shared_ptr<UIWrapper::UIWrapper_ArenaChallengeDialog> wrapper;
    bool listening = false;
};

class ArenaMyCardGroupDialog : public UIDialog {
    ZR_CLASS(ArenaMyCardGroupDialog, UIDialog, "ArenaMyCardGroupDialog")

public:
    static std::shared_ptr<ArenaMyCardGroupDialog> Show(const std::shared_ptr<ArenaPlayerData>& local);

    const std::shared_ptr<UIWrapper::UIWrapper_ArenaMyCardGroupDialog>& Wrapper() const { return wrapper; }
    const std::shared_ptr<ArenaPlayerData>& ArenaPlayer() const { return arenaPlayerData; }
    // The local decks of the entry's numbers; none for a number not held.
    std::shared_ptr<CardGroupModel> attackCardGroupModel() const;
    std::shared_ptr<CardGroupModel> defenseCardGroupModel() const;
    // The deck number of each dropdown option, in the decks' order.
    const std::vector<int>& OptionNums() const { return optionNums; }

    // The caption and power of the entry's deck of `kind` and the heroes of
    // deck `n`; a deck not held shows no cards and no power (logged).
    void ShowOwnCardList(int n, const std::string& kind);
    void OnChangeCardGroupValue(const std::string& kind, int optionIndex);
    void OnCardModelRenderFinished(int32_t cardId);

protected:
    void OnInit() override;
    void OnHide() override;
    void OnDispose() override;

private:
    eng::Dropdown* DropdownOf(const std::string& kind) const;
    int CurrentNum(const std::string& kind) const;
    int OptionOf(int num) const;
    void StopListening();

    std::shared_ptr<ArenaPlayerData> arenaPlayerData;
    std::shared_ptr<UIWrapper::UIWrapper_ArenaMyCardGroupDialog> wrapper;
    std::vector<int> optionNums;
    bool listening = false;
};

class ArenaCardgroupPreviewDialogCtrl : public HotBaseDialog {
    ZR_CLASS(ArenaCardgroupPreviewDialogCtrl, HotBaseDialog, "ArenaCardgroupPreviewDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Arena/ArenaCardgroupPreviewDiolag";

    eng::Ref<eng::RawImage> BgRawImg;
    eng::Ref<eng::RawImage> PlayerFaceRawImage;
    eng::Ref<eng::Text> PlayerNickNameText;
    eng::Ref<eng::Text> FightingPointText;
    eng::Ref<eng::SceneObject> CardContainerGO;
    eng::Ref<eng::SceneObject> CloseBtn;
    eng::Ref<eng::SceneObject> Options;

    // A new preview under the default panel; none (logged) without its template.
    static std::shared_ptr<ArenaCardgroupPreviewDialogCtrl> Show(const std::shared_ptr<ArenaPlayerData>& playerData,
                                                                bool showCardgroupSelect,
                                                                ZRCallBackobject OnChangeDefenseCardgroup,
                                                                ZRCallBackVoid onDoClickChallenge);
    void Init(const std::shared_ptr<ArenaPlayerData>& playerData, bool showCardgroupSelect,
              ZRCallBackobject OnChangeDefenseCardgroup, ZRCallBackVoid onDoClickChallenge);
    void ShowCardDefenseList(int deckNum);
    // The deck choice does not work: a warning, nothing else.
    void OnChangeCardgroupValue(int deckNum);
    void OnClickYes();
    void OnClickCloseBtn();

    const std::shared_ptr<ArenaPlayerData>& curaArenaPlayerData() const { return playerData_; }

private:
    std::shared_ptr<ArenaPlayerData> playerData_;
    ZRCallBackobject OnChangeDefenseCardgroupCallBack;
    ZRCallBackVoid onDoClickChallenge;
};

class ArenaHeroImgSelectItemCtrl : public HotBehaviour {
    ZR_CLASS(ArenaHeroImgSelectItemCtrl, HotBehaviour, "ArenaHeroImgSelectItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Arena/ArenaHeroImgSelectItem";
    using CallBackHero = std::function<void(std::shared_ptr<CardHeroModel>)>;

    eng::Ref<eng::Toggle> CurToggle;
    eng::Ref<eng::RawImage> HeroHeadIconImg;
    eng::Ref<eng::Image> SelectFlagImg;

    static std::shared_ptr<ArenaHeroImgSelectItemCtrl> Show(eng::Transform* parent,
                                                           std::shared_ptr<CardHeroModel> cardDetail,
                                                           eng::ToggleGroup* group, CallBackHero OnSelectHero);
    void Init(std::shared_ptr<CardHeroModel> cardDetail, eng::ToggleGroup* group, CallBackHero OnSelectHero);
    void ShowHeroPic(const eng::Ref<eng::Texture>& texture);

    const std::shared_ptr<CardHeroModel>& Hero() const { return _hero; }
    int CardId() const;

private:
    std::shared_ptr<CardHeroModel> _hero;
};
