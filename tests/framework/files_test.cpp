// File, folder, path, ini and stream helpers against real temporary folders.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/paths.h"
#include "framework/ZRUtilEncrypt.h"
#include "framework/ZRUtilFile.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

// Tests put their input below one of the fixture's roots, call a helper, and mostly read the
// result back with plain std streams, so a write helper is not judged by its matching read helper.
// Failure shows in three forms that must not be confused: an empty optional or false, a thrown
// engine exception, and an entry in the fixture's log. The log gathers entries for the length of a
// test, so a test clears it between steps whose counts must not mix. Paths are compared as exact
// text, which is why they are built in one place with forward slashes.
class FilesTest : public testing_support::EngineTest {
protected:
    // rel must stay relative: with std::filesystem an absolute right-hand side of / replaces the
    // root instead of extending it.
    std::string data(const std::string& rel) const { return (persistent_root() / rel).generic_string(); }
    std::string stream(const std::string& rel) const { return (streaming_root() / rel).generic_string(); }
    // An ofstream does not create folders, so they come first. The stream is a temporary and
    // closes at the end of its statement, which puts the content on disk before the helper under
    // test opens the file. Binary mode keeps line ends and cipher bytes unchanged.
    static void Put(const std::string& path, const std::string& content) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    // A missing file reads as an empty string here, so absence has to be checked with fs::exists.
    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Lists folders as well as files, which is how a stray temporary file would show up. Directory
    // iteration has no fixed order, hence the sort before comparing.
    static std::vector<std::string> Names(const std::string& dir) {
        std::vector<std::string> out;
        for (auto& e : fs::recursive_directory_iterator(dir)) out.push_back(fs::relative(e.path(), dir).generic_string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

// ---------------------------------------------------------------- reads

TEST_F(FilesTest, WWWReadsPathsAndFileUrls) {
    Put(stream("ZRHotBin/ZRHotRelease.bytes"), "hot");
    std::string path = ZRUtilPath::GetStreamAssetsPathWWW() + "/ZRHotBin/ZRHotRelease.bytes";
    EXPECT_EQ(ZRUtilFile::WWWReadBytes(path), eng::to_bytes("hot"));
    // The scheme must make no difference: both spellings have to lead to the same bytes.
    EXPECT_EQ(ZRUtilFile::WWWReadBytes("file://" + path), eng::to_bytes("hot"));
    EXPECT_EQ(ZRUtilFile::WWWReadText(path), std::optional<std::string>("hot"));
    EXPECT_TRUE(log->entries().empty());
}

TEST_F(FilesTest, WWWFailuresAreLoggedAtTheAskedLevel) {
    std::string missing = stream("none.bin");
    EXPECT_EQ(ZRUtilFile::WWWReadBytes(missing), std::nullopt);
    // The whole list is compared, so this also proves that one failure logs one error and not
    // several.
    EXPECT_EQ(log->texts(eng::LogLevel::Error),
              std::vector<std::string>{"WWW读取错误，传入路径：" + missing + "，错误消息：No such file or directory"});
    log->clear();
    // The second argument is the decrypt switch. The third, when false, lowers the failure report
    // from Error to Info, and the result stays empty either way.
    EXPECT_EQ(ZRUtilFile::WWWReadText(missing, false, false), std::nullopt);
    EXPECT_EQ(log->count(eng::LogLevel::Error), 0);
    EXPECT_EQ(log->count(eng::LogLevel::Info, "WWW读取错误，传入路径："), 1);
    log->clear();
    // An unserved scheme takes the same route as a missing file: empty result plus one log entry.
    // The count matches a piece from the middle of the message, not just its start.
    EXPECT_EQ(ZRUtilFile::WWWReadBytes("https://example.invalid/a"), std::nullopt);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "，错误消息：Unsupported protocol"), 1);
}

TEST_F(FilesTest, WWWReadTextDecryptsTheBuildConfiguration) {
    ZREncryptSettings s;
    s.desKey = {0x0E, 0x32, 0x92, 0x32, 0xEA, 0x6D, 0x0D, 0x73};
    // The key has to be set before both the encryption below and the decrypting read, since
    // neither call is handed a key.
    ZRUtilEncrypt::Configure(s);
    const std::string json = R"({"version":"1.0.0","名称":"测试"})";
    auto cipher = ZRUtilEncrypt::DESEncrypt(eng::as_bytes(json));
    // Written through the path for true and read through the path for false. This works because
    // both give the same file here, as ClientPaths checks.
    Put(ZRUtilPath::GetPublicBuildConfig(true), eng::to_text(cipher));
    EXPECT_EQ(ZRUtilFile::WWWReadText(ZRUtilPath::GetPublicBuildConfig(false), true), json);
}

// A missing file is an ordinary answer for the IO readers, unlike the WWW readers, which log it.
// Callers can therefore probe for a file without filling the log.
TEST_F(FilesTest, IOReadMissingIsNoneAndQuiet) {
    EXPECT_EQ(ZRUtilFile::IOReadBytes(data("missing.txt")), std::nullopt);
    EXPECT_EQ(ZRUtilFile::IOReadUTF8(data("missing.txt")), std::nullopt);
    fs::create_directories(data("folder"));
    EXPECT_EQ(ZRUtilFile::IOReadBytes(data("folder")), std::nullopt);  // a folder is no file
    EXPECT_EQ(ZRUtilFile::GetMD5HashFromFileIO(data("missing.txt")), std::nullopt);
    EXPECT_TRUE(log->entries().empty());
}

// The counterpart to a missing file: this one exists and opens, but reading it fails. That must
// not be reported as "no file", so the helper logs it and throws.
TEST_F(FilesTest, IOReadFailureIsLoggedAndRaisedAgain) {
    // Reading a process's memory file from offset 0 fails with an I/O error.
    const std::string path = "/proc/self/mem";
    try {
        ZRUtilFile::IOReadBytes(path);
        FAIL() << "no error";
    } catch (const eng::IOError& e) {
        // Searching backwards from position 0 can match only at position 0, so this is a prefix
        // test. The remaining text comes from the system and is left open.
        EXPECT_EQ(std::string(e.message()).rfind("ReadFile Failed: ", 0), 0u) << e.message();
    }
    EXPECT_EQ(log->count(eng::LogLevel::Error, "读取文件失败，路径：/proc/self/mem，错误信息：IOException: "), 1);
}

TEST_F(FilesTest, IOReadUTF8KeepsTheByteOrderMark) {
    // A hex escape swallows all hex digits that follow. The text after \xBF starts with k, which
    // is not one; a key starting with b would be pulled into the escape.
    Put(data("bom.txt"), "\xEF\xBB\xBFkey=值");
    auto text = ZRUtilFile::IOReadUTF8(data("bom.txt"));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "\xEF\xBB\xBFkey=值");  // U+FEFF in UTF-8
    // Removing the mark is a separate step that callers must ask for.
    EXPECT_EQ(ZRUtilFile::FilterBOM(*text), "key=值");
    // Equal hashes of the file and of the text just read show that reading neither dropped nor
    // changed a byte.
    EXPECT_EQ(ZRUtilFile::GetMD5HashFromFileIO(data("bom.txt")), ZRUtilFile::GetMD5HashFromBytes(eng::to_bytes(*text)));
}

