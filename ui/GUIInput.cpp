#include "ui/GUIInput.h"

#include "ui/GUIManager.h"

void GUIInput::ShowText() {
    if (input && lblDisplay) lblDisplay->text = GUIManager::LangFix(input->value);
}
