/*
 * Shows an NPC's text with a list of options and reports the chosen index. ShowDialog either hands
 * the request to an installed display or stores it in the fields of the shared dialog and calls
 * Show. OnInit wires the widgets to the dialog, and OnShown resets the state and starts the Typing
 * coroutine. The flags `_isFinished` and `_showOptions` tell OnContinue which stage a click falls
 * in. A row click, or a click on the blank, ends in Choose, which runs the callback and then hides
 * the dialog.
 */
#include "flow/MultiOptionsDialog.h"

#include "data/ZRResourcesHelper.h"
#include "engine/error.h"
#include "engine/text.h"
#include "player/Player.h"
#include "tilemap/TilemapModule.h"
#include "ui/Dialogs.h"
#include "ui/bindings/generated/AllBindings.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

namespace {
MultiOptionsDialog::Display& Installed() {
    // A local static is constructed on first use, so SetDisplay works however early it is called.
    static MultiOptionsDialog::Display display;
    return display;
}

// "TalkerHead/" + icon, ".png" added when the name has no extension; the
// player's own head by sex for "#self".
std::string HeadPath(const std::string& icon) {
    if (icon == "#self") return "TalkerHead/King_" + std::to_string(Player::LocalPlayer().Sex()) + ".png";
    std::string path = "TalkerHead/" + icon;
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder name: "a.b/c" becomes "a.b/c.png", while
    // "a/c.jpg" stays as it is.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) path += ".png";
    return path;
}
}  // namespace

void MultiOptionsDialog::SetDisplay(Display display) { Installed() = std::move(display); }

MultiOptionsDialog* MultiOptionsDialog::ShowDialog(std::string head, std::string name, std::string desc,
                                                   ZRCallBackInt callBack, bool _activeBlank,
                                                   std::vector<OptionData> options) {
    if (Installed())
        return Installed()(Request{std::move(head), std::move(name), std::move(desc), std::move(callBack), _activeBlank,
                                   std::move(options)});
    std::shared_ptr<MultiOptionsDialog> dialog = Dialogs::MultiOptionsDialog();
    if (!dialog || IsNone(dialog)) throw eng::NullReferenceError("MultiOptionsDialog is not made");
    // The fields must be filled before Show, because OnShown takes the head, name and text from
    // them.
    dialog->head = std::move(head);
    dialog->name = std::move(name);
    dialog->desc = std::move(desc);
    dialog->callBack = std::move(callBack);
    dialog->_activeBlank = _activeBlank;
    dialog->_options = std::move(options);
    dialog->Show();
    return dialog.get();
}

void MultiOptionsDialog::OnInit() {
    wrapper = UIWrapper::UIWrapper_MultiOptionsDialog::CreateWrapper(transform.get());
    set_content(wrapper->gameObject.get());
    // The listeners are held by the dialog's own widgets. A strong pointer in them would keep the
    // dialog alive through itself, so each call locks a weak one and does nothing once the dialog
    // is gone.
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    auto self = [weak] { return std::dynamic_pointer_cast<MultiOptionsDialog>(weak.lock()); };
    if (wrapper->Btn_mask)
        wrapper->Btn_mask->on_click.add_listener([self] {
            if (auto d = self(); d && !IsNone(d)) d->OnContinue();
        });
    if (auto grid = wrapper->options.get()) {
        if (!grid->resource) {
            // The row template, kept hidden under the dialog.
            eng::Ref<eng::SceneObject> row = UIUtils::CreateGameObject(transform.get(), kOptionItem);
            row->set_active(false);
            grid->resource = row;
        }
        grid->itemRenderer.AddListener([self](int index, UIBase* item) {
            if (auto d = self(); d && !IsNone(d)) d->RenderRow(index, item);
        });
        grid->onClick.AddListener([self](int index, UIBase*) {
            if (auto d = self(); d && !IsNone(d)) d->Choose(index);
        });
    }
}

// The dialog object is reused, so both stage flags go back to the start. A coroutine left from an
// earlier showing is stopped first, otherwise two of them would write to the same label.
void MultiOptionsDialog::OnShown() {
    _isFinished = false;
    _showOptions = false;
    if (auto mask = wrapper->mask.get()) mask->gameObject->set_active(false);
    ShowNPC(name, head);
    _content = desc;
    if (typing_.valid()) StopCoroutine(typing_);
    typing_ = StartCoroutine(Typing(_content));
}

void MultiOptionsDialog::OnHide() {
    if (typing_.valid()) StopCoroutine(typing_);
    typing_ = {};
    // The wrapper is null until OnInit has run, so a hide before that has no grid to clear.
    if (auto grid = wrapper ? wrapper->options.get() : nullptr) grid->Clear();
}

