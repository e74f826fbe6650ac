/*
 * Runs the screen where a new player picks a hero and a name and creates the role. OnSceneCreated
 * builds one card per row of t_create_player and selects the first; a click on a card goes back to
 * the panel, which moves the highlight and swaps the large figure. The selected row id is the
 * state that links the cards to the creation, where the table is read again to fill the request.
 * Name checks happen locally before anything is sent, and CreateRoleSteps handles the request and
 * what follows it.
 */
#include "modes/createplayer/CreatePlayerSceneCtrl.h"

#include "data/Cookie.h"
#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/text.h"
#include "engine/ui/rect.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "modes/createplayer/CreateRoleSteps.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"

namespace {

// The slot is weak, so it never keeps a closed panel alive. The local Tag type keeps it apart from
// other statics of the same type.
std::weak_ptr<CreatePlayerSceneCtrl>& Instance() {
    struct Tag;
    return eng::reset_static<std::weak_ptr<CreatePlayerSceneCtrl>, Tag>();
}

// White space at both ends, the wide and the no-break space included.
std::string Trim(const std::string& text) {
    // The last two entries are multi-byte UTF-8 sequences, compared whole so that trimming cannot
    // split a character.
    static const std::string kSpaces[] = {" ", "\t", "\n", "\r", "\v", "\f", "\xC2\xA0", "\xE3\x80\x80"};
    std::string_view s = text;
    // Repeats until a full pass removes nothing, since different spaces can be mixed. For " \t Ann
    // " the first pass leaves " Ann", the second "Ann", and the third finds nothing and ends the
    // loop. Text made only of spaces becomes empty.
    for (bool cut = true; cut;) {
        cut = false;
        for (const std::string& sp : kSpaces) {
            if (s.starts_with(sp)) s.remove_prefix(sp.size()), cut = true;
            if (s.ends_with(sp)) s.remove_suffix(sp.size()), cut = true;
        }
    }
    return std::string(s);
}

// A cell that is not a number throws to the caller.
int ParseCell(const ZRSqliteRow& row, const char* column) { return eng::cs::parse_int32(row[column]); }

// Every call runs the query again; nothing is cached between building the cards and creating the
// role.
ZRSqliteRows Rows() { return ZRSqlite::inst().SqlQuery("select * from t_create_player"); }

}  // namespace

// ---------------------------------------------------------------- items

void HeroCardForChoiceCtrl::RegisterMembers(eng::rt::ClassBuilder<HeroCardForChoiceCtrl>& c) {
    c.field("goSelected", &HeroCardForChoiceCtrl::goSelected);
    c.field("imgFace", &HeroCardForChoiceCtrl::imgFace);
    c.field("imgFaceSelected", &HeroCardForChoiceCtrl::imgFaceSelected);
    c.method("OnClick", &HeroCardForChoiceCtrl::OnClick);
}

std::shared_ptr<HeroCardForChoiceCtrl> HeroCardForChoiceCtrl::Show(eng::Transform& parent,
                                                                   std::shared_ptr<CardHeroModel> detailModel,
                                                                   const std::string& imgName,
                                                                   const std::string& facePath, int pawnId,
                                                                   int staticId) {
    eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(&parent, kTemplate);
    std::shared_ptr<HeroCardForChoiceCtrl> item = HotGameObjectExt::GetHotComponent<HeroCardForChoiceCtrl>(*go);
    // The template must carry the script component; failing here names the template instead of
    // leaving a null card to crash later.
    if (!item) throw eng::InvalidOperationError(std::string("no HeroCardForChoiceCtrl on ") + kTemplate);
    item->SetCardDetailModel(std::move(detailModel), imgName, facePath, pawnId, staticId);
    return item;
}

void HeroCardForChoiceCtrl::SetCardDetailModel(std::shared_ptr<CardHeroModel> model, const std::string& image,
                                               const std::string& face, int pawn, int id) {
    detailModel = std::move(model);
    imgName = image;
    facePath = face;
    pawnId = pawn;
    staticId = id;
    std::string digits = face;
    // Face ids may carry a "cs" prefix: "cs12" and "12" both give 12. `facePath` keeps the full
    // text.
    if (digits.starts_with("cs")) digits.erase(0, 2);
    try {
        faceId = eng::cs::parse_int32(digits);
    } catch (const eng::Exception&) {
        eng::log::error("HeroCardForChoiceCtrl: face id " + face + " has no number");
        // A bad face id is logged and becomes 0, so the card is still shown and the remaining rows
        // are still built.
        faceId = 0;
    }
    // The suffix tells the two looks apart: "_2" is the normal head and "_1" the one for the
    // selected state.
    ZRResourcesHelper::LoadSpriteToImage(imgFace.get(), kAtlas, "hero_head_" + imgName + "_2");
    ZRResourcesHelper::LoadSpriteToImage(imgFaceSelected.get(), kAtlas, "hero_head_" + imgName + "_1");
}

