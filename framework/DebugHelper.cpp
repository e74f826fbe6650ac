/*
 * Holds the non-template ends of the logging helpers: the header's templates build the text, and
 * these write it, throw for absent values or describe an engine object.
 */
#include "framework/DebugHelper.h"

#include <fmt/format.h>

#include "engine/log.h"

void DebugHelper::LogColor(std::string_view message, ZRColor32 color) {
    // Two hex digits per byte keep the tag at eight: 255, 0, 10, 255 becomes #FF000AFF.
    eng::log::info(fmt::format("<color=#{:02X}{:02X}{:02X}{:02X}>{}</color>", color.r, color.g, color.b, color.a, message));
}

void DebugHelper::LogLine(const std::string& line) { eng::log::info(line); }

void DebugHelper::ThrowAbsent() {
    throw eng::NullReferenceError("Object reference not set to an instance of an object");
}

// "name (Type)", the type in the dotted form of the game's texts.
std::string DebugHelper::ObjectText(const eng::Object& o) {
    std::string type = o.type_name();
    for (size_t at = type.find("::"); at != std::string::npos; at = type.find("::", at + 1)) type.replace(at, 2, ".");
    return o.name() + " (" + type + ")";
}
