/*
 * Keeps a sprite's own record of tile, position, layer and visibility in step with the map that
 * places it. Changes of place go to the current map first, and the sprite's fields follow only
 * when the map accepts them. awake, Show, Hide and on_destroy pair joining a layer with leaving
 * it, using _isShow to tell whether the sprite is in one. The remaining code works out draw order,
 * the mirrored click area and centre points from the rectangle and scale, and routes clicks. With
 * no map loaded, placement requests change nothing.
 */
#include "tilemap/engine/ZRTMSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime.h"
#include "engine/ui/camera.h"
#include "framework/GameObjectHelper.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMEventProcessor.h"
#include "tilemap/engine/ZRTMFogOfWar.h"
#include "tilemap/engine/ZRTMSpriteAnimator.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tilemap/engine/ZRTMTileMap.h"

// The component references, tile, position and shown state are left at their defaults. awake then
// finds the clone's own rectangle and image; copied references would still point at the template's
// components.
ZRTMSpriteImpl::ZRTMSpriteImpl(const ZRTMSpriteImpl& other)
    : ZRTMSprite(other),
      eng::PointerEventHandler(other),
      ZRTMIRevealer(other),
      _drawOrder(other._drawOrder),
      interactableRect(other.interactableRect),
      TempTileSize(other.TempTileSize),
      _layer(other._layer),
      _orientation(other._orientation),
      _occupiedTiles(other._occupiedTiles) {}

void ZRTMSpriteImpl::awake() {
    _created = true;
    _rectTrans = owner().get<eng::LayoutRect>();
    _image = owner().get<eng::Image>();
    // An object that is switched off itself starts hidden and joins no layer until Show.
    _isShow = owner().active_self();
    if (_isShow)
        if (ZRTMTileMapImpl* map = ZRTileMapEngine::mapImpl()) map->AddSprite(*this, _layer);
}

void ZRTMSpriteImpl::on_destroy() {
    // A hidden sprite has already left its layer in Hide, so only a shown one is removed here.
    if (_isShow)
        if (ZRTMTileMapImpl* map = ZRTileMapEngine::mapImpl()) map->RemoveSprite(*this, _layer);
    _locationTile = -1;
    // A lit sprite must not outlive its place in the fog's revealer list.
    ZRTMFogOfWar::RemoveRevealer(this);
}

void ZRTMSpriteImpl::set_layer(ZRTM::SpriteLayer value) {
    ZRTMTileMapImpl* map = ZRTileMapEngine::mapImpl();
    if (!map) return;
    // During the call _layer still names the old layer. It must change only on success, because
    // Hide and on_destroy pass it to RemoveSprite to say where the sprite is.
    if (map->ChangeSpriteLayer(*this, value)) _layer = value;
}

void ZRTMSpriteImpl::set_mapPosition(eng::Vec3 value) {
    ZRTMTileMapImpl* map = ZRTileMapEngine::mapImpl();
    if (!map) return;
    const int tile = map->SetSpritePosition(*this, value);
    if (tile == -1) return;
    _locationTile = tile;
    // Read back from the transform instead of copied from value, so the stored position is the one
    // the sprite really has after placing.
    m_position = transform().local_position();
}

void ZRTMSpriteImpl::set_orientation(Orientation value) {
    if (value == _orientation) return;
    _orientation = value;
    NotifyOrientationChanged();
}

void ZRTMSpriteImpl::set_locationTile(int value) {
    ZRTMTileMapImpl* map = ZRTileMapEngine::mapImpl();
    // The new tile is passed along while _locationTile still holds the old one; a refusal leaves
    // both tile and position untouched.
    if (!map || !map->LocateSprite(*this, _layer, value, false)) return;
    _locationTile = value;
    m_position = transform().local_position();
}

ZRTMSpriteAnimator& ZRTMSpriteImpl::animator() {
    if (ZRTMSpriteAnimatorImpl* a = _animator.get()) return *a;
    ZRTMSpriteAnimatorImpl& made = GameObjectHelper::AcquireComponent<ZRTMSpriteAnimatorImpl>(owner());
    // Kept so that later calls return it without another search of the object.
    _animator = &made;
    return made;
}

bool ZRTMSpriteImpl::isShow() const { return !eng::App::is_playing() || _isShow; }

