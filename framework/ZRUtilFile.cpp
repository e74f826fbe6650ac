/*
 * Reads, writes, copies, moves and walks local files, builds bundle paths and names, and parses
 * ini text. Small helpers turn errno and std::error_code into typed exceptions, which the public
 * calls pass on or turn into another result, such as false from IOWriteBytes. File writes and
 * copies meet in ReplaceFile, which fills a temporary file and renames it over the target.
 * Deleting, copying or moving a folder first passes RequireWritableRoot, which keeps the changes
 * within two data folders. The text reads and writes add optional DES and UTF-8 conversion on top
 * of the byte forms.
 */
#include "framework/ZRUtilFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/crypto.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/platform.h"
#include "framework/ZRUtilEncrypt.h"
#include "framework/ZRUtils.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- errors

[[noreturn]] void ThrowFileNotFound(const std::string& path) {
    // The type name matters as much as the text, because IsIOFailure picks its branch by it.
    throw eng::Exception("FileNotFoundException", "Could not find file '" + path + "'.");
}
[[noreturn]] void ThrowDirectoryNotFound(const std::string& path) {
    throw eng::Exception("DirectoryNotFoundException", "Could not find a part of the path '" + path + "'.");
}
[[noreturn]] void ThrowDenied(const std::string& path, std::string_view why = {}) {
    std::string text = "Access to the path '" + path + "' is denied.";
    if (!why.empty()) text += std::string(" ") + std::string(why);
    throw eng::Exception("UnauthorizedAccessException", text);
}
[[noreturn]] void ThrowErrno(int code, const std::string& path) {
    // Refused access gets a type of its own, which IsIOFailure does not count: IOReadBytes lets it
    // through unchanged, while IOWriteBytes turns it into false.
    if (code == EACCES || code == EPERM || code == EROFS) ThrowDenied(path);
    throw eng::IOError(std::string(std::strerror(code)) + " : '" + path + "'");
}
[[noreturn]] void ThrowFs(const std::error_code& ec, const std::string& path) {
    // A missing entry is reported as a missing folder, whatever the path named.
    if (ec == std::errc::no_such_file_or_directory) ThrowDirectoryNotFound(path);
    ThrowErrno(ec.value(), path);
}

// Failures of input and output; a refused access is not one of them.
bool IsIOFailure(const eng::Exception& e) {
    // Matched by exact name, so a further input or output type has to be added here before
    // IOReadBytes and IOWriteBytes will handle it.
    const std::string& t = e.type_name();
    return t == "IOException" || t == "FileNotFoundException" || t == "DirectoryNotFoundException";
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Path.Combine: one separator between the parts.
std::string Combine(const std::string& dir, const std::string& name) {
    // A separator after an empty folder would turn a relative name into a path from the root. Both
    // "d" and "d/" with "a" give "d/a".
    if (dir.empty()) return name;
    char last = dir.back();
    return last == '/' || last == '\\' ? dir + name : dir + "/" + name;
}

std::string FileName(const fs::path& p) { return p.filename().string(); }

// Entries directly in a folder, files and sub-folders apart, in listing order.
struct Listing {
    std::vector<std::string> files;  // Combine(folder, name)
    std::vector<std::string> dirs;
};
// The listing is complete before the caller acts on it, so files can be moved or removed without
// disturbing a live iterator.
Listing List(const std::string& dir) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) ThrowFs(ec, dir);
    Listing out;
    for (const auto& e : it) {
        std::error_code tec;
        std::string path = Combine(dir, FileName(e.path()));
        // An entry whose type cannot be read counts as a file. Links are followed, so a link to a
        // folder is listed as a folder.
        if (e.is_directory(tec)) out.dirs.push_back(path);
        else out.files.push_back(path);
    }
    return out;
}

// ---------------------------------------------------------------- data roots

