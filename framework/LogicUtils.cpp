#include "framework/LogicUtils.h"

#include "engine/ui/rect.h"

#include "engine/layers.h"
#include "engine/physics.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/text.h"
#include "framework/FrameworkHooks.h"
#include "framework/HotBehaviour.h"
#include "framework/StringHelper.h"
#include "framework/ZRDeviceInfo.h"
#include "framework/ZRJson.h"
#include "framework/ZRUtils.h"

namespace {

constexpr const char* kPrefabSuffix = ".prefab";
constexpr const char* kGrayShader = "BuildOut/Shaders/DefaultGray.shader";
constexpr float kInvalid = 2147483648.0f;

bool IsUIElement(eng::SceneObject& go) { return eng::LayoutRect::of(go) != nullptr; }
void ZeroSizeDelta(eng::SceneObject& go) {
    if (auto* r = eng::LayoutRect::of(go)) r->set_size_delta({0, 0});
}

struct EmptyTemplateTag;
eng::Ref<eng::SceneObject>& EmptyTemplate() {
    return zr_detail::ResettingStatic<eng::Ref<eng::SceneObject>, EmptyTemplateTag>();
}

std::string WithPrefabSuffix(std::string path) {
    if (!std::string_view(path).ends_with(kPrefabSuffix)) path += kPrefabSuffix;
    return path;
}

template <class T>
eng::Ref<T> LoadFrameworkAsset(const std::string& path) {
    return eng::Ref<T>(dynamic_cast<T*>(FrameworkHooks::inst().loadAsset(path, &eng::rt::type_of<T>()).get()));
}

// Loads and copies a UI template, named as the template; none with the warning.
eng::Ref<eng::SceneObject> InstantiateNamed(const std::string& path) {
    eng::Ref<eng::SceneObject> proto = LoadFrameworkAsset<eng::SceneObject>(path);
    if (!proto) {
        eng::log::warning("没有找到此预置：" + path);
        return {};
    }
    eng::Ref<eng::SceneObject> copy = eng::instantiate(*proto);
    eng::remove_clone_marks(*copy);
    return copy;
}

void ResetLocal(eng::SceneObject& go) {
    go.transform().set_local_position({});
    go.transform().set_local_scale(eng::Vec3::one());
}

// Pieces of `text` split at `sep` (a whole UTF-8 character), empty ones kept.
std::vector<std::string_view> SplitKeepEmpty(std::string_view text, std::string_view sep) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        size_t at = sep.empty() ? std::string_view::npos : text.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + sep.size();
    }
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
std::string_view TrimWhite(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

// The trimmed input's floats split at the separator's first character, or none
// (with the warning) when their count is not `count`.
std::optional<std::vector<float>> SplitFloats(std::string_view input, std::string_view seperator, size_t count,
                                              const std::string& warning) {
    if (seperator.empty()) throw eng::IndexOutOfRangeError("Index was outside the bounds of the array.");
    std::string_view text = TrimWhite(input);
    std::vector<std::string_view> parts = SplitKeepEmpty(text, eng::text::u16_substr(seperator, 0, 1));
    if (parts.size() != count) {
        eng::log::warning(warning + std::string(text));
        return std::nullopt;
    }
    std::vector<float> out;
    for (std::string_view p : parts) out.push_back(eng::cs::parse_float(p));
    return out;
}

// Leading "(" and trailing ")" removed, split at ",".
std::optional<std::vector<float>> BracketFloats(std::string_view input, size_t count) {
    while (!input.empty() && input.front() == '(') input.remove_prefix(1);
    while (!input.empty() && input.back() == ')') input.remove_suffix(1);
    std::vector<std::string_view> parts = SplitKeepEmpty(input, ",");
    if (parts.size() != count) return std::nullopt;
    std::vector<float> out;
    for (std::string_view p : parts) out.push_back(eng::cs::parse_float(p));
    return out;
}

// Halves to even; a value no 32-bit integer holds gives the integer minimum,
// as the original runtime's conversion does.
std::string RoundedText(float v) {
    double r = std::nearbyint(static_cast<double>(v));
    if (!(r >= INT_MIN && r <= INT_MAX)) return std::to_string(INT_MIN);
    return std::to_string(static_cast<int>(r));
}

const eng::Json* Lookup(const eng::Json& dic, const std::string& key) {
    if (dic.is_null()) return nullptr;
    if (!dic.is_object()) throw eng::InvalidCastError("Specified cast is not valid.");
    auto it = dic.find(key);
    return it == dic.end() ? nullptr : &*it;
}

void ApplyGray(const std::vector<eng::Graphic*>& graphics, eng::SceneObject& owner, bool isGray);

}  // namespace

