// Device identity texts, the MAC address text and the debug log helpers.
#include <string>
#include <vector>

#include "engine/platform.h"
#include "framework/DebugHelper.h"
#include "framework/ZRDeviceInfo.h"
#include "framework/ZRUtils.h"
#include "tests/support/engine_fixture.h"

namespace {

class DeviceTest : public testing_support::EngineTest {
protected:
    static void Facts(std::string id, std::string model, std::string os, std::vector<eng::Bytes> macs = {}) {
        eng::DeviceFacts f;
        f.unique_id = std::move(id);
        f.model = std::move(model);
        f.os_text = std::move(os);
        f.mac_addresses = std::move(macs);
        eng::device::set_facts(std::move(f));
    }
};

TEST_F(DeviceTest, DeviceTextsAreJsonSafeAndCut) {
    struct Case {
        std::string raw, sent;
    };
    std::vector<Case> table = {
        {"ab/cd\\ef'gh\"", "ab*cd*ef*gh\""},
        {std::string(200, 'x'), std::string(127, 'x')},
        {std::string(126, 'x') + "中文", std::string(126, 'x') + "中"},
        {std::string(126, 'x') + "😀", std::string(126, 'x')},  // no half of a surrogate pair
    };
    for (auto& c : table) {
        Facts(c.raw, "m", "s");
        EXPECT_EQ(ZRUtilDeviceId::Get(), c.sent);
    }
}

TEST_F(DeviceTest, DeviceInfoIsBuiltOnceAndNeverLogged) {
    Facts("id/1", "Model'X", "Android OS 14 / API-34");
    const DeviceInfo& info = ZRUtils::DeviceInfo();
    EXPECT_EQ(info.deviceId, "id*1");
    EXPECT_EQ(info.deviceModel, "Model*X");
    EXPECT_EQ(info.deviceSystem, "Android OS 14 * API-34");
    Facts("other", "other", "other");
    EXPECT_EQ(&ZRUtils::DeviceInfo(), &info);
    EXPECT_EQ(ZRUtils::DeviceInfo().deviceId, "id*1");
    EXPECT_EQ(ZRUtilDeviceId::Get(), "other");  // the identifier itself is read every time
    EXPECT_TRUE(log->entries().empty());
}

TEST_F(DeviceTest, MacAddressIsTheFirstNonEmpty) {
    Facts("i", "m", "s", {{}, {0x02, 0xAB, 0x00, 0x0F, 0x10, 0xFF}, {0x11, 0x22}});
    EXPECT_EQ(ZRUtils::GetMacAddress(), "02AB000F10FF");
    Facts("i", "m", "s", {{}, {}});
    EXPECT_EQ(ZRUtils::GetMacAddress(), "");
    Facts("i", "m", "s");
    EXPECT_EQ(ZRUtils::GetMacAddress(), "");
    EXPECT_TRUE(log->entries().empty());
}

TEST_F(DeviceTest, LogColor) {
    DebugHelper::LogColor("连接成功", {255, 0, 0, 255});
    DebugHelper::LogColor("x", {1, 0xAB, 16, 0});
    EXPECT_EQ(log->texts(eng::LogLevel::Info),
              (std::vector<std::string>{"<color=#FF0000FF>连接成功</color>", "<color=#01AB1000>x</color>"}));
}

TEST_F(DeviceTest, LogJoinsValuesWithTabs) {
    EXPECT_EQ(DebugHelper::Log(1, "a"), "1\ta\t");
    EXPECT_EQ(DebugHelper::Log(true, 1.5f, 'c', std::string("s"), -7LL), "True\t1.5\tc\ts\t-7\t");
    auto go = eng::SceneObject::create("Hero");
    EXPECT_EQ(DebugHelper::Log(go.get()), "Hero (eng.SceneObject)\t");
    EXPECT_EQ(log->texts(eng::LogLevel::Info), (std::vector<std::string>{"1\ta\t", "True\t1.5\tc\ts\t-7\t",
                                                                         "Hero (eng.SceneObject)\t"}));
    log->clear();
    EXPECT_THROW(DebugHelper::Log(1, static_cast<eng::SceneObject*>(nullptr)), eng::NullReferenceError);
    EXPECT_THROW(DebugHelper::Log(std::optional<int>()), eng::NullReferenceError);
    EXPECT_TRUE(log->entries().empty());  // nothing is logged when a value is missing
}

}  // namespace