bool Inside(const fs::path& p, const fs::path& root) {
    // Compares whole path components and not characters, so "/data/app2" is not inside
    // "/data/app". The root itself counts as inside.
    auto pi = p.begin();
    for (auto ri = root.begin(); ri != root.end(); ++ri, ++pi) {
        if (ri->empty()) continue;  // a trailing separator
        if (pi == p.end() || *pi != *ri) return false;
    }
    return true;
}

fs::path Resolved(const std::string& path) {
    std::error_code ec;
    // Resolves links and ".." in the part of the path that exists, so a link is judged by where it
    // leads and a folder not yet created can still be checked. When that fails, the absolute path
    // is tidied by its text alone.
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? fs::absolute(path).lexically_normal() : p;
}

// Bulk deletes and overwrites stay inside the writable data folders.
void RequireWritableRoot(const std::string& path) {
    fs::path p = Resolved(path);
    // The root is resolved in the same way as the path; otherwise a data folder that is itself
    // reached through a link would not match. A root that is not set is skipped.
    for (const std::string& root : {eng::paths::persistent_data(), eng::paths::temporary_cache()})
        if (!root.empty() && Inside(p, Resolved(root))) return;
    ThrowDenied(path, "Only the data folders may be changed in bulk.");
}

// ---------------------------------------------------------------- whole-file replacement

// Fills a temporary file next to the target, makes it durable, then renames it
// over the target: readers see the old file or the new one, never a part.
template <class Fill>
void ReplaceFile(const std::string& target, Fill&& fill) {
    fs::path dest(target);
    std::error_code ec;
    // A bare file name has no parent, and create_directories reports an error for an empty path.
    if (dest.has_parent_path()) {
        fs::create_directories(dest.parent_path(), ec);
        if (ec) ThrowFs(ec, target);
    }
    static std::atomic<unsigned> counter{0};
    // The temporary file shares the target's folder because rename works only within one file
    // system. The process id and the counter keep parallel writers apart: "a.txt" may become
    // "a.txt.tmp-812-0", then "a.txt.tmp-812-1".
    std::string tmp = fmt::format("{}.tmp-{}-{}", target, ::getpid(), counter++);
    try {
        fill(tmp);
        // The fill function has already closed its own descriptor. fsync acts on the file and not
        // on the descriptor that wrote it, so a new one serves for written and copied files alike.
        int fd = ::open(tmp.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) ThrowErrno(errno, target);
        int rc = ::fsync(fd);
        // Saved at once, because close may overwrite errno.
        int err = errno;
        ::close(fd);
        // The data must be on disk before the rename; otherwise a crash could leave the target's
        // name on an incomplete file.
        if (rc != 0) ThrowErrno(err, target);
        if (::rename(tmp.c_str(), target.c_str()) != 0) ThrowErrno(errno, target);
    } catch (...) {
        ::unlink(tmp.c_str());
        // The target is still untouched here, since the rename is the last step that can fail.
        throw;
    }
}

// The shown path is the one named in errors, so the caller sees its own target and not the
// temporary name.
void WriteBytesTo(const std::string& path, eng::ByteView bytes, const std::string& shown) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) ThrowErrno(errno, shown);
    size_t done = 0;
    // write may take less than it was given: if 4096 of 10000 bytes are taken, the next round
    // offers the remaining 5904. A call interrupted by a signal is simply repeated.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            ThrowErrno(err, shown);
        }
        done += static_cast<size_t>(n);
    }
    // A delayed write error may surface only at close, so its result counts here; on the error
    // path above, the first error is the one to report.
    if (::close(fd) != 0) ThrowErrno(errno, shown);
}

void CopyFileSafely(const std::string& src, const std::string& dst) {
    std::error_code ec;
    // Missing files and folders both fail this test and are reported as not found, before
    // ReplaceFile creates any parent folder for the target.
    if (!fs::is_regular_file(src, ec)) ThrowFileNotFound(src);
    ReplaceFile(dst, [&](const std::string& tmp) {
        std::error_code cec;
        fs::copy_file(src, tmp, fs::copy_options::overwrite_existing, cec);
        if (cec) ThrowFs(cec, src);
    });
}

