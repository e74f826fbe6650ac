#include "sdk/account/ZRSDKLoginFloatIcon.h"

#include "framework/CallRecord.h"

void ZRSDKLoginFloatIcon::Show() { zr_calls::Note("ZRSDKLoginFloatIcon.Show"); }
void ZRSDKLoginFloatIcon::Hide() { zr_calls::Note("ZRSDKLoginFloatIcon.Hide"); }
void ZRSDKLoginFloatIcon::SetDefaultPosistion(eng::Vec3 originPos) {
    zr_calls::Note("ZRSDKLoginFloatIcon.SetDefaultPosistion", {originPos.x, originPos.y, originPos.z});
}
