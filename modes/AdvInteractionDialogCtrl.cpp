/*
 * Plays a dialogue one line at a time, in a box or a speech bubble. Show creates the box and an
 * Init fills the line list, looks up the bubble positions and calls ShowDialogue, which puts up
 * the line at the current index, starts its typing routine and moves the index on. Clicks return
 * through OnClickContinue, which either completes the typing or calls ShowDialogue again. Typing
 * and finishing share Content and _talkContent, so both must be set before a routine starts. Past
 * the last line the callback runs and the box is destroyed.
 */
#include "modes/AdvInteractionDialogCtrl.h"

#include <exception>

#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui/rect.h"
#include "engine/ui/text_metric.h"
#include "framework/CompositeFormat.h"
#include "framework/LogicUtils.h"
#include "player/Player.h"
#include "presentation/audio/AudioManager.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/core/UIRoot.h"
#include "ui/widgets/WireClick.h"

namespace {
// The live boxes: from their Init until they go.
int& LiveBoxes() {
    // A local type is distinct from every other Tag, so this counter shares its storage with no
    // other int kept by reset_static.
    struct Tag;
    return eng::reset_static<int, Tag>();
}

// Both an empty cell and "0" stand for a line without a portrait.
bool NoHead(const std::string& head) { return head.empty() || head == "0"; }

std::string Nickname(const std::string& name) {
    return name == "#self" ? Player::LocalPlayer().PlayerNickname() : name;
}

// Half a turn about the vertical axis mirrors the picture. The angle is written for false as well,
// because the same image serves later lines and would otherwise stay mirrored.
void Turn(eng::RawImage& image, bool turnOver) {
    image.owner().transform().set_local_rotation(eng::quat_from_euler({0, turnOver ? 180.f : 0.f, 0}));
}

// The name plate a name text sits in.
void ShowPlate(const eng::Ref<eng::Text>& name, bool shown) {
    // The plate is the parent of the text, so its whole object is switched, not only the letters.
    if (!name) return;
    if (eng::Transform* plate = name->owner().transform().parent()) plate->owner().set_active(shown);
}

eng::LayoutRect* RectOf(eng::Component* c) { return c ? c->owner().get<eng::LayoutRect>() : nullptr; }

// The text's characters (code points), so the typing steps by character.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    // next_code_point moves i past one character, and the bytes between from and i are that
    // character. "对话" is six bytes in UTF-8 but gives two entries, so no frame shows half a
    // character.
    for (size_t i = 0; i < text.size();) {
        const size_t from = i;
        eng::text_metric::next_code_point(text, i);
        out.push_back(text.substr(from, i - from));
    }
    return out;
}
}  // namespace

// The strings are the names the template's values are bound by, so a member renamed here must be
// renamed in the template too, "AnchorButtom" included.
void AdvInteractionDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<AdvInteractionDialogCtrl>& c) {
    c.field("ContentDialog", &AdvInteractionDialogCtrl::ContentDialog);
    c.field("ContentL", &AdvInteractionDialogCtrl::ContentL);
    c.field("ContentR", &AdvInteractionDialogCtrl::ContentR);
    c.field("ContentC", &AdvInteractionDialogCtrl::ContentC);
    c.field("TalkerHeadL", &AdvInteractionDialogCtrl::TalkerHeadL);
    c.field("TalkerHeadR", &AdvInteractionDialogCtrl::TalkerHeadR);
    c.field("TalkerNameL", &AdvInteractionDialogCtrl::TalkerNameL);
    c.field("TalkerNameR", &AdvInteractionDialogCtrl::TalkerNameR);
    c.field("AnchorTop", &AdvInteractionDialogCtrl::AnchorTop);
    c.field("AnchorCenter", &AdvInteractionDialogCtrl::AnchorCenter);
    c.field("AnchorButtom", &AdvInteractionDialogCtrl::AnchorButtom);
    c.field("BubbleDialog", &AdvInteractionDialogCtrl::BubbleDialog);
    c.field("BubbleHead", &AdvInteractionDialogCtrl::BubbleHead);
    c.field("BubbleName", &AdvInteractionDialogCtrl::BubbleName);
    c.field("BubbleContent", &AdvInteractionDialogCtrl::BubbleContent);
    c.method("OnClickContinue", &AdvInteractionDialogCtrl::OnClickContinue);
}