void MoveFile(const std::string& src, const std::string& dst) {
    // Within one file system a rename is enough, and it replaces an existing target. Of its errors
    // only EXDEV leads to the copy below.
    if (::rename(src.c_str(), dst.c_str()) == 0) return;
    if (errno != EXDEV) ThrowErrno(errno, src);
    CopyFileSafely(src, dst);  // another file system: copy, then drop the source
    std::error_code ec;
    fs::remove(src, ec);
    if (ec) ThrowFs(ec, src);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    // Whatever exists and is not a folder counts as a file. A link is judged by its target, so a
    // dangling one does not exist.
    return fs::exists(path, ec) && !fs::is_directory(path, ec);
}

}  // namespace

// ---------------------------------------------------------------- ZRUtilFile: reads

std::optional<eng::Bytes> ZRUtilFile::WWWReadBytes(const std::string& fullLocalPath, bool logError) {
    eng::LoadResult r = eng::loader::read_sync(fullLocalPath);
    if (r.bytes) return std::move(r.bytes);
    std::string text = "WWW读取错误，传入路径：" + fullLocalPath + "，错误消息：" + r.error;
    // The flag chooses only the log level; a failed read is logged and gives nullopt either way.
    if (logError) eng::log::error(text);
    else eng::log::info(text);
    return std::nullopt;
}

std::optional<std::string> ZRUtilFile::WWWReadText(const std::string& fullLocalPath, bool needDecrypt, bool logError) {
    auto bytes = WWWReadBytes(fullLocalPath, logError);
    if (!bytes) return std::nullopt;
    // Decryption works on the raw bytes, before they are decoded as text. Bad padding or a bad
    // length throws, so nullopt here means that the read failed.
    if (needDecrypt) bytes = ZRUtilEncrypt::DESDecrypt(*bytes);
    return ZRText::GetString(*bytes);
}

eng::Bytes ZRUtilFile::ReadAllBytes(const std::string& path) {
    if (!FileExists(path)) ThrowFileNotFound(path);
    eng::LoadResult r = eng::loader::read_file(path);
    if (r.bytes) return std::move(*r.bytes);
    // The file can vanish between the check above and the read, and is then reported in the same
    // way. A failure without a code is reported as EIO.
    if (r.error_code == ENOENT) ThrowFileNotFound(path);
    ThrowErrno(r.error_code ? r.error_code : EIO, path);
}

std::optional<eng::Bytes> ZRUtilFile::IOReadBytes(const std::string& fullLocalPath) {
    if (!FileExists(fullLocalPath)) return std::nullopt;
    try {
        return ReadAllBytes(fullLocalPath);
    } catch (const eng::Exception& e) {
        // Refused access passes through as it is, and other input failures are logged and become
        // IOError. So nullopt means only that no file was there at the check.
        if (!IsIOFailure(e)) throw;
        eng::log::error("读取文件失败，路径：" + fullLocalPath + "，错误信息：" + e.full_text());
        throw eng::IOError("ReadFile Failed: " + e.message());
    }
}

std::optional<std::string> ZRUtilFile::IOReadUTF8(const std::string& fullLocalPath, bool needDecrypt) {
    auto bytes = IOReadBytes(fullLocalPath);
    if (!bytes) return std::nullopt;
    if (needDecrypt) bytes = ZRUtilEncrypt::DESDecrypt(*bytes);
    return ZRText::GetString(*bytes);
}

// ---------------------------------------------------------------- writes

void ZRUtilFile::WriteAllBytes(const std::string& path, eng::ByteView bytes) {
    ReplaceFile(path, [&](const std::string& tmp) { WriteBytesTo(tmp, bytes, path); });
}

bool ZRUtilFile::IOWriteBytes(const std::string& fullLocalPath, eng::ByteView bytes) {
    try {
        WriteAllBytes(fullLocalPath, bytes);
        return true;
    } catch (const eng::Exception& e) {
        // A refused write is a failed write too: the caller learns it from false.
        if (!IsIOFailure(e) && e.type_name() != "UnauthorizedAccessException") throw;
        eng::log::error("WriteFile failed: " + e.message());
        return false;
    }
}