TEST_F(FilesTest, FilterBomChecksAllThreeBytes) {
    struct Case {
        eng::Bytes in, out;
    };
    // Only a complete mark at the very start is cut: EF BB BF 41 gives 41, and the mark alone
    // gives empty data. Input shorter than three bytes, or with the mark further in, comes back
    // unchanged.
    std::vector<Case> table = {
        {{0xEF, 0xBB, 0xBF, 0x41}, {0x41}},
        {{0xEF, 0xBB, 0xBF}, {}},
        {{0xEF, 0xBB}, {0xEF, 0xBB}},
        {{0xEF, 0xBB, 0x41, 0x42}, {0xEF, 0xBB, 0x41, 0x42}},  // not a mark: nothing is lost
        {{0x41, 0xEF, 0xBB, 0xBF}, {0x41, 0xEF, 0xBB, 0xBF}},
        {{}, {}},
    };
    for (auto& c : table) EXPECT_EQ(ZRUtilFile::FilterBOM(c.in), c.out);
}

// ---------------------------------------------------------------- writes

TEST_F(FilesTest, WritesCreateFoldersAndReplaceWholeFiles) {
    std::string path = data("a/b/c.txt");
    // The first text is longer on purpose. Overwriting in place without cutting the file would
    // leave "second longer content" after the next write.
    EXPECT_TRUE(ZRUtilFile::IOWriteUTF8(path, "first, longer content"));
    EXPECT_TRUE(ZRUtilFile::IOWriteUTF8(path, "second"));
    EXPECT_EQ(Get(path), "second");
    EXPECT_EQ(Names(data("a")), (std::vector<std::string>{"b", "b/c.txt"}));  // no temporary left behind
    // Empty data is a valid write that produces an empty file, not a failure.
    EXPECT_TRUE(ZRUtilFile::IOWriteBytes(data("empty.bin"), eng::Bytes{}));
    EXPECT_EQ(fs::file_size(data("empty.bin")), 0u);
}

