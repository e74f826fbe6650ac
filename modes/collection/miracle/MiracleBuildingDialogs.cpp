/*
 * Builds the miracle screens from their templates and fills them with server records, reward
 * entries or awards handed in by the caller. Each static show function first creates its screen
 * and returns null when that fails. Award texts are runs of "type,id,count" triples, which shared
 * helpers turn into award items, and most widget access skips an unset reference. The info dialog
 * is returned before its data, which a server reply delivers later; the single award dialog is
 * filled from the blur callback. Both hold the dialog weakly while they wait. The confirmation box
 * is created first and then needs one of its two show calls, which store the callback and wire the
 * buttons.
 */
#include "modes/collection/miracle/MiracleBuildingDialogs.h"

#include <fmt/format.h>

#include "data/Cookie.h"
#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/rect.h"
#include "flow/steps/OtherNode.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRUtilTime.h"
#include "framework/ZRUtils.h"
#include "modes/collection/miracle/MiracleDialogCreate.h"
#include "modes/collection/miracle/MiracleGuardTables.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/AwardResItemCtrl.h"
#include "player/ResRecord.h"
#include "player/ResourceData.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "ui/anim/ZRUIAnimation.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"
#include "ui/widgets/WireClick.h"

namespace {

// An unset reference is skipped, so a template without this widget loses one text and not the
// whole screen.
void MiracleDialogText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->set_text(ZRUtils::Text(*text, value));
}

void MiracleDialogShown(const eng::Ref<eng::SceneObject>& go, bool shown) {
    if (go) go->set_active(shown);
}

// An award item as the guard screens show it: with its count, no click
// action, without rarity, clickable, shown as enough.
std::shared_ptr<AwardResItemCtrl> MiracleAwardItem(const eng::Ref<eng::SceneObject>& parent,
                                                   const std::shared_ptr<AwardData>& award) {
    // Callers pass both arguments unchecked: ShowOne may hold a null award, and a container may be
    // unset on the template. The parent is dereferenced for its transform, so this test has to
    // come first.
    if (!parent || !award) return nullptr;
    return AwardResItemCtrl::Show(&parent->transform(), award, true, {}, false, true, true, {});
}

// A text that gives no preview becomes an empty list, so callers can loop without a null test.
// Single elements are still tested where they are used.
std::vector<std::shared_ptr<AwardData>> MiracleAwards(const std::string& text) {
    const auto awards = UtilResManager::PreviewAwardByAwardStr(text);
    return awards ? *awards : std::vector<std::shared_ptr<AwardData>>{};
}

}  // namespace

// ---------------------------------------------------------------- info dialog

void AdvMiracleBuildingInfoDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<AdvMiracleBuildingInfoDialogCtrl>& c) {
    // The strings are the registered names and are independent of the C++ identifiers: renaming a
    // member in code does not rename what is registered here.
    c.field("BgImg", &AdvMiracleBuildingInfoDialogCtrl::BgImg);
    c.field("BuildImage", &AdvMiracleBuildingInfoDialogCtrl::BuildImage);
    c.field("BuildName", &AdvMiracleBuildingInfoDialogCtrl::BuildName);
    c.field("LabelImg1", &AdvMiracleBuildingInfoDialogCtrl::LabelImg1);
    c.field("LabelImg2", &AdvMiracleBuildingInfoDialogCtrl::LabelImg2);
    c.field("LabelImg3", &AdvMiracleBuildingInfoDialogCtrl::LabelImg3);
    c.field("LabelImg4", &AdvMiracleBuildingInfoDialogCtrl::LabelImg4);
    c.field("DescText", &AdvMiracleBuildingInfoDialogCtrl::DescText);
    c.field("BuffImage", &AdvMiracleBuildingInfoDialogCtrl::BuffImage);
    c.field("BuffDescText", &AdvMiracleBuildingInfoDialogCtrl::BuffDescText);
    c.field("NeedResParent", &AdvMiracleBuildingInfoDialogCtrl::NeedResParent);
    c.field("NeedResAnchor", &AdvMiracleBuildingInfoDialogCtrl::NeedResAnchor);
    c.field("BuffAnchor", &AdvMiracleBuildingInfoDialogCtrl::BuffAnchor);
    c.method("OnClickClose", &AdvMiracleBuildingInfoDialogCtrl::OnClickClose);
}

