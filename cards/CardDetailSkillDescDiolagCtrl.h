#pragma once
// Least form of the card screens' skill description popup: until they give it
// its template it is an object "CardDetailSkillDescDiolag" with a rectangle,
// under the default panel, that keeps the skill it describes.
#include <memory>

#include "ui/core/UIBase.h"

class SkillInfo;

class CardDetailSkillDescDiolagCtrl : public UIBase {
    ZR_CLASS_NO_MEMBERS(CardDetailSkillDescDiolagCtrl, UIBase, "CardDetailSkillDescDiolagCtrl")

public:
    static std::shared_ptr<CardDetailSkillDescDiolagCtrl> Show(std::shared_ptr<SkillInfo> skill);

    std::shared_ptr<SkillInfo> skill;
};
