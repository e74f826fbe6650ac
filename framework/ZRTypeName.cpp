/*
 * Builds a readable dotted class name from the compiler's type information.
 */
#include "framework/ZRTypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace zr_detail {
std::string demangled_dotted(const std::type_info& t) {
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    // If demangling fails, the raw type name is used.
    std::string name = status == 0 && d ? d : t.name();
    // The demangler allocates its result with malloc, so it is freed here, after the copy; null is
    // allowed.
    std::free(d);
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}
}  // namespace zr_detail