TEST_F(FilesTest, FailedWriteAnswersFalseAndLeavesNoDebris) {
    // A plain file sits where the write needs a folder, so the parent folder cannot be created.
    Put(data("blocker"), "a file, not a folder");
    EXPECT_FALSE(ZRUtilFile::IOWriteBytes(data("blocker/child.txt"), eng::to_bytes("x")));
    EXPECT_EQ(log->count(eng::LogLevel::Error, "WriteFile failed: "), 1);
    // A target that is a folder cannot be replaced; the folder is untouched.
    fs::create_directories(data("dir/inner"));
    EXPECT_FALSE(ZRUtilFile::IOWriteBytes(data("dir"), eng::to_bytes("x")));
    EXPECT_TRUE(fs::is_directory(data("dir/inner")));
    // Listing the whole root catches a temporary file left behind by either failed write, wherever
    // it was placed.
    EXPECT_EQ(Names(persistent_root().generic_string()), (std::vector<std::string>{"blocker", "dir", "dir/inner"}));
}

TEST_F(FilesTest, EncryptedWriteReadsBack) {
    EXPECT_TRUE(ZRUtilFile::IOWriteUTF8(data("cfg.bin"), "配置", true));
    // Checks the raw bytes, because a write that ignored the encrypt flag would still pass a
    // read-back that ignored it too.
    EXPECT_NE(Get(data("cfg.bin")), "配置");
    EXPECT_EQ(fs::file_size(data("cfg.bin")), 8u);  // 6 UTF-8 bytes, padded to one block
    EXPECT_EQ(ZRUtilFile::IOReadUTF8(data("cfg.bin"), true), std::optional<std::string>("配置"));
}

TEST_F(FilesTest, FileMoveAndReplace) {
    Put(data("src.txt"), "new");
    Put(data("dst.txt"), "old");
    // The target already exists, and the move must overwrite it instead of failing.
    ZRUtilFile::FileMove(data("src.txt"), data("dst.txt"));
    EXPECT_EQ(Get(data("dst.txt")), "new");
    EXPECT_FALSE(fs::exists(data("src.txt")));
    // A missing source changes nothing.
    EXPECT_THROW(ZRUtilFile::FileMove(data("src.txt"), data("dst.txt")), eng::Exception);
    EXPECT_EQ(Get(data("dst.txt")), "new");

    Put(data("next.txt"), "newer");
    // The arguments are new file, target, backup. The target's content just before the call,
    // "new", ends up in the backup, and the new file disappears from its old place.
    ZRUtilFile::FileReplace(data("next.txt"), data("dst.txt"), data("dst.bak"));
    EXPECT_EQ(Get(data("dst.txt")), "newer");
    EXPECT_EQ(Get(data("dst.bak")), "new");
    EXPECT_FALSE(fs::exists(data("next.txt")));
}

