#pragma once
// The tile annotation of an activity battle point: nothing of its own, it
// registers with its tile as every sprite-type annotation does.
#include "tilemap/TileAnnotations.h"

class ActivityBattlePointAttribute : public SpriteTypeAttribute {};
