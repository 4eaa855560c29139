// The bindings page of the settings: two columns of controls with their keys
// and a change button each, the built-in bindings back, and Back.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "ui/WidgetRebind.h"
#include "ui/WidgetSetting.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// Builds the bindings page as one more page of the WidgetSetting passed in, entered in its
// containers under the Rebind tab. The page carries its own WidgetRebind, which owns the key
// labels and the waiting panel, while Back goes to the settings widget. One line is made for each
// entry of WidgetRebind::kLines, and its index ties together the caption, the label and the Change
// button. The waiting panel is built last and starts hidden.
void BuildRebindPage(WidgetSetting* w, GameObject* main) {
    eui::Panel* page = MakePanel(main, "contRebind", {0.5f, 0}, {0, 0}, {1220, 600});
    w->containers[static_cast<size_t>(WidgetSetting::TAB::Rebind)] = page;
    Back(Obj(page), "panel light", 0.9f);
    auto* r = Obj(page)->AddComponent<WidgetRebind>();
    w->rebind = r;
    MakeLabel(Obj(page), "Title", "%set_key_bindings%", 32, {0.5f, 1}, {0, -12}, {800, 46}, eui::TextAlign::Center,
              true, true)
        ->color = kGold;

    constexpr int kPerColumn = 7;
    for (size_t i = 0; i < WidgetRebind::kLines.size(); ++i) {
        const int column = static_cast<int>(i) / kPerColumn, row = static_cast<int>(i) % kPerColumn;
        eui::Panel* line = MakePanel(Obj(page), std::string("Line") + std::to_string(i), {0.5f, 1},
                                     {column == 0 ? -302.0f : 302.0f, -70.0f - 62.0f * static_cast<float>(row)},
                                     {590, 56});
        Back(Obj(line), "panel light", 0.5f);
        MakeLabel(Obj(line), "Caption", WidgetRebind::kLines[i].caption, 22, {0, 0.5f}, {12, 0}, {190, 44},
                  eui::TextAlign::Left, false, true)
            ->color = kPale;
        // The labels follow the order of kLines, so lblKeys needs at least as many places.
        r->lblKeys[i] = MakeLabel(Obj(line), "Keys", "", 20, {0, 0.5f}, {208, 0}, {236, 44}, eui::TextAlign::Left, true);
        const int index = static_cast<int>(i);
        // The button keeps a handle and looks the widget up at each press, so a press does nothing
        // once the handle gives null.
        MakeButton(Obj(line), "Change", "button blue", "%set_change%", {1, 0.5f}, {-6, 0}, {132, 48},
                   [h = engine::Handle<WidgetRebind>(r), index] {
                       if (WidgetRebind* rb = h.Get()) rb->Change(index);
                   });
    }
    MakeButton(Obj(page), "Back", "button gray", "%btn_back%", {0, 0}, {24, 20}, {220, 60},
               Call(w, &WidgetSetting::btnBackToSetting_Clicked));
    MakeButton(Obj(page), "Defaults", "button orange", "%set_defaults%", {1, 0}, {-24, 20}, {260, 60},
               Call(r, &WidgetRebind::ResetToDefaults));

    // The wait for a press covers the page, so nothing else is pressed meanwhile.
    eui::Panel* waiting = FullPanel(Obj(page), "Waiting", Color(0, 0, 0, 0.6f));
    eui::Panel* box = MakePanel(Obj(waiting), "Box", {0.5f, 0.5f}, {}, {900, 150});
    Back(Obj(box), "panel", 1.0f);
    eui::Label* text = MakeLabel(Obj(box), "Text", "%set_press_key%", 32, {0.5f, 0.5f}, {}, {860, 120},
                                 eui::TextAlign::Center, true, true);
    text->color = kGold;
    text->wrap = false;
    r->objWaiting = waiting;
    Obj(waiting)->SetActive(false);
}


} // namespace ui::screens
