#pragma once
// The view of one map unit; the map layer fills it in.
class TileUnitItem {};