bool ZRUtilFile::IOWriteUTF8(const std::string& fullLocalPath, std::string_view text, bool needEncrypt) {
    eng::Bytes bytes = ZRText::GetBytes(text);
    if (needEncrypt) bytes = ZRUtilEncrypt::DESEncrypt(bytes);
    return IOWriteBytes(fullLocalPath, bytes);
}

void ZRUtilFile::FileMove(const std::string& sourceFile, const std::string& destFile) {
    // Copies even within one file system, unlike MoveFile. If removing the source fails, the call
    // throws and both files exist.
    CopyFileSafely(sourceFile, destFile);
    std::error_code ec;
    fs::remove(sourceFile, ec);
    if (ec) ThrowFs(ec, sourceFile);
}

void ZRUtilFile::FileReplace(const std::string& sourceFile, const std::string& destFile,
                             const std::string& oldDestFileBackup) {
    // Checked before the backup is made, so a missing source leaves the previous backup as it was.
    if (!FileExists(sourceFile)) ThrowFileNotFound(sourceFile);
    // destFile must exist already, or this throws before destFile is touched. If the next copy
    // fails, the old content is still in destFile as well as in the backup.
    CopyFileSafely(destFile, oldDestFileBackup);
    CopyFileSafely(sourceFile, destFile);
    std::error_code ec;
    fs::remove(sourceFile, ec);
    if (ec) ThrowFs(ec, sourceFile);
}

// ---------------------------------------------------------------- folders

void ZRUtilFile::ResetDir(const std::string& dirPath) {
    // A missing folder is accepted here, but a path outside the data folders throws, so nothing is
    // created there either.
    DeleteDir(dirPath);
    CreateDir(dirPath);
}

void ZRUtilFile::CreateDir(const std::string& dirPath) {
    std::error_code ec;
    fs::create_directories(dirPath, ec);
    if (ec) ThrowFs(ec, dirPath);
}

void ZRUtilFile::DeleteDir(const std::string& dirPath) {
    // Comes before the existence test, so a path outside the data folders throws even when nothing
    // is there.
    RequireWritableRoot(dirPath);
    std::error_code ec;
    // A missing path or a plain file is left alone and is no error.
    if (!fs::is_directory(dirPath, ec)) return;
    fs::remove_all(dirPath, ec);
    if (ec) ThrowFs(ec, dirPath);
}

void ZRUtilFile::CopyDir(const std::string& srcPath, const std::string& dstPath, bool isOverride,
                         std::string_view suffix) {
    // Sub-folders come through here too, so the skip applies at each depth. It tests the end of
    // the path, so "old.svn" is skipped as well.
    if (EndsWith(srcPath, ".svn")) return;
    // Only the destination must lie in a data folder; the source is merely read.
    RequireWritableRoot(dstPath);
    CreateDir(dstPath);
    Listing l = List(srcPath);
    for (const std::string& file : l.files) {
        std::string target = Combine(dstPath, FileName(file));
        // Without isOverride a file already in the destination is kept. The suffix filters files
        // only: with ".lua", "a.txt" is left out, yet sub-folders are still created and walked.
        if ((isOverride || !FileExists(target)) && (suffix.empty() || EndsWith(FileName(target), suffix)))
            CopyFileSafely(file, target);
    }
    for (std::string dir : l.dirs) {
        std::replace(dir.begin(), dir.end(), '\\', '/');
        // The text after the last slash is the folder's own name, so "src/ui" is copied to
        // "dst/ui".
        CopyDir(dir, Combine(dstPath, dir.substr(dir.rfind('/') + 1)), isOverride, suffix);
    }
}

