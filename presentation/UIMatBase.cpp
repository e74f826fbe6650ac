/*
 * Takes the widget's material once, at start; a raw image without one falls through to the image.
 */
#include "presentation/UIMatBase.h"

#include "engine/ui/widgets.h"

void UIMatBase::start() {
    if (auto* raw = owner().get<eng::RawImage>(); raw && raw->material) _mat = raw->material;
    else if (auto* image = owner().get<eng::Image>(); image && image->material) _mat = image->material;
    _hasMat = static_cast<bool>(_mat);
}
