/*
 * Polls the bar each frame: size above 0.9 counts as fitting, and value has a 0.01 margin at
 * either end.
 */
#include "ui/GUIScrollViewAdditional.h"

#include "engine/GameObject.h"
#include "engine/ui/ScrollView.h"

void GUIScrollViewAdditional::Update() {
    if (!scrollBar) return;
    const bool fits = scrollBar->size > 0.9f;
    if (objLeft) objLeft->SetActive(!fits && scrollBar->value >= 0.01f);
    if (objRight) objRight->SetActive(!fits && scrollBar->value <= 0.99f);
}