void MultiOptionsDialog::ShowNPC(const std::string& npcName, const std::string& icon) {
    eng::SceneObject* anchor = wrapper->GO_Head.get();
    if (!anchor) return;
    // Counting down keeps the remaining indices valid even if a destroyed child leaves the list at
    // once.
    for (int i = anchor->transform().child_count() - 1; i >= 0; --i)
        eng::destroy(anchor->transform().child(i).owner());
    eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(&anchor->transform(), kHeadItem);
    go->transform().set_local_scale(eng::Vec3::one());
    if (auto* rect = eng::LayoutRect::of(*go)) rect->set_anchored_position({0, 0});
    go->transform().set_local_position({0, 0, 0});
    auto item = HotGameObjectExt::GetHotComponent<UIWrapper::UIWrapper_NPCDialogHeadItem>(*go);
    if (!item || IsNone(item)) item = HotGameObjectExt::AddHotComponent<UIWrapper::UIWrapper_NPCDialogHeadItem>(*go);
    if (item->RawImage_icon) ZRResourcesHelper::LoadTextureToRawImage(item->RawImage_icon.get(), HeadPath(icon));
    if (item->Text_name)
        item->Text_name->text = npcName == "#self" ? Player::LocalPlayer().PlayerNickname() : npcName;
}

// Builds the visible text in `shown`, one UTF-16 unit per frame, so a Chinese character appears
// whole and not as single bytes. OnContinue and OnHide may stop it at any frame; only a run that
// gets to the end calls Finish itself.
eng::Routine MultiOptionsDialog::Typing(std::string text) {
    eng::Text* target = wrapper->Text_desc.get();
    if (target) target->text.clear();
    const std::u16string units = eng::text::to_u16(text);
    const size_t n = units.size();
    std::u16string shown;
    bool colour = false;
    const std::u16string closing = eng::text::to_u16(_endColor);
    size_t i = 0;
    while (i < n) {
        if (units[i] == u'<') {
            // Tags are told apart by the distance from '<' to '>': 7 means a closing tag, 16 an
            // opening one. The closing tag is only skipped here, since it was already added
            // together with its opening tag.
            if (i + _endColorDelta < n && units[i + _endColorDelta] == u'>') {
                colour = false;
                i += _endColorLength;
                continue;
            }
            if (i + _beginColorDelta < n && units[i + _beginColorDelta] == u'>') {
                colour = true;
                // Adding the closing tag at once keeps the markup balanced in every frame while
                // the coloured text grows.
                shown += units.substr(i, _beginColorLength) + closing;
                i += _beginColorLength;
                continue;
            }
        }
        if (colour && shown.size() >= static_cast<size_t>(_endColorLength))
            shown.insert(shown.size() - _endColorLength, 1, units[i]);
        else
            shown += units[i];
        ++i;
        if (target) target->text = eng::text::to_u8(shown);
        co_await eng::next_frame();
    }
    Finish();
}

void MultiOptionsDialog::Finish() {
    _isFinished = true;
    // Puts the original text in place of the built one, so the label ends the same whether typing
    // ran out or was cut short.
    if (auto* target = wrapper->Text_desc.get()) target->text = _content;
}

void MultiOptionsDialog::OnContinue() {
    if (!_isFinished) {
        // The coroutine must stop before Finish, or its next frame would overwrite the full text
        // with a partial one.
        if (typing_.valid()) StopCoroutine(typing_);
        typing_ = {};
        Finish();
        return;
    }
    if (!_showOptions) {
        _showOptions = true;
        if (auto grid = wrapper->options.get()) grid->set_Count(static_cast<int>(_options.size()));
        if (auto mask = wrapper->mask.get()) mask->gameObject->set_active(true);
        return;
    }
    // Without `_activeBlank` a click here does nothing, and the player has to pick a row.
    if (_activeBlank) Choose(0);
}

void MultiOptionsDialog::RenderRow(int index, UIBase* item) {
    if (!item || index < 0 || index >= static_cast<int>(_options.size())) return;
    // Copies of the hidden row template start hidden too.
    if (item->gameObject) item->gameObject->set_active(true);
    const OptionData& option = _options[static_cast<size_t>(index)];
    auto row = UIWrapper::UIWrapper_OptionItem::BindValue(*item->gameObject);
    if (auto title = row->title.get()) title->set_content(TilemapModule::LanguageText(option.option));
    // Every second row is mirrored: rows 1, 3 and 5 get an x scale of -1, rows 0, 2 and 4 keep 1.
    if (auto bg = row->bg.get()) bg->transform->set_local_scale(index % 2 == 1 ? eng::Vec3{-1, 1, 1} : eng::Vec3::one());
    if (auto icon = row->icon.get()) {
        // Set both ways, so a row object drawn again for another option does not keep the earlier
        // visibility.
        icon->gameObject->set_active(!option.icon.empty());
        if (!option.icon.empty()) icon->set_url(option.icon);
    }
}

void MultiOptionsDialog::Choose(int index) {
    // The copy keeps the function alive while it runs, since the callback may itself assign a new
    // `callBack` to this dialog.
    ZRCallBackInt chosen = callBack;
    if (chosen) chosen(index);
    Hide();
}
