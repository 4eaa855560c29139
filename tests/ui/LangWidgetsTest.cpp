// The localisation applied through the toolkit: fonts, static texts, sprite
// names and pictures on every widget in memory, inactive ones included; the
// texts it sets are fixed once for right-to-left languages, when drawn.
#include "app/game/UiLangWidgets.h"
#include "core/GameLang.h"
#include "core/TextShaper.h"
#include "engine/ui/Localisation.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureWidget.h"
#include "tests/ui/UiFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace {

class LangWidgetsTest : public testing_support::UiFixture {
protected:
    void TearDown() override {
        Settings::SetTextFixer(nullptr);
        Textures::Clear();
        UiFixture::TearDown();
    }
};

TEST_F(LangWidgetsTest, GameLangAppliesFontsTextsSpritesAndPicturesToInactiveWidgetsToo) {
    UiRoot* root = MakeRoot();
    GameObject* popup = GameObject::Create("Shop Popup", root->gameObject());
    popup->SetActive(false);
    Label* title = Add<Label>(popup, "Title");
    title->text = "%shop_title%";
    title->font = "DefaultBold";
    Label* plain = Add<Label>(root->gameObject(), "Plain");
    plain->text = "1,234";
    Sprite* flag = Add<Sprite>(popup, "Flag");
    flag->spriteName = "flag en";
    TextureWidget* map = Add<TextureWidget>(root->gameObject(), "Map");
    map->texture = Textures::Create("map en", 4, 4);
    Textures::Create("map jp", 4, 4);
    StepFrames(1);

    GameLang jp;
    jp.EnumLang = EnumLangs::jp;
    jp.Fonts = {{"Default", "CJK"}, {"DefaultBold", "CJKBold"}};
    jp.StTexts = {{"%shop_title%", "ショップ\\n特売"}};
    jp.SpNames = {{"flag en", "flag jp"}};
    jp.Textures = {{"map en", "map jp"}};
    app::UiLangWidgets widgets;
    jp.Apply(widgets);

    EXPECT_EQ(title->font, "CJKBold");
    EXPECT_EQ(title->text, "ショップ\n特売");
    EXPECT_TRUE(title->fixText);
    EXPECT_EQ(plain->font, "CJK");
    EXPECT_EQ(plain->text, "1,234"); // not a key: left alone
    EXPECT_FALSE(plain->fixText);
    EXPECT_EQ(flag->spriteName, "flag jp");
    EXPECT_EQ(map->texture->name, "map jp");

    widgets.SetObjectActive("Shop Popup", true);
    EXPECT_TRUE(popup->activeSelf());
}

TEST_F(LangWidgetsTest, RightToLeftTextsAreShapedOnceWhenDrawn) {
    Settings::SetTextFixer([](std::string_view t) { return TextShaper::LangFix(t, EnumLangs::fa); });
    UiRoot* root = MakeRoot();
    Label* l = Add<Label>(root->gameObject(), "Ready");
    l->text = "%ready%";
    l->font = "Default";
    StepFrames(1);
    GameLang fa;
    fa.EnumLang = EnumLangs::fa;
    fa.StTexts = {{"%ready%", "\u0622\u0645\u0627\u062F\u0647"}}; // "ready"
    app::UiLangWidgets widgets;
    fa.Apply(widgets);
    StepFrames(1);
    // The label keeps the logical text and draws its shaped, visual form.
    EXPECT_EQ(l->text, "\u0622\u0645\u0627\u062F\u0647");
    EXPECT_EQ(l->shownText(), TextShaper::LangFix(l->text, EnumLangs::fa));
    EXPECT_NE(l->shownText(), l->text);
    // Texts the game sets itself (already fixed, such as names) are not fixed again.
    Label* name = Add<Label>(root->gameObject(), "Name");
    name->text = TextShaper::LangFix("\u0646\u0627\u0635\u0631", EnumLangs::fa);
    StepFrames(1);
    EXPECT_EQ(name->shownText(), name->text);
}

} // namespace