// Null only when the dialog could not be created. Without a connection, or until the reply comes,
// the caller gets an open dialog that still shows the template's own content.
std::shared_ptr<AdvMiracleBuildingInfoDialogCtrl> AdvMiracleBuildingInfoDialogCtrl::Show(const std::string& buildingId) {
    auto dialog = mira_ui::CreateOnDefaultPanel<AdvMiracleBuildingInfoDialogCtrl>();
    if (!dialog) return nullptr;
    dialog->ShowDialog();
    if (dialog->BgImg) EffectUtils::ShowBlurEffect(dialog->gameObject.get(), dialog->BgImg.get());
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) {
        eng::log::error(std::string(BuildingModule::kGetMiracleBuildData) + ": no server connection");
        return dialog;
    }
    // The reply may come after the player has closed the dialog. A shared pointer in the callback
    // would keep the controller alive until then; the weak one lets it go.
    std::weak_ptr<AdvMiracleBuildingInfoDialogCtrl> weak = dialog;
    rpc->Rpc(BuildingModule::kGetMiracleBuildData, eng::Json{{"buildingId", buildingId}},
             ZRCallBackobject([weak](const eng::Json& rst) {
                 // Two tests, because a controller that is still referenced somewhere may already
                 // have lost its scene object through OnClickClose.
                 auto self = weak.lock();
                 if (!self || IsNone(self)) return;
                 if (!rst.is_object()) {
                     eng::log::error(std::string(BuildingModule::kGetMiracleBuildData) + ": the reply is no map");
                     return;
                 }
                 BuildingData record;
                 record.Read(rst);
                 self->ShowRecord(record);
             }),
             ZRCallBackString([](const std::string& error) { eng::log::error(error); }));
    return dialog;
}

// Only the first character counts: "*Text" is indented and loses its star, "Te*xt" comes back
// unchanged, and "**Text" keeps its second star.
std::string AdvMiracleBuildingInfoDialogCtrl::Indented(const std::string& decs) {
    if (decs.empty() || decs[0] != '*') return decs;
    return "\u3000\u3000" + decs.substr(1);
}

// Fills the dialog from the phase row that matches both building id and state. Without such a row
// the picture, name, description and resource lines are left out, but the buff text, phase marks
// and anchor are still set. Earlier resource lines are not removed, so a second call on the same
// dialog would add its lines below the first ones.
void AdvMiracleBuildingInfoDialogCtrl::ShowRecord(const BuildingData& record) {
    record_ = record;
    auto module = Modules::BuildingModule();
    // A missing module gives a null row as well, so both cases end in the warning below.
    const auto row = module ? module->Find([&](const BuildingInfo& i) {
        return i.buildingId == record.buildingId && i.state == record.state;
    })
                            : nullptr;
    if (!row) {
        eng::log::warning(fmt::format("AdvMiracleBuildingInfoDialogCtrl: no phase row of building \"{}\" in state {}",
                                      record.buildingId, record.state));
    } else {
        if (BuildImage)
            if (eng::Ref<eng::SceneObject> sprite = LogicUtils::LoadContent(row->path, BuildImage->transform())) {
                eng::LayoutRect* frame = eng::LayoutRect::of(*BuildImage);
                // The loaded picture takes the size of the BuildImage frame and a centred pivot.
                // When the frame has no layout rectangle the picture keeps its own size.
                if (eng::LayoutRect* rect = eng::LayoutRect::of(*sprite)) {
                    if (frame) rect->set_size_delta(frame->rect().size());
                    rect->set_pivot({0.5f, 0.5f});
                }
            }
        MiracleDialogText(BuildName, row->name);
        MiracleDialogText(DescText, Indented(row->decs));
        // Each record is written back as a triple for the line to parse, so type 5, id 21, count
        // 50 becomes "5,21,50". The handed-in flag comes from the record as a whole, so the lines
        // of one dialog all show the same state.
        if (NeedResParent) {
            // A list that does not read shows no lines.
            if (const auto records = ResRecord::GetRecordsByStr(row->resources))
                for (const ResRecord& r : *records)
                    AdvMiracleBuildingInfoResItemCtrl::Show(
                        &NeedResParent->transform(),
                        fmt::format("{},{},{}", static_cast<int>(r.type), r.id, r.count), record.building);
        }
    }
    MiracleDialogText(BuffDescText, LANG(887));
    const eng::Ref<eng::SceneObject>* marks[kPhaseMarks] = {&LabelImg1, &LabelImg2, &LabelImg3, &LabelImg4};
    // State 2 shows the first two marks and hides the other two; state 0 shows none, and 4 or more
    // shows all four.
    for (int i = 0; i < kPhaseMarks; ++i) MiracleDialogShown(*marks[i], i < record.state);
    // One anchor is switched on and the other is not switched off, so it stays as the template has
    // it.
    if (record.state == BuildingModule::kStateNoRefresh) MiracleDialogShown(BuffAnchor, true);
    else MiracleDialogShown(NeedResAnchor, true);
}