std::shared_ptr<AdvInteractionDialogCtrl> AdvInteractionDialogCtrl::Show(const std::string& dialogueId,
                                                                         Action finishBack,
                                                                         const std::vector<std::string>& wildContents) {
    auto box = LogicUtils::AddHotChild<AdvInteractionDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath, false);
    if (!box) {
        if (finishBack) finishBack();
        return nullptr;
    }
    // Init already shows the first line. With no lines it runs the callback and starts the removal
    // before returning, so the caller can receive a box whose closing() is true.
    box->Init(dialogueId, std::move(finishBack), wildContents);
    return box;
}

std::shared_ptr<AdvInteractionDialogCtrl> AdvInteractionDialogCtrl::Show(Action finishBack,
                                                                         std::vector<AdvDialogData> dialogs) {
    auto box = LogicUtils::AddHotChild<AdvInteractionDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath, false);
    if (!box) {
        if (finishBack) finishBack();
        return nullptr;
    }
    box->Init(std::move(finishBack), std::move(dialogs));
    return box;
}

bool AdvInteractionDialogCtrl::IsShowContent() { return LiveBoxes() > 0; }

// shared_from_this needs the box to be owned by a shared pointer by the time Awake runs.
void AdvInteractionDialogCtrl::Awake() {
    HotBaseDialog::Awake();
    // The box's own button takes a click anywhere on it.
    if (gameObject)
        WireClick(gameObject->get<eng::Button>(),
                  std::static_pointer_cast<AdvInteractionDialogCtrl>(shared_from_this()),
                  &AdvInteractionDialogCtrl::OnClickContinue);
}

// The callback is dropped first, so nothing later in the teardown can run it. Uncount covers a box
// taken away before its last line; after DestroyDialog it does nothing.
void AdvInteractionDialogCtrl::OnDestroy() {
    // A view change takes the box without its callback.
    _finishCallBack = nullptr;
    StopTyping();
    Uncount();
    HotBaseDialog::OnDestroy();
}

// DestroyDialog and OnDestroy both come here for a box that ends normally. The flag lets only the
// first call lower the count, so one box never takes off two.
void AdvInteractionDialogCtrl::Uncount() {
    if (!_counted) return;
    _counted = false;
    --LiveBoxes();
}

// Both Init forms call this before they fill the list, since it empties the lines and puts the
// index back to 0. The flag keeps a repeated call from counting the same box twice.
void AdvInteractionDialogCtrl::Begin(Action finishBack) {
    _finishCallBack = std::move(finishBack);
    if (!_counted) {
        _counted = true;
        ++LiveBoxes();
    }
    _curDialogueContentIndex = 0;
    _showDialogContentList.clear();
}

// An id of "" or "0" skips the query and leaves the list empty from Begin, so ShowDialogue goes
// straight to the callback and the removal.
void AdvInteractionDialogCtrl::Init(const std::string& dialogueId, Action finishBack,
                                    std::vector<std::string> wildContents) {
    _curDialogueId = dialogueId;
    _wildContents = std::move(wildContents);
    _hasWildContents = true;
    Begin(std::move(finishBack));
    if (!dialogueId.empty() && dialogueId != "0") {
        // The cast makes the order numeric: as text, a sort_id of "10" would come before "2".
        try {
            // The id is bound as a value, never spliced into the query text.
            ZRSqliteRows rows = ZRSqlite::inst().SqlQuery(
                "select * from t_dialogue_pool where id = ? order by cast(sort_id as integer)", {dialogueId});
            _showDialogContentList = AdvDialogData::ParseDialogLst(rows);
        } catch (const std::exception& e) {
            // A broken row ends the dialogue as one without rows would.
            eng::log::error("对话读取失败 " + dialogueId + ": " + e.what());
            _showDialogContentList.clear();
        }
        ComputeBubbleAnchors();
    }
    ShowDialogue();
}

// Clearing the flag makes FormatContent hand these lines back untouched, so braces in them show as
// written.
void AdvInteractionDialogCtrl::Init(Action finishBack, std::vector<AdvDialogData> dialogs) {
    _wildContents.clear();
    _hasWildContents = false;
    Begin(std::move(finishBack));
    _showDialogContentList = std::move(dialogs);
    ComputeBubbleAnchors();
    ShowDialogue();
}

