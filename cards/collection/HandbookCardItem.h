#pragma once
// One hero card of the handbook list, and the read-only sheet a click opens.
// An owned card shows its face; a card not owned shows its face, tinted by
// rarity until enough debris are held, with the debris against the number
// needed. A compoundable card's click asks the server to compound it and,
// 2 s after the answer, hands the new card's id to the scene.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/json.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "ui/core/HotBaseDialog.h"

class CardHeroModel;
class CardDebrisData;

class HandbookCardItemCtrl : public HotBehaviour {
    ZR_CLASS(HandbookCardItemCtrl, HotBehaviour, "HandbookCardItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsHandbook/HandbookCardItem";
    static constexpr const char* kCompoundCmd = "main.logic_card_hangbook.on_compoundCard";
    // Under the UI effect folder "BuildOut/Art/EffectUI_q41/".
    static constexpr const char* kCompoundEffect = "ef_ui_kapaips";
    static constexpr float kEffectScale = 0.6f;
    static constexpr float kCompoundSeconds = 2.0f;
    using CompoundSuccess = std::function<void(int cardId)>;

    // A new item under `parent`, set up; none without the template (logged).
    static std::shared_ptr<HandbookCardItemCtrl> Show(eng::Transform* parent, std::shared_ptr<CardHeroModel> cardHeroModel,
                                                      CompoundSuccess compoundSuccess,
                                                      std::shared_ptr<CardDebrisData> cardDebrisData);
    void Init(std::shared_ptr<CardHeroModel> cardHeroModel, CompoundSuccess compoundSuccess,
              std::shared_ptr<CardDebrisData> cardDebrisData);
    // Compounds a compoundable card, else opens the info dialog.
    void OnClickCard();
    // Sends nothing (logged) without the card's t_card_debris row.
    void CompoundCard(int cardId);

    bool CanCompound() const { return canCompound; }
    const std::shared_ptr<CardHeroModel>& Card() const { return cardHeroModel; }
    const std::shared_ptr<CardDebrisData>& Debris() const { return cardDebrisData; }
    const eng::Ref<eng::SceneObject>& CompoundEffect() const { return effect; }

    // Set in the template.
    eng::Ref<eng::SceneObject> CardContainer, CompoundProgressBar, HandbookUIGo;
    eng::Ref<eng::Image> ProgressBarFillImg, CanCompoundTipsImg;
    eng::Ref<eng::Text> ProgressText, CanCompoundTipsText;
    eng::Ref<eng::Button> ClickAreaBtn;

    // The face tint of a card not yet compoundable, by rarity.
    std::array<std::string, 5> rarityColor{"#595959FF", "#284835FF", "#3D476AFF", "#53316AFF", "#8E3F2AFF"};

private:
    void OnCompounded(const eng::Json& rst);

    bool canCompound = false;
    bool wired = false;
    std::shared_ptr<CardHeroModel> cardHeroModel;
    std::shared_ptr<CardDebrisData> cardDebrisData;
    CompoundSuccess compoundSuccess;
    eng::Ref<eng::SceneObject> effect;
};

class HandbookCardInfoDialogCtrl : public HotBaseDialog {
    ZR_CLASS(HandbookCardInfoDialogCtrl, HotBaseDialog, "HandbookCardInfoDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsHandbook/HandbookCardInfoDialog";
    static constexpr int kPictureSize = 1024;

    // A new dialog under the default panel; none without its template (logged).
    static std::shared_ptr<HandbookCardInfoDialogCtrl> Show(const std::shared_ptr<CardHeroModel>& card);
    void Init(const std::shared_ptr<CardHeroModel>& card);
    void OnClickToClose();

    const std::shared_ptr<CardHeroModel>& card() const { return hero; }
    bool pictured() const { return _pictured; }

    // Set in the template.
    eng::Ref<eng::RawImage> MaskRawImage, HeroModelRawImage;
    eng::Ref<eng::Text> HeroNameText, RarityText, StarLableText, CountryLableText, ProfessionLableText,
        ProfessionNameText, SkillLableText, PawnLableText, ClickTipsText;
    eng::Ref<eng::Image> RarityImg, CountryRarityColorImg, CountryBgImg, CountyIconImg, ProfessionIconImg;
    eng::Ref<eng::SceneObject> StarListAnchor, ProfessionTipsContainerGo, SkillListContainer, PawnInfoContainerGo,
        CardHeroModelContainer;
    std::array<eng::Ref<eng::Image>, 5> StarImgArr;

private:
    void Fill(bool owned);
    void Picture(bool owned);

    std::shared_ptr<CardHeroModel> hero;
    bool _pictured = false;
};
