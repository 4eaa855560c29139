#pragma once
// The pause menu's ammunition purchase (popup Pause_BuyAmmo): five lines, the
// three equipped weapon slots, the support fighter and the repair kit. Each line
// takes 0 to 40 packs in steps of 2; the total is paid in gold, and a total the
// player cannot pay buys nothing and sends the player to the gold shop.
#include "engine/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <array>
#include <functional>

class WidgetPauseAmmo : public MenuWidget {
public:
    static constexpr int kLines = 5;
    static constexpr int kMaxPacks = 40;
    /// The ammunition of the player's three weapon slots (`Player.Slot1UID` ...); negative for an empty slot.
    static inline std::function<std::array<int, 3>()> SlotUIDs;

    engine::Handle<engine::ui::Panel> contMain;
    std::array<engine::Handle<engine::ui::Label>, kLines> lblAmount;
    std::array<engine::Handle<engine::ui::Label>, kLines> lblCost;
    std::array<engine::Handle<engine::ui::Sprite>, kLines> icons;
    engine::Handle<engine::ui::Label> lblTotal, lblGold;
    engine::Color EnoughColor{1, 0.85f, 0.3f, 1};
    engine::Color NotEnoughColor{0.95f, 0.3f, 0.25f, 1};

    void Update() override;
    void SetData(const std::string& serializedData) override;

    /// The slider of line `line` at `value` (0..1): packs 2 × round(value × 20); only while fighting.
    void SetSlider(int line, float value);
    /// Two packs more or fewer on a line (the buttons beside it).
    void StepLine(int line, int direction);
    void Reset();
    void btnBuy_Clicked();
    void btnBuyGold_Clicked();

    int Packs(int line) const { return m_packs[static_cast<size_t>(line)]; }
    /// The ammunition id of a line; negative for an empty slot.
    int AmmoId(int line) const { return m_ids[static_cast<size_t>(line)]; }
    int TotalBuyGold() const;

private:
    void Evaluate();
    std::array<int, kLines> m_packs{};
    std::array<int, kLines> m_ids{-1, -1, -1, 15, 16};
};
