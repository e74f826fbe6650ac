#pragma once
// Registers the classes of the collection screens, in a fixed order.
void RegisterCardCollectionClasses();
