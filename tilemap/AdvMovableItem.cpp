/*
 * Walks an actor's sprite along a route of tiles and passes the route on to the actors behind it.
 * MoveByPath stores the route and prepares the calculator, then two coroutines run one after the
 * other: the first opens the walk after a short delay, the second feeds the followers. From then
 * on the per-frame step moves the sprite by elapsed time until the calculator reports the end. The
 * complete flag is the gate between these parts, and each follower repeats the sequence through
 * its own MoveByPath.
 */
#include "tilemap/AdvMovableItem.h"

#include <algorithm>

#include "engine/log.h"
#include "framework/Modules.h"
#include "player/PlayerModule.h"
#include "tilemap/TileAnimator.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "ui/core/UIUtils.h"

ZRTMSpriteImpl* AdvMovableItem::sprite() const { return sprite_ ? sprite_.get() : nullptr; }

void AdvMovableItem::OnCreate() {
    pathList_.clear();
    pathCalculator = ZRTMPathCalculator();
    followers.clear();
    if (!gameObject) return;
    ZRTMSpriteImpl* own = gameObject->get<ZRTMSpriteImpl>();
    // A sprite already on the object is reused, so creation does not add a second one.
    if (!own) own = &gameObject->add<ZRTMSpriteImpl>();
    sprite_ = eng::Ref<ZRTMSpriteImpl>(*own);
    position_ = own->mapPosition();
}

void AdvMovableItem::OnEnable() {
    if (ZRTMSpriteImpl* s = sprite()) s->set_orientation(ZRTM::Orientation::SouthWest);
}

void AdvMovableItem::OnDisable() {
    complete = true;
    pathList_.clear();
}

void AdvMovableItem::MoveByPath(std::vector<ZRTMTile*> pathTiles) {
    _moveTime = 0;
    pathList_ = pathTiles;
    if (ZRTMSpriteImpl* s = sprite()) pathCalculator.Initialize(pathList_, *s);
    if (gameObject && gameObject->active_in_hierarchy()) StartCoroutine(BeginMove());
}

eng::Routine AdvMovableItem::BeginMove() {
    co_await eng::wait_seconds(kBeginDelay);
    // Cleared here and not in MoveByPath, so an idle actor stands still through the delay; one
    // already walking goes over to the new route at its next step.
    complete = false;
    OnMoveBegin();
    StartCoroutine(FollowMove());
}

eng::Routine AdvMovableItem::FollowMove() {
    co_await eng::wait_seconds(kFollowDelay);
    // One list for every follower: each puts its own tile in front, so the
    // next one walks through the tile the one before it left.
    std::vector<ZRTMTile*> path(pathList_.begin(), pathList_.empty() ? pathList_.begin() : pathList_.end() - 1);
    // A copy: a follower added or removed meanwhile does not disturb the pass.
    const std::vector<std::shared_ptr<AdvMovableItem>> order = followers;
    // With a route A B C D the shared list starts as A B C. A follower on X walks X A B C, the
    // next one on Y walks Y X A B C, so both end on C, one tile behind the leader. The first gets
    // its route about 0.2 + 0.1 seconds after the leader's walk begins, the next about 0.1 later.
    for (const std::shared_ptr<AdvMovableItem>& follower : order) {
        co_await eng::wait_seconds(kFollowerDelay);
        if (IsNone(follower)) continue;
        ZRTMSpriteImpl* s = follower->sprite();
        ZRTMTileMap* map = ZRTileMapEngine::map();
        ZRTMTile* at = s && map ? map->GetTile(s->locationTile()) : nullptr;
        if (at) path.insert(path.begin(), at);
        follower->MoveByPath(path);
    }
}

void AdvMovableItem::OnUpdate(float deltaTime) { MoveStep(deltaTime); }

void AdvMovableItem::MoveStep(float deltaTime) {
    if (complete) return;
    // An empty route ends the walk silently: OnMoveEnd is not called.
    if (pathList_.empty()) {
        complete = true;
        return;
    }
    ZRTMSpriteImpl* s = sprite();
    if (!s) return;
    _moveTime += deltaTime;
    // The scale multiplies the speed, so at 0.5 an actor with the default speed covers 150 map
    // units a second instead of 300.
    const float scale = transform ? transform->local_scale().x : 1.f;
    bool done = false;
    std::optional<ZRTMPathCalculator::FrameData> frame = pathCalculator.CalculateFrame(_moveTime, _moveSpeed * scale, *s, done);
    // Stored before the hooks, so they read the current state and nothing written after them
    // undoes what they set. The last frame calls OnMoveEnd only, not OnMoving.
    complete = done;
    if (frame) {
        s->set_mapPosition(frame->position);
        position_ = frame->position;
        s->set_orientation(frame->orientation);
    }
    if (complete) OnMoveEnd();
    else OnMoving();
}

void AdvMovableItem::BlinkToTile(int tileId) {
    if (ZRTMSpriteImpl* s = sprite()) {
        s->set_locationTile(tileId);
        position_ = s->mapPosition();
    }
    const std::vector<std::shared_ptr<AdvMovableItem>> order = followers;
    for (const std::shared_ptr<AdvMovableItem>& follower : order)
        if (!IsNone(follower)) follower->BlinkToTile(tileId);
    OnMoveEnd();
}

void AdvMovableItem::AddFollower(std::shared_ptr<AdvMovableItem> follower) {
    if (follower) followers.push_back(std::move(follower));
}

void AdvMovableItem::RemoveFollower(const std::shared_ptr<AdvMovableItem>& follower) {
    auto it = std::find(followers.begin(), followers.end(), follower);
    // Only the first match goes; an actor added twice stays in the list once.
    if (it != followers.end()) followers.erase(it);
}

std::optional<std::string> AdvMovableItem::RoleAnimatorPath(const std::string& roleId) {
    std::shared_ptr<PlayerModule> players;
    try {
        players = Modules::PlayerModule();
    } catch (const eng::KeyNotFoundError&) {
        return std::nullopt;
    }
    auto row = players && players->cache_t_hero_unlock() ? players->cache_t_hero_unlock()->Get(roleId) : nullptr;
    if (!row) return std::nullopt;
    return kAvatarFolder + row->model;
}

void AdvMovableItem::LoadAnimatorFrom(const std::optional<std::string>& path) {
    // The old animation goes first, which is why a failed load below ends with none rather than
    // the previous one.
    if (animator && !IsNone(animator)) animator->Dispose();
    animator = nullptr;
    if (!path) return;
    eng::rt::Args args{eng::rt::Any(sprite() ? eng::Ref<ZRTMSprite>(*sprite()) : eng::Ref<ZRTMSprite>())};
    try {
        animator = UIUtils::CreateUIElementWithParams<TileAnimator>(transform.get(), *path, args);
        if (animator && animator->gameObject) animator->gameObject->transform().set_local_scale(eng::Vec3::one());
    } catch (const eng::Exception& e) {
        eng::log::error(e.full_text());
    }
}

void AdvMovableItem::PlayAnimator(const char* state) {
    if (animator && !IsNone(animator)) animator->Play(state);
}

void AdvMovableItem::PlaceOn(int tileId) {
    if (ZRTMSpriteImpl* s = sprite()) {
        s->set_locationTile(tileId);
        s->set_orientation(ZRTM::Orientation::SouthWest);
        s->set_layer(ZRTM::SpriteLayer::Ground);
        position_ = s->mapPosition();
    }
    if (gameObject) gameObject->transform().set_local_scale(eng::Vec3::one());
}
