#pragma once
// A text that lays its characters out (circle arc, italic slant, perspective
// fan) and animates them character by character through up to three stages,
// Fadein, Display and Fadeout. It sits beside the text on the same object
// and changes the text's mesh at every rebuild; its own clock, advanced once
// per frame, asks for a rebuild whenever it moves.
//
// The mesh it expects: four vertices per UTF-16 unit of the text (tags
// included), top-left, top-right, bottom-right, bottom-left.
#include <cstdint>
#include <vector>

#include "engine/reflect.h"
#include "engine/tween/curve.h"
#include "engine/ui/widgets.h"

class MagicText : public eng::MeshEffect, public eng::rt::Reflected {
    ZR_CLASS(MagicText, eng::rt::Reflected, "MagicText")

public:
    enum class Layout { Normal = 0, Circle = 1, Italic = 2, Perspective = 3 };
    enum class Type { Normal = 0, Jump = 1, Rotate = 2, Scale = 3, Color = 4, Stretch = 5 };
    enum class Stage { Layout = 0, Fadein = 1, Display = 2, Fadeout = 3, End = 4 };
    enum class OrderType { Normal = 0, Random = 1, Back = 2 };

    // What the samplers give for a character that has not appeared yet (2^31).
    static constexpr float INVALID = 2147483648.0f;
    static constexpr float CURVE_MIN_TIME = 0;
    static constexpr float CURVE_MAX_TIME = 1;
    static constexpr const char* REGEX_TAGS =
        "<b>|</b>|<i>|</i>|<size=.*?>|</size>|<color=.*?>|</color>|<material=.*?>|</material>";

    MagicText() : eng::MeshEffect(kUpdate) {}
    MagicText(const MagicText&) = default;
    ENG_CLONEABLE(MagicText)
    // A copy points at its own text and canvas and records its own mesh.
    void remap(const CloneMap& map) override;

    // ---- authored settings
    bool enableAnim = false;
    bool unscaledTime = false;
    bool playOnAwake = true;
    float awakeDelay = 0;
    bool loop_0 = false;
    float loopInterval_0 = 5;
    Layout layout = Layout::Normal;
    float radius = 200;
    float angle = 10;
    float italicFactor = 0;
    eng::Vec2 perspectiveFactor{0, 0};
    float strethFactor = 0;

    bool fadein_1 = false;
    Type type_1 = Type::Normal, type_2 = Type::Normal, type_3 = Type::Normal;
    eng::AnimationCurve animCurve_1, animCurve_2, animCurve_3;
    eng::AnimationCurve alphaCurve_1 = eng::AnimationCurve::linear(0, 0, 1, 1);
    float perTextSpeed_1 = 2, perTextSpeed_2 = 2, perTextSpeed_3 = 3;
    float perTextInterval_1 = 0.3f, perTextInterval_2 = 0.3f, perTextInterval_3 = 0.3f;
    bool loop_1 = false, loop_2 = false, loop_3 = false;
    float loopInterval_1 = 5, loopInterval_2 = 5, loopInterval_3 = 5;
    bool isRandomForLoopInterval_1 = false, isRandomForLoopInterval_2 = false, isRandomForLoopInterval_3 = false;
    float randomRangeForLoopInterval_1 = 0, randomRangeForLoopInterval_2 = 0, randomRangeForLoopInterval_3 = 0;
    float animFactor_1 = 30, animFactor_2 = 30, animFactor_3 = 30;
    eng::Color textColor_1{1, 0, 0, 1}, textColor_2{1, 0, 0, 1}, textColor_3{1, 0, 0, 1};
    bool openPosOffset_1 = false, openPosOffset_2 = false, openPosOffset_3 = false;
    eng::Vec2 posOffset_1{0, 0}, posOffset_2{0, 0}, posOffset_3{0, 0};
    OrderType order_1 = OrderType::Normal, order_2 = OrderType::Normal, order_3 = OrderType::Normal;
    bool stage_2 = false;
    float waitForStageSwitch_2 = 0;
    bool stage_3 = false;
    float waitForStageSwitch_3 = 0;
    bool forceFadeoutDelay_3 = false;
    float forceFadeoutTime_3 = 0;

    // ---- operations
    void Play();
    void Stop();
    void Replay();
    void Pause();
    void Fadeout();
    void Relayout();
    void ClearPosRecord();
    // Validates the three stages' curves (time within 0..1); valid curves
    // are set to hold their end values outside their keys.
    bool CheckCurves();
    static bool CheckOneCurve(eng::AnimationCurve& curve, Type type);

    // The clock runs.
    bool IsStart() const { return _isStart; }
    void set_IsStart(bool v) { _isStart = v; }

    void modify_mesh(eng::UiMesh& mesh) override;