// ---------------------------------------------------------------- UI templates


eng::Ref<eng::SceneObject> LogicUtils::emptyGameobj() { return EmptyTemplate(); }

eng::Ref<eng::SceneObject> LogicUtils::AddGameObjectChild(eng::Transform* parent, std::string path, int siblingIndex,
                                                          const std::string& goName, bool isSetSizeZero) {
    eng::Ref<eng::SceneObject> go = InstantiateNamed(WithPrefabSuffix(std::move(path)));
    if (!go) return {};
    eng::Transform& t = go->transform();
    if (parent) t.set_parent(parent, true);
    if (IsUIElement(*go)) {
        if (isSetSizeZero) ZeroSizeDelta(*go);
        ResetLocal(*go);
        if (siblingIndex != -1) t.set_sibling_index(siblingIndex);
    } else {
        ResetLocal(*go);
        t.set_rotation(eng::Quat::identity());
    }
    if (!goName.empty()) go->set_name(goName);
    return go;
}

eng::Ref<eng::SceneObject> LogicUtils::CreatePrefab(std::string path) {
    eng::Ref<eng::SceneObject> go = InstantiateNamed(WithPrefabSuffix(std::move(path)));
    if (!go) return {};
    ZeroSizeDelta(*go);
    ResetLocal(*go);
    return go;
}

eng::Ref<eng::SceneObject> LogicUtils::CreatePrefab(eng::Transform& tran, std::string path) {
    eng::Ref<eng::SceneObject> go = CreatePrefab(std::move(path));
    if (!go) return {};
    go->transform().set_parent(&tran, true);
    ZeroSizeDelta(*go);
    ResetLocal(*go);
    return go;
}

eng::Ref<eng::SceneObject> LogicUtils::CreateUIEffect(eng::Transform& ts, const std::string& name) {
    eng::Ref<eng::SceneObject> go = InstantiateNamed(WithPrefabSuffix("BuildOut/Art/EffectUI_q41/" + name));
    if (!go) return {};
    go->transform().set_parent(&ts, true);
    ResetLocal(*go);
    return go;
}

eng::Ref<eng::SceneObject> LogicUtils::LoadContent(const std::string& path, eng::Transform& transform) {
    eng::Ref<eng::SceneObject> proto;
    std::string full;
    if (path.empty()) {
        full = "BuildOut/Maps/Sprites/Misc/Map_Empty.prefab";
        // A template the cache dropped since is loaded again.
        if (!EmptyTemplate()) EmptyTemplate() = LoadFrameworkAsset<eng::SceneObject>(full);
        proto = EmptyTemplate();
    } else {
        full = "BuildOut/Maps/Sprites/" + path + kPrefabSuffix;
        proto = LoadFrameworkAsset<eng::SceneObject>(full);
    }
    if (!proto) {
        eng::log::error("path:" + full + "  加载失败");
        return {};
    }
    return eng::instantiate(*proto, &transform, false);
}

void LogicUtils::ClearAllOldContents(eng::Transform& contentAnchor, bool clearImmedatia,
                                     const std::vector<std::string>& exceptGoNames) {
    std::vector<eng::Ref<eng::SceneObject>> doomed;
    for (int i = 0; i < contentAnchor.child_count(); ++i) {
        eng::SceneObject& child = contentAnchor.child(i).owner();
        if (std::find(exceptGoNames.begin(), exceptGoNames.end(), child.name()) == exceptGoNames.end())
            doomed.emplace_back(&child);
    }
    for (auto& go : doomed) {
        if (!go) continue;
        if (clearImmedatia) eng::destroy_now(*go);
        else eng::destroy(*go);
    }
}

namespace {
void SetLayerDeep(eng::Transform& trans, int layer) {
    trans.owner().set_layer(layer);
    for (int i = 0; i < trans.child_count(); ++i) SetLayerDeep(trans.child(i), layer);
}
}  // namespace

void LogicUtils::ChangeLayerTo(eng::Transform* trans, const std::string& layer) {
    if (!trans) return;
    int index = eng::layers::name_to_layer(layer);
    if (index < 0) {
        // The platform would refuse a layer outside 0..31; say so once instead.
        eng::log::error("A game object can only be in one layer. The layer needs to be in the range [0...31]: " + layer);
        return;
    }
    SetLayerDeep(*trans, index);
}

