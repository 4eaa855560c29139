/*
 * Shows which fighter an operation asks for. SetData turns the id in the data into a name for the
 * message and switches the operations effects off; Hide switches them back on, so the two must
 * stay paired.
 */
#include "ui/WidgetFighterNeeded.h"

#include "core/CommonDB.h"
#include "core/GameDic.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "ui/FleetPrice.h"
#include "ui/GUIManager.h"

#include <charconv>

using engine::Arg;
using engine::Format;

void WidgetFighterNeeded::Update() {
    MenuWidget::Update();
    if (engine::ui::Panel* p = contMain.Get()) p->alpha = ShowPercent;
}

void WidgetFighterNeeded::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    // Stays -1 when the field holds no number, which leaves the name empty instead of indexing the
    // table.
    int id = -1;
    const std::string& field = DataField(0);
    std::from_chars(field.data(), field.data() + field.size(), id);
    std::string name;
    if (id >= 0 && id < static_cast<int>(CommonDB::Fighters.size())) name = CommonDB::Fighters[static_cast<size_t>(id)].Name;
    fleet::SetText(lblMain.Get(), Format(GameDic::tr(Dic::fighter_needed), {Arg(name)}));
    if (OperationsEffects) OperationsEffects(false);
    m_effectsOff = true;
}

void WidgetFighterNeeded::Hide() {
    MenuWidget::Hide();
    // The flag restores the effects once, and only if SetData ran before.
    if (m_effectsOff && OperationsEffects) OperationsEffects(true);
    m_effectsOff = false;
}

void WidgetFighterNeeded::btnOK_Clicked() { GUIManager::GoBacK(); }
