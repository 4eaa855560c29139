#pragma once
// A navigator with probe screens in every slot the tests use, built the way
// the main scene builds its menu layer, and stepped on the scene fixture.
#include "core/Cipher.h"
#include "core/CommonDB.h"
#include "core/GameDic.h"
#include "core/GameClient.h"
#include "core/VeltraAnalytics.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Overrides.h"
#include "engine/Prefs.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "tests/common/SceneFixture.h"
#include "ui/GUIManager.h"
#include "ui/MenuWidget.h"

#include <memory>
#include <string>
#include <vector>

namespace navtest {

/// A screen that records what the navigator does to it.
class ProbeScreen : public MenuWidget {
public:
    int setDataCount = 0;
    int settledCount = 0;
    std::string lastData;

    void SetData(const std::string& data) override {
        MenuWidget::SetData(data);
        ++setDataCount;
        lastData = data;
    }
    void SettledDown() override { ++settledCount; }

    bool Active() const { return gameObject()->activeSelf(); }
    /// Fully shown, nothing left to do.
    bool Shown() const { return Active() && LastStateIsShow && ShowQueue.empty(); }
};

/// The mission map answers taps, drags and Back.
class ProbeMap : public ProbeScreen, public FreeTouchMap {
public:
    int taps = 0;
    int deselects = 0;
    engine::Vector2 moved;
    void User_Taped(engine::Vector3) override { ++taps; }
    void MoveIranMap(engine::Vector2 delta) override { moved = delta; }
    void DeselectAllMissions() override { ++deselects; }
};

/// A chosen language with the two sprite formats of the top bar.
struct ScopedLang {
    GameLang lang;
    GameLang* previous = GameDic::Lang;
    explicit ScopedLang(EnumLangs code = EnumLangs::en) {
        lang.EnumLang = code;
        lang.LangAlign = IsRightToLeft(code) ? Alignment::RightToLeft : Alignment::LeftToRight;
        lang.DyTexts = {{"%rank_icon%", "Rank {0}"}, {"%pilot_av%", "Pilot {0}"}};
        GameDic::Lang = &lang;
    }
    ~ScopedLang() { GameDic::Lang = previous; }
    ScopedLang(const ScopedLang&) = delete;
    ScopedLang& operator=(const ScopedLang&) = delete;
};

inline const std::string& BuiltInDb() {
    static const std::string text = CommonDB::BuiltInText().value_or("");
    return text;
}

class NavFixture : public testing_support::SceneFixture {
protected:
    GUIManager* nav = nullptr;
    std::unique_ptr<GameClient> client;

    /// Sections and popups by id; BackSection of AirPlanes is Home, of Ammo None.
    ProbeScreen* Section(SECTION id) { return m_sections.at(static_cast<size_t>(id)); }
    ProbeScreen* Popup(POPUP id) { return m_popups.at(static_cast<size_t>(id)); }
    ProbeMap* map = nullptr;

    void SetUp() override {
        SceneFixture::SetUp();
        ASSERT_FALSE(BuiltInDb().empty());
        CommonDB::LoadInfo(BuiltInDb());
        // Tags and settings are stored enciphered in a folder of this test.
        engine::Files::SetPersistentDataPath(m_dir.path());
        engine::Overrides::Set(Cipher::kPasswordSetting, "nav-test-password");
        engine::Prefs::Reset();
        VeltraAnalytics::Reset();
        client = std::make_unique<GameClient>();
        MenuLinks::Client = [this] { return client.get(); };
        MenuLinks::CurrentTimeRough = [this] { return now; };
    }

    void TearDown() override {
        SceneFixture::TearDown();
        MenuLinks::Client = nullptr;
        MenuLinks::CurrentTimeRough = nullptr;
        MenuLinks::IsOfflineOperation = nullptr;
        MenuLinks::MoveHangarCamera = nullptr;
        MenuLinks::DisconnectRealtime = nullptr;
        MenuLinks::ReloadAds = nullptr;
        MenuLinks::ShowHangarFighter = nullptr;
        MenuLinks::SpecialPrizePoint = nullptr;
        VeltraAnalytics::Reset();
        engine::Prefs::Reset();
        engine::Overrides::Clear();
    }