void ZRUtilFile::MoveDir(const std::string& srcPath, const std::string& dstPath, MoveDirType moveType) {
    if (EndsWith(srcPath, ".svn")) return;
    // The source is checked as well, because it is deleted at the end.
    RequireWritableRoot(srcPath);
    RequireWritableRoot(dstPath);
    CreateDir(dstPath);
    Listing l = List(srcPath);
    for (const std::string& file : l.files) {
        std::string target = Combine(dstPath, FileName(file));
        if (FileExists(target)) {
            // Decided file by file as each is reached: when AssertNoSame throws, files moved
            // earlier stay in the destination.
            switch (moveType) {
                case MoveDirType::OverrideSame: {
                    std::error_code ec;
                    fs::remove(target, ec);
                    if (ec) ThrowFs(ec, target);
                    break;
                }
                // Goes on with the next file. The skipped source file is not kept, since the whole
                // source folder is removed at the end.
                case MoveDirType::SkipSame: continue;
                case MoveDirType::AssertNoSame:
                    throw eng::Exception("Exception", "assert false, same file existed: " + target + ", srcPath: " + srcPath);
                default:
                    throw eng::Exception("Exception", fmt::format("no moveType: {}", static_cast<int>(moveType)));
            }
        }
        MoveFile(file, target);
    }
    for (std::string dir : l.dirs) {
        std::replace(dir.begin(), dir.end(), '\\', '/');
        MoveDir(dir, Combine(dstPath, dir.substr(dir.rfind('/') + 1)), moveType);
    }
    std::error_code ec;
    // Also removes what was left behind on purpose: skipped files and .svn folders.
    fs::remove_all(srcPath, ec);
    if (ec) ThrowFs(ec, srcPath);
}

