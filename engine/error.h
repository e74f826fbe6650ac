#pragma once
// One exception family for the whole client. Each error carries the type name the
// game's own texts use ("KeyNotFoundException", ...) and the system's message.
#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Exception : public std::exception {
public:
    Exception(std::string type_name, std::string message);
    Exception(std::string type_name, std::string message, const std::exception& inner);

    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& type_name() const noexcept { return type_; }
    const std::string& message() const noexcept { return message_; }
    // "Type: message ---> Inner: message", the form guards log.
    std::string full_text() const;

private:
    std::string type_;
    std::string message_;
    std::string inner_text_;
};

#define ENG_DECLARE_ERROR(Name, TypeText)                                              \
    struct Name : Exception {                                                          \
        explicit Name(std::string message) : Exception(TypeText, std::move(message)) {} \
    };

ENG_DECLARE_ERROR(NullReferenceError, "NullReferenceException")
ENG_DECLARE_ERROR(MissingReferenceError, "MissingReferenceException")
ENG_DECLARE_ERROR(InvalidCastError, "InvalidCastException")
ENG_DECLARE_ERROR(KeyNotFoundError, "KeyNotFoundException")
ENG_DECLARE_ERROR(FormatError, "FormatException")
ENG_DECLARE_ERROR(OverflowError, "OverflowException")
ENG_DECLARE_ERROR(ArgumentError, "ArgumentException")
ENG_DECLARE_ERROR(ArgumentNullError, "ArgumentNullException")
ENG_DECLARE_ERROR(ArgumentOutOfRangeError, "ArgumentOutOfRangeException")
ENG_DECLARE_ERROR(IndexOutOfRangeError, "IndexOutOfRangeException")
ENG_DECLARE_ERROR(InvalidOperationError, "InvalidOperationException")
ENG_DECLARE_ERROR(NotImplementedError, "NotImplementedException")
ENG_DECLARE_ERROR(NotSupportedError, "NotSupportedException")
ENG_DECLARE_ERROR(IOError, "IOException")

#undef ENG_DECLARE_ERROR

// Text of any exception as guards log it: our own family gives its full text,
// anything else "Exception: what()".
std::string exception_text(const std::exception& e);
std::string current_exception_text();

class Object;
// Runs f; an exception escaping it is logged as an error ("prefix" + text) and
// swallowed. Answers whether f finished normally.
template <class F>
bool guarded(std::string_view prefix, F&& f, const Object* context = nullptr);

}  // namespace eng

#include "engine/log.h"

namespace eng {
template <class F>
bool guarded(std::string_view prefix, F&& f, const Object* context) {
    try {
        f();
        return true;
    } catch (...) {
        std::string text(prefix);
        text += current_exception_text();
        log::error(text, context);
        return false;
    }
}
}  // namespace eng
