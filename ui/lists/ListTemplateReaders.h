#pragma once
// How templates carry the list components and the layout helpers.
void RegisterListTemplateComponents();
