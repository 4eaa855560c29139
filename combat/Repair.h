#pragma once
// The repair item: full hit points again for one item of the profile's stock.
class DamageEffects;
class GameClient;
class Instrument;

/// Whether the profile holds at least one repair item.
bool HasRepairItem(const GameClient& profile);
/// Uses up one repair item and repairs the unit (hit points, smoke and fire);
/// false, with nothing changed, when the stock is empty.
bool RepairFromStock(Instrument& unit, DamageEffects* effects, GameClient& profile);
