#pragma once
// The toast of a friend-relation result code: a known code is shown as the
// toast's very text, any other text shows nothing.
#include <string>

class MakeFriendUtil {
public:
    static void MakeFriendResponse(const std::string& code);
};