void AdvMiracleBuildingInfoDialogCtrl::OnClickClose() {
    if (gameObject) eng::destroy(*gameObject);
}

// ---------------------------------------------------------------- resource line

void AdvMiracleBuildingInfoResItemCtrl::RegisterMembers(eng::rt::ClassBuilder<AdvMiracleBuildingInfoResItemCtrl>& c) {
    c.field("Icon", &AdvMiracleBuildingInfoResItemCtrl::Icon);
    c.field("Des", &AdvMiracleBuildingInfoResItemCtrl::Des);
    c.field("StateImage", &AdvMiracleBuildingInfoResItemCtrl::StateImage);
    c.field("StateText", &AdvMiracleBuildingInfoResItemCtrl::StateText);
}

std::shared_ptr<AdvMiracleBuildingInfoResItemCtrl> AdvMiracleBuildingInfoResItemCtrl::Show(eng::Transform* parent,
                                                                                           const std::string& triple,
                                                                                           bool handedIn) {
    if (!parent || triple.empty()) return nullptr;
    // The triple is parsed before the child is added, so an unreadable one leaves no blank line
    // under the parent. Only the first award of the preview is used.
    const auto awards = MiracleAwards(triple);
    if (awards.empty() || !awards.front()) return nullptr;
    auto line = LogicUtils::AddHotChild<AdvMiracleBuildingInfoResItemCtrl>(parent, kPath, true);
    if (line) line->Init(*awards.front(), handedIn);
    return line;
}

void AdvMiracleBuildingInfoResItemCtrl::Init(const AwardData& award, bool handedIn) {
    if (Des) Des->set_text(ZRUtils::Text(*Des, LANG(888) + award.ResName.value_or("") + std::to_string(award.Count)));
    // The image path holds parts separated by ";", and the second names the sprite in kIconAtlas:
    // "a;b" loads "b". With fewer parts, or an empty second one, the template's icon stays and the
    // text is still set.
    const std::vector<std::string> parts = LogicUtils::Explode(award.ImgPath.value_or(""), ";");
    if (parts.size() < 2 || parts[1].empty()) {
        eng::log::warning("AdvMiracleBuildingInfoResItemCtrl: the image path \"" + award.ImgPath.value_or("") +
                          "\" has no second part; no icon");
    } else if (Icon) {
        ZRResourcesHelper::LoadSpriteToImage(Icon.get(), kIconAtlas, parts[1]);
    }
    // The early return keeps a handed-in line in its normal colours; only the other case reaches
    // the graying below.
    if (handedIn) {
        MiracleDialogText(StateText, LANG(889));
        return;
    }
    if (StateImage) LogicUtils::SetUI2Gray(StateImage->owner(), true);
    if (StateText) LogicUtils::SetUI2Gray(StateText->owner(), true);
    MiracleDialogText(StateText, LANG(890));
}

// ---------------------------------------------------------------- reward log

void MiracleRewardsLog::RegisterMembers(eng::rt::ClassBuilder<MiracleRewardsLog>& c) {
    c.field("RawBg", &MiracleRewardsLog::RawBg);
    c.field("TitleText", &MiracleRewardsLog::TitleText);
    c.field("AwardsContaienr", &MiracleRewardsLog::AwardsContaienr);
    c.method("OnClickClose", &MiracleRewardsLog::OnClickClose);
}

