#pragma once
// The answers of the friend requests. Least form (marked): it notes the code
// it was given; the friends screen fills in the table of known codes.
#include <string>

#include "framework/CallRecord.h"

class MakeFriendUtil {
public:
    static void MakeFriendResponse(const std::string& code) { zr_calls::Note("MakeFriendUtil.MakeFriendResponse", code); }
};
