#include "presentation/audio/Tamblo.h"

#include "engine/assets/data_asset.h"
#include "engine/error.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/runtime.h"

void TAudioClip::RegisterAssetKind() {
    static const bool done = [] {
        namespace a = eng::assets;
        a::register_data_asset("TAudioClip", [](const std::string& name, std::string_view data,
                                                const a::DecodeContext& ctx) {
            eng::Json j = eng::json::parse(data);
            auto c = std::make_shared<TAudioClip>(name);
            if (j.contains("clip") && j["clip"].is_string()) {
                eng::Ref<eng::Object> o = ctx.resolve(j["clip"].get<std::string>(), &eng::rt::type_of<eng::AudioClip>());
                c->_clip = eng::Ref<eng::AudioClip>(dynamic_cast<eng::AudioClip*>(o.get()));
            }
            if (j.contains("groupTag")) {
                const eng::Json& g = j["groupTag"];
                bool found = false;
                for (auto& [n, v] : eng::rt::EnumNames<AudioGroupTag>::members())
                    if ((g.is_string() && g.get<std::string>() == n) || (g.is_number_integer() && g.get<int64_t>() == v)) {
                        c->_groupTag = static_cast<AudioGroupTag>(v);
                        found = true;
                    }
                if (!found) throw eng::FormatError("unknown groupTag of a TAudioClip");
            }
            auto number = [&j](const char* key, float fallback) {
                if (!j.contains(key)) return fallback;
                if (!j[key].is_number()) throw eng::FormatError(std::string("\"") + key + "\" must be a number");
                return j[key].get<float>();
            };
            c->_volume = number("volume", 1);
            c->_pitch = number("pitch", 1);
            c->set_priority(static_cast<int>(number("priority", 128)));
            return a::LoadedAsset{c, eng::Ref<eng::Object>(*c)};
        });
        return true;
    }();
    (void)done;
}

eng::AudioSource* TAudioSource::audioSource() const { return attached() ? owner().get<eng::AudioSource>() : nullptr; }

bool TAudioSource::isPlaying() const {
    eng::AudioSource* s = audioSource();
    return s && s->is_playing();
}

void TAudioSource::Play(TAudioClip& clip, const TAudioEffects& effects) {
    _clip = eng::Ref<TAudioClip>(clip);
    _effects = effects;
    eng::AudioSource* s = audioSource();
    if (!s) return;
    if (!clip.clip()) {
        eng::log::error("音效加载失败，没有找到clip引用， TAudioClip:" + clip.name());
        return;
    }
    s->clip = clip.clip();
    s->volume = clip.volume();
    s->pitch = clip.pitch();
    s->play();
}

namespace {
struct BarState {
    eng::Ref<Bar> bar;
};

std::string GroupName(AudioGroupTag tag) {
    for (auto& [n, v] : eng::rt::EnumNames<AudioGroupTag>::members())
        if (v == static_cast<int64_t>(tag)) return n;
    return std::to_string(static_cast<int>(tag));
}
}  // namespace

Bar& Bar::Instance() {
    auto& s = eng::reset_static<BarState>();
    if (Bar* b = s.bar.get()) return *b;
    eng::Ref<eng::SceneObject> root = eng::SceneObject::create("Tamblo");
    eng::keep_across_loads(*root);
    Bar& b = root->add<Bar>();
    s.bar = eng::Ref<Bar>(b);
    return b;
}

TAudioSource& Bar::TakeVoice(AudioGroupTag tag) {
    std::erase_if(_voices, [](const eng::Ref<TAudioSource>& v) { return !v; });
    for (auto& v : _voices)
        if (!v->isPlaying() && v->owner().name() == GroupName(tag)) return *v;
    eng::Ref<eng::SceneObject> go = eng::SceneObject::create(GroupName(tag), &owner().transform());
    go->add<eng::AudioSource>();
    TAudioSource& voice = go->add<TAudioSource>();
    _voices.emplace_back(voice);
    return voice;
}

TAudioSource* Bar::PlayEffect(TAudioClip* clip, const TAudioEffects& effects) {
    if (eng::is_none(clip)) {
        eng::log::error("null clip");
        return nullptr;
    }
    if (clip->groupTag() == AudioGroupTag::BGM) {
        PlayBGM(clip, true, effects);
        return nullptr;
    }
    TAudioSource& voice = Instance().TakeVoice(clip->groupTag());
    voice.Play(*clip, effects);
    return &voice;
}

void Bar::PlayBGM(TAudioClip* clip, bool fromLastPosition, const TAudioEffects& effects) {
    (void)fromLastPosition;
    if (eng::is_none(clip)) {
        eng::log::error("null clip");
        return;
    }
    Bar& bar = Instance();
    if (!bar._music) {
        eng::Ref<eng::SceneObject> go = eng::SceneObject::create("BGM", &bar.owner().transform());
        go->add<eng::AudioSource>().loop = true;
        bar._music = eng::Ref<TAudioSource>(go->add<TAudioSource>());
    }
    bar._music->Play(*clip, effects);
}

bool Bar::IsPlayingBGM() {
    Bar& bar = Instance();
    return bar._music && bar._music->isPlaying();
}