// Collects each map object's id once, leaving out "0", and asks the map for all positions in one
// call. They are read once per dialogue, so a bubble does not follow an object that moves
// afterwards. With no ids, or no tilemap dialog, the dictionary stays empty.
void AdvInteractionDialogCtrl::ComputeBubbleAnchors() {
    _UIPosDic.clear();
    std::vector<std::string> ids;
    for (const auto& line : _showDialogContentList) {
        if (line.MapItemId == "0") continue;
        bool seen = false;
        for (const auto& id : ids) seen = seen || id == line.MapItemId;
        if (!seen) ids.push_back(line.MapItemId);
    }
    if (ids.empty()) return;
    auto map = Dialogs::TilemapDialog();
    if (map && !IsNone(map)) _UIPosDic = map->GetMapItemUIPosDic(ids);
}

std::string AdvInteractionDialogCtrl::FormatContent(const std::string& text) const {
    if (!_hasWildContents || _wildContents.empty()) return text;
    // Only the highest placeholder is looked for. With two values the text must contain "{1}"; a
    // line holding just "{0}" is returned as written. The empty check above keeps size() - 1 from
    // wrapping round.
    if (text.find("{" + std::to_string(_wildContents.size() - 1) + "}") == std::string::npos) return text;
    try {
        return CompositeFormat::Format(text, _wildContents);
    } catch (const std::exception& e) {
        // A stray brace in the configured text: the line shows as written.
        eng::log::error("对话格式错误 " + _curDialogueId + ": " + text + " (" + e.what() + ")");
        return text;
    }
}

void AdvInteractionDialogCtrl::ShowDialogue() {
    if (_curDialogueContentIndex >= static_cast<int>(_showDialogContentList.size())) {
        // The callback is moved out and the member cleared before the call, so it cannot run a
        // second time from here. It runs before DestroyDialog on purpose: a dialogue opened inside
        // it takes the live count from 1 to 2, and the removal brings it back to 1, never through
        // 0.
        Action callback = std::move(_finishCallBack);
        _finishCallBack = nullptr;
        if (callback) callback();
        DestroyDialog();
        return;
    }
    const AdvDialogData line = _showDialogContentList[_curDialogueContentIndex];
    if (!line.AudioPath.empty()) AudioManager::PlayClip(line.AudioPath);
    // Both branches below type and measure _talkContent, so it must hold the formatted text before
    // either starts.
    _talkContent = FormatContent(line.Content);
    if (line.DialogType == DialogType::Bubble) {
        SetBubbleDialog(line);
        if (BubbleDialog) BubbleDialog->set_active(true);
        if (ContentDialog) ContentDialog->set_active(false);
        // A bubble whose map object has no known position stays where the bubble last was.
        auto it = _UIPosDic.find(line.MapItemId);
        if (it != _UIPosDic.end() && BubbleDialog)
            if (auto* r = BubbleDialog->get<eng::LayoutRect>())
                r->set_anchored_position({it->second.x, it->second.y + kBubbleRaise});
        // The index already names the next line while this one is on show: with the first line up,
        // nextLineIndex() is 1.
        ++_curDialogueContentIndex;
        return;
    }
    eng::Transform* anchor = nullptr;
    switch (line.DialogType) {
        case DialogType::Buttom: anchor = AnchorButtom.get(); break;
        case DialogType::Center: anchor = AnchorCenter.get(); break;
        case DialogType::Top: anchor = AnchorTop.get(); break;
        default: break;
    }
    // A type that matches no case leaves anchor null, and the box keeps its current parent.
    if (anchor && ContentDialog) ContentDialog->transform().set_parent(anchor, false);
    if (BubbleDialog) BubbleDialog->set_active(false);
    if (ContentDialog) {
        ContentDialog->set_active(true);
        if (auto* r = ContentDialog->get<eng::LayoutRect>()) r->set_anchored_position({0, 0});
    }
    // Clearing comes before SetTalkerHead, so a line that clears the left side and also speaks
    // from the left ends with its own portrait shown.
    for (HeadPos pos : line.ClearHeadPos) {
        if (pos == HeadPos::Right && TalkerHeadR) TalkerHeadR->owner().set_active(false);
        if (pos == HeadPos::Left && TalkerHeadL) TalkerHeadL->owner().set_active(false);
    }
    SetTalkerHead(line.HeadPos, line.TalkeHead, line.IsHeadTurnOver);
    SetTalkerName(line.HeadPos, line.TalkerName);
    SetDialogueContent(line.HeadPos, line.TalkeHead);
    ++_curDialogueContentIndex;
}

