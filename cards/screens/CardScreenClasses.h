#pragma once
// Registers the card screens (the property and attribute items, the star
// dialogs, the model viewers, the card detail view with its hero page and the
// least forms of its other pages and dialogs, the experience bars and the
// combat power popup), after the card widgets they are made of.
void RegisterCardScreenClasses();
