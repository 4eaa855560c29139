#pragma once
// The affordability and stock colours of the menus: a price the player can
// pay, one that is out of reach, and how full an ammunition stock is.
#include "engine/Component.h"
#include "engine/math/Color.h"

class GameColors : public engine::Component {
public:
    static inline GameColors* Me = nullptr;

    engine::Color EnoughGold{1.0f, 0.85f, 0.2f, 1.0f};
    engine::Color NotEnoughGold{0.9f, 0.2f, 0.15f, 1.0f};
    engine::Color EnoughMoney{0.45f, 0.9f, 0.35f, 1.0f};
    engine::Color NotEnoughMoney{0.9f, 0.2f, 0.15f, 1.0f};
    engine::Color Ammo{0.85f, 0.9f, 1.0f, 1.0f};
    engine::Color LowAmmo{1.0f, 0.6f, 0.1f, 1.0f};
    engine::Color NoAmmo{0.9f, 0.2f, 0.15f, 1.0f};

    void Awake() override { Me = this; }
    void OnDestroy() override {
        if (Me == this) Me = nullptr;
    }

    /// NotEnoughGold when the profile's gold is below cost, else EnoughGold.
    engine::Color GoldColor(int cost) const;
    /// NotEnoughMoney when the profile's money is below cost, else EnoughMoney.
    engine::Color MoneyColor(int cost) const;
    /// Ammo above 5 packs, NoAmmo at none, LowAmmo between.
    engine::Color AmmoColor(int amount, int minAmmo) const;
};
