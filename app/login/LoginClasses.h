#pragma once
// Registers the login platform classes, the login screen's controller and the
// server-area screens.
void RegisterLoginClasses();