void HeroCardForChoiceCtrl::OnClick() {
    // The card does not select itself: the panel has to clear the other cards first, and it knows
    // this one by its row id.
    if (auto panel = CreatePlayerSceneCtrl::inst()) panel->OnClickHero(staticId);
}

void HeroCardForChoiceCtrl::OnSelected() {
    if (goSelected) goSelected->set_active(true);
}

void HeroCardForChoiceCtrl::OnSelectedCancel() {
    if (goSelected) goSelected->set_active(false);
}

// ---------------------------------------------------------------- the panel

void CreatePlayerSceneCtrl::RegisterMembers(eng::rt::ClassBuilder<CreatePlayerSceneCtrl>& c) {
    c.field("goHeroes", &CreatePlayerSceneCtrl::goHeroes);
    c.field("srHeroes", &CreatePlayerSceneCtrl::srHeroes);
    c.field("imgHeroFigure", &CreatePlayerSceneCtrl::imgHeroFigure);
    c.field("inputName", &CreatePlayerSceneCtrl::inputName);
    c.method("OnSceneCreated", &CreatePlayerSceneCtrl::OnSceneCreated);
    c.method("OnClickHero", &CreatePlayerSceneCtrl::OnClickHero);
    c.method("OnClickRandomName", &CreatePlayerSceneCtrl::OnClickRandomName);
    c.method("OnClickCreatePlayer", &CreatePlayerSceneCtrl::OnClickCreatePlayer);
    c.method("GotoBeginnerGuidance", &CreatePlayerSceneCtrl::GotoBeginnerGuidance);
    c.method("GotoMainScene", &CreatePlayerSceneCtrl::GotoMainScene);
}

std::shared_ptr<CreatePlayerSceneCtrl> CreatePlayerSceneCtrl::inst() {
    std::shared_ptr<CreatePlayerSceneCtrl> panel = Instance().lock();
    // Callers get null both when the panel is freed and when it is destroyed but still referenced,
    // so one null test is enough.
    return panel && !IsNone(panel) ? panel : nullptr;
}

void CreatePlayerSceneCtrl::Awake() { Instance() = std::static_pointer_cast<CreatePlayerSceneCtrl>(shared_from_this()); }

void CreatePlayerSceneCtrl::OnDestroy() {
    // Clears the slot only if it still points here; a newer panel may have registered itself
    // before this one is destroyed.
    if (Instance().lock().get() == this) Instance().reset();
}

void CreatePlayerSceneCtrl::OnSceneCreated() {
    if (!goHeroes) throw eng::NullReferenceError("CreatePlayerSceneCtrl: goHeroes is not set");
    float height = 0;
    bool first = true;
    for (const ZRSqliteRowPtr& row : Rows()) {
        const int id = ParseCell(*row, "id");
        auto model = std::make_shared<CardHeroModel>(ParseCell(*row, "heroIds"), "", false);
        // Keyed by the id's text, while `dicHeroForChoice` uses the parsed number.
        cardModelDic[(*row)["id"]] = model;
        auto item = HeroCardForChoiceCtrl::Show(goHeroes->transform(), model, (*row)["heroImgs"],
                                                (*row)["heroFaceIds"], ParseCell(*row, "default_pawn_mem_map"), id);
        // Must be stored before OnClickHero below, which finds the card through this map.
        dicHeroForChoice[id] = item;
        if (auto* rect = item->gameObject ? item->gameObject->get<eng::LayoutRect>() : nullptr)
            height += rect->rect().height;
        // Preselects the first row, so a creation without any click still has a valid row.
        if (first) OnClickHero(id);
        first = false;
    }
    // The cards' parent container is made as tall as all cards together: three cards of 200 give
    // 600. Its width is kept.
    if (eng::Transform* parent = goHeroes->transform().parent())
        if (auto* rect = parent->owner().get<eng::LayoutRect>())
            rect->set_size_delta({rect->rect().width, height});
    // Comes after the resize because a normalized position depends on the content's size.
    if (srHeroes) srHeroes->set_normalized_position({1, 1});
}