// Entries that are not an array leave a log with just its title. The type is tested because a JSON
// object could be iterated too, and its values would then be taken for entries.
std::shared_ptr<MiracleRewardsLog> MiracleRewardsLog::Show(const std::string& title, const eng::Json& entries) {
    auto log = mira_ui::CreateOnDefaultPanel<MiracleRewardsLog>();
    if (!log) return nullptr;
    if (log->RawBg) EffectUtils::ShowBlurEffect(log->gameObject.get(), log->RawBg.get());
    MiracleDialogText(log->TitleText, title);
    if (entries.is_array() && log->AwardsContaienr)
        for (const eng::Json& entry : entries) MiracleRewardsLogItem::Show(&log->AwardsContaienr->transform(), entry);
    return log;
}

void MiracleRewardsLog::OnClickClose() {
    if (gameObject) eng::destroy(*gameObject);
}

void MiracleRewardsLogItem::RegisterMembers(eng::rt::ClassBuilder<MiracleRewardsLogItem>& c) {
    c.field("TimeText", &MiracleRewardsLogItem::TimeText);
    c.field("ResContainer", &MiracleRewardsLogItem::ResContainer);
}

// Appends two triples, 5,21 and 5,22, to the reward. Types "0" to "3" have fixed counts: reward
// "1,2,3" of type "1" gives "1,2,3,5,21,50,5,22,10". Any other type, a missing one included, takes
// both counts from the colour, so a colour value of 8 appends ",5,21,8,5,22,8".
std::string MiracleRewardsLogItem::AwardText(const eng::Json& entry) {
    const std::string type = LogicUtils::TryGetString(entry, "type", "");
    std::string text = LogicUtils::TryGetString(entry, "reward", "");
    if (type == "0") return text + ",5,21,50,5,22,50";
    if (type == "1") return text + ",5,21,50,5,22,10";
    if (type == "2") return text + ",5,21,10,5,22,50";
    if (type == "3") return text + ",5,21,5,5,22,5";
    const std::string colour = LogicUtils::TryGetString(entry, "color", "");
    const std::optional<int> value = mira_guard::ColourValue(colour);
    // An unknown colour costs only the two extra triples; the reward itself is still listed.
    if (!value) {
        eng::log::warning("MiracleRewardsLogItem: the colour \"" + colour + "\" has no value; no extra count");
        return text;
    }
    const std::string n = std::to_string(*value);
    return text + ",5,21," + n + ",5,22," + n;
}

std::shared_ptr<MiracleRewardsLogItem> MiracleRewardsLogItem::Show(eng::Transform* parent, const eng::Json& entry) {
    if (!parent) return nullptr;
    auto item = LogicUtils::AddHotChild<MiracleRewardsLogItem>(parent, kPath, true);
    if (!item) return nullptr;
    const std::string time = LogicUtils::TryGetString(entry, "time", "");
    // A time that does not parse leaves zero here, so the entry is still listed with its awards,
    // only under the time text for zero.
    int64_t seconds = 0;
    try {
        seconds = eng::cs::parse_int64(time);
    } catch (const std::exception&) {
        eng::log::warning("MiracleRewardsLogItem: the time \"" + time + "\" is no number");
    }
    MiracleDialogText(item->TimeText,
                      ZRUtilTime::TimeMan(ZRUtilTime::GetTimeZone(), seconds, ZRUtilTime::kDefaultPattern) + LANG(937));
    // Awards that produce no item are passed over, and the rest keep the order of the text. The
    // scale is set on the item after it has been created.
    for (const auto& award : MiracleAwards(AwardText(entry)))
        if (auto shown = MiracleAwardItem(item->ResContainer, award))
            if (shown->transform) shown->transform->set_local_scale({kAwardScale, kAwardScale, kAwardScale});
    return item;
}

// ---------------------------------------------------------------- award dialog

void MiracleWanderDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<MiracleWanderDialogCtrl>& c) {
    c.field("BlurMask", &MiracleWanderDialogCtrl::BlurMask);
    c.field("TitleTxt", &MiracleWanderDialogCtrl::TitleTxt);
    c.field("WanderObj", &MiracleWanderDialogCtrl::WanderObj);
    c.field("WanderContainer", &MiracleWanderDialogCtrl::WanderContainer);
    c.field("DescTxt", &MiracleWanderDialogCtrl::DescTxt);
    c.field("ResListObj", &MiracleWanderDialogCtrl::ResListObj);
    c.field("ResListContainer", &MiracleWanderDialogCtrl::ResListContainer);
}