eng::Vec3 ZRTMSpriteImpl::size() const {
    const eng::LayoutRect* r = _rectTrans.get();
    if (!r) return {};
    const eng::Rect own = r->rect();
    return {own.width, own.height, 0};
}

void ZRTMSpriteImpl::Show() {
    if (_isShow) return;
    // A sprite made on an inactive object is created by this activation and
    // joins its layer there.
    const bool wasCreated = _created;
    // This may run awake, which sets _created and adds the sprite to its layer. That is why the
    // flag is saved beforehand: read afterwards, it would be true and the sprite would be added a
    // second time.
    owner().set_active(true);
    _isShow = true;
    ZRTMTileMapImpl* map = ZRTileMapEngine::mapImpl();
    if (!map) return;
    if (wasCreated) map->AddSprite(*this, _layer);
    // Puts the sprite back on the tile it remembered while hidden, provided the map still has that
    // tile.
    if (map->GetTile(_locationTile)) map->LocateSprite(*this, _layer, _locationTile, true);
}

// The location tile is left alone so that Show can return to it. Clearing _isShow also keeps
// on_destroy from removing the sprite again.
void ZRTMSpriteImpl::Hide() {
    if (!_isShow) return;
    owner().set_active(false);
    _isShow = false;
    if (ZRTMTileMapImpl* map = ZRTileMapEngine::mapImpl()) map->RemoveSprite(*this, _layer);
}

// Two tests in turn: the transform's flag filters out sprites that did not move, then y is
// compared with the last reported one. A purely sideways move therefore clears the flag and
// returns false. While _lastMapY is still -1, its starting value, the comparison is skipped.
bool ZRTMSpriteImpl::CheckHeightChange() {
    eng::Transform& t = transform();
    if (!t.has_changed) return false;
    t.has_changed = false;
    const float y = t.local_position().y;
    if (_lastMapY != -1 && y == _lastMapY) return false;
    _lastMapY = y;
    return true;
}

float ZRTMSpriteImpl::anchoredY() const {
    const eng::LayoutRect* r = _rectTrans.get();
    return r ? r->anchored_position().y : transform().local_position().y;
}

bool ZRTMSpriteImpl::IsInFront(const ZRTMSpriteImpl& other) const {
    float y = anchoredY();
    const std::string& name = owner().name();
    // With equal draw orders, such an item at y 100 counts as 80 and so comes in front of a sprite
    // at 90. The shift plays no part when the draw orders differ.
    if (name.find("AdvPlayerItem") != std::string::npos) y -= 20;
    if (name.find("AdvOtherPlayerItem") != std::string::npos) y -= 10;
    if (_drawOrder != other._drawOrder) return _drawOrder > other._drawOrder;
    const float otherY = other.anchoredY();
    if (y != otherY) return y < otherY;
    return GetSibilingIndex() > other.GetSibilingIndex();
}

// Used as a sort order this puts higher sprites first and lower ones after them. It looks at y
// alone, without draw order or name.
int ZRTMSpriteImpl::CompareHeight(const ZRTMSpriteImpl& sprite1, const ZRTMSpriteImpl& sprite2) {
    const float y1 = sprite1.anchoredY();
    const float y2 = sprite2.anchoredY();
    if (y1 > y2) return -1;
    if (y1 < y2) return 1;
    return 0;
}

eng::Rect ZRTMSpriteImpl::TransformedRect(const eng::Rect& rect) const {
    // Only a scale of exactly -1 counts as mirrored. In a sprite 100 wide, a rectangle at x 10
    // with width 30 moves to x 60, since 100 - (10 + 30) = 60.
    if (transform().local_scale().x != -1) return rect;
    const float w = size().x;
    return {w - (rect.x + rect.width), rect.y, rect.width, rect.height};
}

bool ZRTMSpriteImpl::IsEligibleForClick(eng::Vec2 screenPosition) const {
    const eng::LayoutRect* r = _rectTrans.get();
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    if (!r || !camera) return false;
    eng::Vec2 local;
    if (!eng::ui::screen_point_to_local_point_in_rectangle(*r, screenPosition, camera->tmCamera(), local)) return false;
    // Subtracting the rectangle's minimum turns the local point into an offset from the
    // bottom-left corner, which is how interactableRect is measured.
    const eng::Vec2 corner = r->rect().min();
    const float x = local.x - corner.x;
    const float y = local.y - corner.y;
    const eng::Rect hit = TransformedRect(interactableRect);
    // The left and bottom edges count as inside, the right and top ones do not: x 10 with width 30
    // accepts 10 but not 40. A rectangle without width or height is never hit.
    return hit.x <= x && x < hit.x + hit.width && hit.y <= y && y < hit.y + hit.height;
}

