#pragma once
// The device's identity as the client sends it: login requests and the account
// service send the identifier, the push service the whole record. Every text is
// made JSON-safe and cut to 127 characters. None of them is ever logged.
#include <string>

struct DeviceInfo {
    DeviceInfo() = default;
    DeviceInfo(std::string deviceId, std::string deviceModel, std::string deviceSystem)
        : deviceId(std::move(deviceId)), deviceModel(std::move(deviceModel)), deviceSystem(std::move(deviceSystem)) {}

    std::string deviceId;
    std::string deviceModel;
    std::string deviceSystem;
};

class ZRUtilDeviceId {
public:
    ZRUtilDeviceId() = delete;
    // The platform's identifier, computed on every call; the client stores none.
    static std::string Get();
    // Apostrophes, backslashes and slashes become "*", then the text is cut to
    // 127 UTF-16 units.
    static std::string JsonSafe(const std::string& text);
};