std::shared_ptr<MiracleWanderDialogCtrl> MiracleWanderDialogCtrl::Create() {
    auto dialog = mira_ui::CreateOnDefaultPanel<MiracleWanderDialogCtrl>();
    if (dialog) dialog->ShowDialog();
    return dialog;
}

// The mask's own scene object must carry the button. The cast is needed because HideDialog belongs
// to HotBaseDialog. Both ways of showing the dialog have to call this, or a click on the mask is
// not wired to close it.
void MiracleWanderDialogCtrl::CloseOnMask() {
    if (BlurMask)
        WireClick(BlurMask->owner().get<eng::Button>(), std::static_pointer_cast<HotBaseDialog>(shared_from_this()),
                  &HotBaseDialog::HideDialog);
}

// The content is set in the blur callback, so a caller must not count on it being there when this
// returns. Award and tip are captured by value because the caller's references may be gone by
// then.
std::shared_ptr<MiracleWanderDialogCtrl> MiracleWanderDialogCtrl::Show(const std::shared_ptr<AwardData>& award,
                                                                      const std::string& tip) {
    auto dialog = Create();
    if (!dialog) return nullptr;
    std::weak_ptr<MiracleWanderDialogCtrl> weak = dialog;
    EffectUtils::ShowBlurEffect(dialog->gameObject.get(), dialog->BlurMask.get(), [weak, award, tip] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->ShowOne(award, tip);
    });
    return dialog;
}

// A null award gives an empty title and no item; the tip is shown all the same.
void MiracleWanderDialogCtrl::ShowOne(const std::shared_ptr<AwardData>& award, const std::string& tip) {
    CloseOnMask();
    MiracleDialogShown(WanderObj, true);
    MiracleDialogShown(ResListObj, false);
    MiracleDialogText(TitleTxt, award ? award->ResName.value_or("") : std::string());
    MiracleAwardItem(WanderContainer, award);
    MiracleDialogText(DescTxt, tip);
}

// Unlike Show, this fills the dialog before it returns, without waiting for the blur. Null awards
// in the list are skipped.
std::shared_ptr<MiracleWanderDialogCtrl> MiracleWanderDialogCtrl::ShowList(
    const std::string& title, const std::vector<std::shared_ptr<AwardData>>& awards) {
    auto dialog = Create();
    if (!dialog) return nullptr;
    EffectUtils::ShowBlurEffect(dialog->gameObject.get(), dialog->BlurMask.get());
    dialog->CloseOnMask();
    MiracleDialogShown(dialog->WanderObj, false);
    MiracleDialogShown(dialog->ResListObj, true);
    MiracleDialogText(dialog->TitleTxt, title);
    for (const auto& award : awards) MiracleAwardItem(dialog->ResListContainer, award);
    return dialog;
}

// ---------------------------------------------------------------- alert box

void MircaleAlertBoxCtrl::RegisterMembers(eng::rt::ClassBuilder<MircaleAlertBoxCtrl>& c) {
    c.field("BGImage", &MircaleAlertBoxCtrl::BGImage);
    c.field("OnlyTextParent", &MircaleAlertBoxCtrl::OnlyTextParent);
    c.field("OnlyTextMsg", &MircaleAlertBoxCtrl::OnlyTextMsg);
    c.field("WithAwardParent", &MircaleAlertBoxCtrl::WithAwardParent);
    c.field("AwardParent", &MircaleAlertBoxCtrl::AwardParent);
    c.field("WithAwardMsg", &MircaleAlertBoxCtrl::WithAwardMsg);
    c.field("WithAwardQues", &MircaleAlertBoxCtrl::WithAwardQues);
    c.field("TextOk", &MircaleAlertBoxCtrl::TextOk);
    c.field("OnOkBtn", &MircaleAlertBoxCtrl::OnOkBtn);
    c.field("OnCancelBtn", &MircaleAlertBoxCtrl::OnCancelBtn);
    c.method("OnClickOk", &MircaleAlertBoxCtrl::OnClickOk);
    c.method("OnClickClose", &MircaleAlertBoxCtrl::OnClickClose);
}

std::shared_ptr<MircaleAlertBoxCtrl> MircaleAlertBoxCtrl::GetInstance() {
    return mira_ui::CreateOnDefaultPanel<MircaleAlertBoxCtrl>();
}

