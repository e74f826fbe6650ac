/*
 * Turns pointer events into button states, clicks and holds. In UIButton the handlers set flags
 * and write a state to the controller, whose change event runs ButtonState for the scale, sound
 * and check mark. CommonButton adds a grey look and supplies the grey material that the styled
 * buttons use too. UIButtonLongPress and LongPress stand apart from that path: their pointer
 * events only mark the press, and update() measures it and fires the callbacks.
 */
#include "ui/widgets/UIButton.h"

#include "data/ZRResources.h"
#include "engine/runtime.h"
#include "engine/tween/shortcuts.h"
#include "presentation/audio/AudioManager.h"
#include "ui/events/InputForwarders.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

void UIButton::RegisterMembers(eng::rt::ClassBuilder<UIButton>& c) {
    c.field("check", &UIButton::check);
    c.field("anim", &UIButton::anim);
    c.field("sound", &UIButton::sound);
    c.field("type", &UIButton::type);
    c.field("durationThreshold", &UIButton::durationThreshold);
    c.field("isOnPress", &UIButton::isOnPress);
}

void UIButton::OnCreate() {
    if (gameObject) {
        gameObject->add<PointerClickHandler>().onPointerClick.AddListener(ENG_METHOD(this, UIButton::OnPointerClick));
        gameObject->add<PointerUpHandler>().onPointerUp.AddListener(ENG_METHOD(this, UIButton::OnPointerUp));
        gameObject->add<PointerDownHandler>().onPointerDown.AddListener(ENG_METHOD(this, UIButton::OnPointerDown));
        gameObject->add<PointerEnterHandler>().onPointerEnter.AddListener(ENG_METHOD(this, UIButton::OnPointerEnter));
        gameObject->add<PointerExitHandler>().onPointerExit.AddListener(ENG_METHOD(this, UIButton::OnPointerExit));
    }
    // The resting scale must be known before ButtonState runs, since DoPlayAnim multiplies it.
    if (transform) _orignal = transform->local_scale();
    // A selection made before creation is written while nothing listens yet. The explicit
    // ButtonState call below then shows the starting state once.
    if (_selected) SetControllerState(BTN_STATE_DOWN);
    _controller.onValueChanged.AddListener(ENG_METHOD(this, UIButton::ButtonState));
    ButtonState(_controller.selectedValue());
}

void UIButton::SetControllerState(const std::string& state) {
    // While the object is inactive the controller keeps its old state, although set_enable and
    // set_selected still change their flags.
    if (gameObject && gameObject->active_in_hierarchy()) _controller.set_selectedValue(state);
}

void UIButton::ButtonState(const std::string& state) {
    if (anim) DoPlayAnim(state);
    if (sound) DoPlaySound(state);
    if (check) DoSeletced(state);
}

void UIButton::DoPlayAnim(const std::string& state) {
    if (!transform) return;
    if (state == BTN_STATE_DOWN) eng::tween::scale(*transform, _orignal * 0.95f, 0.1f);
    else if (state == BTN_STATE_UP) eng::tween::scale(*transform, _orignal * 1.0f, 0.1f);
}

void UIButton::DoPlaySound(const std::string& state) {
    if (state == BTN_STATE_DOWN) AudioManager::PlayClip(kClickSound);
}

void UIButton::DoSeletced(const std::string& state) {
    if (state == BTN_STATE_DOWN) check->set_active(true);
    else if (state == BTN_STATE_UP) check->set_active(false);
}

void UIButton::set_enable(bool v) {
    if (v == _enable) return;
    SetControllerState(v ? BTN_STATE_UP : BTN_STATE_DISABLE);
    _enable = v;
}

void UIButton::set_selected(bool v) {
    if (v == _selected) return;
    _selected = v;
    SetControllerState(v ? BTN_STATE_DOWN : BTN_STATE_UP);
}

bool UIButton::Usable() const { return gameObject && gameObject->active_in_hierarchy() && _enable; }

void UIButton::OnPointerDown(eng::PointerEventData&) {
    // Only the plain button is selected for as long as it is held; checkboxes and radio buttons
    // change on the click.
    if (!Usable() || type != ButtonType::Button) return;
    set_selected(true);
    timePressStarted = eng::Time::time();
    _isPointerDown = true;
}

void UIButton::OnPointerUp(eng::PointerEventData&) {
    if (!Usable() || type != ButtonType::Button) return;
    set_selected(false);
    _isPointerDown = false;
}

void UIButton::OnPointerEnter(eng::PointerEventData&) {
    if (!Usable() || _selected) return;
    SetControllerState(BTN_STATE_OVER);
}

void UIButton::OnPointerExit(eng::PointerEventData&) {
    // A held plain button counts as selected, so sliding off it changes neither its look nor the
    // running press; the release ends both.
    if (!Usable() || _selected) return;
    SetControllerState(BTN_STATE_UP);
    _isPointerDown = false;
}