    /// A navigator with probe screens; stepped past its start and the 0.5 s wake-up.
    void BuildProbes() {
        m_sections.assign(kSectionCount, nullptr);
        m_popups.assign(kPopupCount, nullptr);
        {
            engine::World::Batch batch;
            engine::GameObject* root = engine::GameObject::Create("_UIRoot");
            nav = root->AddComponent<GUIManager>();
            auto section = [&](SECTION id, SECTION back, bool isMap = false) {
                auto* go = engine::GameObject::Create(SectionName(id), root);
                ProbeScreen* s = isMap ? go->AddComponent<ProbeMap>() : go->AddComponent<ProbeScreen>();
                if (isMap) map = static_cast<ProbeMap*>(s);
                m_sections[static_cast<size_t>(id)] = s;
                nav->SectionStructs.push_back({SectionName(id), id, s, back});
            };
            section(SECTION::SplashScreen, SECTION::None);
            section(SECTION::Home, SECTION::None);
            section(SECTION::Strike, SECTION::None);
            section(SECTION::AirPlanes, SECTION::Home);
            section(SECTION::Ammo, SECTION::None);
            section(SECTION::SelectMissionEndless, SECTION::Home, true);
            section(SECTION::FreeHangarCam, SECTION::Home);
            auto popup = [&](POPUP id, POPUP back) {
                auto* go = engine::GameObject::Create(PopupName(id), root);
                auto* p = go->AddComponent<ProbeScreen>();
                m_popups[static_cast<size_t>(id)] = p;
                nav->PopupStructs.push_back({PopupName(id), id, p, back});
            };
            // Table order: Shop before RankUp before RateUs.
            popup(POPUP::Exit, POPUP::None);
            popup(POPUP::Shop, POPUP::None);
            popup(POPUP::RankUp, POPUP::None);
            popup(POPUP::RateUs, POPUP::None);
            popup(POPUP::DailyRewardPopup, POPUP::None);
            popup(POPUP::FillEnergy, POPUP::Shop);
            popup(POPUP::PauseMenu, POPUP::None);
            popup(POPUP::PrivacyPolicy, POPUP::None);
            popup(POPUP::Spinwheel, POPUP::None);
        }
        StepFrames(1);
        StepSeconds(0.6);
    }

    /// Long enough for any transition to play out.
    void Settle() { StepSeconds(1.0); }

    /// A press of the device back key in the next frame.
    void PressBack() {
        // Set inside the frame: the fixture clears last frame's presses before each one.
        for (bool down : {true, false}) {
            const int hook = engine::Loop::AddFrameStartHook([down] { engine::Input::SetButton("Pause", down); });
            StepFrames(1);
            engine::Loop::RemoveFrameStartHook(hook);
        }
    }

    int now = 100000;

private:
    testing_support::TempDir m_dir;
    std::vector<ProbeScreen*> m_sections;
    std::vector<ProbeScreen*> m_popups;
};

} // namespace navtest

#include "ui/Screens.h"

namespace navtest {

/// The menu layer as the main scene builds it, with probe screens added for
/// the ids whose screens come later.
class LayerFixture : public NavFixture {
protected:
    ProbeScreen* AddProbeSection(engine::GameObject* parent, SECTION id, SECTION back) {
        auto* s = engine::GameObject::Create(SectionName(id), parent)->AddComponent<ProbeScreen>();
        nav->SectionStructs.push_back({SectionName(id), id, s, back});
        return s;
    }
    ProbeScreen* AddProbePopup(engine::GameObject* parent, POPUP id, POPUP back = POPUP::None) {
        auto* p = engine::GameObject::Create(PopupName(id), parent)->AddComponent<ProbeScreen>();
        nav->PopupStructs.push_back({PopupName(id), id, p, back});
        return p;
    }

    /// Builds the layer; `extra` adds probes before anything wakes.
    template <typename F> void BuildLayer(F extra) {
        {
            engine::World::Batch batch;
            nav = ui::BuildMenuLayer(nullptr);
            extra(nav->gameObject());
        }
        StepFrames(1);
        StepSeconds(0.6);
    }
    void BuildLayer() {
        BuildLayer([](engine::GameObject*) {});
    }
};

} // namespace navtest
