#pragma once
// Registers the developer tools' classes, in a fixed order.
void RegisterDevToolClasses();
