/*
 * Lays out and animates a text character by character by rewriting the vertices of its mesh. On
 * each rebuild modify_mesh records the generated positions, bends them to the chosen layout once,
 * and then places every visible vertex for the current stage. Between rebuilds update advances the
 * clock _x and asks for the next rebuild; CalcCurveX turns that clock and a character's place in
 * the order into the character's own progress. Control also runs back: sampling the last visible
 * vertex marks the end of a pass and prepares the next stage, which update enters after its wait.
 * The records hold for one text and layout only, so ClearPosRecord must run when either changes.
 * The end of the file reads the component's settings from templates.
 */
#include "ui/text/MagicText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/assets/store.h"
#include "engine/assets/template.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/template_readers.h"
#include "framework/ZRUtils.h"
#include "ui/text/MagicTextModifiers.h"

using eng::Vec2;
using eng::Vec3;

namespace {
// A vector too short to have a direction becomes zero instead of being divided by almost nothing.
Vec3 normalized(Vec3 v) {
    float m = v.magnitude();
    return m > 1e-5f ? v * (1 / m) : Vec3{};
}
// (x, y) turned counter-clockwise by `rad`.
Vec2 rotate(Vec2 v, float rad) {
    float c = std::cos(rad), s = std::sin(rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// `t` must lie in 0 to 1, since a result outside a byte cannot be converted reliably; the caller
// clamps it.
uint8_t lerp8(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t);
}
}  // namespace

void MagicText::RegisterMembers(eng::rt::ClassBuilder<MagicText>& c) {
    c.method("Play", &MagicText::Play);
    c.method("Stop", &MagicText::Stop);
    c.method("Replay", &MagicText::Replay);
    c.method("Pause", &MagicText::Pause);
    c.method("Fadeout", &MagicText::Fadeout);
    c.method("Relayout", &MagicText::Relayout);
    c.method("CheckCurves", &MagicText::CheckCurves);
}

void MagicText::remap(const CloneMap& map) {
    _text = map.remap(_text);
    _canvas = map.remap(_canvas);
    // The records describe the mesh they were taken from, so a clone drops them and takes its own
    // at its first rebuild.
    _verticesOriPos.clear();
    _centerPos.clear();
    _verticleYDir.clear();
    _randomOrderList.clear();
    _richPrcessed = false;
}

eng::Text* MagicText::text() const {
    // The cached reference is empty until on_enable has run, so the owner is asked as a fallback.
    // The result can be null, and callers test it.
    if (eng::Text* t = _text.get()) return t;
    return attached() ? owner().get<eng::Text>() : nullptr;
}

void MagicText::RequestRebuild() {
    if (eng::Graphic* g = graphic()) g->set_vertices_dirty();
}

// ---------------------------------------------------------------- lifecycle

void MagicText::on_enable() {
    eng::MeshEffect::on_enable();
    // A stage's loop counts only while that stage is switched on; loop_0 repeats the whole
    // sequence and counts by itself.
    bool looping = loop_0 || (fadein_1 && loop_1) || (stage_2 && loop_2) || (stage_3 && loop_3);
    if (enableAnim && looping && !_canvas) {
        // Its own canvas keeps the per-frame rebuilds local to the text.
        eng::Canvas* c = owner().get<eng::Canvas>();
        _canvas = eng::Ref<eng::Canvas>(c ? c : &owner().add<eng::Canvas>());
    }
    _text = eng::Ref<eng::Text>(owner().get<eng::Text>());
    _curStage = Stage::Layout;
    // Starts the clock awakeDelay seconds before zero at the current speed. SwitchStage sets it
    // again when a stage begins.
    _x = -(awakeDelay * _perTextSpeed);
    if (playOnAwake && eng::App::is_playing()) Play();
}

void MagicText::on_disable() {
    eng::MeshEffect::on_disable();
    Stop();
}

// ---------------------------------------------------------------- operations

void MagicText::Play() {
    // _curStage and _x are left as they are, so a start from the beginning needs Stop first, as
    // Replay does.
    _isFadeIn = fadein_1 && enableAnim;
    _isFadeout = false;
    _isStart = true;
    _onceEnd = false;
    // The colour that Type::Color blends from.
    if (eng::Text* t = text()) _originColor = t->color;
    _tickForShowTime = 0;
    SetParam();
}

// RefreshLayout reads these working copies, so a changed radius or angle has no effect before the
// next Play. This also arms the forced fade-out again, which update disarms after it fires.
void MagicText::SetParam() {
    _radius = radius;
    _angle = angle;
    _italicFactor = italicFactor;
    _perspectiveFactor = perspectiveFactor;
    _strethFactor = strethFactor;
    _forceFadeout = forceFadeoutDelay_3;
}

void MagicText::Stop() {
    _isFadeIn = false;
    _isStart = false;
    _openPosOffset = false;
    _x = 0;
    _curStage = Stage::End;
    _stageSwiching = false;
    // Also moves the stage from End to Layout, so the next rebuild lays the text out afresh.
    ClearPosRecord();
    RequestRebuild();
    // Must follow ClearPosRecord, which parses the tags and sets the flag; clearing it makes the
    // next rebuild parse them again with its own vertex count.
    _richPrcessed = false;
}

void MagicText::Replay() {
    Stop();
    Play();
}

void MagicText::Pause() { _isStart = false; }

void MagicText::Fadeout() {
    // Enters the stage at once, without the wait that PrepareSwitchStage would set.
    _nextStage = Stage::Fadeout;
    SwitchStage();
}

// Asks for no rebuild itself; the new layout is made when the mesh is next rebuilt.
void MagicText::Relayout() { ClearPosRecord(); }

void MagicText::ClearPosRecord() {
    _richPrcessed = false;
    _verticesOriPos.clear();
    _centerPos.clear();
    _randomOrderList.clear();
    // Reads _verticesCountWithTag, so modify_mesh stores the new count before it gets here.
    ProcessRichTags();
    _curStage = Stage::Layout;
}

bool MagicText::CheckCurves() {
    // All three run before the results are joined, so every bad curve is logged and every good one
    // gets its wrap modes.
    bool one = CheckOneCurve(animCurve_1, type_1);
    bool two = CheckOneCurve(animCurve_2, type_2);
    bool three = CheckOneCurve(animCurve_3, type_3);
    return one && two && three;
}

bool MagicText::CheckOneCurve(eng::AnimationCurve& curve, Type) {
    if (curve.keys.empty()) return true;
    float last = curve.keys.back().time;
    if (last > CURVE_MAX_TIME + 0.01f) {
        eng::log::error("曲线参数 curve 的横坐标最大值不能超过1,时间可以配合 speed 参数控制. 当前值:" +
                        zr_numtext::Float(last));
        return false;
    }
    float first = curve.keys.front().time;
    if (first < CURVE_MIN_TIME - 0.01f) {
        eng::log::error("曲线参数 curve 的横坐标最小值不能超过0. 当前值:" + zr_numtext::Float(first));
        return false;
    }
    // Characters that have not begun or have already finished are sampled outside 0 to 1; clamping
    // holds them at the first or last value.
    curve.pre_wrap = eng::WrapMode::ClampForever;
    curve.post_wrap = eng::WrapMode::ClampForever;
    return true;
}

// ---------------------------------------------------------------- clock

void MagicText::update() {
    if (!_isStart) return;
    float dt = unscaledTime ? eng::Time::unscaled_delta_time() : eng::Time::delta_time();
    // Counts from Play and leaves out paused time. With forceFadeoutTime_3 at 5 and awakeDelay at
    // 1, the fade-out starts after 6 seconds, whatever stage is running.
    if (_forceFadeout && stage_3) {
        _tickForShowTime += dt;
        if (_tickForShowTime >= forceFadeoutTime_3 + awakeDelay) {
            Fadeout();
            _forceFadeout = false;
        }
    }
    if (_stageSwiching) {
        _tickForSwitch += dt;
        if (_tickForSwitch >= _waitForStageSwitch) SwitchStage();
        // While a stage waits, the clock stands still and no rebuild is asked for, so the text
        // keeps its last look.
        return;
    }
    if (!enableAnim) return;
    if (_loop && _onceEnd) {
        _tickForLoopWait += dt;
        if (_tickForLoopWait >= _loopInterval + _randomForLoopInterval) {
            _onceEnd = false;
            // Rewinds the clock for another pass of the same stage, and clears _onceEnd above so
            // that the end of that pass is noticed too.
            _x = Back() ? 1.f : 0.f;
            _tickForLoopWait = 0;
        }
    }
    // Reached only when the pass ended and no further stage was scheduled, because a scheduled one
    // returns above. The animation is over and the clock stops.
    if (!_loop && _onceEnd) {
        _isStart = false;
        _isFadeIn = false;
        return;
    }
    // One character's pass is one unit of _x, so a speed of 2 takes half a second. Back() runs the
    // clock downwards.
    _x += (Back() ? -dt : dt) * _perTextSpeed;
    RequestRebuild();
}

// ---------------------------------------------------------------- stages

MagicText::Stage MagicText::GetNextStage() const {
    if (!enableAnim) return Stage::End;
    // The end of the sequence: with loop_0 it starts again at the first stage switched on,
    // otherwise it is End.
    auto wrap = [this] {
        if (!loop_0) return Stage::End;
        if (fadein_1) return Stage::Fadein;
        if (stage_2) return Stage::Display;
        if (stage_3) return Stage::Fadeout;
        return Stage::End;
    };
    // Each step passes over the stages that are off. With only stage_2 and loop_0 on, Layout leads
    // to Display, and Display leads through the wrap to Display again.
    auto fromDisplay = [&] { return stage_3 ? Stage::Fadeout : wrap(); };
    auto fromFadein = [&] { return stage_2 ? Stage::Display : fromDisplay(); };
    switch (_curStage) {
        case Stage::Layout: return fadein_1 ? Stage::Fadein : fromFadein();
        case Stage::Fadein: return fromFadein();
        case Stage::Display: return fromDisplay();
        default: return wrap();
    }
}

void MagicText::PrepareSwitchStage() {
    if (_curStage == Stage::Fadeout) {
        _isFadeIn = enableAnim && fadein_1;
        _isFadeout = false;
    }
    _tickForSwitch = 0;
    _nextStage = GetNextStage();
    // Nothing follows, so no wait is armed and update can let the animation finish.
    if (_nextStage == Stage::End || _nextStage == Stage::Layout) return;
    float wait = 0;
    // Leaving Fadeout is tested first, so a repeat of the whole sequence waits for the loop
    // interval even when the next stage is Fadein, whose own wait is awakeDelay.
    if (_curStage == Stage::Fadeout) wait = loopInterval_0 + _randomForLoopInterval;
    else if (_nextStage == Stage::Fadein) wait = awakeDelay;
    else if (_nextStage == Stage::Display) wait = waitForStageSwitch_2;
    else wait = waitForStageSwitch_3;
    _waitForStageSwitch = wait;
    _stageSwiching = true;
}

void MagicText::SwitchStage() {
    // Must come first: SetParamsOnStageChanged chooses the settings by _curStage.
    _curStage = _nextStage;
    SetParamsOnStageChanged();
    _stageSwiching = false;
    _onceEnd = false;
    _tickForLoopWait = 0;
}

void MagicText::SetParamsOnStageChanged() {
    // Copies one stage's settings into the fields that the sampling and drawing code reads. A
    // stage setting changed while its stage runs takes effect at the next switch.
    auto take = [this](Type type, const eng::AnimationCurve& curve, float speed, float interval, bool loop,
                       float loopInterval, bool isRandom, float range, float factor, eng::Color color,
                       bool openOffset, Vec2 offset, OrderType order) {
        _curType = type;
        _animCurve = curve;
        _perTextSpeed = speed;
        _perTextInterval = interval;
        _loop = loop;
        _loopInterval = loopInterval;
        _isRandomForLoopInterval = isRandom;
        _randomRangeForLoopInterval = range;
        _animFactor = factor;
        _textColor = color;
        _openPosOffset = openOffset;
        _posOffset = offset;
        _orderType = order;
    };
    switch (_curStage) {
        case Stage::Fadein:
            take(type_1, animCurve_1, perTextSpeed_1, perTextInterval_1, loop_1, loopInterval_1,
                 isRandomForLoopInterval_1, randomRangeForLoopInterval_1, animFactor_1, textColor_1, openPosOffset_1,
                 posOffset_1, order_1);
            break;
        case Stage::Display:
            take(type_2, animCurve_2, perTextSpeed_2, perTextInterval_2, loop_2, loopInterval_2,
                 isRandomForLoopInterval_2, randomRangeForLoopInterval_2, animFactor_2, textColor_2, openPosOffset_2,
                 posOffset_2, order_2);
            // From here on, characters whose turn has not come are no longer hidden, and
            // ApplyAlpha leaves the text's own alpha alone.
            _isFadeIn = false;
            break;
        case Stage::Fadeout:
            take(type_3, animCurve_3, perTextSpeed_3, perTextInterval_3, loop_3, loopInterval_3,
                 isRandomForLoopInterval_3, randomRangeForLoopInterval_3, animFactor_3, textColor_3, openPosOffset_3,
                 posOffset_3, order_3);
            _isFadeout = true;
            break;
        case Stage::End:
            _isFadeIn = enableAnim && fadein_1;
            _isFadeout = false;
            break;
        default: break;
    }
    // Set after the stage's settings are taken: a pass that runs backwards counts down from 1, any
    // other counts up from 0.
    _x = Back() ? 1.f : 0.f;
    // A plain stage: every started character at 1.
    if (_curType == Type::Normal) _animCurve = eng::AnimationCurve({{1, 1, 0, 0}, {1, 1, 0, 0}});
}

// ---------------------------------------------------------------- tags and records

void MagicText::ProcessRichTags() {
    _richPrcessed = true;
    eng::Text* t = text();
    if (!t || !t->rich_text) {
        // Without rich text there are no tags to leave out, so every vertex counts as visible.
        _verticesCount = _verticesCountWithTag;
        return;
    }
    std::u16string s = eng::text::to_u16(t->text);
    const size_t n = s.size();
    // One flag per UTF-16 unit, matched to the mesh by character index; this relies on the mesh
    // holding a group of vertices for the tag characters as well.
    _textIsTag.assign(n, false);
    int tagChars = 0;
    // Each match marks its own characters (its position in the text).
    for (const MagicTextTagMatch& m : MagicTextUtils::MatchTags(s)) {
        tagChars += m.length;
        for (int k = m.index; k < m.index + m.length; ++k) _textIsTag[static_cast<size_t>(k)] = true;
    }
    _firstTextIndex = -1;
    // Nine characters of which seven belong to tags give 36 - 28 = 8 visible vertices, two
    // characters' worth.
    _verticesCount = _verticesCountWithTag - 4 * tagChars;
    for (size_t k = 0; k < n; ++k) {
        if (_textIsTag[k]) continue;
        _lastTextIndex = static_cast<int>(k);
        if (_firstTextIndex < 0) _firstTextIndex = static_cast<int>(k);
    }
    _tagOffset.assign(n, 0);
    _tagOffsetBack.assign(n, 0);
    // _tagOffset[k] counts the tag characters before character k, and _tagOffsetBack[k] those
    // among the last k. In <b>Hi</b>, with both tags matched, H has index 3 and offset 3, so
    // visible place 0; i is fourth from the end counting from 0, with back offset 4, so it comes
    // first when counted backwards.
    for (size_t k = 1; k < n; ++k) {
        _tagOffset[k] = _tagOffset[k - 1] + (_textIsTag[k - 1] ? 1 : 0);
        _tagOffsetBack[k] = _tagOffsetBack[k - 1] + (_textIsTag[n - k] ? 1 : 0);
    }
}

void MagicText::GroupVertices(const eng::UiMesh& mesh) {
    const size_t n = mesh.vertices.size();
    // The text makes four vertices per character; a modifier before this one
    // may have made it a triangle list (six per character), and shadows and
    // outlines append copies of the whole text to it.
    bool stream = !mesh.indices.empty() && mesh.indices.size() == n;
    // A triangle list made for streaming uses its vertices strictly in order; one index out of
    // line means the usual four per character.
    for (size_t k = 0; stream && k < n; ++k) stream = mesh.indices[k] == static_cast<int>(k);
    const size_t unit = stream ? 6 : 4;
    const size_t groups = n / unit;
    size_t perCopy = groups;
    if (stream && groups > 0)
        if (eng::Text* t = text()) {
            // Five characters with one shadow make ten groups, so perCopy is 5 and group 7 is
            // character 2 of the second copy. Both copies then move together.
            const size_t chars = eng::text::to_u16(t->text).size();
            if (chars > 0 && groups % chars == 0) perCopy = chars;
        }
    static constexpr int kStreamCorner[6] = {0, 1, 2, 2, 3, 0};
    // Vertices left over after the last whole group keep -1, which makes IsValidVertice pass over
    // them.
    _vertexChar.assign(n, -1);
    _vertexCorner.assign(n, 0);
    _vertexGroup.assign(n, 0);
    for (size_t i = 0; i < groups * unit; ++i) {
        const size_t g = i / unit;
        _vertexChar[i] = static_cast<int>(g % perCopy);
        _vertexCorner[i] = stream ? kStreamCorner[i % 6] : static_cast<int>(i % 4);
        _vertexGroup[i] = g * unit;
    }
    _charCount = static_cast<int>(perCopy);
    _groupUnit = unit;
}

int MagicText::CornerVertex(size_t i, int corner) const {
    if (i >= _vertexChar.size() || _vertexChar[i] < 0) return -1;
    static constexpr int kQuad[4] = {0, 1, 2, 3};
    // The six vertices of a group run through corners 0, 1, 2, 2, 3, 0, so corner 3 is found at
    // place 4.
    static constexpr int kStream[4] = {0, 1, 2, 4};
    const size_t at = _vertexGroup[i] + static_cast<size_t>(_groupUnit == 6 ? kStream[corner] : kQuad[corner]);
    return at < _vertexChar.size() ? static_cast<int>(at) : -1;
}

void MagicText::RecordVerticesInfo(const eng::UiMesh& mesh) {
    const auto& v = mesh.vertices;
    // Only empty records are filled, so this can run on every rebuild and still keep the first
    // positions. Whoever wants new ones has to clear them first.
    if (_verticesOriPos.empty())
        for (const eng::UiVertex& x : v) _verticesOriPos.push_back(x.position);
    if (_centerPos.empty()) {
        GroupVertices(mesh);
        // A character's centre: the middle of its diagonal, over all its copies.
        _centerPos.assign(static_cast<size_t>(_charCount), Vec3{});
        std::vector<int> copies(static_cast<size_t>(_charCount), 0);
        for (size_t i = 0; i < v.size(); i += _groupUnit) {
            const int ch = _vertexChar[i];
            const int a = CornerVertex(i, 0), c = CornerVertex(i, 2);
            if (ch < 0 || a < 0 || c < 0) continue;
            // Centres are summed here and divided by the number of copies below, so a character
            // and its shadow turn and scale around one common point: centres at 10 and 12 give 11.
            _centerPos[static_cast<size_t>(ch)] =
                _centerPos[static_cast<size_t>(ch)] + (v[static_cast<size_t>(a)].position + v[static_cast<size_t>(c)].position) * 0.5f;
            ++copies[static_cast<size_t>(ch)];
        }
        for (size_t ch = 0; ch < _centerPos.size(); ++ch)
            if (copies[ch] > 0) _centerPos[ch] = _centerPos[ch] * (1.f / static_cast<float>(copies[ch]));
    }
    // Drawn once and kept, since a new order on each rebuild would make the characters jump
    // between turns.
    if (_orderType == OrderType::Random && _randomOrderList.empty())
        _randomOrderList = GetRandomOrder(_verticesCountWithTag, _verticesCount);
}

std::vector<int> MagicText::GetRandomOrder(int len, int validLen) const {
    std::vector<int> list(static_cast<size_t>(std::max(len, 0)));
    for (int i = 0; i < len; ++i) list[static_cast<size_t>(i)] = i;
    bool rich = !_textIsTag.empty() && text() && text()->rich_text;
    auto visible = [&](int ch) { return !rich || static_cast<size_t>(ch) >= _textIsTag.size() || !_textIsTag[static_cast<size_t>(ch)]; };
    // The raw place of each visible character, in order.
    std::vector<int> places;
    for (int ch = 0; ch < len / 4; ++ch)
        if (visible(ch)) places.push_back(ch);
    // Whole blocks of four are swapped, so the corners of a character share one turn. Tag
    // characters keep their places, and because the list stays a permutation, the last visible
    // vertex still turns up to end the pass.
    for (int off = 0; off + 4 <= len; off += 4) {
        if (!visible(off / 4)) continue;
        int a = eng::Random::range_int(0, validLen / 4);
        if (a < 0 || static_cast<size_t>(a) >= places.size()) continue;
        int p = places[static_cast<size_t>(a)];
        for (int k = 0; k < 4; ++k) std::swap(list[static_cast<size_t>(off + k)], list[static_cast<size_t>(4 * p + k)]);
    }
    return list;
}

int MagicText::CharOf(size_t i) const {
    if (i < _vertexChar.size()) return _vertexChar[i];
    return -1;
}

bool MagicText::IsValidVertice(size_t i) const {
    const int ch = CharOf(i);
    if (ch < 0) return false;  // a vertex of no whole character
    eng::Text* t = text();
    // Tag characters are passed over by layout and animation; their vertices stay as the text made
    // them.
    if (!t || !t->rich_text) return true;
    return static_cast<size_t>(ch) >= _textIsTag.size() || !_textIsTag[static_cast<size_t>(ch)];
}

int MagicText::VisiblePosition(size_t i) const {
    eng::Text* t = text();
    const int ch = std::max(CharOf(i), 0);
    // Takes off the tag characters in front, so spacing and angles have no gaps where tags stand.
    if (t && t->rich_text && static_cast<size_t>(ch) < _tagOffset.size()) return ch - _tagOffset[static_cast<size_t>(ch)];
    return ch;
}

int MagicText::VisibleCharCount() const {
    eng::Text* t = text();
    const bool rich = t && t->rich_text;
    int count = 0;
    for (int ch = 0; ch < _charCount; ++ch)
        if (!rich || static_cast<size_t>(ch) >= _textIsTag.size() || !_textIsTag[static_cast<size_t>(ch)]) ++count;
    return count;
}

// ---------------------------------------------------------------- layout

void MagicText::RefreshLayout(eng::UiMesh& mesh) {
    // The normal layout keeps the records just taken from the generated mesh.
    if (layout == Layout::Normal) return;
    ClearPosRecord();
    RecordVerticesInfo(mesh);
    auto& verts = mesh.vertices;
    const float V = static_cast<float>(VisibleCharCount());
    if (layout == Layout::Circle) {
        Vec3 sum{};
        for (const Vec3& c : _centerPos) sum = sum + c;
        Vec3 M = _centerPos.empty() ? Vec3{} : sum * (1.f / static_cast<float>(_centerPos.size()));
        // The circle's centre lies one radius below the middle of the text, so the middle
        // character stays at the top of the arc.
        _circleCenter = {M.x, M.y - _radius, 0};
        _textCenter = {M.x, M.y, 0};
    }
    for (size_t i = 0; i < verts.size() && i < _verticesOriPos.size(); ++i) {
        if (!IsValidVertice(i)) continue;
        const Vec3 rec = _verticesOriPos[i];
        // Steps from the middle of the visible text, positive to the left: five characters get 2,
        // 1, 0, -1, -2, and four get 1.5 to -1.5.
        const float m = (V - 1) / 2 - static_cast<float>(VisiblePosition(i));
        const size_t ch = static_cast<size_t>(CharOf(i));
        const int corner = _vertexCorner[i];
        Vec3& p = verts[i].position;
        switch (layout) {
            case Layout::Circle: {
                // A positive angle turns counter-clockwise, so with _angle at 10 the first of five
                // characters sits 20 degrees to the left of the top.
                float theta = m * _angle * std::numbers::pi_v<float> / 180;
                Vec3 d = _textCenter - _circleCenter;
                Vec2 r = rotate({d.x, d.y}, theta);
                Vec3 P{_circleCenter.x + r.x, _circleCenter.y + r.y, _circleCenter.z + d.z};
                const Vec3 g = ch < _centerPos.size() ? _centerPos[ch] : rec;
                // The character's centre was placed on the arc above; turning the corner around
                // that centre by the same angle makes the letter lean with the curve.
                Vec2 q = rotate({rec.x - g.x, rec.y - g.y}, theta);
                p = {q.x + P.x, q.y + P.y, p.z + P.z};
                break;
            }
            case Layout::Italic:
                p = rec;
                // Corners 0 and 1 are the top ones; moving only these slants the letter while its
                // foot stays in place.
                if (corner < 2) p.x += _italicFactor;
                break;
            case Layout::Perspective:
                p = rec;
                // The top corners shift in proportion to the distance from the middle and rise by
                // _strethFactor, while the bottom corners move apart sideways.
                if (corner < 2) {
                    p.x += m * _perspectiveFactor.y;
                    p.y += _strethFactor;
                } else if (corner == 2) {
                    p.x += _perspectiveFactor.x;
                } else {
                    p.x -= _perspectiveFactor.x;
                }
                break;
            default: break;
        }
    }
    // From now on the laid-out positions are the resting ones that the animation starts from.
    RecordAfterLayout(mesh);
}

void MagicText::RecordAfterLayout(const eng::UiMesh& mesh) {
    const auto& v = mesh.vertices;
    // Emptied first, because RecordVerticesInfo would otherwise keep the positions from before the
    // layout.
    _verticesOriPos.clear();
    _centerPos.clear();
    RecordVerticesInfo(mesh);
    _verticleYDir.assign(v.size(), Vec3{});
    // Up runs from a bottom corner (3, 2) to the top corner above it (0, 1).
    for (size_t i = 0; i < v.size(); ++i) {
        const int corner = i < _vertexCorner.size() ? _vertexCorner[i] : 0;
        const int top = CornerVertex(i, corner == 1 || corner == 2 ? 1 : 0);
        const int bottom = CornerVertex(i, corner == 1 || corner == 2 ? 2 : 3);
        if (top < 0 || bottom < 0) continue;
        // Each vertex gets the direction of its own character's side edge, so on a circle the
        // letters jump outwards and not straight up.
        _verticleYDir[i] = normalized(v[static_cast<size_t>(top)].position - v[static_cast<size_t>(bottom)].position);
    }
}

// ---------------------------------------------------------------- sampling

float MagicText::CalcCurveX(size_t i, int& jPrime) const {
    int j = static_cast<int>(i);
    // Counts from the end, so the last character goes first.
    if (_orderType == OrderType::Back) j = _verticesCountWithTag - 1 - static_cast<int>(i);
    else if (_orderType == OrderType::Random && i < _randomOrderList.size()) j = _randomOrderList[i];
    jPrime = j;
    eng::Text* t = text();
    const std::vector<int>& offsets = Back() ? _tagOffsetBack : _tagOffset;
    if (t && t->rich_text && j >= 0 && static_cast<size_t>(j / 4) < offsets.size())
        jPrime = j - 4 * offsets[static_cast<size_t>(j / 4)];
    // The delay of this character in clock units: interval 0.1, speed 2 and visible place 2 give
    // 0.4, so at _x = 0.5 its progress is 0.1. The result is not clamped: when running forwards,
    // below 0 has not begun and above 1 is done.
    float d = _perTextInterval * static_cast<float>(jPrime / 4) * _perTextSpeed;
    return Back() ? _x + d : _x - d;
}

float MagicText::SampleFromAnimCurve(size_t i) {
    if (!_isStart) return 0;
    int jp = 0;
    float t = CalcCurveX(i, jp);
    bool fading = _isFadeIn || _isFadeout;
    bool ended = false;
    if (!Back()) {
        // While fading, a character whose turn has not come has no sample. Callers must test for
        // INVALID before using the value.
        if (t < 0 && fading) return INVALID;
        ended = t >= 1;
    } else {
        if (t > 1 && fading) return INVALID;
        ended = t <= 0;
    }
    // Only the last vertex of the last visible character ends the pass: with 8 visible vertices
    // that is number 7. _onceEnd keeps later rebuilds from ending it again.
    if (ended && !_onceEnd && jp == 4 * (_verticesCount / 4) - 1) {
        _onceEnd = true;
        if (!_loop) PrepareSwitchStage();
        if (_isRandomForLoopInterval)
            _randomForLoopInterval = eng::Random::range(-_randomRangeForLoopInterval, _randomRangeForLoopInterval);
    }
    // A backward clock falls from 1 to 0, so it is mirrored and the curve still plays from its
    // start to its end.
    return _animCurve.evaluate(Back() ? 1 - t : t);
}

float MagicText::SampleAlpha(size_t i) const {
    int jp = 0;
    float t = CalcCurveX(i, jp);
    bool before = Back() ? t > 1 : t < 0;
    bool fading = _isFadeIn || _isFadeout;
    if (_curStage == Stage::Fadeout) {
        // When fading out, a character that is still waiting is fully shown; in the other stages
        // below it is hidden. Both directions use alphaCurve_1, so with a straight curve a
        // progress of 0.25 gives 0.25 going in and 0.75 going out.
        if (before && fading) return 1;
        return Back() ? alphaCurve_1.evaluate(t) : 1 - alphaCurve_1.evaluate(t);
    }
    if (before && fading) return INVALID;
    return Back() ? 1 - alphaCurve_1.evaluate(t) : alphaCurve_1.evaluate(t);
}

Vec2 MagicText::SampleOffset(size_t i) const {
    int jp = 0;
    float a = CalcCurveX(i, jp);
    // Makes 1 the resting place for every combination of fading out and running backwards; when
    // both hold, the two reversals cancel. Fading in forwards with an offset of 20, a progress of
    // 0.25 leaves 15.
    if (_isFadeout != Back()) a = 1 - a;
    if (a < 0 || a > 1) return {0, 0};
    return _posOffset * (1 - a);
}

void MagicText::ProcessOffset(eng::UiVertex& v, size_t i) const {
    if (!_openPosOffset) return;
    Vec2 o = SampleOffset(i);
    v.position.x += o.x;
    v.position.y += o.y;
}

void MagicText::ApplyAlpha(eng::UiVertex& v, size_t i) const {
    // Outside the fades, the alpha that the text generated is kept.
    if (!_isFadeIn && !_isFadeout) return;
    float a = SampleAlpha(i);
    // Kept within a byte: a curve that overshoots must not wrap round.
    float byte = a == INVALID ? 0.f : std::clamp(std::trunc(a * 255), 0.f, 255.f);
    v.color.a = static_cast<uint8_t>(byte);
}

// ---------------------------------------------------------------- rebuild

void MagicText::ProcessAnim(eng::UiMesh& mesh) {
    auto& verts = mesh.vertices;
    const bool circular = layout == Layout::Circle || layout == Layout::Perspective;
    for (size_t i = 0; i < verts.size() && i < _verticesOriPos.size(); ++i) {
        if (!IsValidVertice(i)) continue;
        // Works on a copy that is written back after the switch, so the new alpha is kept even
        // when a case leaves early and does not move the vertex.
        eng::UiVertex v = verts[i];
        ApplyAlpha(v, i);
        const Vec3 rec = _verticesOriPos[i];
        const size_t ch = static_cast<size_t>(CharOf(i));
        const Vec3 centre = ch < _centerPos.size() ? _centerPos[ch] : rec;
        const Vec3 layoutUp = i < _verticleYDir.size() ? _verticleYDir[i] : _defaultYDir;
        switch (_curType) {
            case Type::Normal: {
                v.position = rec;
                // Sampled although the position does not depend on the value: this call is what
                // notices the end of the pass and schedules the next stage.
                float s = SampleFromAnimCurve(i);
                if (_isStart && s != INVALID) ProcessOffset(v, i);
                break;
            }
            case Type::Jump: {
                float s = SampleFromAnimCurve(i);
                if (s == INVALID) break;
                // Curved and perspective layouts use each character's own up direction; the others
                // use the common one.
                Vec3 up = circular ? layoutUp : _defaultYDir;
                v.position = rec + up * (s * _animFactor);
                ProcessOffset(v, i);
                break;
            }
            case Type::Rotate: {
                float s = SampleFromAnimCurve(i);
                if (s == INVALID) break;
                // The curve value is the share of the turn already done: 0 and 1 both stand
                // upright, 0.5 is upside down.
                Vec2 d = rotate({rec.x - centre.x, rec.y - centre.y}, 2 * std::numbers::pi_v<float> * (1 - s));
                v.position = {centre.x + d.x, centre.y + d.y, v.position.z + centre.z};
                ProcessOffset(v, i);
                break;
            }
            case Type::Scale: {
                if (!_isStart) break;
                float s = SampleFromAnimCurve(i);
                if (s == INVALID) {
                    v.position = rec;
                    break;
                }
                // A value of exactly 0 is drawn at the full _animFactor size, so the character
                // does not collapse to a point.
                float f = s == 0 ? 1 : s;
                v.position = centre + (rec - centre) * (f * _animFactor);
                ProcessOffset(v, i);
                break;
            }
            case Type::Color: {
                float s = SampleFromAnimCurve(i);
                if (s == INVALID) break;
                float k = std::clamp(s, 0.f, 1.f);
                eng::Color32 from = eng::Color32::from(_originColor), to = eng::Color32::from(_textColor);
                // The alpha is kept from ApplyAlpha; only the colour is blended.
                v.color = {lerp8(from.r, to.r, k), lerp8(from.g, to.g, k), lerp8(from.b, to.b, k), v.color.a};
                v.position = rec;
                break;
            }
            case Type::Stretch: {
                float s = SampleFromAnimCurve(i);
                if (s == INVALID) break;
                // The bottom corners keep the positions the text generated.
                if (_vertexCorner[i] < 2) {
                    // Unlike Jump, this also follows the letter's own direction in the italic
                    // layout, so slanted letters stretch along their slant.
                    Vec3 up = layout == Layout::Normal ? _defaultYDir : layoutUp;
                    v.position = rec + up * (s * _animFactor);
                }
                ProcessOffset(v, i);
                break;
            }
        }
        verts[i] = v;
    }
}

void MagicText::LayoutDefault(eng::UiMesh& mesh) {
    auto& verts = mesh.vertices;
    for (size_t i = 0; i < verts.size() && i < _verticesOriPos.size(); ++i) {
        if (!IsValidVertice(i)) continue;
        // Applied at rest too, so characters waiting for their fade-in stay hidden.
        ApplyAlpha(verts[i], i);
        // The mesh arrives with freshly generated positions, so the recorded layout has to be put
        // back on each rebuild.
        verts[i].position = _verticesOriPos[i];
    }
}

void MagicText::modify_mesh(eng::UiMesh& mesh) {
    if (!is_active_and_enabled() || mesh.vertices.empty()) return;
    // Stored before the tags are parsed or the records cleared, since both work from this count.
    _verticesCountWithTag = static_cast<int>(mesh.vertices.size());
    if (!_richPrcessed) ProcessRichTags();
    // The vertex count is the only sign of a new text tested here. After a change that keeps the
    // count, Relayout drops the records.
    if (!_verticesOriPos.empty() && _verticesOriPos.size() != mesh.vertices.size()) ClearPosRecord();
    RecordVerticesInfo(mesh);
    if (_curStage == Stage::Layout) {
        RefreshLayout(mesh);
        // Comes after RefreshLayout, which sets the stage back to Layout. The stage stays there
        // until update has waited and calls SwitchStage.
        PrepareSwitchStage();
    }
    // A stage that is switched off shows the text at rest, even if Fadeout() entered it directly.
    bool animated = (_curStage == Stage::Fadein && fadein_1) || (_curStage == Stage::Display && stage_2) ||
                    (_curStage == Stage::Fadeout && stage_3);
    if (animated) ProcessAnim(mesh);
    else LayoutDefault(mesh);
}

// ---------------------------------------------------------------- templates

void RegisterMagicTextTemplateComponents() {
    using eng::Json;
    using eng::assets::TemplateReader;
    namespace a = eng::assets;
    namespace u = eng::ui;
    // A component is on unless its template says otherwise.
    auto enabled = [](eng::Behaviour& b, const Json& s) { b.set_enabled(TemplateReader::flag(s, "enabled", true)); };
    a::register_component<MagicText_WordSpace>(
        "MagicText_WordSpace", [enabled](MagicText_WordSpace& c, const Json& s, TemplateReader& r) {
            enabled(c, s);
            c.space = u::read_number(s, "space", 0, r);
        });
    a::register_component<MagicText_Outline>("MagicText_Outline",
                                             [enabled](MagicText_Outline& c, const Json& s, TemplateReader& r) {
                                                 enabled(c, s);
                                                 u::read_shadow(c, s, r);
                                             });
    a::register_component<MagicText>("MagicText", [enabled](MagicText& c, const Json& s, TemplateReader& r) {
        enabled(c, s);
        // These helpers hand over the field's present value as the fallback, so a key left out of
        // the template keeps the component's default.
        auto flag = [&](const char* k, bool& f) { f = TemplateReader::flag(s, k, f); };
        auto number = [&](const char* k, float& f) { f = u::read_number(s, k, f, r); };
        auto type = [&](const char* k, MagicText::Type& t) {
            // The place of a name in the list is cast to the enum, so the names must stay in the
            // enum's order. The same goes for the order and layout lists below.
            t = static_cast<MagicText::Type>(
                u::read_choice(s, k, {"Normal", "Jump", "Rotate", "Scale", "Color", "Stretch"}, static_cast<int>(t), r));
        };
        auto order = [&](const char* k, MagicText::OrderType& o) {
            o = static_cast<MagicText::OrderType>(
                u::read_choice(s, k, {"Normal", "Random", "Back"}, static_cast<int>(o), r));
        };
        // The parameter `c` hides the component `c` here and means the curve.
        auto curve = [&](const char* k, eng::AnimationCurve& c) { c = u::read_curve(s, k, c, r); };
        flag("enableAnim", c.enableAnim);
        flag("unscaledTime", c.unscaledTime);
        flag("playOnAwake", c.playOnAwake);
        number("awakeDelay", c.awakeDelay);
        flag("loop_0", c.loop_0);
        number("loopInterval_0", c.loopInterval_0);
        c.layout = static_cast<MagicText::Layout>(
            u::read_choice(s, "layout", {"Normal", "Circle", "Italic", "Perspective"}, 0, r));
        number("radius", c.radius);
        number("angle", c.angle);
        number("italicFactor", c.italicFactor);
        c.perspectiveFactor = u::read_vec2(s, "perspectiveFactor", c.perspectiveFactor, r);
        number("strethFactor", c.strethFactor);
        flag("fadein_1", c.fadein_1);
        flag("stage_2", c.stage_2);
        number("waitForStageSwitch_2", c.waitForStageSwitch_2);
        flag("stage_3", c.stage_3);
        number("waitForStageSwitch_3", c.waitForStageSwitch_3);
        flag("forceFadeoutDelay_3", c.forceFadeoutDelay_3);
        number("forceFadeoutTime_3", c.forceFadeoutTime_3);
        curve("alphaCurve_1", c.alphaCurve_1);
        // Holds references into the component, so reading through a row writes straight to that
        // stage's fields.
        struct StageFields {
            const char* suffix;
            MagicText::Type& type;
            eng::AnimationCurve& curve;
            float &speed, &interval;
            bool& loop;
            float& loopInterval;
            bool& isRandom;
            float &range, &factor;
            eng::Color& color;
            bool& openOffset;
            eng::Vec2& offset;
            MagicText::OrderType& order;
        };
        // The rows are filled by position: a new stage setting needs a member above, an entry at
        // the same place in all three rows, and a read in the loop.
        StageFields stages[] = {
            {"_1", c.type_1, c.animCurve_1, c.perTextSpeed_1, c.perTextInterval_1, c.loop_1, c.loopInterval_1,
             c.isRandomForLoopInterval_1, c.randomRangeForLoopInterval_1, c.animFactor_1, c.textColor_1,
             c.openPosOffset_1, c.posOffset_1, c.order_1},
            {"_2", c.type_2, c.animCurve_2, c.perTextSpeed_2, c.perTextInterval_2, c.loop_2, c.loopInterval_2,
             c.isRandomForLoopInterval_2, c.randomRangeForLoopInterval_2, c.animFactor_2, c.textColor_2,
             c.openPosOffset_2, c.posOffset_2, c.order_2},
            {"_3", c.type_3, c.animCurve_3, c.perTextSpeed_3, c.perTextInterval_3, c.loop_3, c.loopInterval_3,
             c.isRandomForLoopInterval_3, c.randomRangeForLoopInterval_3, c.animFactor_3, c.textColor_3,
             c.openPosOffset_3, c.posOffset_3, c.order_3},
        };
        for (StageFields& f : stages) {
            // Joins name and suffix, so "type" and "_2" make "type_2". The string lives until the
            // end of the statement that uses it, which is long enough for the c_str() passed
            // below.
            auto key = [&](const char* name) { return std::string(name) + f.suffix; };
            type(key("type").c_str(), f.type);
            curve(key("animCurve").c_str(), f.curve);
            number(key("perTextSpeed").c_str(), f.speed);
            number(key("perTextInterval").c_str(), f.interval);
            flag(key("loop").c_str(), f.loop);
            number(key("loopInterval").c_str(), f.loopInterval);
            flag(key("isRandomForLoopInterval").c_str(), f.isRandom);
            number(key("randomRangeForLoopInterval").c_str(), f.range);
            number(key("animFactor").c_str(), f.factor);
            f.color = u::read_color(s, key("textColor").c_str(), f.color, r);
            flag(key("openPosOffset").c_str(), f.openOffset);
            f.offset = u::read_vec2(s, key("posOffset").c_str(), f.offset, r);
            order(key("order").c_str(), f.order);
        }
    });
}
