#include "framework/InspectorFieldMarkers.h"

#include "engine/log.h"

namespace {
void CheckRange(bool reversed) {
    if (reversed) eng::log::error("min can't greater than max");
}
}  // namespace

RangeFloatAttribute::RangeFloatAttribute(float min, float max) : min(min), max(max) { CheckRange(min > max); }
RangeIntAttribute::RangeIntAttribute(int min, int max) : min(min), max(max) { CheckRange(min > max); }
