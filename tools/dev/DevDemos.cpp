/*
 * Two demo components that drive libraries directly. The first initialises the account facade in
 * Start, before its click handlers are of use, and forwards each click to one facade call. The
 * second opens an in-memory database in Start, fills a table and shows two queries as JSON; its
 * connection lives until OnDestroy or, failing that, the destructor closes it.
 */
#include "tools/dev/DevDemos.h"

#include <sqlite3.h>

#include "app/state/ClientSettings.h"
#include "engine/log.h"
#include "framework/ZRJson.h"
#include "sdk/account/ZRSDK.h"

// ---------------------------------------------------------------- account demo

void ZRSDKDemo::RegisterMembers(eng::rt::ClassBuilder<ZRSDKDemo>& c) {
    c.method("OnClickLogin", &ZRSDKDemo::OnClickLogin);
    c.method("OnClickSwichAccount", &ZRSDKDemo::OnClickSwichAccount);
    c.method("OnClickLogout", &ZRSDKDemo::OnClickLogout);
    c.method("OnClickPay", &ZRSDKDemo::OnClickPay);
    c.method("OnClickInitPush", &ZRSDKDemo::OnClickInitPush);
}

void ZRSDKDemo::Start() { ZRSDK::Init("123", "cn"); }

void ZRSDKDemo::OnClickLogin() {
    ZRSDK::Logon(
        false,
        [](int errcode, const std::optional<std::string>& errmsg, const std::optional<std::string>& uid) {
            // Both outcomes are written at error level; a missing message or uid prints as empty
            // text.
            if (errcode != 0) eng::log::error("LOGON ERROR:" + errmsg.value_or(""));
            else eng::log::error("LOGIN UID:" + uid.value_or(""));
        },
        [] {});
}

void ZRSDKDemo::OnClickSwichAccount() {
    // Differs from OnClickLogin only in the first argument and the log wording.
    ZRSDK::Logon(
        true,
        [](int errcode, const std::optional<std::string>& errmsg, const std::optional<std::string>& uid) {
            if (errcode != 0) eng::log::error("SWITCH ERROR:" + errmsg.value_or(""));
            else eng::log::error("SWITCH TO UID:" + uid.value_or(""));
        },
        [] {});
}

void ZRSDKDemo::OnClickLogout() { ZRSDK::Logout(); }

void ZRSDKDemo::OnClickPay() {
    ZRSDK::Pay("1001", "userid", "goodsId", 0.01, "测试商品", "your custom info",
               ClientSettings::current().dev.demoDeliverUrl, nullptr);
}

void ZRSDKDemo::OnClickInitPush() { ZRSDK::SetPushTags("testserver", "testplayer", {}); }

// ---------------------------------------------------------------- SQLite demo

void SqliteDemo::RegisterMembers(eng::rt::ClassBuilder<SqliteDemo>& c) {
    c.field("resultText", &SqliteDemo::resultText);
}

void SqliteDemo::Start() {
    // The library's own name for a database in memory ("Data Source=:memory:").
    if (sqlite3_open(":memory:", &_connection) != SQLITE_OK) {
        eng::log::error(std::string("SqliteDemo: ") + sqlite3_errmsg(_connection));
        // A failed open can still hand back a handle that has to be closed, and the message
        // belongs to that handle, so it is read first.
        sqlite3_close(_connection);
        _connection = nullptr;
        return;
    }
    for (const char* sql : {"create table test(a int unique, b string);", "insert into test(a,b) values(123,'abc');",
                            "insert into test(a,b) values(456,'def');"})
        if (!Execute(sql)) return;
    auto json = [](const std::vector<Row>& rows) {
        eng::Json list = eng::Json::array();
        for (const Row& row : rows) {
            eng::Json item = eng::Json::object();
            // Every value goes in as text, so the number 123 appears as "123"; a repeated column
            // name would keep its last value.
            for (const auto& [name, text] : row) item[name] = text;
            list.push_back(std::move(item));
        }
        return ZRJson::Serialize(list);
    };
    const std::string shown = json(Query("select a from test;")) + "\n" + json(Query("select * from test;"));
    if (resultText) resultText->set_text(shown);
}

bool SqliteDemo::Execute(const std::string& sql) {
    // SQLite allocates this message, so it is copied into the log line and then released;
    // sqlite3_free accepts null.
    char* error = nullptr;
    if (sqlite3_exec(_connection, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return true;
    eng::log::error("SqliteDemo: " + std::string(error ? error : "failed") + " in " + sql);
    sqlite3_free(error);
    return false;
}

std::vector<SqliteDemo::Row> SqliteDemo::Query(const std::string& sql) {
    std::vector<Row> rows;
    // Covers calls before Start, after a failed open and after OnDestroy.
    if (!_connection) return rows;
    sqlite3_stmt* reader = nullptr;
    // With -1 the text is read up to its terminator. A failed prepare leaves the statement null,
    // so the early return has nothing to finalize.
    if (sqlite3_prepare_v2(_connection, sql.c_str(), -1, &reader, nullptr) != SQLITE_OK) {
        eng::log::error("SqliteDemo: " + std::string(sqlite3_errmsg(_connection)) + " in " + sql);
        return rows;
    }
    const int columns = sqlite3_column_count(reader);
    while (sqlite3_step(reader) == SQLITE_ROW) {
        Row row;
        for (int i = 0; i < columns; ++i) {
            // SQLite owns this buffer and may reuse it at the next step, hence the copy into the
            // row.
            const unsigned char* text = sqlite3_column_text(reader, i);
            row.emplace_back(sqlite3_column_name(reader, i), text ? reinterpret_cast<const char*>(text) : "");
        }
        rows.push_back(std::move(row));
    }
    // Must come before the connection is closed: sqlite3_close refuses while a statement is still
    // open.
    sqlite3_finalize(reader);
    return rows;
}

// An engine reset frees the component without its destroy step.
SqliteDemo::~SqliteDemo() {
    if (_connection) sqlite3_close(_connection);
}

void SqliteDemo::OnDestroy() {
    if (_connection) sqlite3_close(_connection);
    // Cleared so that the destructor does not close the handle a second time.
    _connection = nullptr;
}
