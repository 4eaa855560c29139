// The home screen and the shop's popups as the player sees them, through the
// real interface renderer offscreen, at 16:9 and 4:3, in English and Persian.
// The pictures are kept in the build tree (test-output/shop) to look at; the
// test checks that every text of a screen lies inside its popup's box and on
// the screen, so a text that grows out of its place shows as a failure too.
#include "app/game/UiLangWidgets.h"
#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/GameDic.h"
#include "core/GameLangTypes.h"
#include "core/TextShaper.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Overrides.h"
#include "engine/Prefs.h"
#include "engine/World.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localisation.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Settings.h"
#include "engine/ui/UiSystem.h"
#include "net/PacketManager.h"
#include "platform/glui/OffscreenGl.h"
#include "platform/glui/UiRenderer.h"
#include "tests/ui/UiFixture.h"
#include "ui/GUIManager.h"
#include "ui/Screens.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each picture is made by building the whole menu in one language, opening a popup, measuring its
// labels and drawing the same layout into an offscreen context that is saved as a PNG. The fixture
// supplies a player, a fixed clock and the text tables, and hands them to the interface through
// static hooks. Those hooks, the current section and the current popup are shared by the process,
// so they are cleared after use. Both the client's reward time and the clock hooks use this one
// moment, so the pictures do not depend on the day they are taken.
constexpr int kNow = 1'000'000'000;

std::string OutputDir() {
    // The error code overloads keep file system failures from throwing. If the link cannot be
    // read, bin is empty and the folder is taken relative to the working directory.
    std::error_code ec;
    std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    // A variable that is set but empty is ignored. With bin as /b/bin the result is
    // /b/test-output/shop.
    if (const char* env = std::getenv("AIRFIGHT_BIN_DIR"); env && *env) bin = env;
    std::filesystem::path dir = (bin / ".." / "test-output" / "shop").lexically_normal();
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

// One picture to take: what to open, and the area its texts may use.
struct Shot {
    const char* name;
    POPUP popup; ///< None: the home screen alone
    const char* data;
    const char* box; ///< the popup's box, whose texts must stay inside it
};

// The names become part of the file names, so each must be unique. A null box makes the whole
// screen the limit and has every label checked.
const Shot kShots[] = {
    {"home", POPUP::None, "", nullptr},
    {"shop-gold", POPUP::Shop, "Gold", "Popups/Shop/Main/Box"},
    {"shop-money", POPUP::Shop, "Money", "Popups/Shop/Main/Box"},
    {"daily-reward", POPUP::DailyRewardPopup, "", "Popups/DailyReward/Main/Box"},
    {"gift-announcement", POPUP::GiftCodePopup, "", "Popups/GiftCodePopup/Main/Box"},
    {"gift-code", POPUP::GiftCode, "", "Popups/GiftCode/Main/Box"},
    {"invite-code", POPUP::InviteCode, "", "Popups/InviteCode/Main/Box"},
    {"change-name", POPUP::ChangeName, "", "Popups/ChangeName/Main/Box"},
};

class ShopPictures : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Text sizes come from the fonts, so without them the measurements would mean nothing. A
        // failure here keeps the test body from running.
        ASSERT_TRUE(LoadFonts()) << "the game's fonts are missing";
        LoadAssets();
        engine::Files::SetPersistentDataPath(m_dir.path());
        engine::Prefs::Reset();
        engine::Overrides::SetDefault("ServerManager.CipherPassword", "picture-test-password");
        engine::ui::Settings::SetTextFixer([](std::string_view text) { return TextShaper::LangFix(text); });
        GameDic::Widgets = &m_widgets;
        // These tables are static and outlast a test, so they are loaded only once here. They come
        // before the default client is rebuilt and a new client is made.
        if (CommonDB::DefaultUserRow.empty()) CommonDB::LoadInfo(*CommonDB::BuiltInText());
        GameClient::RebuildDefaultClient();
        GameClient::SetMainNo(4711);
        client = std::make_unique<GameClient>(false);
        client->gold = 60;
        client->money = 12500;
        // One second before the clock's now, so the daily reward is already due.
        client->reward_finish = kNow - 1;
        PacketManager::Client = [this] { return client.get(); };
        PacketManager::Now = [] { return kNow; };
        MenuLinks::Client = [this] { return client.get(); };
        MenuLinks::CurrentTimeRough = [] { return kNow; };
    }
    void TearDown() override {
        // The interface objects go first, while the client and the hooks they may use still exist.
        engine::World::Clear();
        PacketManager::Clear();
        // These hooks capture the fixture, so they must be gone before it is destroyed.
        PacketManager::Client = nullptr;
        PacketManager::Now = nullptr;
        MenuLinks::Client = nullptr;
        MenuLinks::CurrentTimeRough = nullptr;
        GUIManager::CurrentSection = SECTION::None;
        GUIManager::CurrentPopup = POPUP::None;
        GameDic::Widgets = nullptr;
        engine::ui::Settings::SetTextFixer(nullptr);
        engine::Overrides::Clear();
        engine::Prefs::Reset();
        UiFixture::TearDown();
    }

    /// The menu layer in the language of `store`, on the home screen.
    void Build(const char* store, const char* name) {
        // The store decides the language: the test expects English with GooglePlay and Persian
        // with CafeBazaar. It is set before the dictionary is created and initialised below.
        engine::Overrides::Set("GameDic.EnumStoreSet", store);
        client->name = name;
        {
            engine::World::Batch batch;
            ui::BuildMenuLayer(nullptr);
            engine::GameObject::Create("Queue")->AddComponent<PacketManager>();
        }
        auto* dic = engine::GameObject::Create("GameDic")->AddComponent<GameDic>();
        dic->LoadBuiltIn();
        dic->Init();
        GameDic::Lang->Init(true); // the built-in dictionary, applied to the screens as the boot applies it
        CommonDB::LoadInfo(*CommonDB::BuiltInText()); // its texts in this language
        StepFrames(1);
        // Time passes here and after going home, so that the screen can settle before the first
        // picture.
        StepSeconds(0.6);
        GUIManager::GoToSection(SECTION::Home, "");
        StepSeconds(1.5);
    }

    /// Texts of the shown screen that leave `box` (or the screen), with their paths.
    static std::string Escapes(const char* boxPath, int width, int height) {
        // Rectangles are only valid for the size last laid out, so the layout is made for the
        // picture's size first.
        engine::ui::UiSystem::LayoutAll(width, height);
        // A null path and a path that finds nothing both leave box null, and then the screen is
        // the limit.
        engine::ui::Widget* box = boxPath ? engine::ui::UiSystem::FindByPath(boxPath) : nullptr;
        const engine::ui::Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
        const engine::ui::Rect outer = box ? box->screenRect() : screen;
        std::string out;
        std::vector<engine::ui::Label*> labels;
        if (box) labels = box->gameObject()->GetComponentsInChildren<engine::ui::Label>();
        else labels = engine::ui::AllLabels();
        for (engine::ui::Label* l : labels) {
            // Hidden and empty labels draw nothing, so their place does not matter.
            if (!l->gameObject()->activeInHierarchy() || l->text.empty()) continue;
            const engine::ui::Rect r = l->screenRect();
            engine::ui::Rect limit = outer;
            // A list shows what is scrolled into it; what lies wholly outside is clipped away.
            if (auto* list = l->gameObject()->GetComponentInParent<engine::ui::ScrollView>()) {
                // Inside a list the list's own rectangle replaces the popup's box. A text that
                // lies partly outside it is still reported.
                limit = list->screenRect();
                if (!limit.Overlaps(r)) continue;
            }
            // One unit of tolerance on each side absorbs rounding: with a right edge at 800, a
            // text ending at 800.9 passes and one ending at 801.5 is reported.
            const bool inside = r.xMin() >= limit.xMin() - 1 && r.xMax() <= limit.xMax() + 1 &&
                                r.yMin() >= limit.yMin() - 1 && r.yMax() <= limit.yMax() + 1;
            if (!inside) out += l->Path() + "\n";
        }
        return out;
    }

    std::unique_ptr<GameClient> client;