float ZRUtilFile::GetDirSize(const std::string& dirPath) {
    std::error_code ec;
    if (!fs::is_directory(dirPath, ec)) return 0;
    // Summed in whole bytes and converted once at the end, because a float is exact only up to
    // 2^24 and would lose small files in a large total. The result is in units of 1024 x 1024
    // bytes: 3145728 bytes give 3.
    uintmax_t total = 0;
    for (auto it = fs::recursive_directory_iterator(dirPath, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::error_code fec;
        if (it->is_regular_file(fec)) total += it->file_size(fec);
    }
    // An error ends the walk early, so it is thrown here instead of returning a partial sum.
    if (ec) ThrowFs(ec, dirPath);
    return static_cast<float>(total) / 1024.f / 1024.f;
}

// ---------------------------------------------------------------- byte-order mark

eng::Bytes ZRUtilFile::FilterBOM(eng::Bytes bytes) {
    // Removes one mark at the very start; shorter input is returned as it came.
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        bytes.erase(bytes.begin(), bytes.begin() + 3);
    return bytes;
}

std::string ZRUtilFile::FilterBOM(std::string_view text) {
    return ZRText::GetString(FilterBOM(ZRText::GetBytes(text)));
}

// ---------------------------------------------------------------- walks and digests

bool ZRUtilFile::ProcessAllFiles(const std::string& dirPath, const CallBackProcessFile& callbackProcess, bool isAsset) {
    std::error_code ec;
    if (!fs::is_directory(dirPath, ec)) {
        eng::log::error("没有找到此目录：" + dirPath);
        // The result is also false when a callback stops the walk, but only a missing folder is
        // logged.
        return false;
    }
    Listing l = List(dirPath);
    for (const std::string& file : l.files) {
        bool go;
        if (isAsset) {
            // Skipped files do not stop the walk. This filter applies to asset mode alone, the
            // folder filter below to both modes.
            if (EndsWith(file, ".meta") || FileName(file).starts_with('.')) continue;
            // A path with no Assets folder in it reaches the callback as an empty string.
            go = callbackProcess(ZRUtilPath::FilePathToAssetPath(file).value_or(""));
        } else {
            go = callbackProcess(file);
        }
        if (!go) return false;
    }
    for (const std::string& dir : l.dirs) {
        if (EndsWith(dir, ".svn") || EndsWith(dir, ".vscode")) continue;
        // Files of a folder are handled before its sub-folders, and a false from any depth ends
        // the whole walk.
        if (!ProcessAllFiles(dir, callbackProcess, isAsset)) return false;
    }
    return true;
}

std::optional<std::string> ZRUtilFile::GetMD5HashFromFileIO(const std::string& filePath) {
    // A missing file gives nullopt, whereas one that cannot be opened throws with the cause after
    // a fixed prefix.
    if (!FileExists(filePath)) return std::nullopt;
    try {
        std::ifstream in(filePath, std::ios::binary);
        if (!in) ThrowErrno(errno ? errno : EIO, filePath);
        return ZRUtilEncrypt::MD5Encrypt(in);
    } catch (const eng::Exception& e) {
        throw eng::Exception("Exception", "get md5 failed: " + e.message());
    } catch (const std::exception& e) {
        throw eng::Exception("Exception", std::string("get md5 failed: ") + e.what());
    }
}

std::optional<std::string> ZRUtilFile::GetMD5HashFromBytes(const std::optional<eng::Bytes>& bytes) {
    if (!bytes) return std::nullopt;
    // Gives the same form as GetMD5HashFromFileIO, so the two results can be compared directly.
    return eng::crypto::hex(eng::crypto::md5(*bytes));
}

// ---------------------------------------------------------------- ZRUtilPath

std::string ZRUtilPath::GetDownloadDir() { return eng::paths::persistent_data(); }
std::string ZRUtilPath::GetStreamAssetsPathWWW() { return eng::paths::streaming_assets(); }
std::string ZRUtilPath::GetStreamAssetsPathIO() { return eng::paths::streaming_assets(); }
std::string ZRUtilPath::GetPublicBuildConfig(bool) { return eng::paths::streaming_assets() + "/config_build_public.ini"; }
std::string ZRUtilPath::BundleDownloadDir() { return GetDownloadDir() + "/ZRAssetBundles"; }
std::string ZRUtilPath::BundleStreamDirIO() { return GetStreamAssetsPathIO() + "/ZRAssetBundles"; }
std::string ZRUtilPath::BundleStreamDirWWW() { return GetStreamAssetsPathWWW() + "/ZRAssetBundles"; }
bool ZRUtilPath::IsPlainFileName(const std::string& name) {
    // The length 4 is passed because the set ends in a NUL character, where a plain C string would
    // stop. ".." is refused anywhere, so "a..b" fails while "a.b" passes.
    return !name.empty() && name != "." && name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos &&
           name.find("..") == std::string::npos;
}
std::string ZRUtilPath::BundleBuildDir() { throw eng::Exception("Exception", "only editor"); }

namespace {
std::string ReplaceAll(std::string s, std::string_view what, std::string_view with) {
    // An empty pattern matches at any position, so the loop below would not end.
    if (what.empty()) return s;
    // The search goes on behind the inserted text, so a replacement that contains the pattern is
    // not replaced again.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
    return s;
}
std::string Lower(std::string s) {
    // Changes ASCII letters only and ignores the locale, so the bytes of other UTF-8 characters
    // stay as they are.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}
// The first folder of `rest` and what follows it, as the naming rule strips them.
std::string Levels(std::string prefix, std::string rest, int levels) {
    for (int i = 0; i < levels; ++i) {
        size_t slash = rest.find('/');
        // Only the file name is left, so fewer levels are used: with prefix "hot" and two levels,
        // "ui/login/a.png" gives "hot_ui_login" but "ui/a.png" gives "hot_ui".
        if (slash == std::string::npos) break;
        std::string folder = rest.substr(0, slash);
        prefix += "_" + folder;
        // Strips the folder wherever it occurs and not just at the front: "a/b/a/c.png" becomes
        // "b/c.png".
        rest = ReplaceAll(rest, folder + "/", "");
    }
    return prefix;
}
}  // namespace

std::string ZRUtilPath::GetBundleNameByAssetPath(const std::optional<std::string>& assetPath) {
    ZRUtils::Assert(assetPath, "不能传入空路径！");
    std::string path = *assetPath;
    // Separators are unified first, because the rules below split at forward slashes.
    std::replace(path.begin(), path.end(), '\\', '/');
    std::string name;
    // Tested first, so a scene is named after its file wherever it lies: "Assets/Maps/Town.unity"
    // gives "unity_town.unity" before the extension.
    if (EndsWith(path, ".unity")) {
        name = "unity_" + path.substr(path.rfind('/') + 1);
    } else if (path.starts_with(DirBuildOut)) {
        name = Levels("hot", ReplaceAll(path, DirBuildOut, ""), 2);
    } else if (path.starts_with(DirRawArt)) {
        name = Levels("rawart", ReplaceAll(path, DirRawArt, ""), 1);
    } else {
        // Drops seven characters, the length of "Assets/". "Assets/Art/Hero/a.png" leaves
        // "Art/Hero/a.png" and gives "assets-art" once lowered; "Assets/a.png" has no folder left
        // and gives "assets".
        std::string rest = path.size() > 7 ? path.substr(7) : "";
        size_t slash = rest.find('/');
        name = slash == std::string::npos ? "assets" : "Assets-" + rest.substr(0, slash);
    }
    return Lower(name + BundleExt);
}

std::optional<std::string> ZRUtilPath::FilePathToAssetPath(const std::string& path) {
    // Cuts at the first match: "/work/Assets/ui/a.png" gives "Assets/ui/a.png". The backslash form
    // is tried only when this one is not found, and separators are returned unchanged.
    size_t at = path.find("Assets/");
    if (at == std::string::npos) at = path.find("Assets\\");
    if (at == std::string::npos) {
        eng::log::error("此路径不是Asset路径：" + path);
        return std::nullopt;
    }
    return path.substr(at);
}

// ---------------------------------------------------------------- ZRUtilIni

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}
}  // namespace

