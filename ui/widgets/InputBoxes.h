#pragma once
// Text entry: the shared one-line input box (a hint, a tip, confirm and
// cancel over a blurred background; hidden, never destroyed, by its buttons)
// and the length cap of an input field that counts characters outside ASCII
// double.
#include <functional>
#include <memory>
#include <string>

#include "engine/reflect.h"
#include "engine/ui/input_field.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRCallBack.h"

class InputBoxCtrl : public HotBehaviour {
    ZR_CLASS(InputBoxCtrl, HotBehaviour, "InputBoxCtrl")

public:
    static constexpr const char* kTemplate = "BuildOut/ScenePrefabs/Setting/InputBox";

    // Set on the template.
    eng::Ref<eng::InputField> Input;
    eng::Ref<eng::Text> TipsText;
    eng::Ref<eng::Text> InputFieldTip;
    eng::Ref<eng::RawImage> BG;

    // The one box, made hidden under the default panel when there is none
    // alive; none when the template or its script is missing.
    static std::shared_ptr<InputBoxCtrl> GetInstance();
    // Empties the field, draws the box on top with the texts and shows it over
    // a blurred background.
    void Init(const std::string& inputFieldTip, const std::string& tipInfo, bool isConfirmDestroy,
              ZRCallBackString confirmCallBack, ZRCallBackVoid cancelCallBack = {});
    // An empty entry shows toast 1051 and calls nothing.
    void ClickConfirmCallBack();
    void ClickCancelCallBack();

private:
    void Hide();
    bool isConfirmDestroy = false;
    ZRCallBackString confirmCallBack;
    ZRCallBackVoid cancelCallBack;
};

// Caps the text of the input field on its object at LimitCharCount, counting
// 1 for an ASCII character and 2 for any other, a typed "?" included; a
// character outside the Basic Multilingual Plane counts 2 and is kept or cut
// whole.
class InputLimitCtrl : public eng::Behaviour, public eng::rt::Reflected {
    ZR_CLASS(InputLimitCtrl, eng::rt::Reflected, "InputLimitCtrl")

public:
    InputLimitCtrl() = default;
    InputLimitCtrl(const InputLimitCtrl& other)
        : eng::Behaviour(other), eng::rt::Reflected(other), LimitCharCount(other.LimitCharCount) {}
    ENG_CLONEABLE(InputLimitCtrl)

    int LimitCharCount = 0;

    // The value-changed listener: keeps the longest prefix within the limit.
    void InputLimit(const std::string& str);
    // The longest prefix of `str` whose count stays within `limit`.
    static std::string LimitedPrefix(const std::string& str, int limit);

protected:
    void start() override;
    void on_destroy() override;

private:
    eng::Ref<eng::InputField> input;
};
