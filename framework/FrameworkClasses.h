#pragma once
// Enters this area's reflected classes into the class registry, in order.
void RegisterFrameworkClasses();