private:
    testing_support::TempDir m_dir;
    app::UiLangWidgets m_widgets;
};

// Two sizes, two languages and eight shots give 32 pictures, named like shop-gold-en-16x9.png.
TEST_F(ShopPictures, EachScreenInBothLanguagesAndBothShapes) {
    struct Size {
        const char* name;
        int w, h;
    };
    const Size sizes[] = {{"16x9", 1280, 720}, {"4x3", 1024, 768}};
    struct Lang {
        const char* code;
        const char* store;
        const char* name;
    };
    const Lang langs[] = {{"en", "GooglePlay", "Maverick"}, {"fa", "CafeBazaar", "علی رضا"}};
    const std::string dir = OutputDir();
    for (const Size& size : sizes) {
        std::string error;
        auto gl = platform::OffscreenGl::Create(size.w, size.h, &error);
        // The check runs before anything is built, so a machine without such a context skips the
        // text measurements as well as the pictures.
        if (!gl) GTEST_SKIP() << "no offscreen GLES3 context on this machine (" << error << "); no pictures taken";
        platform::UiRenderer renderer;
        ASSERT_TRUE(renderer.Init(&error)) << error;
        for (const Lang& lang : langs) {
            Build(lang.store, lang.name);
            // A wrong language would put misleading names on the pictures that follow, so the test
            // stops here.
            ASSERT_EQ(LangName(GameDic::Lang->EnumLang), std::string(lang.code));
            for (const Shot& shot : kShots) {
                SCOPED_TRACE(std::string(shot.name) + " " + lang.code + " " + size.name);
                // The daily reward is due again for each picture of it.
                client->reward_finish = kNow - 1;
                if (shot.popup != POPUP::None) GUIManager::ShowPopupMessage(shot.popup, shot.data);
                // The popup gets a second to finish opening, since a box still in motion would be
                // measured in the wrong place.
                StepSeconds(1.0);
                engine::Screen::width = size.w;
                engine::Screen::height = size.h;
                // This does not stop the test, so the picture of a failing screen is still written
                // and can be looked at.
                EXPECT_EQ(Escapes(shot.box, size.w, size.h), "");
                engine::ui::DrawList list;
                engine::ui::UiSystem::BuildDrawList(list, size.w, size.h);
                gl->Clear(0.08f, 0.1f, 0.14f);
                renderer.Draw(list, size.w, size.h);
                std::vector<uint8_t> px = gl->ReadPixels();
                const std::string path =
                    dir + "/" + shot.name + "-" + lang.code + "-" + size.name + ".png";
                ASSERT_TRUE(platform::WritePng(path, size.w, size.h, px.data())) << path;
                // Each popup is closed again and given time to leave, so the next shot starts from
                // the home screen.
                if (shot.popup != POPUP::None) GUIManager::GoBacK();
                StepSeconds(1.0);
            }
            // The next language builds the menu anew, so the old objects and the static record of
            // what is open must both go first.
            engine::World::Clear();
            GUIManager::CurrentSection = SECTION::None;
            GUIManager::CurrentPopup = POPUP::None;
        }
        // The renderer lets go of its resources while the context of this size still exists.
        renderer.Shutdown();
    }
}

} // namespace
