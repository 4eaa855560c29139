/*
 * Shows the operations with their locks and connection lamps and sends a press on to the right
 * screen. SetData refreshes the buttons from the game data and the equipped fighter and asks for
 * the realtime connection, which Update then polls to turn the lamps green. A press checks the
 * lock again and leaves this popup before the next screen opens. s_practiceBots outlives the
 * popup, so a later online choice knows which bots to clear.
 */
#include "ui/WidgetOperations.h"

#include "core/BotRecords.h"
#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/RunOptions.h"
#include "engine/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "net/PacketManager.h"
#include "ui/GUIManager.h"
#include "ui/MissionEnergy.h"
#include "ui/screens/ScreenKit.h"

#include <cmath>
#include <string>

namespace {

// Null for a number outside the table. The pointer leads into the vector, so use it at once and do
// not keep it.
const CommonDB::OperationData* Operation(int uid) {
    if (uid < 0 || uid >= static_cast<int>(CommonDB::Operations.size())) return nullptr;
    return &CommonDB::Operations[static_cast<size_t>(uid)];
}

// Fighter ids are table positions, while No is what the lock compares. An id outside the table
// counts as number 0.
int FighterNo(int fighterId) {
    if (fighterId < 0 || fighterId >= static_cast<int>(CommonDB::Fighters.size())) return 0;
    return CommonDB::Fighters[static_cast<size_t>(fighterId)].No;
}

// Practice bots this popup switched on; matches from the network take over again once
// the player picks an online operation. Bots from the command line stay.
bool s_practiceBots = false;

} // namespace

void GUIOperationButton::Init() {
    const CommonDB::OperationData* op = Operation(OperationUID);
    for (auto* h : {&lblName, &lblDescription})
        if (engine::ui::Label* l = h->Get()) ui::kit::Wrapping(l);
    if (engine::ui::Label* l = lblName.Get()) l->text = op ? op->Name : std::string();
    if (engine::ui::Label* l = lblDescription.Get()) l->text = op ? op->Description : std::string();
    MinFighterId = 0;
    if (op) {
        // The data holds a fighter number, the button needs an id. If either step gives a negative
        // result, fighter 0 becomes the least one.
        const int validNo = CommonDB::ValidFighterNo(op->MinFighterNo.Val());
        const int id = validNo < 0 ? -1 : CommonDB::FighterNo2ID(validNo);
        MinFighterId = id < 0 ? 0 : id;
    }
    GameClient* client = MenuLinks::Profile();
    const int equipped = client ? client->fighter_id.Val() : 0;
    // Compares numbers, not ids, since table order need not follow them. Number 3 against a
    // required 5 locks; 5 against 5 does not.
    Locked = FighterNo(equipped) < FighterNo(MinFighterId);
    if (icnLock) icnLock->SetActive(Locked);
}

void WidgetOperations::Awake() {
    for (auto& e : effects)
        if (e) e->SetActive(false);
    if (lblMMScore) lblMMScore->gameObject()->SetActive(DebugMode);
}

void WidgetOperations::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    for (auto& e : effects)
        if (e) e->SetActive(true);
    for (auto& b : operationButtons)
        if (b) b->Init();
    for (auto& lamp : GreenIcons)
        if (lamp) lamp->color = colRed;
    // Starts over on every opening, even if the link is already up; the next Update then turns the
    // lamps green again.
    TurnGreen = false;
    GameClient* client = MenuLinks::Profile();
    if (lblMMScore)
        lblMMScore->text = engine::Format("MM {0}", {engine::Arg(client ? client->mm_score.Val() : 0)});
    if (MenuLinks::ConnectRealtime) MenuLinks::ConnectRealtime();
}

void WidgetOperations::Update() {
    MenuWidget::Update();
    if (contMain) contMain->alpha = ShowPercent;
    // Asked until the first yes. After that the lamps stay green until SetData resets them.
    if (!TurnGreen && MenuLinks::RealtimeConnected && MenuLinks::RealtimeConnected()) {
        TurnGreen = true;
        m_lampTime = engine::Time::unscaledTime;
        for (auto& lamp : GreenIcons)
            if (lamp) lamp->color = colGreen;
    }
    // Green lamps pulse one after another; red ones stand still.
    if (TurnGreen) {
        const float t = static_cast<float>(engine::Time::unscaledTime - m_lampTime);
        // The alpha swings between 0.2 and 1.0. Each lamp trails the one before by one radian, a
        // quarter of a second at 4 radians a second, which makes the wave run along the row.
        for (size_t i = 0; i < GreenIcons.size(); ++i)
            if (engine::ui::Sprite* lamp = GreenIcons[i].Get())
                lamp->alpha = 0.6f + 0.4f * std::sin(t * 4.0f - static_cast<float>(i));
    }
}

void WidgetOperations::btnOperation_Clicked(int opUID) {
    for (auto& h : operationButtons) {
        GUIOperationButton* b = h.Get();
        if (!b || b->OperationUID != opUID) continue;
        // The lock is worked out afresh, because the equipped fighter may have changed since the
        // popup opened.
        b->Init();
        if (b->Locked) {
            GUIManager::ShowPopupMessage(POPUP::FighterNeeded, std::to_string(b->MinFighterId));
            return;
        }
    }
    const CommonDB::OperationData* op = Operation(opUID);
    // An operation that is neither online nor numbered 0 or 1 falls through, and the popup stays
    // open.
    if (op && op->isOnline) {
        // Asked before anything changes: a refusal leaves the popup open and the bots as they
        // were.
        if (!MissionEnergy::Require()) return;
        if (s_practiceBots) {
            BotRecords::Clear();
            s_practiceBots = false;
        }
        // Going back comes first, so that it acts on this popup and not on the one opened next.
        GUIManager::GoBacK();
        GUIManager::ShowPopupMessage(POPUP::OnlineSearch, std::to_string(opUID));
    } else if (opUID == 1) {
        GUIManager::GoBacK();
        GUIManager::GoToSection(SECTION::SelectMissionEndless, "");
    } else if (opUID == 0) {
        GUIManager::GoBacK();
        GUIManager::GoToSection(SECTION::SelectMissionCareer, "");
    }
}

void WidgetOperations::btnPractice_Clicked() {
    if (!MissionEnergy::StartMission()) return;
    // Bots that are already active are kept and the flag is left alone, so bots from the command
    // line are never marked as this popup's own.
    if (!BotRecords::Active()) {
        BotRecords::UseBots(PracticeBots, engine::RunOptions::seed);
        s_practiceBots = true;
    }
    GUIManager::GoBacK();
    // With scene 1 this gives "2#1", which the load screen reads as a team battle.
    GUIManager::GoToSection(SECTION::LoadScene, engine::Format("2#{0}", {engine::Arg(PracticeScene)}));
}

void WidgetOperations::btnClose_Clicked() {
    GUIManager::GoBacK();
}