// ---------------------------------------------------------------- folders

TEST_F(FilesTest, CopyDirOverrideAndSuffixRules) {
    Put(data("src/a.ab"), "A2");
    Put(data("src/b.txt"), "B2");
    Put(data("src/sub/c.ab"), "C2");
    Put(data("src/.svn/x.ab"), "svn");
    Put(data("dst/a.ab"), "A1");

    // With override off and suffix ".ab", the existing a.ab stays, b.txt is filtered out and
    // sub/c.ab is copied along with its folder. The file x.ab has the right suffix but is skipped
    // because of its .svn folder.
    ZRUtilFile::CopyDir(data("src"), data("dst"), false, ".ab");
    EXPECT_EQ(Get(data("dst/a.ab")), "A1");    // kept: no override
    EXPECT_FALSE(fs::exists(data("dst/b.txt")));  // wrong suffix
    EXPECT_EQ(Get(data("dst/sub/c.ab")), "C2");
    EXPECT_FALSE(fs::exists(data("dst/.svn")));

    // The defaults are override on and no suffix filter, so the two files held back above now
    // arrive.
    ZRUtilFile::CopyDir(data("src"), data("dst"));
    EXPECT_EQ(Get(data("dst/a.ab")), "A2");
    EXPECT_EQ(Get(data("dst/b.txt")), "B2");
    EXPECT_EQ(Get(data("src/a.ab")), "A2");  // a copy leaves the source
}

TEST_F(FilesTest, MoveDirByMoveType) {
    // Rebuilds both trees from nothing, because each move uses up the source and changes the
    // target.
    auto prepare = [&] {
        ZRUtilFile::DeleteDir(data("m"));
        Put(data("m/src/same.txt"), "from source");
        Put(data("m/src/only.txt"), "only");
        Put(data("m/src/deep/d.txt"), "deep");
        Put(data("m/dst/same.txt"), "from target");
    };
    prepare();
    // On a clash the target's file wins; files without a counterpart move, nested ones included.
    ZRUtilFile::MoveDir(data("m/src"), data("m/dst"), ZRUtilFile::MoveDirType::SkipSame);
    EXPECT_EQ(Get(data("m/dst/same.txt")), "from target");
    EXPECT_EQ(Get(data("m/dst/only.txt")), "only");
    EXPECT_EQ(Get(data("m/dst/deep/d.txt")), "deep");
    EXPECT_FALSE(fs::exists(data("m/src")));  // the skipped source copy goes with the folder

    prepare();
    ZRUtilFile::MoveDir(data("m/src"), data("m/dst"), ZRUtilFile::MoveDirType::OverrideSame);
    EXPECT_EQ(Get(data("m/dst/same.txt")), "from source");

    prepare();
    try {
        ZRUtilFile::MoveDir(data("m/src"), data("m/dst"), ZRUtilFile::MoveDirType::AssertNoSame);
        FAIL() << "no error";
    } catch (const eng::Exception& e) {
        // The message names the clashing file by its target path and then the source folder, so
        // both sides of the clash can be found.
        EXPECT_EQ(e.message(), "assert false, same file existed: " + data("m/dst/same.txt") + ", srcPath: " + data("m/src"));
    }
}

