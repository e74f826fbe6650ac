// zrclient: runs the client in real time. See ClientHost.h for the options.
#include <iostream>

#include "client/ClientHost.h"

int main(int argc, char** argv) {
    return HostMain(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
