#pragma once
// The card draw's hooks into the card screens and the collection, set once at start-up.
void RegisterCardDrawHooks();
