#pragma once
// Constants of the game-session protocol, shared with the server.
#include <cstddef>
#include <cstdint>

struct TcpDefine {
    static constexpr uint8_t TCP_NET_VER = 102;
    static constexpr uint32_t TCP_HEADSIZE = 16;
    // Largest frame, header included; also the shard size of sharded payloads.
    static constexpr uint32_t TCP_PACKAGE_SIZE = 81920;
    // Declared with the protocol; the server drives the heartbeat.
    static constexpr int32_t TCP_HEART_INTERVAL = 8000;
    static constexpr int32_t TCP_HEART_TIMEOUT = 25000;

    static constexpr uint16_t TCP_MAIN_CMD_KN = 0;
    static constexpr uint16_t TCP_CMD_HEART = 1;
    static constexpr uint16_t TCP_BROAD_CAST = 2;
    static constexpr uint16_t TCP_REQUEST_CLIENT = 3;

    static constexpr uint8_t COMPRESSTYPE_NONE = 0;
    static constexpr uint8_t COMPRESSTYPE_ZIP = 1;
    // Texts longer than this many UTF-16 units are compressed.
    static constexpr int32_t COMPRESS_SIZE = 1024;

    enum class CRYPTOTYPE : uint8_t { NONE = 0, CUSTOM_SYM_1 = 1, CUSTOM_SYM_2 = 2 };

    // Obfuscation bytes the server shares, not secrets: the start of the check
    // code fold and the seed of both scramblers.
    static constexpr uint8_t CHECK_CODE_INIT = 0x5A;
    static constexpr uint8_t CRYPT_SEED = 0x6B;

    // Reassembly buffer of a socket client and the size of each read.
    static constexpr size_t RECV_BUFFER_SIZE = 5 * size_t{TCP_PACKAGE_SIZE};
    static constexpr size_t READ_SIZE = 1024;
    // A compressed body may not inflate past this; more is a corrupt frame.
    static constexpr size_t MAX_INFLATED_BODY = size_t{32} << 20;
};

// The command pair of every request the client sends.
struct TCP_CLIENT_RPC_CMD {
    static constexpr uint16_t MAIN_CMD = 10;
    static constexpr uint16_t SUB_COMMON_CMD = 11;
};
