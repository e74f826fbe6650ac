/*
 * Holds the installed login platform in one shared slot: SetInst replaces it, and inst returns a
 * shared copy.
 */
#include "app/LogonBase.h"

#include "engine/runtime.h"

namespace {
std::shared_ptr<LogonBase>& Current() {
    struct Tag;
    return eng::reset_static<std::shared_ptr<LogonBase>, Tag>();
}
}  // namespace

std::shared_ptr<LogonBase> LogonBase::inst() { return Current(); }
void LogonBase::SetInst(std::shared_ptr<LogonBase> platform) { Current() = std::move(platform); }
