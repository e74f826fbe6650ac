#pragma once
// The state flows keep besides the server's step records: named integer
// variables (names and starting values from globalValueConfig.json), the
// four-valued toggle of each map unit, global on/off toggles, and the server's
// records of flows. Configuration lists never shrink below zero: a negative
// Count is refused and changes nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "framework/ZRJsonUtils.h"

enum class ToggleValue : int32_t { A = 0, B = 1, C = 2, D = 3 };

class Variable : public IZRJsonReader, public IZRJsonWriter {
public:
    int index = 0;
    std::string name;
    int value = 0;

    Variable() = default;
    explicit Variable(std::string name) : name(std::move(name)) {}
    Variable(int index, std::string name, int value) : index(index), name(std::move(name)), value(value) {}

    void Set(int v) { value = v; }
    // The name travels under "key".
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
};

struct GlobalValue : IZRJsonReader, IZRJsonWriter {
    std::string name;
    int value = 0;
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
};

struct GlobalToggle : IZRJsonReader, IZRJsonWriter {
    std::string name;
    bool toggle = false;
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
};

// A configuration file: one required list of entries under `ListKey`.
template <class Entry>
class FlowConfigList : public IZRJsonReader, public IZRJsonWriter {
public:
    // Reads the text asset at `path`; a missing asset leaves the list as it
    // is, a malformed one fails and leaves it empty.
    void Load(const std::string& path);
    // Empties the list, then fails unless `reader` holds the list.
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;

    int Count() const { return static_cast<int>(entries.size()); }
    void Count(int count);
    // None out of range.
    std::shared_ptr<Entry> At(int index) const;

protected:
    explicit FlowConfigList(const char* listKey) : listKey(listKey) {}
    std::vector<std::shared_ptr<Entry>> entries;

private:
    const char* listKey;
};

class GlobalValueConfig : public FlowConfigList<GlobalValue> {
public:
    GlobalValueConfig() : FlowConfigList("values") {}
    const std::vector<std::shared_ptr<GlobalValue>>& values() const { return entries; }
    std::shared_ptr<GlobalValue> GetValue(int index) const { return At(index); }
    // -1 when no entry has that name.
    int FindIndex(const std::string& name) const;
};

class GlobalToggleConfig : public FlowConfigList<GlobalToggle> {
public:
    GlobalToggleConfig() : FlowConfigList("toggles") {}
    const std::vector<std::shared_ptr<GlobalToggle>>& toggles() const { return entries; }
    std::shared_ptr<GlobalToggle> GetToggle(int index) const { return At(index); }
};

// The toggle of one map unit. Written as an empty object: nothing keeps
// toggles on the client, the server's map state brings them.
class FlowToggle : public IZRJsonReader, public IZRJsonWriter {
public:
    ToggleValue value = ToggleValue::A;
    void Set(ToggleValue v) {
        if (v != value) value = v;
    }
    // "value" is required.
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override { return eng::Json::object(); }
};

// The progress of one step of a running flow, as the server recorded it.
struct FlowRecordData : IZRJsonReader, IZRJsonWriter {
    std::string playerId;
    std::string uid;
    int flow = 0;
    int index = 0;
    int code = 0;
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
};

struct FlowRecord : IZRJsonReader {
    std::string uid;
    int eventId = 0;
    int index = 0;
    void Read(const eng::Json& reader) override;
};
