#pragma once
// The client's settings file ("zrclient.json", documented in docs/SETTINGS.md):
// the keys and ids the build carries, the device's facts and the data roots.
// Several values are secrets (the protection keys, the attribution key, the
// crash reporter's id, the device id): nothing here ever writes a value to the
// log or into an error text; errors name the file and the key only.
#include <filesystem>
#include <string>

#include "engine/app_control.h"
#include "engine/platform.h"
#include "framework/ZRUtilEncrypt.h"

struct ClientSettings {
    // The running client's settings, the defaults without one; the client
    // (app/ZRClient.cpp) defines it.
    static const ClientSettings& current();

    // crypto.*: the file protections (ZRUtilEncrypt) and the network client's DES.
    ZREncryptSettings encrypt;

    // sdk.*: the outside services' keys and ids.
    struct Sdk {
        std::string appsflyerDevKey = "Kq7TzR2mVb8NcXw4LpHs5F";
        std::string appleAppId = "0000000000";
        std::string overseaAccountServer = "http://127.0.0.1:0";
        std::string testAccountServer = "http://127.0.0.1:0";
        std::string accountServer = "http://127.0.0.1:0";
        // The site the account service's pay pages are requested from ("Referer").
        std::string accountRefererSite = "http://127.0.0.1:0";
        std::string analyticsAppId = "00000000000000000000000000000000";
        std::string analyticsServerUrl = "http://127.0.0.1:0";
    } sdk;

    // dev.*: the developer demos' settings: where the account demo's test
    // payment delivers the goods; the capture tool's picture folder, relative
    // to the working folder unless absolute.
    struct Dev {
        std::string demoDeliverUrl = "http://127.0.0.1:0";
        std::string captureDir = "../ZZ";
    } dev;

    // crash.app_id: ten hexadecimal characters.
    std::string crashAppId = "0000000000";

    // device.*: what the device reports. An empty unique id, model or OS text
    // keeps this machine's own.
    struct Device {
        std::string uniqueId;
        std::string model;
        std::string os;
        std::string systemLanguage = "ChineseSimplified";
        int androidApiLevel = 30;
        eng::Reachability reachability = eng::Reachability::Other;
    } device;

    // data.*: the roots, relative to the data folder unless absolute.
    struct Data {
        std::string streaming = "StreamingAssets";
        std::string persistent = "PersistentData";
        std::string cache = "Cache";
        std::string builtin = "Resources";
    } data;

    // download.*: pack downloads. A stall of this many seconds without a byte
    // fails the download; 0 waits for ever.
    struct Download {
        int stallSeconds = 0;
    } download;
    // config_pack.*: the configuration pack's unpacking.
    struct ConfigPack {
        // At most this many megabytes come out of one pack.
        int maxUnpackedMb = 512;
    } configPack;

    static constexpr const char* kFileName = "zrclient.json";

    // Every key is optional and keeps its default when absent. Throws IOError
    // for an unreadable file and FormatError for a value of the wrong kind.
    static ClientSettings Load(const std::filesystem::path& file);
    static ClientSettings FromJson(const eng::Json& json, const std::string& source = kFileName);

    // The device facts these settings describe, over the device's current ones.
    eng::DeviceFacts Facts() const;
};
