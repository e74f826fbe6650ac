#pragma once
// A picture that stands on the map above the tiles: a map unit, a path marker,
// an adventure actor. It knows its location tile, its map position, its
// footprint (offsets from its location tile, x columns, y rows; (0, 0) is the
// location tile itself), its facing and whether it is shown; it lives in the
// sprite layer its `layer` names. Clicks reach it only through the map's
// pointer routing: an interactable sprite takes the click, another passes it
// to the sprite below.
//
// Rule: a shown sprite is in its layer's sort list and holds its footprint's
// occupancy counts; a hidden one holds neither but remembers its tile.
#include <span>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "engine/ui_events.h"
#include "framework/ZRCallBack.h"
#include "net/NetEvent.h"
#include "tilemap/engine/ZRTMDefines.h"
#include "tilemap/engine/ZRTMIRevealer.h"

class ZRTMTile;
class ZRTMSpriteAnimator;
class ZRTMSpriteAnimatorImpl;

class ZRTMSprite : public eng::Behaviour {
public:
    using Orientation = ZRTM::Orientation;

    // Raised with the clicked sprite.
    NetEvent<ZRTMSprite*> onClick;
    NetEvent<Orientation> onOrientationChanged;
    // A sprite that is not interactable passes clicks to the sprite below it.
    bool interactable = true;

    virtual eng::Vec3 mapPosition() const = 0;
    // Off the map: an error, and the sprite keeps its tile and position.
    virtual void set_mapPosition(eng::Vec3 value) = 0;
    virtual Orientation orientation() const = 0;
    virtual void set_orientation(Orientation value) = 0;
    // -1: none.
    virtual int locationTile() const = 0;
    // A tile that does not exist, or no loaded map, changes nothing.
    virtual void set_locationTile(int value) = 0;
    virtual std::span<const eng::Vec2> occupiedTiles() const = 0;
    virtual bool isShow() const = 0;
    // The frame animator on the same object, added on first request.
    virtual ZRTMSpriteAnimator& animator() = 0;
    // The rectangle's size as (width, height, 0).
    virtual eng::Vec3 size() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void NotifyOrientationChanged() {
        if (!onOrientationChanged.empty()) onOrientationChanged.Invoke(orientation());
    }

protected:
    ZRTMSprite() = default;
    // A copy starts without subscribers.
    ZRTMSprite(const ZRTMSprite& other) : eng::Behaviour(other), interactable(other.interactable) {}
};

class ZRTMSpriteImpl : public ZRTMSprite, public eng::PointerEventHandler, public ZRTMIRevealer {
public:
    ZRTMSpriteImpl() = default;
    // A clone (markers made from a template) keeps the settings and footprint;
    // it stands nowhere and holds nothing until it is placed.
    ZRTMSpriteImpl(const ZRTMSpriteImpl& other);
    ENG_CLONEABLE(ZRTMSpriteImpl)

    // Depth class: a higher draw order is always drawn over a lower one.
    int32_t _drawOrder = 0;
    // Called after every horizontal flip request, changed or not.
    ZRCallBackVoid OnScaleXChanged;
    // The clickable part, in local units from the rectangle's bottom-left corner.
    eng::Rect interactableRect{};
    // The tile size `CalcOccupyTileCenter` works with.
    int32_t TempTileSize = 64;

    ZRTM::SpriteLayer layer() const { return _layer; }
    // Kept only when the map can place the sprite on the new layer.
    void set_layer(ZRTM::SpriteLayer value);

    eng::Vec3 mapPosition() const override { return m_position; }
    void set_mapPosition(eng::Vec3 value) override;
    Orientation orientation() const override { return _orientation; }
    void set_orientation(Orientation value) override;
    int locationTile() const override { return _locationTile; }
    void set_locationTile(int value) override;
    std::span<const eng::Vec2> occupiedTiles() const override { return _occupiedTiles; }
    // Always true outside play.
    bool isShow() const override;
    ZRTMSpriteAnimator& animator() override;
    eng::Vec3 size() const override;
    void Show() override;
    void Hide() override;

    // Whether the local y changed since the last check (the first check of a
    // moved sprite always reports one); clears the transform's changed flag.
    bool CheckHeightChange();
    void SetSibilingIndex(int index) { transform().set_sibling_index(index); }
    int GetSibilingIndex() const { return transform().sibling_index(); }
    // Drawn over `other`: higher draw order; else lower on the map (the local
    // player's item counts 20 lower, another player's 10); else the later sibling.
    bool IsInFront(const ZRTMSpriteImpl& other) const;
    // -1 when sprite1 stands higher, 1 lower, 0 level.
    static int CompareHeight(const ZRTMSpriteImpl& sprite1, const ZRTMSpriteImpl& sprite2);
    // The screen point lies in the (mirrored) interactable rectangle.
    bool IsEligibleForClick(eng::Vec2 screenPosition) const;
    // The tile's point under the sprite's anchor.
    eng::Vec3 CalcPositionInTile(const ZRTMTile& tile) const;
    // Half a tile left and up for three-tile footprints; the map position otherwise.
    eng::Vec3 CalcOccupyTileCenter() const;
    eng::Vec3 CalcSpriteCenter() const;
    // The rectangle mirrored inside the sprite's width at horizontal scale -1.
    eng::Rect TransformedRect(const eng::Rect& rect) const;
    void SetSprite(eng::Sprite* picture);
    void SetAnimatorSprite(eng::Sprite* picture) { SetSprite(picture); }
    void SetFlipX(bool flipX);

    static constexpr float kRevealRadius = 256;
    // Revealer: the map position, radius kRevealRadius, always valid.
    bool CheckIsValid(eng::Vec3& position, float& radius) override;

    bool handles(eng::EventTriggerType kind) const override { return kind == eng::EventTriggerType::PointerClick; }
    void on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) override;

    eng::LayoutRect* rectTransform() const { return _rectTrans.get(); }
    float anchoredY() const;

protected:
    void awake() override;
    void on_destroy() override;

private:
    friend class ZRTMSprite2DInternal;
    friend class ZRTMTileMapImpl;
    // Toggles one offset (first equal entry); the map's counts stay as they are.
    void AddOrRemoveOccupyTile(eng::Vec2 tile);

    ZRTM::SpriteLayer _layer = ZRTM::SpriteLayer::Ground;
    eng::Ref<eng::LayoutRect> _rectTrans;
    eng::Ref<eng::Image> _image;
    eng::Ref<ZRTMSpriteAnimatorImpl> _animator;
    int32_t _locationTile = -1;
    float _lastMapY = -1;
    Orientation _orientation = Orientation::North;
    bool _isShow = false;
    // The creation step ran (it may wait for the object's first activation).
    bool _created = false;
    std::vector<eng::Vec2> _occupiedTiles;
    eng::Vec3 m_position{};
    // The tile whose footprint counts this sprite holds now; -1: none.
    int32_t _heldFootprint = -1;
};

class ZRTMSprite2DInternal {
public:
    ZRTMSprite2DInternal() = delete;
    static void InternalAddOrRemoveOccupyTile(ZRTMSpriteImpl& sprite, eng::Vec2 tile) {
        sprite.AddOrRemoveOccupyTile(tile);
    }
};