void UIButton::OnPointerClick(eng::PointerEventData& eventData) {
    if (eventData.button != eng::PointerEventData::InputButton::Left) return;
    if (!Usable()) return;
    // Counted before the type is looked at, so a second click on a selected radio button can still
    // be a double click even though it raises no ordinary one.
    OnDoubleClick();
    switch (type) {
        case ButtonType::Checkbox: set_selected(!_selected); break;
        case ButtonType::RadioButton:
            if (_selected) return;
            // Selected before _onClick is raised, so its listeners see the new selection.
            set_selected(true);
            break;
        case ButtonType::Button: break;
    }
    _onClick.invoke();
}

void UIButton::OnDoubleClick() {
    t1 = eng::Time::realtime_since_startup();
    if (t1 - t < kDoubleClickWindow) _onDoubleClick.invoke();
    // Each click becomes the start of the next pair: three clicks, each within the window of the
    // one before, raise the event twice.
    t = t1;
}

void UIButton::OnUpdate(float deltaTime) {
    // Past the threshold onPress runs on every update, not once, until the press ends.
    if (_isPointerDown && eng::Time::time() - timePressStarted > durationThreshold) {
        onPress.Call(deltaTime);
        isOnPress = true;
    }
    if (!_isPointerDown) isOnPress = false;
}

// Without this a press cut short by disabling would still count as held, and OnUpdate could go on
// calling onPress.
void UIButton::OnDisable() { _isPointerDown = false; }

// ---------------------------------------------------------------- CommonButton

void CommonButton::RegisterMembers(eng::rt::ClassBuilder<CommonButton>& c) { (void)c; }

void CommonButton::OnCreate() {
    if (gameObject) _wrapper = UIWrapper_CommonButton::BindValue(*gameObject);
    UIButton::OnCreate();
}

// Each call makes a new material, returned even when the shader did not load. The caller has to
// keep the pointer for as long as an image uses it.
std::shared_ptr<eng::Material> CommonButton::NewGrayMaterial() {
    eng::Ref<eng::Shader> shader = ZRResources::Load<eng::Shader>(kGrayShader, true);
    auto material = std::make_shared<eng::Material>("Gray");
    material->shader = shader;
    if (shader) material->shader_name = shader->name();
    return material;
}

void CommonButton::set_gray(bool v) {
    // A repeated value stops here, so greying twice does not replace the material in use.
    if (v == _gray) return;
    UILabel* title = _wrapper.title.get();
    UILabel* titleGray = _wrapper.title_gray.get();
    UIImage* icon = _wrapper.icon.get();
    if (title && title->gameObject) title->gameObject->set_active(!v);
    if (titleGray && titleGray->gameObject) titleGray->gameObject->set_active(v);
    if (v) {
        _grayMaterial = NewGrayMaterial();
        if (icon && icon->image()) icon->image()->material = eng::Ref<eng::Material>(*_grayMaterial);
    } else {
        if (title && title->text()) title->text()->material = {};
        if (icon && icon->image()) icon->image()->material = {};
    }
    _gray = v;
}

// ---------------------------------------------------------------- holds

bool UIButtonLongPress::handles(eng::EventTriggerType kind) const {
    return kind == eng::EventTriggerType::PointerClick || kind == eng::EventTriggerType::PointerDown ||
           kind == eng::EventTriggerType::PointerUp;
}

// Down and up are handled here and do not reach the kit button; the click does.
void UIButtonLongPress::on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) {
    switch (kind) {
        case eng::EventTriggerType::PointerDown:
            isPressing = true;
            if (OnPointerDownCb) OnPointerDownCb();
            break;
        case eng::EventTriggerType::PointerUp:
            isPressing = false;
            // The callback gets the time added up by the last update(); the next update() sets it
            // back to 0.
            if (OnPointerUpCb) OnPointerUpCb(pressContinueTime);
            break;
        default: eng::Button::on_pointer_event(kind, data); break;
    }
}

void UIButtonLongPress::update() {
    if (!isPressing) {
        pressContinueTime = 0;
        return;
    }
    pressContinueTime += eng::Time::delta_time();
    // Once TriggerTime is reached this fires on each update while the press lasts.
    if (pressContinueTime >= TriggerTime && LongPressed) LongPressed(pressContinueTime);
}

bool LongPress::handles(eng::EventTriggerType kind) const {
    return kind == eng::EventTriggerType::PointerDown || kind == eng::EventTriggerType::PointerUp ||
           kind == eng::EventTriggerType::PointerExit;
}

float LongPress::Now() const { return unscaledTime ? eng::Time::realtime_since_startup() : eng::Time::time(); }

void LongPress::Fire() {
    // The loop runs over a copy, so a call that changes the list does not disturb it.
    auto calls = m_OnLongpress_calls;
    for (const eng::PersistentCall& c : calls) c.invoke();
    m_OnLongpress.invoke();
}

void LongPress::on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData&) {
    if (kind == eng::EventTriggerType::PointerDown) {
        // The first call comes at once on the press, and the interval is counted from after it.
        Fire();
        isPointDown = true;
        lastInvokeTime = Now();
    } else {
        // Leaving the object ends the hold just as a release does.
        isPointDown = false;
    }
}

void LongPress::update() {
    if (!isPointDown) return;
    const float now = Now();
    if (now - lastInvokeTime > interval) {
        Fire();
        // Restarted from now, so missed intervals are not made up: with an interval of 0.1, a
        // frame of 0.35 seconds fires once, not three times.
        lastInvokeTime = now;
    }
}
