#pragma once
// Enters this area's reflected classes into the class registry, in order, and
// the readers of its template components.
void RegisterDataClasses();

// The template readers of the game's components (script hosts, the client's
// widgets, language labels). Safe to call more than once.
void RegisterDataTemplateComponents();
