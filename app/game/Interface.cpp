/*
 * Sets up the interface in layers: fonts, then sprites and the gallery's shaper, then the toolkit
 * with its language hooks and overlay. Each layer calls the one below and runs once per process,
 * so a caller that needs only the assets can stop there and a later full install repeats nothing.
 */
#include "app/game/Interface.h"

#include "app/game/UiLangWidgets.h"
#include "core/GameDic.h"
#include "core/GameLangFonts.h"
#include "core/GameLangTypes.h"
#include "core/TextShaper.h"
#include "engine/Log.h"
#include "engine/ui/Atlas.h"
#include "engine/ui/Gallery.h"
#include "engine/ui/Settings.h"
#include "engine/ui/UiSystem.h"
#include "platform/glui/UiRenderer.h"
#include "platform/text/FreeTypeFace.h"
#include "content/sprites/SpriteGen.h"

namespace app {

bool InstallInterfaceFonts() {
    // The static keeps the first answer: a failed load is not tried again.
    static const bool loaded = [] {
        LangFontFiles::FaceTable faces = LangFontFiles::BuiltInFaces();
        // "Default" first: labels whose font is unknown draw with the first registered one.
        std::vector<std::string> order{"Default"};
        for (const auto& [name, files] : faces)
            if (name != "Default") order.push_back(name);
        bool haveDefault = false;
        std::string report;
        for (const std::string& name : order) {
            std::vector<std::string> files = LangFontFiles::Resolve(name);
            // A face with no files is never registered. Only "Default" decides the result; another
            // face may fail and it stays true.
            bool ok = !files.empty() && platform::RegisterFont(name, files, &report);
            if (name == "Default") haveDefault = ok;
        }
        if (!haveDefault) engine::Log::Warning("No interface font could be loaded; labels draw nothing\n" + report);
        return haveDefault;
    }();
    return loaded;
}

void InstallInterfaceAssets() {
    static bool done = false;
    if (done) return;
    done = true;
    InstallInterfaceFonts();
    engine::ui::AtlasPages::White();
    spritegen::BuildGameSprites();
    // A language code that ParseLang does not know is shaped as English.
    engine::ui::SetGalleryShaper([](const std::string& text, const char* language) {
        return TextShaper::LangFix(text, ParseLang(language).value_or(EnumLangs::en));
    });
}

void InstallInterface() {
    static bool done = false;
    if (done) return;
    done = true;
    InstallInterfaceAssets();
    engine::ui::UiSystem::Install();
    // Static because GameDic keeps a pointer to it after this function returns.
    static UiLangWidgets widgets;
    GameDic::Widgets = &widgets;
    // Dictionary texts given to labels are shaped once, when drawn, in the chosen language.
    engine::ui::Settings::SetTextFixer([](std::string_view text) { return TextShaper::LangFix(text); });
    platform::InstallUiOverlay();
}

} // namespace app