void LogicUtils::DisableAllColliders(eng::SceneObject* go) {
    if (!go) return;
    for (eng::Collider* c : go->get_all_in_children<eng::Collider>(false)) c->enabled = false;
}

namespace {
// Keeps the grey materials alive while graphics of its object's tree show them.
// A copy of the tree draws with the same materials, so it shares them.
class GrayMaterialKeeper : public eng::Component {
public:
    GrayMaterialKeeper() = default;
    GrayMaterialKeeper(const GrayMaterialKeeper& other) = default;
    ENG_CLONEABLE(GrayMaterialKeeper)
    std::vector<std::shared_ptr<eng::Material>> materials;

    void Keep(std::shared_ptr<eng::Material> m) {
        std::vector<eng::Graphic*> shown = owner().get_all_in_children<eng::Graphic>(true);
        std::erase_if(materials, [&](const std::shared_ptr<eng::Material>& held) {
            return std::none_of(shown.begin(), shown.end(),
                                [&](eng::Graphic* g) { return g->material.get() == held.get(); });
        });
        if (m) materials.push_back(std::move(m));
    }
};

void ApplyGray(const std::vector<eng::Graphic*>& graphics, eng::SceneObject& owner, bool isGray) {
    if (!isGray) {
        for (eng::Graphic* g : graphics) g->material = {};
        return;
    }
    eng::Ref<eng::Shader> shader = LoadFrameworkAsset<eng::Shader>(kGrayShader);
    if (!shader) return;  // the facade has logged the missing shader
    auto material = std::make_shared<eng::Material>(shader->name());
    material->shader = shader;
    material->shader_name = shader->name();
    for (eng::Graphic* g : graphics) g->material = eng::Ref<eng::Material>(material.get());
    owner.require<GrayMaterialKeeper>().Keep(std::move(material));
}
}  // namespace

void LogicUtils::SetUI2Gray(eng::SceneObject& go, bool isGray) {
    eng::Graphic* g = go.get<eng::Graphic>();
    if (!g) return;
    ApplyGray({g}, go, isGray);
}

void LogicUtils::SetAllGray(eng::SceneObject& go, bool isGray) {
    std::vector<eng::Graphic*> graphics = go.get_all_in_children<eng::Graphic>(false);
    if (graphics.empty()) return;
    ApplyGray(graphics, go, isGray);
}

void LogicUtils::SetClickTrigger(eng::SceneObject& go, bool isOverride, std::function<void()> onClick) {
    auto& trigger = GameObjectHelper::AcquireComponent<eng::EventTrigger>(go);
    if (isOverride) trigger.triggers.clear();
    auto entry = std::make_shared<eng::EventTriggerEntry>();
    entry->event_id = eng::EventTriggerType::PointerClick;
    entry->callback.add_listener([onClick = std::move(onClick)](eng::PointerEventData&) {
        if (onClick) onClick();
    });
    trigger.triggers.push_back(std::move(entry));
}

// ---------------------------------------------------------------- typed reads

int32_t LogicUtils::TryGetInt(const eng::Json& dic, const std::string& key, int32_t defaultValue) {
    const eng::Json* v = Lookup(dic, key);
    if (!v) return defaultValue;
    return v->is_null() ? 0 : eng::cs::parse_int32(ZRJson::ToText(*v));
}

int64_t LogicUtils::TryGetLong(const eng::Json& dic, const std::string& key, int64_t defaultValue) {
    const eng::Json* v = Lookup(dic, key);
    if (!v) return defaultValue;
    return v->is_null() ? 0 : eng::cs::parse_int64(ZRJson::ToText(*v));
}

float LogicUtils::TryGetFloat(const eng::Json& dic, const std::string& key, float defaultValue) {
    const eng::Json* v = Lookup(dic, key);
    if (!v) return defaultValue;
    return v->is_null() ? 0.f : eng::cs::parse_float(ZRJson::ToText(*v));
}

bool LogicUtils::TryGetBool(const eng::Json& dic, const std::string& key, bool defaultValue) {
    const eng::Json* v = Lookup(dic, key);
    if (!v) return defaultValue;
    return v->is_null() ? false : eng::cs::parse_bool(ZRJson::ToText(*v));
}

