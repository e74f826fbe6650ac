#pragma once
// Where assets come from: the built-in resource store (a folder shipped with
// the application, looked up by asset path without extension) and asset packs
// ("<pack>.ab" files in our own container, looked up by asset path). The file
// formats are described in docs/ASSETS.md.
//
// Every file is typed by its extension and decoded into one asset object; a
// store gives the same object for the same path and type until it unloads.
// Asynchronous loads finish in the async-completion phase of a later frame,
// always exactly once, with or without an asset.
//
// Asset paths reach the stores from configuration cells and server replies, so
// a store normalises every path first and refuses one that could leave its
// folder (a ".." segment, an absolute path, a drive, a NUL) before it touches
// the disk.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset.h"
#include "engine/json.h"
#include "engine/platform.h"
#include "engine/reflect.h"

namespace eng::assets {

// ---------------------------------------------------------------- paths

// '/' separators, no empty or "." segments; none for a path that is empty or
// could leave the store's folder.
std::optional<std::string> normalise(std::string_view path);
// The text after the last '.' of the file name, with the dot; "" without one.
std::string extension_of(std::string_view path);
// The file name without folders and without its last extension.
std::string stem_of(std::string_view path);

// ---------------------------------------------------------------- file access

// Every store reads files through one reader; tests install a counting one.
using FileReader = std::function<LoadResult(const std::string& path)>;
// An empty reader restores the platform's; Engine::reset does too.
void set_file_reader(FileReader reader);
LoadResult read_file(const std::string& path);

// ---------------------------------------------------------------- decoding

// The object a load gives and what owns it: for most files the asset itself;
// for a template the asset that owns the prototype tree, whose root is given.
struct LoadedAsset {
    std::shared_ptr<Object> holder;
    Ref<Object> object;
};

struct DecodeContext {
    std::string path;  // the asset's path in its store, for messages
    // Another asset of the same store (materials name textures, templates name
    // sprites and textures); none when it is missing.
    std::function<Ref<Object>(const std::string& asset_path, const rt::TypeInfo* type)> resolve;
};

// Turns a file's bytes into its asset; raises FormatError on malformed content.
using Decoder = std::function<LoadedAsset(const std::string& name, std::string_view data, const DecodeContext& ctx)>;
// Adds or replaces the decoder of an extension (lower case, with its dot).
void register_decoder(std::string extension, Decoder decoder);
bool has_decoder(std::string_view extension);

// The class descriptor of an object's own class.
const rt::TypeInfo& class_of(const Object& obj);

// ---------------------------------------------------------------- async loads

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool is_done() const noexcept { return done_; }
    // The operation's kind, for messages.
    virtual std::string kind() const = 0;

protected:
    bool done_ = false;
};

class AssetLoadOperation : public AsyncOperation {
public:
    enum class Source { BuiltIn, Pack };
    AssetLoadOperation(Source source, std::function<Ref<Object>()> work);
    Source source() const noexcept { return source_; }
    // The loaded asset once done; none when nothing was found.
    Ref<Object> asset() const noexcept { return asset_; }
    std::string kind() const override;

    // Runs the load now; the completion phase calls it (once).
    void complete();
    int64_t started_frame() const noexcept { return started_frame_; }

private:
    Source source_;
    std::function<Ref<Object>()> work_;
    Ref<Object> asset_;
    int64_t started_frame_;
    friend struct PendingLoads;
};

// Asks the engine to free assets nothing references. Headless, nothing holds
// assets but their stores, so this only counts the requests.
void unload_unused_assets();
int unload_unused_requests();

// ---------------------------------------------------------------- built-in store

struct BuiltIn {
    // The folder that holds the store's files (its "BuildOut" folder at the
    // root). None set: the store is empty.
    static void set_root(const std::filesystem::path& folder);
    static std::filesystem::path root();
    // The asset at `path_without_extension` (the file whose name without its
    // last extension matches; of several, the first by file name that is of
    // the type). None when missing, refused, or not of the type.
    static Ref<Object> load(std::string_view path_without_extension, const rt::TypeInfo* type = nullptr);
    static std::shared_ptr<AssetLoadOperation> load_async(std::string_view path_without_extension,
                                                          const rt::TypeInfo* type = nullptr);
    // Destroys every asset the store made.
    static void unload_all();
};

// ---------------------------------------------------------------- asset packs

class AssetPack : public std::enable_shared_from_this<AssetPack> {
public:
    // Reads and checks a pack file; null, with the reason in `error`, when the
    // file is missing, unreadable or malformed. The pack's scenes become
    // loadable by name (eng::Scenes::load) while it is open.
    static std::shared_ptr<AssetPack> open(const std::string& file, std::string* error = nullptr);
    // Whether `open` would accept the file, without opening it.
    static bool check(const std::string& file, std::string* error = nullptr);
    ~AssetPack();
    AssetPack(const AssetPack&) = delete;
    AssetPack& operator=(const AssetPack&) = delete;

    const std::string& name() const noexcept { return name_; }
    const std::string& file() const noexcept { return file_; }
    const std::vector<std::string>& dependencies() const noexcept { return dependencies_; }
    std::vector<std::string> asset_paths() const;
    std::vector<std::string> scene_names() const;
    bool is_open() const noexcept { return open_; }

    // By asset path (exact, then ignoring case), or by a bare file name
    // without folders and extension. None when missing or not of the type.
    Ref<Object> load(std::string_view path_or_name, const rt::TypeInfo* type = nullptr);
    std::shared_ptr<AssetLoadOperation> load_async(std::string_view path_or_name, const rt::TypeInfo* type = nullptr);

    // Closes the pack and destroys every asset loaded from it.
    void unload();

    // Packs open now, in opening order.
    static std::vector<std::shared_ptr<AssetPack>> open_packs();

private:
    AssetPack() = default;
    // The checked file with its entries, not yet open.
    static std::shared_ptr<AssetPack> read(const std::string& file, std::string* error);
    struct Entry {
        std::string path;
        size_t offset;
        size_t size;
    };
    const Entry* find(std::string_view path_or_name) const;
    Ref<Object> load_entry(const Entry& e, const rt::TypeInfo* type);
    // Destroys the loaded assets; their memory goes at the end of the frame, or
    // at once where nothing can still be using it (an engine reset).
    void close(bool defer_free);
    friend struct StoreReset;

    std::string name_;
    std::string file_;
    std::vector<std::string> dependencies_;
    std::vector<Entry> entries_;
    Bytes data_;
    size_t data_start_ = 0;
    bool open_ = false;
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

// Builds pack files (tests, fixtures and the packing tool).
class PackWriter {
public:
    explicit PackWriter(std::string name) : name_(std::move(name)) {}
    // Throws std::invalid_argument for a path already added.
    PackWriter& add(std::string asset_path, std::string_view bytes);
    PackWriter& add_json(std::string asset_path, const Json& json) {
        return add(std::move(asset_path), std::string_view(json::dump(json)));
    }
    PackWriter& depends_on(std::string pack_name);
    Bytes build() const;
    // Creates the folder when missing.
    void write(const std::filesystem::path& file) const;

private:
    std::string name_;
    std::vector<std::string> dependencies_;
    std::vector<std::pair<std::string, std::string>> entries_;
};

inline constexpr char kPackMagic[] = "ZRPACK01";  // 8 bytes, no terminator in the file
inline constexpr size_t kMaxPackHeader = 16u << 20;

}  // namespace eng::assets
