// The local game services as one program, serving the development world:
//   zrservices --world DIR --client DIR [--timeout S] [--main-city-locked] [--new-player] [--tutorial] [--arena] [--cave] [--account]
// writes the world's downloads under the world folder, prepares a client data
// folder for it (build configuration, shipped manifest, "zrclient.json" with a
// key made for this run), prints one line per service and then "ready", and
// serves until it is stopped (SIGINT, SIGTERM) or the time-out passes. With
// --main-city-locked the player's main city is still a pending unlock, so the
// client opens the last adventure map instead. With --new-player the account
// has no role yet: the client shows role creation first, and a new role starts
// on the beginners' map. With --arena the city has the arena building, whose
// ladder the world answers from its state. With --cave the world answers the
// endless cave from its run state. With --account the client signs in
// through the account service's own views: the build configuration names the
// login script "LogonZRSDK" and the settings point the account SDK at the
// service, whose accounts live in memory for the run.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "tests/support/local_services.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) { g_stop = 1; }

constexpr const char* kUsage =
    "usage: zrservices --world DIR --client DIR [--timeout SECONDS] [--main-city-locked] [--new-player] [--tutorial] "
    "[--arena] [--cave] [--account]";

constexpr int kMaxTimeout = 10000000;

// A refused command line: one line naming the option, exit 2.
int refuse(const std::string& why) {
    std::cerr << "zrservices: " << why << "\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path world, client;
    double timeout = 0;
    bool mainCityLocked = false, newPlayer = false, tutorial = false, arena = false, cave = false, account = false;
    const std::map<std::string, bool*> flags = {{"--main-city-locked", &mainCityLocked}, {"--new-player", &newPlayer},
                                                {"--tutorial", &tutorial},           {"--arena", &arena},
                                                {"--cave", &cave},                   {"--account", &account}};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (const auto flag = flags.find(a); flag != flags.end()) {
            *flag->second = true;
            continue;
        }
        if (a != "--world" && a != "--client" && a != "--timeout") return refuse("unknown option " + a + " (" + kUsage + ")");
        if (i + 1 >= argc) return refuse(a + " needs a value");
        const std::string v = argv[++i];
        if (a == "--timeout") {
            // Plain decimal seconds; 0 serves until stopped. The bound keeps
            // the end time within the clock's range.
            const bool plain = std::count(v.begin(), v.end(), '.') <= 1 &&
                               std::any_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                               std::all_of(v.begin(), v.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
            timeout = plain ? std::strtod(v.c_str(), nullptr) : -1;
            if (!(timeout >= 0 && timeout <= kMaxTimeout))
                return refuse("--timeout takes seconds from 0 (until stopped) to " + std::to_string(kMaxTimeout) +
                              ", not '" + v + "'");
            continue;
        }
        if (v.empty()) return refuse(a + " takes a folder, not ''");
        (a == "--world" ? world : client) = v;
    }
    if (world.empty()) return refuse("--world DIR is needed (" + std::string(kUsage) + ")");
    if (client.empty()) return refuse("--client DIR is needed (" + std::string(kUsage) + ")");
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);

    try {
        testing_support::LocalServices services(world);
        if (mainCityLocked) services.LockMainCity();
        if (newPlayer) services.NewPlayer();
        if (tutorial) services.Tutorial();
        if (arena) services.Arena();
        if (cave) services.Cave();
        if (account) services.Account();
        // A key of this run only: the client's settings name it, the build
        // configuration is protected with it.
        std::array<uint8_t, 8> key{};
        std::random_device rd;
        for (auto& b : key) b = static_cast<uint8_t>(rd());
        const std::vector<std::string> versionAddresses = {"127.0.0.1:" + std::to_string(services.version.port())};
        if (account)
            testing_support::DevWorld::write_account_client(client, versionAddresses, key, client / "zrclient.json",
                                                            services.account.url());
        else
            testing_support::DevWorld::write_client(client, versionAddresses, key, client / "zrclient.json");
        std::cout << "version service 127.0.0.1:" << services.version.port() << "\n"
                  << "login service 127.0.0.1:" << services.login.port() << "\n"
                  << "download service 127.0.0.1:" << services.download.port() << "\n"
                  << "game server 127.0.0.1:" << services.game.port() << "\n"
                  << "account service 127.0.0.1:" << services.account.port() << "\n"
                  << "ready" << std::endl;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
        size_t seen = 0;
        while (!g_stop && (timeout <= 0 || std::chrono::steady_clock::now() < end)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // One line per request, so a run shows what the client asked for.
            const auto version = services.version.peer.requests();
            const auto login = services.login.records();
            const auto gets = services.download.gets();
            const auto game = services.game.requests();
            const size_t accounts = services.account.count();
            const size_t total = version.size() + login.size() + gets.size() + game.size() + accounts;
            if (total == seen) continue;
            seen = total;
            std::cout << "requests: version " << version.size() << ", login " << login.size() << ", download "
                      << gets.size() << ", game " << game.size() << ", account " << accounts << std::endl;
        }
    } catch (const std::exception& e) {
        std::cerr << "zrservices: " << e.what() << "\n";
        return 1;
    } catch (...) {
        std::cerr << "zrservices: stopped by an unknown error\n";
        return 1;
    }
    return 0;
}