std::string LogicUtils::TryGetString(const eng::Json& dic, const std::string& key, const std::string& defaultValue) {
    const eng::Json* v = Lookup(dic, key);
    if (!v) return defaultValue;
    return v->is_null() ? std::string() : ZRJson::ToText(*v);
}

eng::Json LogicUtils::TryGetObject(const eng::Json& dic, const std::string& key, const eng::Json& defaultValue) {
    const eng::Json* v = Lookup(dic, key);
    return v ? *v : defaultValue;
}

eng::Json LogicUtils::TryGetListObject(const eng::Json& dic, const std::string& key, const eng::Json& defaultValue) {
    const eng::Json* v = Lookup(dic, key);
    if (!v) return defaultValue.is_null() ? eng::Json::array() : defaultValue;
    return v->is_array() ? *v : eng::Json::array();
}

std::string LogicUtils::TryGetValue(const std::map<std::string, std::string>* dic, const std::string& key,
                                    const std::string& defaultValue) {
    if (!dic) return defaultValue;
    auto it = dic->find(key);
    return it == dic->end() ? defaultValue : it->second;
}

// ---------------------------------------------------------------- vectors and texts

eng::Vec3 LogicUtils::InvalideVector3() { return {kInvalid, kInvalid, kInvalid}; }
eng::Vec2 LogicUtils::InvalideVector2() { return {kInvalid, kInvalid}; }
bool LogicUtils::IsInvalidVector3(eng::Vec3 v3) { return v3 == InvalideVector3(); }
bool LogicUtils::IsInvalidVector2(eng::Vec2 v2) { return v2 == InvalideVector2(); }

std::string LogicUtils::Vector2ToString(eng::Vec2 v2) { return RoundedText(v2.x) + ";" + RoundedText(v2.y); }
std::string LogicUtils::Vector3ToString(eng::Vec3 v3) {
    return RoundedText(v3.x) + ";" + RoundedText(v3.y) + ";" + RoundedText(v3.z);
}

eng::Vec2 LogicUtils::StringToVector2(std::string_view sVector2, std::string_view seperator) {
    if (sVector2.empty()) return {};
    auto f = SplitFloats(sVector2, seperator, 2, "ERROR! 坐标错误！需要用英文分号分隔为2个部分，当前坐标:");
    return f ? eng::Vec2{(*f)[0], (*f)[1]} : eng::Vec2{};
}

eng::Vec3 LogicUtils::StringToVector3(std::string_view sVector3, std::string_view seperator) {
    if (sVector3.empty()) {
        eng::log::warning("err!");
        return {};
    }
    auto f = SplitFloats(sVector3, seperator, 3, "ERROR! 坐标错误！需要用英文分号分隔为3个部分，当前坐标:");
    return f ? eng::Vec3{(*f)[0], (*f)[1], (*f)[2]} : eng::Vec3{};
}

eng::Color LogicUtils::StringToColor(std::string_view sColor, std::string_view seperator) {
    const eng::Color white{1, 1, 1, 1};
    if (sColor.empty()) {
        eng::log::warning("err!");
        return white;
    }
    auto f = SplitFloats(sColor, seperator, 4, "ERROR! Color错误！需要用英文分号分隔为4个部分，当前string:");
    if (!f) return white;
    return {(*f)[0] / 255.f, (*f)[1] / 255.f, (*f)[2] / 255.f, (*f)[3] / 255.f};
}

eng::Vec2 LogicUtils::TryStringToVector2WithBrackets(std::string_view sVector2) {
    try {
        auto f = BracketFloats(sVector2, 2);
        return f ? eng::Vec2{(*f)[0], (*f)[1]} : eng::Vec2{};
    } catch (const eng::Exception&) {
        eng::log::error("Vector2数值处理报错,请检查字符串: " + std::string(sVector2));
        return {};
    }
}

eng::Vec4 LogicUtils::TryStringToVector4WithBrackets(std::string_view sVector4) {
    try {
        auto f = BracketFloats(sVector4, 4);
        return f ? eng::Vec4{(*f)[0], (*f)[1], (*f)[2], (*f)[3]} : eng::Vec4{};
    } catch (const eng::Exception&) {
        eng::log::warning("Vector4数值处理报错,请检查字符串: " + std::string(sVector4));
        return {};
    }
}

std::string LogicUtils::GetTextWithColor(const std::string& words, const std::string& rgb) {
    return "<color=" + rgb + ">" + words + "</color>";
}