eng::Vec3 ZRTMSpriteImpl::CalcPositionInTile(const ZRTMTile& tile) const {
    ZRTMTileMap* map = ZRTileMapEngine::map();
    const float ts = map ? static_cast<float>(map->tileSize()) : 0;
    const eng::Vec2 anchor = _rectTrans ? _rectTrans->anchor_min() : eng::Vec2{};
    const eng::Vec3 c = tile.mapPosition();
    // Steps from the tile's centre to its corner, then forward by the anchor's share of a tile.
    // For a centre x of 96 and a tile size of 64, anchor 0 gives 64, 0.5 gives 96 and 1 gives 128.
    return {c.x - ts / 2 + anchor.x * ts, c.y - ts / 2 + anchor.y * ts, 0};
}

eng::Vec3 ZRTMSpriteImpl::CalcOccupyTileCenter() const {
    const eng::Vec3 p = mapPosition();
    // The number of offsets alone decides, not their arrangement. With TempTileSize 64, a
    // three-tile sprite at (100, 100) yields (68, 132).
    if (_occupiedTiles.size() != 3) return p;
    const int half = TempTileSize / 2;
    return {p.x - static_cast<float>(half), p.y + static_cast<float>(half), p.z};
}

eng::Vec3 ZRTMSpriteImpl::CalcSpriteCenter() const {
    const eng::LayoutRect* r = _rectTrans.get();
    if (!r) return transform().position();
    const bool mirrored = transform().local_scale().x == -1;
    // Mirrored, the local bottom-right corner is the leftmost on screen.
    const eng::Vec3 origin = r->world_corners()[mirrored ? 3 : 0];
    const eng::Rect hit = TransformedRect(interactableRect);
    const eng::Vec3 scale = transform().lossy_scale();
    // The offset runs rightward from the leftmost corner, so the horizontal scale is used without
    // its sign; a negative one would put the centre outside the sprite. Mirrored, 100 wide at
    // world scale 1, a rectangle at x 10 with width 30 is centred 75 from that corner.
    return {origin.x + (hit.x + hit.width / 2) * std::abs(scale.x), origin.y + (hit.y + hit.height / 2) * scale.y,
            origin.z};
}

void ZRTMSpriteImpl::SetSprite(eng::Sprite* picture) {
    if (eng::Image* image = _image.get()) image->sprite = picture;
}

void ZRTMSpriteImpl::SetFlipX(bool flipX) {
    eng::Vec3 s = transform().local_scale();
    // Sets the sign from the absolute value, so repeating the same request does not flip the
    // sprite back, and its size is kept.
    s.x = flipX ? -std::abs(s.x) : std::abs(s.x);
    transform().set_local_scale(s);
    if (OnScaleXChanged) OnScaleXChanged();
}

bool ZRTMSpriteImpl::CheckIsValid(eng::Vec3& position, float& radius) {
    position = m_position;
    radius = kRevealRadius;
    return true;
}

void ZRTMSpriteImpl::on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) {
    if (kind != eng::EventTriggerType::PointerClick) return;
    if (!interactable) {
        ZRTMEventProcessor::PassPointerClick(data, this);
        return;
    }
    // Comes before the subscribers, so that handling the click does not depend on what they do to
    // the sprite.
    ZRTMEventProcessor::UsePointerClick(data);
    onClick.Invoke(this);
}

// Offsets match by exact equality, and toggling the same one twice restores the set. A change to
// or from three entries also switches the result of CalcOccupyTileCenter.
void ZRTMSpriteImpl::AddOrRemoveOccupyTile(eng::Vec2 tile) {
    auto it = std::find(_occupiedTiles.begin(), _occupiedTiles.end(), tile);
    if (it != _occupiedTiles.end())
        _occupiedTiles.erase(it);
    else
        _occupiedTiles.push_back(tile);
}
