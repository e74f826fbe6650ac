#include "framework/ZRDeviceInfo.h"

#include <optional>

#include "engine/crypto.h"
#include "engine/platform.h"
#include "framework/ZRUtils.h"

namespace {
constexpr int kMaxDeviceText = 127;

std::optional<DeviceInfo>& CachedInfo() { return zr_detail::ResettingStatic<std::optional<DeviceInfo>>(); }
}  // namespace

std::string ZRUtilDeviceId::JsonSafe(const std::string& text) {
    return ZRUtils::Trunc(ZRUtils::ReplaceJsonSpecialChars(text), kMaxDeviceText);
}

std::string ZRUtilDeviceId::Get() { return JsonSafe(eng::device::facts().unique_id); }

const DeviceInfo& ZRUtils::DeviceInfo() {
    auto& info = CachedInfo();
    if (!info) {
        const eng::DeviceFacts& f = eng::device::facts();
        info.emplace(ZRUtilDeviceId::Get(), ZRUtilDeviceId::JsonSafe(f.model), ZRUtilDeviceId::JsonSafe(f.os_text));
    }
    return *info;
}

std::string ZRUtils::GetMacAddress() {
    for (const eng::Bytes& mac : eng::device::facts().mac_addresses)
        if (!mac.empty()) return eng::crypto::hex(mac, true);
    return "";
}