void AdvInteractionDialogCtrl::SetTalkerHead(HeadPos pos, const std::string& head, bool turnOver) {
    if (pos != HeadPos::Left && pos != HeadPos::Right) {
        eng::log::info("不显示头像");
        return;
    }
    eng::RawImage* image = pos == HeadPos::Right ? TalkerHeadR.get() : TalkerHeadL.get();
    // A reference, so the assignment further down updates the record of the side being drawn and
    // leaves the other side's alone.
    std::string& loaded = pos == HeadPos::Right ? _loadedHeadR : _loadedHeadL;
    if (!image) return;
    if (NoHead(head)) {
        image->owner().set_active(false);
        return;
    }
    const std::string path = head == "#self"
                                 ? "TalkerHead/King_" + std::to_string(Player::LocalPlayer().Sex()) + ".png"
                                 : "TalkerHead/" + head + ".png";
    Turn(*image, turnOver);
    image->owner().set_active(true);
    // The same speaker on consecutive lines skips the reload. The texture test matters too: the
    // path is recorded before the load has delivered, so a matching path alone does not prove
    // there is a picture.
    if (loaded == path && image->texture) return;
    loaded = path;
    eng::Ref<eng::RawImage> ref(image);
    // The callback holds its own reference and tests it, since the picture may arrive after the
    // image has gone. The image then takes the size of the loaded texture.
    ZRResourcesHelper::LoadTextureToRawImage(image, path, [ref](eng::Ref<eng::Texture2D> tex) {
        if (!tex || !ref) return;
        if (auto* r = RectOf(ref.get()))
            r->set_size_delta({static_cast<float>(tex->width), static_cast<float>(tex->height)});
    });
}

void AdvInteractionDialogCtrl::SetTalkerName(HeadPos pos, const std::string& name) {
    const std::string shown = Nickname(name);
    if (pos != HeadPos::Left && pos != HeadPos::Right) return;
    const eng::Ref<eng::Text>& on = pos == HeadPos::Left ? TalkerNameL : TalkerNameR;
    const eng::Ref<eng::Text>& off = pos == HeadPos::Left ? TalkerNameR : TalkerNameL;
    // Hide first, then show: if both names sat under one parent, the reverse order would leave the
    // speaker's plate hidden.
    ShowPlate(off, false);
    ShowPlate(on, true);
    if (on) on->set_text(shown);
}

void AdvInteractionDialogCtrl::SetDialogueContent(HeadPos pos, const std::string& head) {
    // All three texts are emptied because the next line may use another one, and the previous line
    // would stay visible beside it.
    for (auto* text : {ContentL.get(), ContentR.get(), ContentC.get()})
        if (text) text->set_text("");
    if (pos != HeadPos::Left && pos != HeadPos::Right) {
        eng::log::error("头像位置为None");
        Content = ContentR;
        return;
    }
    // Without a portrait the centred text is used whichever side the speaker is on; otherwise the
    // text follows the portrait's side.
    Content = NoHead(head) ? ContentC : (pos == HeadPos::Left ? ContentL : ContentR);
    StartTyping();
}

void AdvInteractionDialogCtrl::SetBubbleDialog(const AdvDialogData& line) {
    const bool withHead = !NoHead(line.TalkeHead);
    if (BubbleHead) {
        if (withHead) {
            const std::string path = line.TalkeHead == "#self"
                                         ? "CardHead/cs" + std::to_string(Player::LocalPlayer().Sex()) + ".png"
                                         : "CardHead/" + line.TalkeHead + ".png";
            Turn(*BubbleHead, line.IsHeadTurnOver);
            ZRResourcesHelper::LoadTextureToRawImage(BubbleHead.get(), path);
        }
        BubbleHead->owner().set_active(withHead);
    }
    if (BubbleName) BubbleName->set_text(Nickname(line.TalkerName));
    Content = BubbleContent;
    StopTyping();
    _isFinishCurrentContent = false;
    // Without a text there is nothing to type, and the line counts as unfinished: one click marks
    // it finished and the next moves on.
    if (!BubbleContent) return;
    // The whole text is put in just to measure it, then emptied again before typing, so the frame
    // has its final size from the first character. A preferred width of 500 with a portrait gives
    // 380 + 145 + 40 = 565; a width of 200 without one gives 240.
    BubbleContent->set_text(_talkContent);
    const float w = std::min(BubbleContent->preferred_width(), kBubbleMaxWidth);
    const float h = BubbleContent->preferred_height();
    if (eng::Transform* frame = BubbleContent->owner().transform().parent())
        if (auto* r = frame->owner().get<eng::LayoutRect>())
            r->set_size_delta({w + (withHead ? kBubbleHeadWidth : 0) + kBubbleMargin, h + kBubbleMargin});
    // 165 is the portrait's 145 plus 20, half the margin; without a portrait only the 20 remains.
    if (auto* r = RectOf(BubbleContent.get())) r->set_anchored_position({withHead ? 165.f : 20.f, -20.f});
    BubbleContent->set_text("");
    _talkContentCoroutine = StartCoroutine(showContentOneByOne(_talkContent));
}

