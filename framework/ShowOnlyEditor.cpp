/*
 * At start, deactivates a present gameObject unless IsEditor() reports true.
 */
#include "framework/ShowOnlyEditor.h"

#include "framework/ZRUtilPlatform.h"

void ShowOnlyEditor::Start() {
    if (!ZRUtilPlatform::IsEditor() && gameObject) gameObject->set_active(false);
}