ZRIniContent ZRUtilIni::ReadWholeIni(std::string_view content) {
    ZRIniContent result;
    std::optional<std::string> section;  // none before the first header
    size_t start = 0;
    while (start <= content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        std::string_view piece = content.substr(start, end - start);
        // Advanced before the first continue, so a skipped line cannot stall the loop. After the
        // last line start is one past the size, which ends it.
        start = end + 1;
        if (piece.empty()) continue;
        // Also drops the "\r" that a line ending in "\r\n" still carries.
        piece = Trim(piece);
        // A "#" starts a comment anywhere in the line, so a value cannot contain one.
        piece = piece.substr(0, piece.find('#'));
        if (piece.empty()) continue;
        if (piece.front() == '[' && piece.back() == ']' && piece.size() >= 2) {
            section = std::string(piece.substr(1, piece.size() - 2));
            // Stored at once, so a header without keys still yields a section and the lookup for
            // later keys finds one.
            result.Set(*section, ZRIniSection{});
            continue;
        }
        size_t eq = piece.find('=');
        // A line without "=" is ignored, even before the first header, where a key would throw.
        if (eq == std::string_view::npos) continue;
        std::string key(Trim(piece.substr(0, eq)));
        if (!section) throw eng::FormatError("ini key '" + key + "' appears before any [section] header");
        // Split at the first "=" only, so "a=b=c" sets a to "b=c". Blanks around key and value are
        // dropped.
        result.Find(*section)->Set(key, std::string(Trim(piece.substr(eq + 1))));
    }
    return result;
}

// ---------------------------------------------------------------- ZRUtilStream

void ZRUtilStream::CopyStream(std::istream& input, std::ostream& output) {
    char buffer[4096];
    for (;;) {
        input.read(buffer, sizeof buffer);
        std::streamsize n = input.gcount();
        // The last short read fails but gcount still tells how much arrived, so those bytes are
        // written before the next round reads 0 and stops. An empty input writes nothing.
        if (n <= 0) break;
        output.write(buffer, n);
    }
    output.flush();
}
