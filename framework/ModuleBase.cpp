/*
 * Registers ModuleBase with reflection as an IReflectData, adding no by-name members.
 */
#include "framework/ModuleBase.h"

void ModuleBase::RegisterMembers(eng::rt::ClassBuilder<ModuleBase>& c) { c.implements<IReflectData>(); }
