#include "app/game/Interface.h"

#include "engine/Log.h"
#include "engine/ui/Atlas.h"
#include "engine/ui/UiSystem.h"
#include "platform/glui/UiRenderer.h"
#include "platform/text/FreeTypeFace.h"
#include "tools/spritegen/SpriteGen.h"

namespace app {

void InstallInterfaceAssets() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::InstallGameFonts();
    engine::ui::AtlasPages::White();
    spritegen::BuildGameSprites();
}

void InstallInterface() {
    static bool done = false;
    if (done) return;
    done = true;
    InstallInterfaceAssets();
    engine::ui::UiSystem::Install();
    platform::InstallUiOverlay();
}

} // namespace app
