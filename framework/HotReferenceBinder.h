#pragma once
// Fills a script's fields from its host's serialised reference tables, by field
// name, at the script's creation.
class HotBehaviour;

struct HotReferenceBinder {
    static void Bind(HotBehaviour& script);
};
