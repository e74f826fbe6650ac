/*
 * Drives shader effects on a graphic or renderer through a material copy that the component owns.
 * InitMat loads and copies the material and hangs it on the object; UpdateMatValue then writes the
 * component's fields into it, all of them on a full update or in debug mode, otherwise at most the
 * one changing value. Timed effects move changeValue between two ends in UIEffectOnce::OnUpdate,
 * where isStop ends all updating and isPlay tells a run from the pause between runs. The last part
 * adds captions and ranges for the fields to the engine's type descriptors.
 */
#include "ui/effects/UIEffect.h"

#include "ui/effects/UIEffectAnnotations.h"

#include <fmt/format.h>

#include "data/ZRResources.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/render_texture.h"
#include "engine/renderer.h"
#include "engine/runtime.h"
#include "engine/ui/widgets.h"

namespace UIEffect {

namespace {
constexpr const char* kEffectOn = "_EFFECT_ON";
constexpr const char* kTimePeriod = "_NeedTimePeriod_ON";

void SetKeyword(eng::Material& m, const char* keyword, bool on) {
    if (on)
        m.enable_keyword(keyword);
    else
        m.disable_keyword(keyword);
}

// Outside play (editor tools) a component goes at once; in play at the end of the frame.
void DestroyComponent(eng::Component& c) {
    if (eng::App::is_playing())
        eng::destroy(c);
    else
        eng::destroy_now(c);
}
}  // namespace

// ---------------------------------------------------------------- UIEffectBase

UIEffectBase::UIEffectBase(const UIEffectBase& other)
    : eng::Behaviour(other), playOnAwake(other.playOnAwake), inDebugMode(other.inDebugMode) {}

// The mask is searched for on each enable, so an object moved under another parent picks up the
// right one the next time it is enabled.
void UIEffectBase::on_enable() {
    eng::Mask* m = owner().get_in_parent<eng::Mask>();
    mask = eng::Ref<eng::Mask>(m);
    hasMask = m != nullptr;
    if (playOnAwake)
        Play();
    else
        Stop();
}

// Passes false, so settings other than the changing value reach the material only in debug mode.
void UIEffectBase::OnUpdate() {
    if (!isStop) UpdateMatValue(false);
}

// isStop is cleared before the material check, so the effect counts as started even when there is
// no material to show it.
void UIEffectBase::Play() {
    isStop = false;
    if (!_mat) {
        eng::log::warning("error mat == null", this);
        return;
    }
    _mat->enable_keyword(kEffectOn);
    UpdateMatValue(true);
}

void UIEffectBase::Stop() {
    isStop = true;
    if (_mat) _mat->disable_keyword(kEffectOn);
}

// Gives the object its own copy of the loaded material, so keywords and values set here do not
// change other users of the same asset. When loading fails, the graphic or renderer is handed an
// empty material handle.
void UIEffectBase::InitMat(const std::string& matPaht) {
    auto loaded = ZRResources::Load<eng::Material>(matPaht, true);
    _mat = loaded ? std::make_shared<eng::Material>(*loaded) : nullptr;
    if (_mat) {
        SetRenderTarget(_mat.get(), false);
        // A Text on the object overrides the image setting made just before.
        if (owner().get<eng::Text>()) SetRenderTarget(_mat.get(), true);
    }
    eng::Ref<eng::Material> ref(_mat.get());
    if (auto* g = owner().get<eng::Graphic>()) g->material = ref;
    // Replaces the renderer's whole material list with this single one.
    if (auto* r = owner().get<eng::Renderer>()) r->shared_materials = {ref};
    if (_mat) UpdateMatValue(true);
}

// The two keywords exclude each other, so one is switched off whenever the other goes on.
void UIEffectBase::SetRenderTarget(eng::Material* mat, bool enabelText) {
    if (!mat) return;
    SetKeyword(*mat, "_TEXT_EFFECT", enabelText);
    SetKeyword(*mat, "_IMAGE_EFFECT", !enabelText);
}

void UIEffectBase::DestroyMat() {
    // The graphic's handle to it turns none with the material.
    _mat.reset();
}

// ---------------------------------------------------------------- UIEffectOnce

UIEffectOnce::UIEffectOnce(const UIEffectOnce& other)
    : UIEffectBase(other),
      loopType(other.loopType),
      duration(other.duration),
      interval(other.interval),
      useSound(other.useSound),
      effectSound(other.effectSound),
      delayTime(other.delayTime),
      volume(other.volume) {}

// Starts a run from time zero. The sound is scheduled here for the first run; OnUpdate schedules
// it for the repeats.
void UIEffectOnce::Play() {
    UIEffectBase::Play();
    PlayEffectSound();
    _playTime = 0;
    isPlay = true;
}

void UIEffectOnce::Stop() {
    UIEffectBase::Stop();
    _playTime = 0;
    isPlay = false;
}

// Without a sound no source is kept; with several, the first one stays. A single source is left
// alone, and CheckEffectSound picks it up.
void UIEffectOnce::RemoveExcessSources() {
    auto sources = owner().get_all<eng::AudioSource>();
    if (!effectSound) {
        for (auto* s : sources) DestroyComponent(*s);
        audioSource = {};
        return;
    }
    if (sources.size() > 1) {
        for (size_t i = 1; i < sources.size(); ++i) DestroyComponent(*sources[i]);
        audioSource = eng::Ref<eng::AudioSource>(sources.front());
    }
}

void UIEffectOnce::CheckEffectSound() {
    RemoveExcessSources();
    if (!effectSound) {
        RemoveExcessSources();
        return;
    }
    eng::AudioSource* source = audioSource.get();
    // An existing source is reused before a new one is added, so repeated calls do not pile up
    // components.
    if (!source) source = owner().get<eng::AudioSource>();
    if (!source) source = &owner().add<eng::AudioSource>();
    audioSource = eng::Ref<eng::AudioSource>(source);
    // The source must not start by itself, because DelayedSound plays it after delayTime.
    source->play_on_awake = false;
    source->volume = volume;
    source->clip = effectSound;
}

void UIEffectOnce::PlayEffectSound() {
    // Silent until CheckEffectSound has set audioSource.
    if (useSound && audioSource) start_routine(DelayedSound(delayTime));
}

eng::Routine UIEffectOnce::DelayedSound(float delay) {
    co_await eng::wait_seconds(delay);
    // Read again after the wait, because the source can be removed during the delay.
    if (eng::AudioSource* s = audioSource.get()) s->play();
}

// Advances a run, or the pause before the next one. With a duration of 1 s and frames of 0.4 s the
// values for 0, 0.4 and 0.8 s are shown; the clock then stands at 1.2, the run ends and
// SetEndState writes the exact end value.
void UIEffectOnce::OnUpdate() {
    if (isStop) return;
    if (isPlay) {
        // Under a mask the stencil is refreshed on each frame of a run, in play and in editor
        // tools alike.
        if (hasMask)
            if (eng::Mask* m = mask.get()) m->refresh_stencil();
        if (eng::App::is_playing()) {
            // Computed before the frame time is added, so the first frame of a run shows the start
            // value itself.
            changeValue = CalculateChangValue(_playTime);
            _playTime += eng::Time::delta_time();
            UpdateMatValue(true);
            if (_playTime > duration) {
                _playTime = 0;
                // Cleared before SetEndState, so a finish callback that calls Play starts a run
                // that is not cancelled here.
                isPlay = false;
                SetEndState();
            }
        }
        return;
    }
    // Only these two types repeat. The others stay idle after a run until Play is called, although
    // isStop is still false.
    if (loopType == LoopType::Loop || loopType == LoopType::PingPong) {
        if (eng::App::is_playing()) {
            _interval += eng::Time::delta_time();
        } else {
            // Outside play the pause is measured as the difference between two readings of the
            // unscaled clock.
            float now = eng::Time::unscaled_time();
            _interval += now - _lastTime;
            _lastTime = now;
        }
        // An interval of 0 restarts as soon as any time has passed. _playTime is already 0 from
        // the end of the last run.
        if (_interval > interval) {
            _interval = 0;
            isPlay = true;
            PlayEffectSound();
        }
    }
}

float UIEffectOnce::CalculateChangValue(float t) const {
    if (loopType == LoopType::PingPong || loopType == LoopType::PingPongOnce) {
        float h = duration / 2;
        return _from + (t < h ? t : duration - t) / h * (_to - _from);
    }
    return _from + t / duration * (_to - _from);
}

void UIEffectOnce::SetEndState() {
    // The clock usually overshoots the duration, so the final value is set outright: the start
    // value for ping-pong, which ends where it began, and the far end for the rest.
    changeValue = (loopType == LoopType::PingPong || loopType == LoopType::PingPongOnce) ? _from : _to;
    UpdateMatValue(true);
    if (_finished) {
        // The callback may replace itself (the picture change does).
        auto cb = _finished;
        cb();
    }
}

// ---------------------------------------------------------------- BlurEffect

BlurEffect::~BlurEffect() { ReleaseOwnTexture(); }

// Does nothing when no picture is held, so both the destructor and Play can call it without
// checking.
void BlurEffect::ReleaseOwnTexture() {
    if (_ownTexture) eng::RenderTexture::release_temporary(_ownTexture.get());
    _ownTexture.reset();
}

// The material and the property that changeValue drives both depend on blurType, so this has to
// run again after the type changes.
void BlurEffect::ChangeType() {
    DestroyMat();
    if (blurType == BlurType::RadialBlur) {
        InitMat(RadialPath);
        changeValueID = eng::shader_property_to_id("_BlurFactor");
    } else {
        InitMat(GaussianPath);
        changeValueID = eng::shader_property_to_id("_BlurSize");
    }
}

// Renders a blurred picture once and makes it the material's main texture. It does not go through
// UIEffectOnce::Play, so it starts no timed run and no sound.
void BlurEffect::Play() {
    isStop = false;
    if (!_mat) {
        eng::log::warning("error mat == null", this);
        return;
    }
    _mat->enable_keyword(kEffectOn);
    // After an earlier Play this is the component's own blurred picture, so playing again blurs
    // that one further.
    eng::Ref<eng::Texture> source = _mat->get_texture("_MainTex");
    if (!source) source = eng::Ref<eng::Texture>(_mat->main_texture.get());
    auto make = [] {
        // All passes run at 20 by 20 pixels; bilinear filtering smooths the picture when it is
        // drawn larger.
        auto rt = eng::RenderTexture::get_temporary(20, 20);
        rt->filter_mode = eng::Texture::FilterMode::Bilinear;
        return rt;
    };
    auto last = make();
    eng::graphics::blit(source.get(), last.get(), _mat.get());
    // Together with the blit above this makes five passes. Each pass reads one texture and writes
    // another, and the one just read is released, so a single picture is left at the end.
    for (int i = 0; i < 4; ++i) {
        auto next = make();
        eng::graphics::blit(last.get(), next.get(), _mat.get());
        eng::RenderTexture::release_temporary(last.get());
        last = next;
    }
    // The material is switched to the new picture before the old one is released, since the old
    // one may have been the source of the passes above and the texture in use until now.
    _mat->set_texture("_MainTex", eng::Ref<eng::Texture>(last.get()));
    // Only a picture this component made is freed; the one the material came
    // with may be shown by other graphics too.
    ReleaseOwnTexture();
    _ownTexture = last;
}

// The changing value is written on each call, the settings only on a full update or in debug mode.
// Each blur type passes on its own pair of ends, because the two work on different scales.
void BlurEffect::UpdateMatValue(bool updateAll) {
    if (!_mat) return;
    _mat->set_float(changeValueID, changeValue);
    if (!updateAll && !inDebugMode) return;
    if (blurType == BlurType::RadialBlur) {
        SetFromAndToValue(fromRadial, toRadial);
        _mat->set_int("_SampleCount", samperCount);
        _mat->set_vector("_BlurCenter", {blurCenter.x, blurCenter.y, 0, 0});
    } else {
        SetFromAndToValue(fromGaussian, toGaussian);
    }
}

// ---------------------------------------------------------------- DistortionEffect

void DistortionEffect::OnCreate() {
    UIEffectOnce::OnCreate();
    // The id is set before InitMat, whose closing UpdateMatValue already writes through it.
    changeValueID = eng::shader_property_to_id("_DistortionStrength");
    InitMat(Path);
}

void DistortionEffect::OnUpdate() {
    // In dynamic mode the run clock, the pauses and the repeated sound are bypassed, and only the
    // material is kept up to date.
    if (openDynamic) {
        if (!isStop) UpdateMatValue(false);
        return;
    }
    UIEffectOnce::OnUpdate();
    if (!isStop && inDebugMode && _mat) _mat->disable_keyword(kTimePeriod);
}

void DistortionEffect::UpdateMatValue(bool updateAll) {
    if (!_mat) return;
    // Dynamic mode holds the strength at intensity; otherwise it follows the timed value between
    // from and to.
    _mat->set_float(changeValueID, openDynamic ? intensity : changeValue);
    if (!updateAll && !inDebugMode) return;
    SetFromAndToValue(from, to);
    _mat->set_texture("_DistortionTex", noiseTex);
    _mat->set_float("_SpeedX", speedX);
    _mat->set_float("_SpeedY", speedY);
    // Set in both directions, so switching openDynamic off also clears the keyword at the next
    // full update.
    SetKeyword(*_mat, kTimePeriod, openDynamic);
}

// ---------------------------------------------------------------- MeltEffect

void MeltEffect::OnCreate() {
    UIEffectOnce::OnCreate();
    // Comes before InitMat for the same reason as in the other timed effects: the first full
    // update follows at once.
    changeValueID = eng::shader_property_to_id("_Threshold");
    InitMat(Path);
}

// Maps the nine places to coordinates from 0 to 1 with the origin at the left bottom, so Top is
// (0.5, 1) and Right is (1, 0.5).
eng::Vec2 MeltEffect::BeginPosition(BeginPosType type) {
    switch (type) {
        case BeginPosType::LeftTop: return {0, 1};
        case BeginPosType::Top: return {0.5f, 1};
        case BeginPosType::RightTop: return {1, 1};
        case BeginPosType::Left: return {0, 0.5f};
        case BeginPosType::Center: return {0.5f, 0.5f};
        case BeginPosType::Right: return {1, 0.5f};
        case BeginPosType::LeftBottom: return {0, 0};
        case BeginPosType::Bottom: return {0.5f, 0};
        case BeginPosType::RightBottom: return {1, 0};
    }
    // Reached only when the stored number matches no listed place; the melt then starts from the
    // centre.
    eng::log::error(fmt::format("Undefind type: {}", static_cast<int>(type)));
    return {0.5f, 0.5f};
}

void MeltEffect::UpdateMatValue(bool updateAll) {
    if (!_mat) return;
    // Written on every call, because this value carries the melt forward; the settings below
    // change rarely and wait for a full update.
    _mat->set_float("_Threshold", changeValue);
    if (!updateAll && !inDebugMode) return;
    SetFromAndToValue(from, to);
    _mat->set_float("_DistanceEffect", distanceWeight);
    eng::Vec2 p = BeginPosition(beginPos);
    _mat->set_vector("_BeginPos", {p.x, p.y, 0, 0});
    _mat->set_texture("_NoiseTex", noiseTex);
    _mat->set_color("_EdgeFirstColor", edgeColor1);
    _mat->set_color("_EdgeSecondColor", edgeColor2);
    _mat->set_float("_EdgeLength", edgeWidth);
    _mat->disable_keyword(kTimePeriod);
}

// ---------------------------------------------------------------- PaletteEffect

void PaletteEffect::OnCreate() {
    UIEffectOnce::OnCreate();
    GetChangeValueIdByType();
    InitMat(Path);
}

// Picks the one property that the timed value drives. An unknown type is logged and leaves the
// previous id in place.
void PaletteEffect::GetChangeValueIdByType() {
    switch (paletteType) {
        case PaletteType::Gray: changeValueID = eng::shader_property_to_id("_Gray"); return;
        case PaletteType::Brightness: changeValueID = eng::shader_property_to_id("_Brightness"); return;
        case PaletteType::Saturation: changeValueID = eng::shader_property_to_id("_Saturation"); return;
        case PaletteType::Contrast: changeValueID = eng::shader_property_to_id("_Contrast"); return;
    }
    eng::log::error(fmt::format("Undefind Type: {}", static_cast<int>(paletteType)));
}

void PaletteEffect::UpdateMatValue(bool updateAll) {
    // Even the changing value waits for a full update here. UIEffectOnce::OnUpdate asks for one on
    // each frame of a run, so the animation still advances.
    if (!_mat || (!updateAll && !inDebugMode)) return;
    // Chosen again on each full update, so a paletteType changed in between takes effect without a
    // new OnCreate.
    GetChangeValueIdByType();
    if (openDynamic) {
        // The four values go to 1 first and then one is overwritten, so a property driven earlier
        // does not keep its last value. With Contrast at 0.4 the result is 1 for the other three
        // and 0.4 for contrast.
        for (const char* p : {"_Brightness", "_Saturation", "_Contrast", "_Gray"}) _mat->set_float(p, 1);
        SetFromAndToValue(from, to);
        _mat->set_float(changeValueID, changeValue);
    } else {
        // In this mode the fixed fields are used and changeValue is ignored, so a timed run does
        // not alter the picture.
        _mat->set_float("_Brightness", brightness);
        _mat->set_float("_Saturation", saturation);
        _mat->set_float("_Contrast", contrast);
        _mat->set_float("_Gray", gray);
        _mat->set_color("_SecondTint", color);
    }
}

// ---------------------------------------------------------------- StreamerEffect

void StreamerEffect::OnCreate() {
    UIEffectOnce::OnCreate();
    changeValueID = eng::shader_property_to_id("_StreamPos");
    InitMat(Path);
}

// Updates only the flag; the mask handle remains the one found in on_enable.
void StreamerEffect::CheckParentHasMask() { hasMask = owner().get_in_parent<eng::Mask>() != nullptr; }

void StreamerEffect::UpdateMatValue(bool updateAll) {
    if (!_mat) return;
    // Moves the streamer along. This is the only write on a light update outside debug mode.
    _mat->set_float(changeValueID, changeValue);
    if (!updateAll && !inDebugMode) return;
    SetFromAndToValue(from, to);
    _mat->set_color("_StreamerColor", color);
    _mat->set_float("_Rotate", rotation);
    _mat->set_int("_Atten", atten);
    _mat->set_float("_Width", width);
    SetKeyword(*_mat, "_NeedTex_ON", isShowOriginTex);
    if (fadeType == FadeType::Hard2Fade) {
        _mat->enable_keyword("_ENABEL_HALF");
        atten = 1;
    } else {
        _mat->disable_keyword("_ENABEL_HALF");
    }
}

// ---------------------------------------------------------------- static effects

void OutlineEffect::ChangeOutlineType() {
    // Flow and glow use different materials, so the old copy is dropped and the one for the
    // current type is loaded and filled.
    DestroyMat();
    InitMat(outlineType == OutlineType::Flow ? FlowPath : GlowPath);
}

void OutlineEffect::UpdateMatValue(bool updateAll) {
    if (!_mat || (!updateAll && !inDebugMode)) return;
    _mat->set_color("_OutlineColor", color);
    _mat->set_float("_Threshold", alphaThreshold);
    _mat->set_float("_OutlineWidth", glowRange);
    // The colour, threshold and width above serve both types. The rest is split, since the flow
    // type needs a moving texture and the glow type its brightness limits and periods.
    if (outlineType == OutlineType::Flow) {
        _mat->set_float("_SpeedX", speedX);
        _mat->set_float("_SpeedY", speedY);
        _mat->set_texture("_OutlineTex", flowTex);
    } else {
        _mat->set_float("_GlowIntension", glowIntensity);
        _mat->set_float("_T1", lightTime);
        _mat->set_float("_T2", darkenTime);
        _mat->set_float("_MaxIntensity", maxIntensity);
        _mat->set_float("_MinIntensity", minIntensity);
        SetKeyword(*_mat, "_SHOW_INTERNAL_GLOW_ON", isShowInnerGlow);
    }
    SetKeyword(*_mat, kTimePeriod, openDynamicGlow);
}

void FadeText::UpdateMatValue(bool updateAll) {
    // Nothing here changes over time, so a light update outside debug mode has no work to do. The
    // same holds for the flag and motion effects below.
    if (!_mat || (!updateAll && !inDebugMode)) return;
    _mat->set_float("_LeftMargin", leftMargin);
    _mat->set_float("_RightMargin", rightMargin);
    _mat->set_float("_LeftFadeRange", leftFadeRange);
    _mat->set_float("_RightFadeRange", rightFadeRange);
}

void FlagEffect::UpdateMatValue(bool updateAll) {
    if (!_mat || (!updateAll && !inDebugMode)) return;
    _mat->set_float("_FlagRang", flagRange);
    _mat->set_float("_DistortTimeFactor", speed);
    _mat->set_float("_DistortStrength", frontBackDistortion);
    _mat->set_float("_FlutterHeight", flagHeight);
}

void MotionEffect::UpdateMatValue(bool updateAll) {
    if (!_mat || (!updateAll && !inDebugMode)) return;
    // Only the speeds are handed over; no offset is computed or stored on this side.
    _mat->set_float("_SpeedX", speedX);
    _mat->set_float("_SpeedY", speedY);
}

bool CheckTexture::IsWrapModeRepeat(const eng::Texture* tex) {
    // A missing texture counts as not repeating.
    return tex && tex->wrap_mode == eng::Texture::WrapMode::Repeat;
}

}  // namespace UIEffect

