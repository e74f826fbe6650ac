#pragma once
// The one shared message box: a message, either OK and Cancel or a lone OK
// with a close button, and a background mask.
#include <string>

#include "data/ZRLanguageText.h"
#include "engine/reflect.h"
#include "engine/ui/widgets.h"
#include "framework/ZRCallBack.h"

class AlertBox : public eng::Behaviour, public eng::rt::Reflected {
    ZR_CLASS(AlertBox, eng::rt::Reflected, "AlertBox")

public:
    AlertBox() = default;
    AlertBox(const AlertBox& other);
    ENG_CLONEABLE(AlertBox)
    void remap(const CloneMap& map) override;

    eng::Ref<eng::SceneObject> BtnNormalParent;
    eng::Ref<eng::Button> BtnOk;
    eng::Ref<eng::Button> BtnCancel;
    eng::Ref<eng::SceneObject> BtnOnlyParent;
    eng::Ref<eng::Button> BtnOnlyOk;
    eng::Ref<eng::Button> BtnOnlyClose;
    eng::Ref<HotText> TextOk, TextCancel, TextOnlyOk;
    eng::Ref<eng::Text> labelContent;
    ZRCallBackVoid onOk, onCancel;
    eng::Ref<eng::RawImage> BGImage;

    // The box, made on first use (and again once its canvas was destroyed);
    // none when it cannot be made.
    static AlertBox* GetInstance();
    // The box if it was made, without making it.
    static AlertBox* Existing();

    void Show(const std::string& msg, const std::string& title, bool showOk, bool showCancel, bool isModal,
              ZRCallBackVoid fOnOk, ZRCallBackVoid fOnCancel, int type = 1, const std::string& btnOkLabel = "",
              const std::string& btnCancelLabel = "", ZRCallBackVoid fOnCancelType2 = nullptr, bool isShowTop = true,
              ZRCallBackVoid ClickMaskCallBack = nullptr);
    void ShowOnly(const std::string& msg, const std::string& title, bool isModal, ZRCallBackVoid fOnOk,
                  ZRCallBackVoid fOnCancel, const std::string& btnOkLabel = "", ZRCallBackVoid ClickMaskCallBack = nullptr);
    void Hide();
    void OnBtnClickOk();
    void OnBtnClickNo();
    void OnBtnClickCancel();
    void OnBtnClickMask();

    bool isModal() const { return _isModal; }
    static eng::Vec3 originOkPos();

private:
    void SetLabel(const eng::Ref<HotText>& label, const std::string& text, const char* builtinKey);
    // Runs the callbacks taken from the showing that was clicked: one that
    // shows the box again gets a box that keeps its new content.
    void Deactivate();

    ZRCallBackVoid _clickMaskCallBack;
    bool _isModal = true;
};
