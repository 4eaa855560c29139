#pragma once
// The rating request (popup RateUs): rate now opens the store's rating page,
// later asks again some starts on.
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <functional>

class WidgetRateUs : public MenuWidget {
public:
    /// Opens the store's rating page (`AndroidPlugin.RateUs`; the game connects it).
    static inline std::function<void()> OpenRating;

    engine::Handle<engine::ui::Panel> contMain;
    engine::Handle<engine::ui::Label> lblText;

    void Update() override;
    void SetData(const std::string& serializedData) override;

    void btnRate_Clicked();
    void btnLater_Clicked();
};
