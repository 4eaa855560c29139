#pragma once
// The operations popup, opened by the home's start button: the story and the
// endless operations lead to their selection screens, the online ones to the
// match search, and the practice against bots starts a team battle at once.
// An operation that needs a better fighter than the equipped one is locked.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <vector>

/// One operation's button: its name, its lock, the least fighter it needs.
class GUIOperationButton : public engine::Component {
public:
    int OperationUID = 0;
    engine::Handle<engine::ui::Label> lblName, lblDescription;
    engine::Handle<engine::GameObject> icnLock;
    /// Id of the least fighter the operation takes.
    int MinFighterId = 0;
    bool Locked = false;

    /// Name, least fighter and lock from the game data and the equipped fighter.
    void Init();
};

class WidgetOperations : public MenuWidget {
public:
    engine::Handle<engine::ui::Panel> contMain;
    std::vector<engine::Handle<engine::GameObject>> effects;
    std::vector<engine::Handle<GUIOperationButton>> operationButtons;
    /// Connection lamps: red until the match channel is connected, then green.
    std::vector<engine::Handle<engine::ui::Sprite>> GreenIcons;
    engine::Color colGreen{0.35f, 0.95f, 0.4f, 1};
    engine::Color colRed{0.95f, 0.3f, 0.25f, 1};
    bool TurnGreen = false;
    /// The match-making score, shown in debug runs only.
    engine::Handle<engine::ui::Label> lblMMScore;
    static inline bool DebugMode = false;

    /// The practice match: an offline team battle on this scene with this many bots.
    int PracticeScene = 1;
    int PracticeBots = 5;

    void Awake() override;
    void Update() override;
    void SetData(const std::string& serializedData) override;

    /// The button of operation `opUID` was pressed.
    void btnOperation_Clicked(int opUID);
    void btnPractice_Clicked();
    void btnClose_Clicked();

private:
    double m_lampTime = 0;
};