// ---------------------------------------------------------------- inspector annotations

namespace UIEffect {
namespace {
// The effects are engine components, so their descriptors come from the engine
// rather than from a class builder: the annotated fields are added to them here.
template <class T>
class EffectAnnotations {
public:
    // The descriptor is shared and handed out as const. The cast allows fields to be added in
    // place, so later readers of the same type see them.
    EffectAnnotations() : type_(const_cast<eng::rt::TypeInfo&>(eng::rt::type_of<T>())) {}
    // The member pointer is not used at run time. It supplies the field's type and makes the
    // compiler check that the field exists; the name string has to be kept in step by hand.
    template <class F>
    EffectAnnotations& add(const char* name, F T::*, const CustomProperty& p) {
        return put(name, eng::rt::type_of<F>(), p.label, std::nullopt);
    }
    template <class F>
    EffectAnnotations& add(const char* name, F T::*, const CustomRange& r) {
        // The limits are stored as data for readers of the descriptor; nothing here clamps the
        // field itself.
        return put(name, eng::rt::type_of<F>(), r.label, eng::rt::FieldRange{r.min, r.max});
    }

private:
    EffectAnnotations& put(const char* name, const eng::rt::TypeInfo& fieldType, const std::string& caption,
                           std::optional<eng::rt::FieldRange> range) {
        // A name already present keeps its first entry, so running the annotations twice adds no
        // duplicates.
        for (const auto& f : type_.fields)
            if (f.name == name) return *this;
        eng::rt::FieldInfo fi;
        fi.name = name;
        // Only addresses are stored here and in the next line, so both descriptors must outlive
        // the entry.
        fi.type = &fieldType;
        fi.declaring = &type_;
        fi.caption = caption;
        fi.range = range;
        type_.fields.push_back(std::move(fi));
        return *this;
    }
    eng::rt::TypeInfo& type_;
};
}  // namespace

// Adds a caption, and for numbers mostly a range, to the fields of each effect. Fields shared by
// the timed effects are added once, to UIEffectOnce itself.
void AnnotateUIEffects() {
    using P = CustomProperty;
    using R = CustomRange;
    // The rotation is in radians, so its range covers about half a turn in each direction.
    EffectAnnotations<StreamerEffect>()
        .add("color", &StreamerEffect::color, P{"颜色"})
        .add("width", &StreamerEffect::width, R{0, 2, "宽度"})
        .add("rotation", &StreamerEffect::rotation, R{-3.14f, 3.14f, "旋转弧度"})
        .add("fadeType", &StreamerEffect::fadeType, P{"边缘渐变类型"})
        .add("atten", &StreamerEffect::atten, R{1, 4, "边缘衰减参数"})
        .add("from", &StreamerEffect::from, R{-3, 3, "变化初始值"})
        .add("to", &StreamerEffect::to, R{-3, 3, "变化结束值"})
        .add("isShowOriginTex", &StreamerEffect::isShowOriginTex, P{"是否显示原纹理"});
    // The two blur types have separate ends because their useful ranges differ widely: up to 5 for
    // one and up to 0.1 for the other.
    EffectAnnotations<BlurEffect>()
        .add("blurType", &BlurEffect::blurType, P{"模糊类型"})
        .add("fromGaussian", &BlurEffect::fromGaussian, R{0, 5, "变化初始值"})
        .add("toGaussian", &BlurEffect::toGaussian, R{0, 5, "变化结束值"})
        .add("fromRadial", &BlurEffect::fromRadial, R{0, 0.1f, "变化初始值"})
        .add("toRadial", &BlurEffect::toRadial, R{0, 0.1f, "变化结束值"})
        .add("blurCenter", &BlurEffect::blurCenter, P{"模糊中心"})
        .add("samperCount", &BlurEffect::samperCount, R{1, 6, "采样次数"});
    // from and to matter while openDynamic is off, intensity while it is on; the speeds are
    // written in both cases.
    EffectAnnotations<DistortionEffect>()
        .add("noiseTex", &DistortionEffect::noiseTex, P{"噪声纹理"})
        .add("from", &DistortionEffect::from, R{0, 50, "变化初始值"})
        .add("to", &DistortionEffect::to, R{0, 50, "变化结束值"})
        .add("openDynamic", &DistortionEffect::openDynamic, P{"开启动态效果"})
        .add("speedX", &DistortionEffect::speedX, R{-10, 10, "X方向速度"})
        .add("speedY", &DistortionEffect::speedY, R{-10, 10, "Y方向速度"})
        .add("intensity", &DistortionEffect::intensity, R{0, 20, "强度"});
    // The fade ranges begin at 0.011 and so exclude a width of zero, while the margins may be 0.
    EffectAnnotations<FadeText>()
        .add("leftMargin", &FadeText::leftMargin, R{0, 100, "左边距"})
        .add("rightMargin", &FadeText::rightMargin, R{0, 100, "右边距"})
        .add("leftFadeRange", &FadeText::leftFadeRange, R{0.011f, 50, "左渐变范围"})
        .add("rightFadeRange", &FadeText::rightFadeRange, R{0.011f, 50, "右渐变范围"});
    EffectAnnotations<FlagEffect>()
        .add("flagRange", &FlagEffect::flagRange, R{0.05f, 2, "左右摇摆范围"})
        .add("speed", &FlagEffect::speed, R{0, 5, "速度"})
        .add("frontBackDistortion", &FlagEffect::frontBackDistortion, R{0, 0.1f, "前后摇摆参数"})
        .add("flagHeight", &FlagEffect::flagHeight, R{0, 1, "飘动高度"});
    EffectAnnotations<MeltEffect>()
        .add("noiseTex", &MeltEffect::noiseTex, P{"噪声纹理"})
        .add("from", &MeltEffect::from, R{0, 20, "变化初始值"})
        .add("to", &MeltEffect::to, R{0, 20, "变化结束值"})
        .add("beginPos", &MeltEffect::beginPos, P{"开始位置"})
        .add("distanceWeight", &MeltEffect::distanceWeight, R{0, 1, "距离权重"})
        .add("edgeColor1", &MeltEffect::edgeColor1, P{"起始边缘颜色"})
        .add("edgeColor2", &MeltEffect::edgeColor2, P{"结束边缘颜色"})
        .add("edgeWidth", &MeltEffect::edgeWidth, R{0, 0.2f, "边缘宽度"});
    EffectAnnotations<MotionEffect>()
        .add("speedX", &MotionEffect::speedX, R{-10, 10, "X方向速度"})
        .add("speedY", &MotionEffect::speedY, R{-10, 10, "Y方向速度"});
    // Lists the fields of both outline types together. The speeds and flowTex reach the material
    // only for the flow type; the inner glow, intensities and periods only for the other.
    EffectAnnotations<OutlineEffect>()
        .add("outlineType", &OutlineEffect::outlineType, P{"描边类型"})
        .add("color", &OutlineEffect::color, P{"颜色"})
        .add("alphaThreshold", &OutlineEffect::alphaThreshold, R{0, 1, "边缘检测透明度阈值"})
        .add("isShowInnerGlow", &OutlineEffect::isShowInnerGlow, P{"开启内发光"})
        .add("glowRange", &OutlineEffect::glowRange, R{0, 10, "发光范围"})
        .add("glowIntensity", &OutlineEffect::glowIntensity, R{0.1f, 3, "强度"})
        .add("openDynamicGlow", &OutlineEffect::openDynamicGlow, P{"开启动态效果"})
        .add("lightTime", &OutlineEffect::lightTime, R{0.1f, 10, "变亮周期"})
        .add("darkenTime", &OutlineEffect::darkenTime, R{0.1f, 10, "变暗周期"})
        .add("minIntensity", &OutlineEffect::minIntensity, R{0, 3, "最小强度"})
        .add("maxIntensity", &OutlineEffect::maxIntensity, R{0, 3, "最大强度"})
        .add("speedX", &OutlineEffect::speedX, R{-10, 10, "X方向速度"})
        .add("speedY", &OutlineEffect::speedY, R{-10, 10, "Y方向速度"})
        .add("flowTex", &OutlineEffect::flowTex, P{"描边纹理"});
    // from, to and paletteType decide the result while openDynamic is on; the four fixed values
    // and the colour do so while it is off.
    EffectAnnotations<PaletteEffect>()
        .add("openDynamic", &PaletteEffect::openDynamic, P{"开启动态效果"})
        .add("paletteType", &PaletteEffect::paletteType, P{"调色类型"})
        .add("gray", &PaletteEffect::gray, R{0, 1, "灰度"})
        .add("brightness", &PaletteEffect::brightness, R{0, 3, "亮度"})
        .add("saturation", &PaletteEffect::saturation, R{0, 3, "饱和度"})
        .add("contrast", &PaletteEffect::contrast, R{0, 3, "对比度"})
        .add("from", &PaletteEffect::from, R{-3, 3, "变化初始值"})
        .add("to", &PaletteEffect::to, R{-3, 3, "变化结束值"})
        .add("color", &PaletteEffect::color, P{"颜色"});
    // The duration range starts at 0.1, which keeps the divisor in CalculateChangValue above zero.
    // A volume of 0 is likewise outside its range; useSound is the switch for silence.
    EffectAnnotations<UIEffectOnce>()
        .add("useSound", &UIEffectOnce::useSound, P{"启用音效"})
        .add("effectSound", &UIEffectOnce::effectSound, P{"音频文件"})
        .add("delayTime", &UIEffectOnce::delayTime, R{0, 2, "延迟时间"})
        .add("volume", &UIEffectOnce::volume, R{0.01f, 1, "音量"})
        .add("interval", &UIEffectOnce::interval, R{0, 5, "播放间隔"})
        .add("duration", &UIEffectOnce::duration, R{0.1f, 5, "持续时间"});
}

}  // namespace UIEffect
