#include "flow/TutorialMissions.h"

#include "combat/AIAirForce.h"
#include "combat/FxRandom.h"
#include "combat/InputControls.h"
#include "combat/Player.h"
#include "combat/PlayerWeapons.h"
#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/GameDic.h"
#include "core/TextShaper.h"
#include "core/VeltraAnalytics.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "flow/MissionManager.h"

#include <cmath>
#include <string>

namespace {

/// A script line of the dictionary; the key itself where the dictionary has none, so a step never shows nothing.
std::string Line(const char* key) {
    std::string text = GameDic::missionScript(key);
    return text.empty() ? std::string(key) : text;
}

void Message(const char* key) {
    if (engine::Trace::On("tutorial")) engine::Trace::Print("tutorial", std::string("message ") + key);
    if (Missions::View.ShowMessage) Missions::View.ShowMessage(Line(key));
}

void Objective(const char* key) {
    if (engine::Trace::On("tutorial")) engine::Trace::Print("tutorial", std::string("objective ") + key);
    if (Missions::View.ShowObjective) Missions::View.ShowObjective(Line(key));
}

void Hand(bool shown) {
    if (Missions::View.ShowHand) Missions::View.ShowHand(shown);
}

void MissileHints(bool shown) {
    if (Missions::View.ShowMissileHints) Missions::View.ShowMissileHints(shown);
}

Player* ThePlayer() { return MissionManager::Me ? MissionManager::Me->ThePlayer.Get() : nullptr; }

} // namespace

InstrumentProps Missions::TutorialEnemyProps() {
    return InstrumentProps(0, 100, 0, 0, 0, 10, 10, false, false, false, false, 2, 5, 30, 2, 30, 60, 150, 100);
}

int Missions::PracticeMissile(int missileSlot) {
    if (missileSlot >= 0) return missileSlot;
    for (const CommonDB::AmmoData& row : CommonDB::Ammos)
        if (row.SlotNo == 2) return row.UID;
    return -1;
}

void Missions::OnDestroy() {
    StopCareerScripts();
    if (Me == this) Me = nullptr;
}

bool Missions::StartCareer(int missionNo) {
    StopCareerScripts();
    if (missionNo != kTutorialMission) {
        engine::Log::Error("No career script Career" + std::to_string(missionNo - kTutorialMission));
        return false;
    }
    Step = 0;
    m_script = StartCoroutine(Tutorial());
    return true;
}

void Missions::StopCareerScripts() {
    if (m_script) engine::Routines::Stop(m_script);
    m_script = 0;
}

bool Missions::IsRunning() const { return m_script && engine::Routines::IsRunning(m_script); }

void Missions::Enter(int step) {
    Step = step;
    if (engine::Trace::On("tutorial")) engine::Trace::Print("tutorial", "step " + std::to_string(step));
}

engine::Routine Missions::Tutorial() {
    using engine::WaitForSeconds;
    MissionManager* mm = MissionManager::Me;
    if (!mm) co_return;

    // The set-up gives the far camera its "Start" right after the script's first step.
    Enter(1);
    // Set before anything can go wrong: a player who leaves early is not sent here again.
    VeltraAnalytics::SetTag("tut_finished", 1);
    {
        auto self = std::make_shared<OnlinePlayer>();
        if (const GameClient* profile = MissionManager::Profile ? MissionManager::Profile() : nullptr)
            self->sharedData = SharedPlayerData::FromProfile(*profile);
        // A new pilot owns no missiles; the lesson lends a few for this flight only.
        const int missile = PracticeMissile(self->sharedData.slot3);
        if (missile >= 0 && PlayerWeapons::StockOf(missile) == 0) {
            self->sharedData.slot3 = missile;
            PlayerWeapons::Lent = {missile, kPracticeMissiles};
        }
        mm->SpawnPlayer(self, false);
    }

    Enter(2);
    {
        auto ready = engine::WaitUntil([] {
            Player* p = ThePlayer();
            return p && p->MyPilot && p->MyPilot->IsReady;
        });
        co_await ready;
    }
    co_await WaitForSeconds(0.5f);

    Enter(3);
    Message("%tut_1%");
    co_await WaitForSeconds(0.1f);

    Enter(4);
    Message("%tut_2%");
    Objective("%tut_obj_1%");
    co_await WaitForSeconds(0.1f);

    Enter(5);
    Hand(true);
    Rolled = Pitched = false;
    {
        // The two axes may be moved one after the other, in either order.
        auto steered = engine::WaitUntil([this] {
            if (std::fabs(InputControls::RollAmount) > kStickMoved) Rolled = true;
            if (std::fabs(InputControls::PitchAmount) > kStickMoved) Pitched = true;
            return Rolled && Pitched;
        });
        co_await steered;
    }
    Hand(false);
    co_await WaitForSeconds(1.0f);

    Enter(6);
    Message("%tut_3%");
    co_await WaitForSeconds(0.1f);

    Enter(7);
    Message("%tut_4%");
    co_await WaitForSeconds(0.1f);

    Enter(8);
    Message("%tut_5%");
    Objective("%tut_obj_2%");
    {
        engine::Vector3 at;
        if (Player* p = ThePlayer()) at = p->transform()->position() + p->transform()->forward() * kEnemyAhead;
        // Shaped for the screen, as every pilot's name is.
        const std::string name =
            CommonDB::Fighters.empty() ? std::string("Fighter") : TextShaper::LangFix(CommonDB::Fighters[0].Name);
        const std::string id = "AIS" + std::to_string(combat::SimRandom().Range(111111, 999998));
        Enemy = mm->SpawnAIAirForce(MakePilot(name, id, 1, PILOT::AI, AI_MODE::None), at, TutorialEnemyProps());
    }
    {
        // An enemy shot down before the lock was held has nothing left to lock: the lesson goes on.
        auto locked = engine::WaitUntil([this] {
            AIAirForce* e = Enemy.Get();
            return !e || e->IsDead || e->LockTimePassed >= kLockHeld;
        });
        co_await locked;
        if (engine::Trace::On("tutorial")) {
            const AIAirForce* e = Enemy.Get();
            engine::Trace::Print("tutorial", e && !e->IsDead ? "enemy locked" : "enemy down before the lock");
        }
    }
    co_await WaitForSeconds(0.1f);

    Enter(9);
    Message("%tut_6%");
    Objective("%tut_obj_3%");
    MissileHints(true);
    {
        auto dead = engine::WaitUntil([this] {
            AIAirForce* e = Enemy.Get();
            return !e || e->IsDead;
        });
        co_await dead;
    }
    MissileHints(false);
    co_await WaitForSeconds(6.0f);

    Enter(10);
    Message("%tut_7%");
    Objective("%tut_obj_4%");
    co_await WaitForSeconds(0.1f);

    Enter(11);
    if (View.OpenNameChange) View.OpenNameChange();
    Message("%tut_8%");
    co_await WaitForSeconds(0.5f);

    Enter(12);
    // The end stops every career script: this one lets go of itself first.
    m_script = 0;
    mm->EndMission(END_REASON::Victory, END_CAM::FarCamera, 0);
}
