// zrclient: runs the client in real time. See ClientHost.h for the options.
#include <iostream>

#include "client/ClientHost.h"

int main(int argc, char** argv) {
    std::string error;
    const auto options = ParseHostOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::cerr << "zrclient: " << error << "\n"
                  << "usage: zrclient [--settings FILE] [--data DIR] [--until VIEW] [--timeout SECONDS]\n"
                  << "                [--click PATH | --click-idle PATH | --click-step ID | --tap-tile ID | --tap-building ID\n"
                  << "                 | --drag FROM TO | --type PATH TEXT]...\n"
                  << "                [--log-level error|warning|info]\n";
        return kHostUsage;
    }
    return RunHost(*options, std::cout);
}