    // ---- state, readable for the screens and tests
    Stage curStage() const { return _curStage; }
    Stage nextStage() const { return _nextStage; }
    bool stageSwitching() const { return _stageSwiching; }
    float waitForStageSwitch() const { return _waitForStageSwitch; }
    float tickForSwitch() const { return _tickForSwitch; }
    float clock() const { return _x; }
    bool isFadeIn() const { return _isFadeIn; }
    bool isFadeout() const { return _isFadeout; }
    bool onceEnd() const { return _onceEnd; }
    int verticesCount() const { return _verticesCount; }
    int verticesCountWithTag() const { return _verticesCountWithTag; }
    const std::vector<bool>& textIsTag() const { return _textIsTag; }
    const std::vector<int>& tagOffset() const { return _tagOffset; }
    const std::vector<int>& tagOffsetBack() const { return _tagOffsetBack; }
    const std::vector<int>& randomOrderList() const { return _randomOrderList; }
    int firstTextIndex() const { return _firstTextIndex; }
    int lastTextIndex() const { return _lastTextIndex; }
    const std::vector<eng::Vec3>& verticesOriPos() const { return _verticesOriPos; }
    const std::vector<eng::Vec3>& verticleYDir() const { return _verticleYDir; }

protected:
    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    eng::Text* text() const;
    void RequestRebuild();
    void SetParam();
    void ProcessRichTags();
    void RecordVerticesInfo(const eng::UiMesh& mesh);
    std::vector<int> GetRandomOrder(int len, int validLen) const;
    void RefreshLayout(eng::UiMesh& mesh);
    void RecordAfterLayout(const eng::UiMesh& mesh);
    bool IsValidVertice(size_t i) const;
    int VisiblePosition(size_t i) const;
    // The character a vertex came from (-1 for a vertex of no whole
    // character), whatever the mesh's shape: quads, a triangle list, copies.
    int CharOf(size_t i) const;
    int VisibleCharCount() const;
    float CalcCurveX(size_t i, int& jPrime) const;
    float SampleFromAnimCurve(size_t i);
    float SampleAlpha(size_t i) const;
    eng::Vec2 SampleOffset(size_t i) const;
    void ProcessOffset(eng::UiVertex& v, size_t i) const;
    void ProcessAnim(eng::UiMesh& mesh);
    void LayoutDefault(eng::UiMesh& mesh);
    void ApplyAlpha(eng::UiVertex& v, size_t i) const;
    Stage GetNextStage() const;
    void PrepareSwitchStage();
    void SwitchStage();
    void SetParamsOnStageChanged();
    bool Back() const { return _orderType == OrderType::Back; }

    eng::Ref<eng::Text> _text;
    eng::Ref<eng::Canvas> _canvas;

    Stage _curStage = Stage::Layout;
    Stage _nextStage = Stage::Layout;
    bool _stageSwiching = false;
    float _waitForStageSwitch = 0;
    float _tickForSwitch = 0;

    Type _curType = Type::Normal;
    eng::AnimationCurve _animCurve;
    float _perTextSpeed = 0;
    float _perTextInterval = 0;
    bool _loop = false;
    float _loopInterval = 0;
    bool _isRandomForLoopInterval = false;
    float _randomRangeForLoopInterval = 0;
    float _animFactor = 0;
    eng::Color _textColor{1, 0, 0, 1};
    bool _openPosOffset = false;
    eng::Vec2 _posOffset{0, 0};
    OrderType _orderType = OrderType::Normal;

    float _radius = 0, _angle = 0, _italicFactor = 0, _strethFactor = 0;
    eng::Vec2 _perspectiveFactor{0, 0};

    bool _isStart = false;
    float _x = 0;
    bool _isFadeIn = false;
    bool _isFadeout = false;
    bool _onceEnd = false;
    float _tickForLoopWait = 0;
    float _tickForShowTime = 0;
    float _randomForLoopInterval = 0;
    bool _forceFadeout = false;
    eng::Color _originColor{1, 1, 1, 1};

    std::vector<eng::Vec3> _verticesOriPos;
    std::vector<eng::Vec3> _centerPos;
    std::vector<eng::Vec3> _verticleYDir;
    // Per vertex: its character, its corner (0 and 1 on top, then 2 and 3)
    // and the first vertex of its group (4 vertices of a quad, 6 of a stream).
    std::vector<int> _vertexChar;
    std::vector<int> _vertexCorner;
    std::vector<size_t> _vertexGroup;
    int _charCount = 0;
    size_t _groupUnit = 4;
    void GroupVertices(const eng::UiMesh& mesh);
    // The vertex of a corner of i's group; -1 when there is none.
    int CornerVertex(size_t i, int corner) const;
    std::vector<int> _randomOrderList;
    int _verticesCountWithTag = 0;
    int _verticesCount = 0;
    std::vector<bool> _textIsTag;
    std::vector<int> _tagOffset;
    std::vector<int> _tagOffsetBack;
    int _lastTextIndex = -1;
    int _firstTextIndex = -1;
    bool _richPrcessed = false;

    eng::Vec3 _defaultYDir{0, 1, 0};
    eng::Vec3 _circleCenter{};
    eng::Vec3 _textCenter{};
};

// The template readers of MagicText and its modifiers (docs/ASSETS.md).
void RegisterMagicTextTemplateComponents();
