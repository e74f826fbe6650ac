/*
 * Builds exception texts and flattens a chain of causes into one string: the constructor with an
 * inner exception stores that exception's text, so the inner object need not outlive it.
 */
#include "engine/error.h"

namespace eng {

Exception::Exception(std::string type_name, std::string message)
    : type_(std::move(type_name)), message_(std::move(message)) {}

Exception::Exception(std::string type_name, std::string message, const std::exception& inner)
    : type_(std::move(type_name)), message_(std::move(message)), inner_text_(exception_text(inner)) {}

std::string Exception::full_text() const {
    std::string text = type_ + ": " + message_;
    if (!inner_text_.empty()) text += " ---> " + inner_text_;
    return text;
}

std::string exception_text(const std::exception& e) {
    if (auto* ours = dynamic_cast<const Exception*>(&e)) return ours->full_text();
    return std::string("Exception: ") + e.what();
}

std::string current_exception_text() {
    try {
        // Rethrows the exception being handled to learn its type, so this must run inside a catch
        // block; with none active, throw ends the program.
        throw;
    } catch (const std::exception& e) {
        return exception_text(e);
    } catch (...) {
        return "Exception: unknown error";
    }
}

}  // namespace eng