TEST_F(FilesTest, BulkFolderHelpersStayInsideTheDataFolders) {
    Put(stream("ZRAssetBundles/a.ab"), "shipped");
    Put(data("x/file.txt"), "x");
    // The text begins inside the data folder, but x/.. returns to the root and the next .. leaves
    // it. A plain prefix check would accept this path and empty the shipped bundles, so the helper
    // has to resolve the dots first.
    std::string escape = data("x/../../StreamingAssets/ZRAssetBundles");
    EXPECT_THROW(ZRUtilFile::DeleteDir(stream("ZRAssetBundles")), eng::Exception);
    EXPECT_THROW(ZRUtilFile::ResetDir(escape), eng::Exception);
    // The source is allowed here, so it is the target that must cause the refusal.
    EXPECT_THROW(ZRUtilFile::MoveDir(data("x"), stream("moved"), ZRUtilFile::MoveDirType::OverrideSame),
                 eng::Exception);
    EXPECT_THROW(ZRUtilFile::CopyDir(data("x"), "/tmp/zr-not-a-data-folder"), eng::Exception);
    // The refusal must come before anything is touched, not halfway through.
    EXPECT_EQ(Get(stream("ZRAssetBundles/a.ab")), "shipped");
    EXPECT_FALSE(fs::exists("/tmp/zr-not-a-data-folder"));
    // Inside them they work, the cache included.
    ZRUtilFile::ResetDir(data("x"));
    // A reset leaves an existing, empty folder, whereas DeleteDir removes the folder itself.
    EXPECT_TRUE(fs::is_empty(data("x")));
    // The streaming folder may be copied from, though it may not be deleted or moved into.
    ZRUtilFile::CopyDir(stream("ZRAssetBundles"), (cache_root() / "ab").generic_string());
    EXPECT_EQ(Get((cache_root() / "ab/a.ab").generic_string()), "shipped");
    ZRUtilFile::DeleteDir(data("x"));
    ZRUtilFile::DeleteDir(data("x"));  // already gone: nothing to do
    EXPECT_FALSE(fs::exists(data("x")));
}

TEST_F(FilesTest, DirSizeInMegabytes) {
    EXPECT_EQ(ZRUtilFile::GetDirSize(data("none")), 0.f);
    Put(data("s/a.bin"), std::string(512 * 1024, 'a'));
    Put(data("s/deep/b.bin"), std::string(512 * 1024, 'b'));
    // Two files of 512 * 1024 bytes make 1048576, exactly one megabyte counted in 1024s. The value
    // is exact in a float, so plain equality is fine. The nested file proves that sub-folders
    // count.
    EXPECT_EQ(ZRUtilFile::GetDirSize(data("s")), 1.f);
}