// The common part of both show calls: it stores the callback for OnClickOk, wires the two buttons
// and falls back to LANG(938) for an empty label. A box that has not been through here has buttons
// that were never wired by this code.
void MircaleAlertBoxCtrl::Prepare(ZRCallBackVoid onOk, const std::string& okLabel) {
    if (BGImage) EffectUtils::ShowBlurEffect(gameObject.get(), BGImage.get());
    OnOk = std::move(onOk);
    // The box must already be owned by a shared pointer, since shared_from_this throws otherwise.
    auto self = std::static_pointer_cast<MircaleAlertBoxCtrl>(shared_from_this());
    WireClick(OnOkBtn, self, &MircaleAlertBoxCtrl::OnClickOk);
    WireClick(OnCancelBtn, self, &MircaleAlertBoxCtrl::OnClickClose);
    MiracleDialogText(TextOk, okLabel.empty() ? LANG(938) : okLabel);
    // The box may share its panel with other screens; as the last sibling it comes after them in
    // the drawing order.
    if (transform) transform->set_as_last_sibling();
}

void MircaleAlertBoxCtrl::ShowOnlyText(const std::string& msg, ZRCallBackVoid onOk, const std::string& okLabel) {
    Prepare(std::move(onOk), okLabel);
    MiracleDialogShown(OnlyTextParent, true);
    MiracleDialogShown(WithAwardParent, false);
    MiracleDialogText(OnlyTextMsg, msg);
    // The guidance for the button is started from the animation's callback, not directly as in
    // ShowWithAward, which plays no animation.
    ZRUIAnimationUtil::GetInstance().PlayDialogShowAnimation(gameObject.get(), ZRCallBackVoid([] {
        GuidanceSystemManager::Instance().ShowGuidance(kGuidancePoint);
    }));
}

// The caller's award object is moved under the box, so it is destroyed together with the box and
// must not be used after that. A null award leaves a box with the two texts alone.
void MircaleAlertBoxCtrl::ShowWithAward(const std::string& msg, const std::string& question, eng::SceneObject* award,
                                        ZRCallBackVoid onOk, const std::string& okLabel) {
    Prepare(std::move(onOk), okLabel);
    MiracleDialogShown(OnlyTextParent, false);
    MiracleDialogShown(WithAwardParent, true);
    if (award && AwardParent) {
        eng::Transform& t = award->transform();
        t.set_parent(&AwardParent->transform(), false);
        if (eng::LayoutRect* rect = eng::LayoutRect::of(*award)) rect->set_anchored_position({0, 0});
        // Read after the anchored position is set, so x and y keep that placement and only the
        // depth is reset to zero.
        const eng::Vec3 at = t.local_position();
        t.set_local_position({at.x, at.y, 0});
        t.set_local_scale({kAwardScale, kAwardScale, kAwardScale});
    }
    MiracleDialogText(WithAwardMsg, msg);
    MiracleDialogText(WithAwardQues, question);
    GuidanceSystemManager::Instance().ShowGuidance(kGuidancePoint);
}

void MircaleAlertBoxCtrl::OnClickOk() {
    // The box goes even when the callback throws.
    eng::Ref<eng::SceneObject> go(gameObject.get());
    // A local copy, because the callback may close the box itself, and the OnOk member could then
    // vanish while it is still running.
    ZRCallBackVoid onOk = OnOk;
    if (onOk) eng::guarded("MircaleAlertBoxCtrl.OnOk", [&] { onOk(); });
    // Tested again after the callback, which may already have destroyed the box.
    if (go) eng::destroy_now(*go);
}

// Closing drops OnOk without calling it, so the opener is not told that the player declined.
void MircaleAlertBoxCtrl::OnClickClose() {
    eng::log::info("hide alert box");
    if (gameObject) eng::destroy_now(*gameObject);
}

// ---------------------------------------------------------------- entry selector

void MiracleBuildingExtSelector::Selector(const std::string& buidId, int func) {
    if (func == 0) {
        // Cleared before the forward, so the guard view cannot pick up the old value while it
        // opens.
        Cookie::SetPublic(OtherNode::kTombCookie, std::string());
        UIRoot::Forward("MiracleBuildingGuard", eng::rt::Any(eng::Json{{"buidId", buidId}}));
    } else if (func == -1) {
        AdvMiracleBuildingInfoDialogCtrl::Show(buidId);
    }
}
