#pragma once
// The account's save code ("client_un"): the invite code of the player number,
// "-", and a PIN of digits that never starts with 0. The player types it on a
// new device to restore the account, so it is a credential: never log it.
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

/// Digits in a new PIN.
inline constexpr int kPinDigits = 6;

/// The invite code of a player number, lower case.
std::string InviteCodeOf(int64_t no);
/// A fresh save code for player `no`, lower case.
std::string MakeSaveCode(int64_t no);
/// Whether `code` has the form of a save code (seven code characters, "-", a PIN).
bool IsSaveCodeForm(std::string_view code);
/// Compares two save codes, ignoring letter case, in time independent of where they differ.
bool SameSaveCode(std::string_view a, std::string_view b);

} // namespace server
