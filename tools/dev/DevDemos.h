#pragma once
// Demo components of the developers' demo scenes: the account service facade
// behind buttons, and the SQLite library used directly on a database in memory.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

struct sqlite3;
struct sqlite3_stmt;

class ZRSDKDemo : public HotBehaviour {
    ZR_CLASS(ZRSDKDemo, HotBehaviour, "ZRSDKDemo")

public:
    // Initialises the facade (app id "123", language "cn").
    void Start();
    void OnClickLogin();
    void OnClickSwichAccount();
    void OnClickLogout();
    // A test payment delivered to the setting dev.demo_deliver_url.
    void OnClickPay();
    void OnClickInitPush();
};

class SqliteDemo : public HotBehaviour {
    ZR_CLASS(SqliteDemo, HotBehaviour, "SqliteDemo")

public:
    using Row = std::vector<std::pair<std::string, std::string>>;

    eng::Ref<eng::Text> resultText;

    ~SqliteDemo() override;
    // Fills a table in memory and shows two queries of it.
    void Start();
    void OnDestroy();
    // Each row as its columns' names and texts (empty for a null), in column order.
    std::vector<Row> Query(const std::string& sql);

private:
    bool Execute(const std::string& sql);
    sqlite3* _connection = nullptr;
};