std::string LogicUtils::ConvertResNumToString(int64_t num) {
    if (num < 100000) return std::to_string(num);
    bool large = num >= 1000000000;
    float shown = static_cast<float>(num) / (large ? 100000000.f : 10000.f);
    return zr_numtext::Decimals(shown, 0, true) + HotBehaviour::LANG(large ? 1172 : 1173);
}

std::vector<std::string> LogicUtils::Explode(std::string_view path, std::string_view seperator) {
    std::u16string units = eng::text::to_u16(path);
    std::u16string seps = eng::text::to_u16(seperator);
    std::vector<std::string> out;
    std::u16string piece;
    for (char16_t u : units) {
        if (seps.find(u) != std::u16string::npos) {
            if (!piece.empty()) out.push_back(eng::text::to_u8(piece));
            piece.clear();
        } else {
            piece += u;
        }
    }
    if (!piece.empty()) out.push_back(eng::text::to_u8(piece));
    return out;
}

std::vector<int32_t> LogicUtils::ExplodeStringToInt(std::string_view path, std::string_view seperator) {
    std::vector<int32_t> out;
    for (const std::string& p : Explode(path, seperator)) out.push_back(eng::cs::parse_int32(p));
    return out;
}

float LogicUtils::GetParameterByIndex(std::string_view parameter, int index, char splitChar) {
    std::vector<std::string_view> parts = SplitKeepEmpty(parameter, std::string_view(&splitChar, 1));
    if (index < 0 || static_cast<size_t>(index) >= parts.size()) return 0;
    return eng::cs::parse_float(parts[static_cast<size_t>(index)]);
}

bool LogicUtils::CheckConfigStringIsValid(std::string_view str) { return !str.empty() && str != "0"; }

// ---------------------------------------------------------------- lookups

std::string LogicUtils::GetBattleModeChinese(int mode) {
    switch (mode) {
        case 2: return HotBehaviour::LANG(1176);   // Adventure
        case 8: return HotBehaviour::LANG(1177);   // PK
        case 9: return HotBehaviour::LANG(1178);   // Cooperate
        case 10: return HotBehaviour::LANG(1179);  // BO5
        default: return "";
    }
}

std::string LogicUtils::GetCountryTypeIntStr(int type) {
    return type >= 1 && type <= 4 ? std::to_string(type) : std::string();  // Feng, Lin, Huo, Shan
}

std::string LogicUtils::GetArmyTypeIntStr(int type) {
    return type >= 1 && type <= 4 ? std::to_string(type) : std::string();  // Cavalry, Infantry, Pike, Bow
}

// ---------------------------------------------------------------- attribute maps

void LogicUtils::TrySetAttribute(std::map<int, float>& attributes, int type, float value) { attributes[type] = value; }

void LogicUtils::TryAddAttribute(std::map<int, float>& attributes, int type, float value) {
    auto [it, added] = attributes.try_emplace(type, value);
    if (!added) it->second += value;
}

float LogicUtils::TryGetAttribute(const std::map<int, float>& attributes, int key) {
    auto it = attributes.find(key);
    return it == attributes.end() ? 0.f : it->second;
}

// ---------------------------------------------------------------- requests and dialogs

void LogicUtils::AddDeviceInfosToDic(eng::Json& dic) {
    const DeviceInfo& info = ZRUtils::DeviceInfo();
    dic["device_model"] = info.deviceModel;
    dic["device_unique_id"] = ZRUtilDeviceId::Get();
    dic["device_os"] = info.deviceSystem;
}

void LogicUtils::SetCustEvent(int) {}

void LogicUtils::ShowSelectBattleMode(const std::vector<std::string>& battleModeArr, const std::string& battleName,
                                      const std::string& battleTalkHead, ZRCallBackInt callBack) {
    std::vector<std::string> options{HotBehaviour::LANG(1174)};
    for (const std::string& mode : battleModeArr) options.push_back(GetBattleModeChinese(eng::cs::parse_int32(mode)));
    // The text's one placeholder is the battle's name.
    std::string desc = HotBehaviour::LANG(1175);
    for (size_t at = desc.find("{0}"); at != std::string::npos; at = desc.find("{0}", at + battleName.size()))
        desc.replace(at, 3, battleName);
    auto passOn = [callBack](int index) {
        if (callBack) callBack(index);
    };
    FrameworkHooks::inst().showOptions(battleTalkHead, desc, options, ZRCallBackInt(passOn));
}
