// The gift code entry popup: a title, the code field, redeem and close.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "ui/WidgetGiftCode.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

/// A code field of the gift and invite popups: typed codes are short and read left to right.
eui::InputField* CodeField(GameObject* parent, const char* placeholder, Vector2 offset) {
    // Shared builder for code fields: the caller chooses the parent, placeholder and offset, while
    // size, sprite and limit are the same for each use.
    auto* field = Make<eui::InputField>(parent, "Code");
    field->PinTo({0.5f, 0.5f}, offset);
    field->sizeDelta = {460, 64};
    field->spriteName = "input back";
    field->characterLimit = 32;
    field->placeholder = placeholder;
    // At 436 wide inside a field of 460, the text keeps 12 units clear at either side, and the
    // overflow mode set next keeps a long code within it.
    eui::Label* text = MakeLabel(Obj(field), "Text", "", 28, {0.5f, 0.5f}, {}, {436, 52}, eui::TextAlign::Center);
    text->overflow = eui::Overflow::ClampContent;
    // The field draws its text through this label, so without the link typed characters would have
    // nowhere to appear.
    field->textLabel = text;
    return field;
}

// Builds the popup in the shared frame and hands the widget the code field, which the redeem
// method needs to read what was typed. The close button has a handler of this widget, and the
// popup is left inactive at the end.
WidgetGiftCode* BuildGiftCode(GameObject* popups) {
    GameObject* go = GameObject::Create("GiftCode", popups);
    auto* w = go->AddComponent<WidgetGiftCode>();
    eui::Panel* box = nullptr;
    w->contMain = PopupFrame(go, &box, {620, 340});
    MakeLabel(Obj(box), "Title", "%gift_title%", 32, {0.5f, 1}, {0, -22}, {480, 44}, eui::TextAlign::Center, true,
              true)
        ->color = kGold;
    eui::Button* close = MakeButton(Obj(box), "Close", "button red", "", {1, 1}, {-14, -14}, {56, 56},
                                    Call(w, &WidgetGiftCode::btnClose_Clicked));
    Icon(close, "icon close", {32, 32});
    MakeLabel(Obj(box), "Hint", "%gift_enter_code%", 22, {0.5f, 1}, {0, -76}, {560, 32}, eui::TextAlign::Center,
              false, true)
        ->color = kPale;
    w->txtCode = CodeField(Obj(box), "", {0, 6});
    MakeButton(Obj(box), "Redeem", "button green", "%invite_redeem%", {0.5f, 0}, {0, 28}, {260, 76},
               Call(w, &WidgetGiftCode::btnRedeem_Clicked));
    go->SetActive(false);
    return w;
}

} // namespace ui::screens
