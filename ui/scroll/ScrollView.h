#pragma once
// A small carousel: an odd number of copies of one item template in a row
// (or along any fixed step) around a middle place, each step out smaller by
// a constant factor, the middle one drawn on top. Move rotates it by one
// place with tweens; the item at one end wraps round to the other.
#include <vector>

#include "engine/scene.h"

class ScrollView : public eng::Behaviour {
public:
    ScrollView() = default;
    ScrollView(const ScrollView& o)
        : eng::Behaviour(o),
          xOffset(o.xOffset),
          yOffset(o.yOffset),
          scale(o.scale),
          time(o.time),
          itemAmount(o.itemAmount),
          middlePos(o.middlePos),
          itemPrefab(o.itemPrefab) {}
    ENG_CLONEABLE(ScrollView)

    // Step between neighbouring places, in the parent's local units.
    int xOffset = 1;
    int yOffset = 0;
    // Size factor per step away from the middle.
    float scale = 0.8f;
    // Seconds of one rotation.
    float time = 0.5f;
    // List indices of the items now at the left and right ends.
    int left = 0;
    int right = 0;
    // Number of places: odd, at least 3.
    int itemAmount = 5;
    eng::Vec3 middlePos{};
    eng::Ref<eng::SceneObject> itemPrefab;
    // Parent of the items: the object named "Canvas".
    eng::Ref<eng::SceneObject> canvas;
    // The draw order being built, one slot per place.
    std::vector<eng::Ref<eng::SceneObject>> sortArray;
    // The items in creation order.
    std::vector<eng::Ref<eng::SceneObject>> list;

    void Init();
    // 1: every item one place towards the right end, the right-end item to
    // the left end; -1 the other way; anything else does nothing.
    void Move(int direction);

    // Steps from the middle of an item of that horizontal scale.
    int DepthOf(float horizontalScale) const;

private:
    float FactorAt(int depth) const;
    void CreateItem(eng::Vec3 place, float factor);
    // Takes the draw-order slot of an item heading for a place of that scale.
    void EnterOrder(eng::SceneObject& item, float horizontalScale);
    void ApplyOrder();
    int Wrap(int i) const;
};
