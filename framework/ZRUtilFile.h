#pragma once
// Files, folders, the client's paths, ini texts and stream copies.
//
// Reads give none for a missing file; writes go to a temporary file in the same
// folder that is then renamed over the target, so a crash never leaves half a
// file. The folder helpers that delete or overwrite in bulk act only inside the
// writable data folders (persistent data, temporary cache) and refuse any other
// path with UnauthorizedAccessException.
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/bytes.h"
#include "framework/ZRCollections.h"

class ZRUtilFile {
public:
    ZRUtilFile() = delete;

    // true continues a folder walk, false stops it
    using CallBackProcessFile = std::function<bool(const std::string& fullPath)>;
    enum class MoveDirType { OverrideSame = 0, SkipSame = 1, AssertNoSame = 2 };

    // Through the engine's loader: the only way to read the packed streaming
    // assets. A failure is logged (as an error when logError, else as info).
    static std::optional<eng::Bytes> WWWReadBytes(const std::string& fullLocalPath, bool logError = true);
    static std::optional<std::string> WWWReadText(const std::string& fullLocalPath, bool needDecrypt = false,
                                                  bool logError = true);

    // None when no file is there. An input/output failure is logged and raised
    // again as IOException "ReadFile Failed: ..."; a refused access is raised as it is.
    static std::optional<eng::Bytes> IOReadBytes(const std::string& fullLocalPath);
    // A leading byte-order mark stays in the text as U+FEFF.
    static std::optional<std::string> IOReadUTF8(const std::string& fullLocalPath, bool needDecrypt = false);

    // Creates the folder when missing and replaces the file as a whole. An
    // input/output failure logs "WriteFile failed: ..." and answers false.
    static bool IOWriteBytes(const std::string& fullLocalPath, eng::ByteView bytes);
    static bool IOWriteUTF8(const std::string& fullLocalPath, std::string_view text, bool needEncrypt = false);

    // Throwing forms under the helpers above: a missing file is
    // FileNotFoundException, other failures IOException.
    static eng::Bytes ReadAllBytes(const std::string& path);
    static void WriteAllBytes(const std::string& path, eng::ByteView bytes);

    // The source's bytes replace destFile, then the source is deleted. A missing
    // source throws before anything changes.
    static void FileMove(const std::string& sourceFile, const std::string& destFile);
    // destFile's bytes go to the backup, the source's to destFile, then the
    // source is deleted.
    static void FileReplace(const std::string& sourceFile, const std::string& destFile,
                            const std::string& oldDestFileBackup);

    static void ResetDir(const std::string& dirPath);
    static void CreateDir(const std::string& dirPath);
    static void DeleteDir(const std::string& dirPath);
    // Skips a source ending in ".svn"; copies a file when isOverride or the target
    // is missing, and suffix is empty or the target's name ends with it.
    static void CopyDir(const std::string& srcPath, const std::string& dstPath, bool isOverride = true,
                        std::string_view suffix = "");
    // Moves every file, handling a same-named target by moveType, then deletes
    // the source folder with whatever is left in it.
    static void MoveDir(const std::string& srcPath, const std::string& dstPath, MoveDirType moveType);
    // Megabytes below the folder, recursively; 0 when it is missing.
    static float GetDirSize(const std::string& dirPath);

    // Without a leading EF BB BF.
    static eng::Bytes FilterBOM(eng::Bytes bytes);
    static std::string FilterBOM(std::string_view text);

    // Files first, in the file system's order, then sub-folders (".svn" and
    // ".vscode" skipped). With isAsset, ".meta" and dot files are skipped and the
    // callback gets project paths.
    static bool ProcessAllFiles(const std::string& dirPath, const CallBackProcessFile& callbackProcess,
                                bool isAsset = false);

    // 32 lower-case hex digits; none for a missing file or an absent input.
    // A failure while hashing throws "get md5 failed: ...".
    static std::optional<std::string> GetMD5HashFromFileIO(const std::string& filePath);
    static std::optional<std::string> GetMD5HashFromBytes(const std::optional<eng::Bytes>& bytes);
};

class ZRUtilPath {
public:
    ZRUtilPath() = delete;

    static constexpr const char* DirBuildOut = "Assets/ResourcesHot/BuildOut/";
    static constexpr const char* DirRawArt = "Assets/RawArt/";
    static constexpr const char* DirSprites = "Assets/Atlas/";
    static constexpr const char* DirNameAtlas = "BuildOut/SpriteAtlas";
    static constexpr const char* DirBuildOutAtlas = "Assets/ResourcesHot/BuildOut/SpriteAtlas";
    static constexpr const char* TSDirRoot = "TSProj/";
    static constexpr const char* TSDir = "TSProj/src-ts/";
    static constexpr const char* JSDir = "Assets/ResourcesHot/BuildOut/Others/src-js/";
    static constexpr const char* JSDirName = "src-js";
    static constexpr const char* JSSuffix = ".js";
    static constexpr const char* JSSuffixExt = ".js.txt";
    static constexpr const char* FILENAME_BUNDLE_CONFIG = "bundle_config.json";
    static constexpr const char* FILENAME_BUNDLE_VER = "bundle_version_v2.txt";
    static constexpr const char* BundleExt = ".ab";
    static constexpr const char* MP4Ext = ".mp4";
    static constexpr const char* BundleCookie_TEST_URL = "TEST_BUNDLE_URL";

    static std::string GetDownloadDir();
    static std::string GetStreamAssetsPathWWW();
    static std::string GetStreamAssetsPathIO();
    static std::string CheckWWWPath(const std::string& path) { return path; }
    static std::string GetPublicBuildConfig(bool isIO);
    static std::string BundleDownloadDir();
    static std::string BundleStreamDirIO();
    static std::string BundleStreamDirWWW();
    // Throws "only editor".
    static std::string BundleBuildDir();
    static std::string GetBundlePlatform(bool isForBuild) { (void)isForBuild; return "android"; }
    // One file name inside a folder: not empty, not ".", no "/", "\", ":", ".." or NUL.
    static bool IsPlainFileName(const std::string& name);
    // The asset pack of a project path; an absent or empty path fails the assertion.
    static std::string GetBundleNameByAssetPath(const std::optional<std::string>& assetPath);
    // From the first "Assets/" (or "Assets\"); none, with an error line, otherwise.
    static std::optional<std::string> FilePathToAssetPath(const std::string& path);
};

// The maps an ini text gives, in the order sections and keys first appear.
using ZRIniSection = ZRCollections::OrderedMap<std::string, std::string>;
using ZRIniContent = ZRCollections::OrderedMap<std::string, ZRIniSection>;

class ZRUtilIni {
public:
    ZRUtilIni() = delete;
    // A key line before the first section header throws FormatError.
    static ZRIniContent ReadWholeIni(std::string_view content);
};

class ZRUtilStream {
public:
    ZRUtilStream() = delete;
    // 4096-byte blocks until a read gives nothing, then a flush; closes neither.
    static void CopyStream(std::istream& input, std::ostream& output);
};
