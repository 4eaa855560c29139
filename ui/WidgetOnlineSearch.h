#pragma once
// The match search popup of the online operations. Opened with the operation
// number as its data ("2" team battle, "3" deathmatch, "4" naval battle), it
// asks the realtime channel for a match and shows the search: planes light up
// one a second while the server gathers the participants; once a match is
// formed it switches to its "connecting" look until the match starts, and the
// channel then closes it and loads the scene. Cancel, or a search that finds
// nothing within `SearchTimeout`, closes the link and the popup.
#include "engine/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <functional>
#include <string>
#include <vector>

class WidgetOnlineSearch : public MenuWidget {
public:
    static inline WidgetOnlineSearch* Me = nullptr;
    /// What the popup asks of the realtime channel; unset hooks do nothing (bare screens in tests).
    struct Links {
        /// Opens the link (when it is not open yet) and queues a match request for the operation.
        static inline std::function<void(int operation)> StartSearch;
        /// The player gave up: the link closes.
        static inline std::function<void()> CancelSearch;
    };

    /// Its alpha follows ShowPercent.
    engine::Handle<engine::ui::Panel> contMain;
    /// The "connecting" group, shown once a match is formed.
    engine::Handle<engine::GameObject> objConnecting;
    /// The spinner, turning while the search runs.
    engine::Handle<engine::GameObject> objWaiting;
    /// Lit one after another, one a second.
    std::vector<engine::Handle<engine::ui::Sprite>> Planes;
    engine::Color colActive{1.0f, 0.84f, 0.35f, 1};
    engine::Color colDeactive{0.35f, 0.4f, 0.5f, 0.6f};
    int planeIdx = 0;
    /// Seconds (unscaled) after which a search that formed no match gives up (setting
    /// "WidgetOnlineSearch.SearchTimeout"); longer than the longest wait the match server takes.
    float SearchTimeout = 40;
    /// Shows the seconds left of the search.
    engine::Handle<engine::ui::Label> lblTimeLeft;

    void Awake() override;
    void OnDestroy() override;
    void SetData(const std::string& serializedData) override;
    void Update() override;

    /// true: the connecting group shows and the spinner stops (a match was formed).
    static void SetConnecting(bool connecting);
    static bool Connecting() { return s_connecting; }
    /// The operation of the running search (-1 before the first).
    int Operation() const { return m_operation; }

    void btnCancel_Clicked();

private:
    void LightPlanes();
    static inline bool s_connecting = false;
    int m_operation = -1;
    double m_searchStart = 0;
    double m_nextPlane = 0;
};
