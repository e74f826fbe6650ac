#pragma once
// The AI scheme choice: the panel that lets the player pick one of the schemes
// a card's pawn allows and saves it in the deck and on the server, its items,
// and the read-only row of a pawn's schemes with its one description popup.
// Schemes are rows of t_scheme_bt_map (icons in the atlas "Scheme").
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "ui/core/HotBaseDialog.h"

class CardGroupModel;
class CardHeroModel;
class CardPawnModel;

// One offered scheme.
struct CorpSchemeData {
    static constexpr const char* kTable = "t_scheme_bt_map";
    static constexpr const char* kAtlas = "Scheme";

    int scheme = 0;
    std::string name;
    std::string desc;
    std::string imgPath;

    // The rows whose id text is one of the pawn's "available_scheme_id"
    // pieces (split at ",", never trimmed), in table order.
    static std::vector<CorpSchemeData> OfPawn(const CardPawnModel* pawn);
    // The row of that id; none without one.
    static std::optional<CorpSchemeData> Find(int scheme);
    // The scheme a deck holds for a card: 0 when it has no entry.
    static int InDeck(const CardGroupModel* group, const std::string& pcid);
};

class CorpSchemeItem : public HotBehaviour {
    ZR_CLASS(CorpSchemeItem, HotBehaviour, "CorpSchemeItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Scheme/CorpSchemeItem";
    using Callback = std::function<void(int scheme)>;

    static std::shared_ptr<CorpSchemeItem> Create(eng::Transform* parent, const CorpSchemeData& data, Callback cb);
    void Init(const CorpSchemeData& data, Callback cb);
    void SetSelected(bool active);
    // Bound to the item's button in the template.
    void OnClickSelect();

    eng::Ref<eng::Image> imgScheme;
    eng::Ref<eng::Text> txtName;
    eng::Ref<eng::SceneObject> selectGO;
    CorpSchemeData Data;

private:
    Callback _callback;
};

class CorpSchemeSelectPanel : public HotBaseDialog {
    ZR_CLASS(CorpSchemeSelectPanel, HotBaseDialog, "CorpSchemeSelectPanel")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Scheme/CorpSchemeSelectPanel";
    static constexpr const char* kSaveCmd = "main.logic_card_and_group.on_saveCorpScheme";
    static constexpr int kTitleText = 1050;
    // U+2014
    static constexpr const char* kDash = "\xE2\x80\x94";

    // The panel under the UI root's default panel; `closeCB` runs only after
    // a confirmed choice. None when the template is missing.
    static std::shared_ptr<CorpSchemeSelectPanel> Create(std::shared_ptr<CardHeroModel> hero,
                                                         std::shared_ptr<CardGroupModel> group,
                                                         std::function<void()> closeCB);
    void Init(std::shared_ptr<CardHeroModel> hero, std::shared_ptr<CardGroupModel> group,
              std::function<void()> closeCB);
    void OnClickItemCB(int index);
    // Stores the marked scheme in the deck and sends it without waiting for
    // an answer (a failure on the server is not shown; the next deck save
    // carries the scheme again), then calls back and closes.
    void OnClickConfirm();
    void OnClickClose();

    eng::Ref<eng::RawImage> BlurMask;
    eng::Ref<eng::SceneObject> ItemParent;
    eng::Ref<eng::Text> txtTitle, txtSchemeName, txtSchemeDesc;
    eng::Ref<eng::Image> imgScheme;

    int curScheme() const { return _curScheme; }
    const std::map<int, std::shared_ptr<CorpSchemeItem>>& items() const { return _dicItem; }

protected:
    void OnDestroy();

private:
    void RefreshDesc();

    std::shared_ptr<CardHeroModel> _hero;
    std::shared_ptr<CardGroupModel> _group;
    std::function<void()> _cbVoid;
    int _curScheme = 0;
    std::map<int, std::shared_ptr<CorpSchemeItem>> _dicItem;
};

class PawnSchemeItem : public HotBehaviour {
    ZR_CLASS(PawnSchemeItem, HotBehaviour, "PawnSchemeItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/PawnSchemeItem";

    static std::shared_ptr<PawnSchemeItem> Create(eng::Transform* parent, const CorpSchemeData& data);
    // Shows the icon; a click on its own button opens the description beside it.
    void Init(const CorpSchemeData& data);

    eng::Ref<eng::Image> imgScheme;
    CorpSchemeData _data;

private:
    bool _listening = false;
};

class PawnSchemeGroup : public HotBehaviour {
    ZR_CLASS(PawnSchemeGroup, HotBehaviour, "PawnSchemeGroup")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/PawnSchemeGroup";

    static std::shared_ptr<PawnSchemeGroup> Create(eng::Transform* parent, std::shared_ptr<CardPawnModel> pawn);
    void Init(std::shared_ptr<CardPawnModel> pawn);

    eng::Ref<eng::SceneObject> itemParent;
    std::shared_ptr<CardPawnModel> _pawn;
};

class SchemeItemDesc : public ModalBaseDialog {
    ZR_CLASS(SchemeItemDesc, ModalBaseDialog, "SchemeItemDesc")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/SchemeItemDesc";
    static constexpr float kWidth = 504;
    static constexpr float kBaseHeight = 270;

    // The one popup of the client, made on first use (its trigger set then)
    // and refilled beside `parent` while it lives. None when the template is missing.
    static std::shared_ptr<SchemeItemDesc> Create(const std::string& trigger, eng::SceneObject* parent,
                                                  const CorpSchemeData& data);
    // The live popup, or none.
    static std::shared_ptr<SchemeItemDesc> instance();
    void Init(eng::SceneObject* parent, const CorpSchemeData& data);

    eng::Ref<eng::CanvasGroup> canvasGroup;
    eng::Ref<eng::Image> imgScheme;
    eng::Ref<eng::Text> txtName, txtDesc;
    CorpSchemeData _data;
    float _orignalHeight = 0;
};