void CreatePlayerSceneCtrl::OnClickHero(int staticId) {
    // Clearing every card first keeps at most one highlighted, without having to remember the
    // previous one.
    for (const auto& [id, item] : dicHeroForChoice)
        if (item) item->OnSelectedCancel();
    // Stored even when no card has this id; the figure then stays as it was, and CreateRole looks
    // the id up for itself.
    curSelectedStaticId = staticId;
    auto it = dicHeroForChoice.find(staticId);
    if (it == dicHeroForChoice.end() || !it->second) return;
    it->second->OnSelected();
    ZRResourcesHelper::LoadTextureToRawImage(imgHeroFigure.get(), kFigureFolder + it->second->imgName + ".png");
}

void CreatePlayerSceneCtrl::OnClickRandomName() {
    // The reply can arrive after the panel is closed, so the callback holds it weakly and drops
    // the name in that case.
    std::weak_ptr<CreatePlayerSceneCtrl> weak = std::static_pointer_cast<CreatePlayerSceneCtrl>(shared_from_this());
    RpcClient::inst()->RpcWait(
        kRandomNameCmd, eng::Json::object(),
        [weak](const eng::Json& data) {
            auto self = weak.lock();
            if (!self || IsNone(self) || !self->inputName) return;
            // A reply without "name" empties the input field.
            self->inputName->set_text(LogicUtils::TryGetString(data, "name", ""));
        },
        [](const std::string& error) {
            eng::log::error(std::string(kRandomNameCmd) + ": " + error);
            CreateRoleSteps::Toast(error);
        });
}

bool CreatePlayerSceneCtrl::CheckNameRight(const std::string& name) {
    if (name.empty()) {
        CreateRoleSteps::Toast(HotBehaviour::LANG(kEmptyNameLang));
        return false;
    }
    // Length is counted in UTF-16 units, not bytes or visible characters: a Chinese character
    // counts as one, most emoji as two or more. The limit itself is already too long, so the
    // longest accepted name has one unit less.
    if (eng::text::u16_len(name) >= kNameUnitLimit) {
        CreateRoleSteps::Toast(HotBehaviour::LANG(kLongNameLang));
        return false;
    }
    return true;
}

void CreatePlayerSceneCtrl::OnClickCreatePlayer() {
    // Trimming before the check makes a name of spaces count as empty; a missing input field ends
    // the same way.
    const std::string name = Trim(inputName ? inputName->text() : std::string());
    if (!CheckNameRight(name)) return;
    // Neither callback refers to the panel, so both still work if it is gone when the answer
    // comes.
    CreateRole(name, [] { CreateRoleSteps::EnterAfterCreation(false); }, CreateRoleSteps::Toast);
}

void CreatePlayerSceneCtrl::CreateRole(const std::string& nickname, std::function<void()> cbSuccuss,
                                       ZRCallBackString cbError) {
    ZRSqliteRowPtr chosen;
    for (const ZRSqliteRowPtr& row : Rows())
        if ((*row)["id"] == std::to_string(curSelectedStaticId)) {
            chosen = row;
            break;
        }
    if (!chosen) {
        eng::log::error("t_create_player has no row " + std::to_string(curSelectedStaticId));
        // Nothing is sent, and neither callback is called on this path.
        return;
    }
    // The face id goes out as the table's text, prefix included, while the card id and sex are
    // sent as numbers.
    const eng::Json args{{"faceId", (*chosen)["heroFaceIds"]},
                         {"nickName", nickname},
                         {"initCardId", ParseCell(*chosen, "heroIds")},
                         {"Sex", ParseCell(*chosen, "sex")}};
    CreateRoleSteps::Create(args, std::move(cbSuccuss), std::move(cbError));
}

void CreatePlayerSceneCtrl::GotoBeginnerGuidance() { CreateRoleSteps::GotoBeginnerGuidance(); }

void CreatePlayerSceneCtrl::GotoMainScene() {
    // Both cookies are written before the forward, so anything the next screen reads from them is
    // already the new value.
    Cookie::SetPrivate("lastStageId", std::string("-2"));
    Cookie::SetPrivate("lastPage", std::string("0"));
    UIRoot::Forward("MainCity", std::string("FromLogOn"));
}
