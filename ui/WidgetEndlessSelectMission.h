#pragma once
// The endless map (section SelectMissionEndless): one icon per endless mission
// on a map picture and the same missions as a list. An icon is yellow once the
// player's trophies reach its score (or it was unlocked sooner), red before;
// selecting one opens its info popup, with a frame round the icon.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Fwd.h"
#include "ui/GUIManager.h"
#include "ui/MenuWidget.h"

#include <vector>

/// A mission's icon on the map; its position is its place on the map.
class GUIMissionIcon : public engine::Component {
public:
    int MissionNo = 1;
    engine::Handle<engine::GameObject> Effect;
    engine::Handle<engine::ui::Sprite> sprDot;
    bool EnoughScore = false;
    bool IsSelected = false;

    /// The dot's colour and EnoughScore from the profile.
    void Init();
    void SetSelected(bool selected);
    /// Where the icon sits on the map, in map units from its bottom-left corner.
    engine::Vector2 MapPosition() const;
};

/// A mission's line in the list.
class GUIMissionButton : public engine::Component {
public:
    int MissionNo = 0;
    engine::Handle<engine::ui::Label> lblName;
    engine::Handle<engine::GameObject> icnLock;
    engine::Handle<engine::GameObject> icnUnlock;

    void Refresh();
};

/// The frame round the selected icon: it closes in and turns as the info popup shows.
class GUIMissionIndicator : public engine::Component {
public:
    float FramWidth = 100, FramHeight = 100;
    float InsideSize = 2, OutsideSize = 5;
    /// Degrees per second.
    float InsideRot = 2, OutsideRot = 2;
    float IndicFar = 150, IndicMarginW = 64, IndicMarginH = 64, Rotation = 60;
    /// How far the frame has closed in, 0..1.
    float Percent = 0;
    engine::Handle<engine::ui::Widget> Inside;
    engine::Handle<engine::ui::Widget> Outside;

    void Update() override;
    /// Puts the frame on the map at `mapPos`.
    void PlaceAt(engine::Vector2 mapPos);

private:
    float m_insideAngle = 0, m_outsideAngle = 0;
};

class WidgetEndlessSelectMission : public MenuWidget, public FreeTouchMap {
public:
    std::vector<engine::Handle<GUIMissionIcon>> MissionIcons;
    std::vector<engine::Handle<GUIMissionButton>> MissionButtons;
    engine::Handle<GUIMissionIndicator> MissionIndicator;
    engine::Handle<engine::ui::Label> lblWaveNo;
    /// The map picture the icons sit on.
    engine::Handle<engine::ui::Widget> Map;
    engine::Handle<engine::ui::Panel> contMain;
    /// Selections made (the selection sound plays for each).
    int SelectSounds = 0;

    void Update() override;
    void Hide() override;
    void SetData(const std::string& serializedData) override;
    void UpdateGUIInfo() override;
    void SettledDown() override;

    void User_Taped(engine::Vector3 screenPos) override;
    void MoveIranMap(engine::Vector2 exactDelta) override;
    void DeselectAllMissions() override;

    /// A list button or an icon: selects that mission's icon alone.
    void btnMission_Clicked(int missionNo);
    /// Selects the icon (opening the info popup).
    void Select(GUIMissionIcon* icon);
    GUIMissionIcon* Icon(int missionNo);
    /// The glows of the icons: on for the playable ones, or all off.
    void ShowGlows(bool on);
};
