// The pilot name popup: a title, the name field and OK.
#include "ui/screens/ScreenBuilders.h"

#include "core/TextShaper.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "ui/WidgetChangeName.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// Builds the popup inside the shared popup frame and links the input field and the OK button to
// the widget. The field is the outer object and a child label draws its text, so the two have to
// be connected before typed text can appear. The popup ends up inactive and must be activated to
// be seen.
WidgetChangeName* BuildChangeName(GameObject* popups) {
    GameObject* go = GameObject::Create("ChangeName", popups);
    auto* w = go->AddComponent<WidgetChangeName>();
    eui::Panel* box = nullptr;
    w->contMain = PopupFrame(go, &box, {560, 320});
    // Above the middle: the tutorial's message that asks for the name stays readable under it.
    box->anchoredPosition = {0, 90};
    MakeLabel(Obj(box), "Title", "%name_title%", 32, {0.5f, 1}, {0, -24}, {500, 44}, eui::TextAlign::Center, true,
              true)
        ->color = kGold;
    MakeLabel(Obj(box), "Hint", "%name_hint%", 20, {0.5f, 1}, {0, -76}, {500, 30}, eui::TextAlign::Center, false,
              true)
        ->color = kPale;

    auto* field = Make<eui::InputField>(Obj(box), "Name");
    field->PinTo({0.5f, 0.5f}, {0, 10});
    field->sizeDelta = {420, 60};
    field->spriteName = "input back";
    // The limit comes from the widget's own constant, so the field and the widget cannot drift
    // apart on the name's length.
    field->characterLimit = WidgetChangeName::kMaxName;
    // Takes the text by const reference and returns a new string, so shaping it for display leaves
    // the string passed in unchanged.
    field->displayFilter = [](const std::string& v) { return TextShaper::LangFix(v); };
    eui::Label* text = MakeLabel(Obj(field), "Text", "", 26, {0.5f, 0.5f}, {}, {396, 48}, eui::TextAlign::Center);
    text->overflow = eui::Overflow::ClampContent;
    field->textLabel = text;
    w->txtName = field;

    w->btnOK = MakeButton(Obj(box), "OK", "button green", "%btn_ok%", {0.5f, 0}, {0, 30}, {220, 76},
                          Call(w, &WidgetChangeName::btnOK_Clicked));
    go->SetActive(false);
    return w;
}

} // namespace ui::screens