// The old routine is stopped first, or two of them would write into the same text in turn.
void AdvInteractionDialogCtrl::StartTyping() {
    StopTyping();
    _isFinishCurrentContent = false;
    _talkContentCoroutine = StartCoroutine(showContentOneByOne(_talkContent));
}

void AdvInteractionDialogCtrl::StopTyping() {
    if (_talkContentCoroutine.valid()) StopCoroutine(_talkContentCoroutine);
    _talkContentCoroutine = {};
}

// The text is taken by value so that it lives in the coroutine's own frame and outlasts the call
// that started it. Content, however, is read from the member at each step.
eng::Routine AdvInteractionDialogCtrl::showContentOneByOne(std::string text) {
    if (Content) Content->set_text("");
    const std::vector<std::string> chars = Characters(text);
    const int n = static_cast<int>(chars.size());
    bool inColor = false;
    int i = 0;
    while (i < n) {
        // Tags are recognised by length alone: "<" with ">" 7 places on is a closing tag, 16
        // places on an opening one. In "<color=#RRGGBBAA>" place 7 is "#", so the two do not mix.
        // Tags are handled without waiting a frame.
        if (chars[i] == "<" && i + EndColorDelta < n) {
            if (chars[i + EndColorDelta] == ">") {
                inColor = false;
                i += BndColorLength;
                continue;
            }
            if (i + BeginColorDelta < n && chars[i + BeginColorDelta] == ">") {
                std::string tag;
                for (int k = i; k < i + BeginColorLength; ++k) tag += chars[k];
                // The closing tag is added together with the opening one, so the markup is
                // balanced in every frame. The text's own closing tag is therefore only skipped
                // above.
                if (Content) Content->set_text(Content->text + tag + "</color>");
                inColor = true;
                i += BeginColorLength;
                continue;
            }
        }
        if (Content) {
            std::string shown = Content->text;
            // While a colour is open, the character goes in before the last 8 bytes, the
            // "</color>" already at the end. Adding "b" to "<color=#RRGGBBAA>a</color>" turns the
            // "a" into "ab" inside the tags.
            if (inColor && shown.size() >= static_cast<size_t>(EndColor))
                shown.insert(shown.size() - EndColor, chars[i]);
            else
                shown += chars[i];
            Content->set_text(std::move(shown));
        }
        ++i;
        co_await eng::next_frame();
    }
    FinishShowContent();
}

// Writes the complete text rather than trusting what has been typed so far, so a click halfway and
// a natural end leave the same result.
void AdvInteractionDialogCtrl::FinishShowContent() {
    _isFinishCurrentContent = true;
    if (Content) Content->set_text(_talkContent);
}

void AdvInteractionDialogCtrl::QuickFinishShowContent() {
    // Stopping comes first, or the routine would go on adding characters after the complete text.
    StopTyping();
    FinishShowContent();
}

// On an unfinished line the first click fills in the text and the second moves on. Once removal
// has begun clicks are ignored, as the object may still receive them until it is gone.
void AdvInteractionDialogCtrl::OnClickContinue() {
    if (_removing) return;
    if (_isFinishCurrentContent) ShowDialogue();
    else QuickFinishShowContent();
}

// The box leaves the live count here, without waiting for OnDestroy, so IsShowContent no longer
// includes it while the object awaits removal.
void AdvInteractionDialogCtrl::DestroyDialog() {
    _removing = true;
    Uncount();
    StopTyping();
    if (gameObject) eng::destroy(*gameObject);
}