TEST_F(FilesTest, ProcessAllFilesWalksAndStops) {
    EXPECT_FALSE(ZRUtilFile::ProcessAllFiles(data("none"), [](const std::string&) { return true; }));
    EXPECT_EQ(log->texts(eng::LogLevel::Error), std::vector<std::string>{"没有找到此目录：" + data("none")});

    Put(data("w/one.txt"), "1");
    Put(data("w/two.txt"), "2");
    Put(data("w/sub/three.txt"), "3");
    // Must not be visited: the expected count of three leaves out this folder.
    Put(data("w/.vscode/skip.txt"), "-");
    std::vector<std::string> seen;
    EXPECT_TRUE(ZRUtilFile::ProcessAllFiles(data("w"), [&](const std::string& p) {
        seen.push_back(p);
        return true;
    }));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2], data("w/sub/three.txt"));  // files of a folder before its sub-folders
    int calls = 0;
    // A false from the callback ends the walk and becomes the result: call 1 gives 1 < 2 and goes
    // on, call 2 gives 2 < 2 and stops, and the third file is not visited.
    EXPECT_FALSE(ZRUtilFile::ProcessAllFiles(data("w"), [&](const std::string&) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
}

TEST_F(FilesTest, ProcessAllFilesAsAssets) {
    Put(data("Assets/ResourcesHot/BuildOut/a.prefab"), "a");
    Put(data("Assets/ResourcesHot/BuildOut/a.prefab.meta"), "m");
    Put(data("Assets/ResourcesHot/BuildOut/.DS_Store"), "d");
    std::vector<std::string> seen;
    // The last argument makes the callback receive paths that start at "Assets" instead of full
    // ones. The .meta and .DS_Store files are left out.
    EXPECT_TRUE(ZRUtilFile::ProcessAllFiles(data("Assets/ResourcesHot"), [&](const std::string& p) {
        seen.push_back(p);
        return true;
    }, true));
    EXPECT_EQ(seen, std::vector<std::string>{"Assets/ResourcesHot/BuildOut/a.prefab"});
}

// ---------------------------------------------------------------- paths

TEST_F(FilesTest, ClientPaths) {
    std::string sa = streaming_root().generic_string(), pd = persistent_root().generic_string();
    EXPECT_EQ(ZRUtilPath::GetDownloadDir(), pd);
    EXPECT_EQ(ZRUtilPath::GetStreamAssetsPathIO(), sa);
    EXPECT_EQ(ZRUtilPath::GetPublicBuildConfig(true), sa + "/config_build_public.ini");
    EXPECT_EQ(ZRUtilPath::GetPublicBuildConfig(false), sa + "/config_build_public.ini");
    EXPECT_EQ(ZRUtilPath::BundleDownloadDir(), pd + "/ZRAssetBundles");
    EXPECT_EQ(ZRUtilPath::BundleStreamDirWWW(), sa + "/ZRAssetBundles");
    EXPECT_EQ(ZRUtilPath::GetBundlePlatform(true), "android");
    EXPECT_EQ(std::string(ZRUtilPath::JSDir), std::string(ZRUtilPath::DirBuildOut) + "Others/src-js/");
    EXPECT_EQ(std::string(ZRUtilPath::DirBuildOutAtlas), std::string("Assets/ResourcesHot/") + ZRUtilPath::DirNameAtlas);
    // The build folder has no answer in this setup, so asking for it throws instead of returning
    // some path.
    EXPECT_THROW(ZRUtilPath::BundleBuildDir(), eng::Exception);
}

TEST_F(FilesTest, AssetPaths) {
    EXPECT_EQ(ZRUtilPath::FilePathToAssetPath("/p/Assets/RawArt/a.png"), std::optional<std::string>("Assets/RawArt/a.png"));
    // The cut is made at "Assets" with either separator, and the separators in the result are not
    // converted.
    EXPECT_EQ(ZRUtilPath::FilePathToAssetPath("C:\\p\\Assets\\a.png"), std::optional<std::string>("Assets\\a.png"));
    EXPECT_EQ(ZRUtilPath::FilePathToAssetPath("/p/other/a.png"), std::nullopt);
    EXPECT_EQ(log->texts(eng::LogLevel::Error), std::vector<std::string>{"此路径不是Asset路径：/p/other/a.png"});

    struct Case {
        const char* path;
        const char* pack;
    };
    // Below BuildOut the name is "hot" plus at most two folder names, lower-cased and joined by
    // "_": A/B/C/d.txt gives hot_a_b.ab. A scene is named after its own file instead. RawArt has
    // its own prefix, and other folders give "assets-" plus the first folder, so Fonts/Deep
    // becomes assets-fonts.ab.
    std::vector<Case> table = {
        {"Assets/ResourcesHot/BuildOut/ScenePrefabs/Arena/ArenaMapView.prefab", "hot_sceneprefabs_arena.ab"},
        {"Assets/ResourcesHot/BuildOut/Textures/cardHead/1001.png", "hot_textures_cardhead.ab"},
        {"Assets/ResourcesHot/BuildOut/SpriteAtlas/CommonAtlas.spriteatlas", "hot_spriteatlas.ab"},
        {"Assets/ResourcesHot/BuildOut/a.txt", "hot.ab"},
        {"Assets/ResourcesHot/BuildOut/A/B/C/d.txt", "hot_a_b.ab"},
        {"Assets\\ResourcesHot\\BuildOut\\Scenes\\Map_Player.unity", "unity_map_player.unity.ab"},
        {"Assets/RawArt/Sprites/a.png", "rawart_sprites.ab"},
        {"Assets/RawArt/a.png", "rawart.ab"},
        {"Assets/Fonts/Deep/x.ttf", "assets-fonts.ab"},
        {"Assets/x.ttf", "assets.ab"},
    };
    for (auto& c : table) EXPECT_EQ(ZRUtilPath::GetBundleNameByAssetPath(std::string(c.path)), c.pack) << c.path;
    try {
        ZRUtilPath::GetBundleNameByAssetPath(std::string());
        FAIL() << "no error";
    } catch (const eng::Exception& e) {
        EXPECT_EQ(e.message(), "ASSERT ERROR: 不能传入空路径！");
    }
    // No path at all is refused like an empty one.
    EXPECT_THROW(ZRUtilPath::GetBundleNameByAssetPath(std::nullopt), eng::Exception);
}

// ---------------------------------------------------------------- ini and streams

TEST_F(FilesTest, IniTable) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::tuple<std::string, std::string, std::string>> expected;  // section, key, value
    };
    // A section that appears again starts over, so both k lines of the first row are lost. In the
    // fourth row "[b] # c" does not open a section, so j lands in [a]. Values are cut at "#" and
    // trimmed, and only the first "=" splits a line.
    std::vector<Case> table = {
        {"repeated section drops earlier keys", "[s]\nk = v # c\nk=w\n[s]\nx=1\n", {{"s", "x", "1"}}},
        {"later key wins, values trimmed", "[a]\r\n  k =  one \r\nk= two\r\n", {{"a", "k", "two"}}},
        {"comments and blank lines", "# top\n\n[a]\n#k=1\n  \nk=2#three\n", {{"a", "k", "2"}}},
        {"header with a comment is no header", "[a]\nk=1\n[b] # c\nj=2\n", {{"a", "k", "1"}, {"a", "j", "2"}}},
        {"value keeps later equals signs", "[a]\nurl=http://h/?x=1\n", {{"a", "url", "http://h/?x=1"}}},
        {"lines without = are ignored", "[a]\njunk\nk=\n", {{"a", "k", ""}}},
        {"two sections", "[a]\nk=1\n[b]\nk=2\n", {{"a", "k", "1"}, {"b", "k", "2"}}},
    };
    for (auto& c : table) {
        SCOPED_TRACE(c.name);
        ZRIniContent ini = ZRUtilIni::ReadWholeIni(c.text);
        size_t keys = 0;
        // Totals the keys over all sections. Together with the lookups below, an equal total rules
        // out extra keys that the lookups alone would miss.
        for (auto& [section, values] : ini) keys += static_cast<size_t>(values.Count());
        EXPECT_EQ(keys, c.expected.size());
        for (auto& [section, key, value] : c.expected) {
            const ZRIniSection* s = ini.Find(section);
            ASSERT_NE(s, nullptr);
            const std::string* v = s->Find(key);
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(*v, value);
        }
    }
    EXPECT_EQ(ZRUtilIni::ReadWholeIni("[a]\n[b]\n").Count(), 2);  // empty sections are kept
}

TEST_F(FilesTest, IniKeyBeforeAnySectionIsAnError) {
    // A key needs a section to belong to. Comments and lines without "=" carry no key, so they may
    // stand before the first header.
    EXPECT_THROW(ZRUtilIni::ReadWholeIni("k=v\n[a]\n"), eng::FormatError);
    EXPECT_NO_THROW(ZRUtilIni::ReadWholeIni("junk\n# c\n[a]\n"));
}

TEST_F(FilesTest, CopyStreamCopiesEverythingAndClosesNothing) {
    std::string big(10000, 'z');
    // Marks the last byte of the first 4096 and the very last byte, so that a copy in blocks that
    // loses an edge or the short final block is noticed.
    big[4095] = 'a';
    big[9999] = 'b';
    std::stringstream in(big), out;
    ZRUtilStream::CopyStream(in, out);
    EXPECT_EQ(out.str(), big);
    out << "more";  // still usable
    EXPECT_EQ(out.str().size(), 10004u);
}

}  // namespace
