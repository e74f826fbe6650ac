/*
 * Creates a versus card from its template, lays it out for the left or right side and fills it
 * with a hero's data. Create sets the side through Init, and one of the two RefreshUI calls then
 * supplies the content. Widget references are checked before use, so a template lacking one still
 * shows the rest.
 */
#include "battle/view/VSCardItemCtrl.h"

#include "cards/CardHeroModel.h"
#include "data/ZRResourcesHelper.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "ui/anim/UIUtilities.h"

void VSCardItemCtrl::RegisterMembers(eng::rt::ClassBuilder<VSCardItemCtrl>& c) {
    c.field("RIFace", &VSCardItemCtrl::RIFace);
    c.field("TxtLv", &VSCardItemCtrl::TxtLv);
    c.field("TxtName", &VSCardItemCtrl::TxtName);
    c.field("TxtCountry", &VSCardItemCtrl::TxtCountry);
    c.field("LVRightPos", &VSCardItemCtrl::LVRightPos);
    c.field("BossRightPos", &VSCardItemCtrl::BossRightPos);
    c.field("NameRightPos", &VSCardItemCtrl::NameRightPos);
    c.field("ImgBlueBG", &VSCardItemCtrl::ImgBlueBG);
    c.field("ImgRedBG", &VSCardItemCtrl::ImgRedBG);
    c.field("GOImageTip", &VSCardItemCtrl::GOImageTip);
}

// The caller gets a card already laid out for its side but without hero data; RefreshUI has to
// follow.
std::shared_ptr<VSCardItemCtrl> VSCardItemCtrl::Create(eng::Transform* parent, int nIndex, bool isLeft) {
    if (!parent) return nullptr;
    eng::Ref<eng::SceneObject> go = LogicUtils::CreatePrefab(*parent, kPath);
    if (!go) return nullptr;
    auto card = HotGameObjectExt::GetHotComponent<VSCardItemCtrl>(*go);
    if (!card) {
        eng::log::error(std::string("VSCardItemCtrl is missing on ") + kPath);
        return nullptr;
    }
    card->Init(nIndex, isLeft);
    return card;
}

void VSCardItemCtrl::Init(int nIndex, bool isLeft) {
    _nIndex = nIndex;
    SetTxtAnchor(isLeft);
    SetBGImg(isLeft);
}

// The template is already laid out for the left, so a left card only needs its alignment. A right
// card also gets the mirrored positions and its own text colour.
void VSCardItemCtrl::SetTxtAnchor(bool isLeft) {
    const auto anchor = isLeft ? eng::Text::Anchor::MiddleRight : eng::Text::Anchor::MiddleLeft;
    for (eng::Text* text : {TxtLv.get(), TxtName.get()})
        if (text) text->alignment = anchor;
    if (isLeft) return;
    if (TxtLv) TxtLv->owner().transform().set_local_position(LVRightPos);
    if (TxtName) TxtName->owner().transform().set_local_position(NameRightPos);
    if (GOImageTip) GOImageTip->transform().set_local_position(BossRightPos);
    const eng::Color color = ZRUtilColor::HexStringToColorRGBA(kRightTextColor);
    for (eng::Text* text : {TxtLv.get(), TxtName.get()}) {
        if (!text) continue;
        text->color = color;
        // The outline takes the text's colour, and a text without one is simply left alone.
        if (auto* outline = text->owner().get<eng::Outline>()) outline->effect_color = color;
    }
}

// Exactly one of the two backgrounds is active after this.
void VSCardItemCtrl::SetBGImg(bool isLeft) {
    if (ImgBlueBG) ImgBlueBG->owner().set_active(isLeft);
    if (ImgRedBG) ImgRedBG->owner().set_active(!isLeft);
}

// The face id is the bare file name: "hero1" loads "CardTextures/hero1.png".
void VSCardItemCtrl::LoadFace(const std::string& faceImg) {
    if (RIFace) ZRResourcesHelper::LoadTextureToRawImage(RIFace.get(), "CardTextures/" + faceImg + ".png");
}

void VSCardItemCtrl::RefreshUI(const std::shared_ptr<CardHeroModel>& cardDetail, bool isBoss) {
    // Stored even when null, so cardDetail() then returns null while the widgets keep showing the
    // previous hero.
    _cardDetail = cardDetail;
    if (!cardDetail) return;
    if (TxtLv) TxtLv->set_text(LANG(882) + std::to_string(cardDetail->card_level));
    if (TxtName) TxtName->set_text(cardDetail->name());
    if (TxtCountry) TxtCountry->set_text(GetCountryStr(cardDetail->country()));
    LoadFace(cardDetail->face_id());
    if (GOImageTip) GOImageTip->set_active(isBoss);
}

// Leaves _cardDetail alone, so cardDetail() may still return the model of an earlier call.
void VSCardItemCtrl::RefreshUI(const std::string& name, int level, const std::string& faceImg) {
    if (TxtLv) TxtLv->set_text(LANG(882) + std::to_string(level));
    if (TxtName) TxtName->set_text(name);
    LoadFace(faceImg);
}

std::string VSCardItemCtrl::GetCountryStr(::Country country) {
    // The text keys do not run in the order of the cases: Huo has 886 and Shan 885. Any other
    // country gives an empty string, which blanks the label.
    switch (country) {
        case ::Country::Feng: return LANG(883);
        case ::Country::Lin: return LANG(884);
        case ::Country::Huo: return LANG(886);
        case ::Country::Shan: return LANG(885);
        default: return "";
    }
}
