#pragma once
// The mount a hero or a troop rides: a soldier body, armours and passive
// skills its rider takes over. Its attribute map stays empty.
#include <string>

#include "cards/CardBaseModel.h"

class CardMountModel : public CardBaseModel {
public:
    // A null row fails with "ASSERT ERROR: ZRAssert Error".
    explicit CardMountModel(const ZRSqliteRow* staticData);
    // A missing row fails with "ASSERT ERROR: mountId:" + the id.
    explicit CardMountModel(int mountId);

    void RefreshByStaticData(const ZRSqliteRow& dicStatic);

    int mount_id = 0;
    std::string mount_name;
    float base_hp_ratio = 0;
    float base_hp_abs = 0;
    float base_move_sp = 0;
    float base_grow_rate = 0;
    int soldier_id = 0;
    std::string armor_id;
    std::string passive_skill;
    float weight = 0;
};
