// Profile, cipher, invite and stored-settings commands of airfight-tool.
#include "app/tool/Tool.h"

#include "core/Cipher.h"
#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "engine/Files.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/Overrides.h"
#include "engine/Prefs.h"

#include <array>
#include <cstdio>
#include <exception>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

namespace {

// Takes exactly 64 hex digits in either case, without a prefix or spaces; anything else gives
// nullopt.
std::optional<std::array<uint8_t, 32>> Hex32(const std::string& hex) {
    if (hex.size() != 64) return std::nullopt;
    std::array<uint8_t, 32> bytes{};
    for (size_t i = 0; i < 32; ++i) {
        // Two digits make one byte, the high one first. For "1f", v becomes 1 and then 1 * 16 + 15
        // = 31.
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            char c = hex[2 * i + k];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) return std::nullopt;
            v = v * 16 + d;
        }
        bytes[i] = static_cast<uint8_t>(v);
    }
    return bytes;
}

// The one positional argument; "-" reads standard input.
std::optional<std::string> TextArgument(const tool::Args& args) {
    // The options must be out of args by now, since one left over would be counted as a second
    // text.
    if (args.size() != 1) return std::nullopt;
    if (args[0] != "-") return args[0];
    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    // Drops a single line break, the one that echo and similar programs add. Further ones belong
    // to the text and are kept.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// The checks run from cheap to specific: usage, text, password, platform support, and then the
// rules of the chosen direction. Nothing is enciphered or deciphered until the shared ones have
// passed.
int CipherCommand(tool::Args& args) {
    if (args.empty() || (args[0] != "enc" && args[0] != "dec"))
        return tool::Fail("usage: cipher enc|dec [--password P] [--salt HEX --iv HEX] TEXT");
    const bool encipher = args[0] == "enc";
    // With the mode removed, the options can be taken out and TEXT is the one argument that should
    // remain.
    args.erase(args.begin());
    auto password = tool::TakeOption(args, "--password");
    auto salt = tool::TakeOption(args, "--salt");
    auto iv = tool::TakeOption(args, "--iv");
    auto text = TextArgument(args);
    if (!text) return tool::Fail("cipher: give exactly one TEXT (or - for standard input)");
    // An explicit --password is enough by itself; the game setting is needed only without one.
    if (!password && !Cipher::HasPassword())
        return tool::Fail(std::string("cipher: no --password and no game setting ") + Cipher::kPasswordSetting);
    if (!Cipher::Available()) return tool::Fail("cipher: this build has no platform cipher");

    if (encipher) {
        if (!Cipher::IsUtf8(*text)) return tool::Fail("cipher: TEXT is not UTF-8");
        std::string out;
        if (salt || iv) {
            // One without the other is refused, so a half-given pair does not silently turn into
            // the ordinary call below.
            if (!salt || !iv) return tool::Fail("cipher: --salt and --iv go together");
            auto saltBytes = Hex32(*salt), ivBytes = Hex32(*iv);
            if (!saltBytes || !ivBytes) return tool::Fail("cipher: --salt and --iv take 64 hex digits (32 bytes) each");
            // Giving a salt and IV makes the result repeatable. That form of Encrypt takes the
            // password as an argument, so without --password the game setting is read here and
            // passed in.
            out = password ? Cipher::Encrypt(*text, *password, *saltBytes, *ivBytes)
                           : Cipher::Encrypt(*text, *engine::Overrides::Get(Cipher::kPasswordSetting), *saltBytes,
                                             *ivBytes);
        } else {
            out = password ? Cipher::Encrypt(*text, *password) : Cipher::Encrypt(*text);
        }
        std::printf("%s\n", out.c_str());
        return 0;
    }
    // Refused rather than ignored, so the user does not think the given values had any effect.
    if (salt || iv) return tool::Fail("cipher dec: the salt and IV come from the text itself");
    Deciphered plain = password ? Cipher::Decrypt(*text, *password) : Cipher::Decrypt(*text);
    if (!plain) return tool::Fail("cipher dec: cannot decipher: " + plain.error);
    std::printf("%s\n", plain.text->c_str());
    return 0;
}

// Converts in either direction, with exactly one value after the mode.
int InviteCommand(tool::Args& args) {
    if (args.size() != 2 || (args[0] != "enc" && args[0] != "dec"))
        return tool::Fail("usage: invite enc NUMBER | invite dec CODE");
    if (args[0] == "enc") {
        // Parsed as 64 bits because the largest number with a code, 2176782335, does not fit a
        // signed 32-bit int, whose limit is 2147483647.
        auto no = engine::InvariantText::ParseInt64(args[1]);
        if (!no) return tool::Fail("invite enc: NUMBER is not a whole number");
        std::string code = GameClient::ClientNoToInvID(*no);
        // A lone dash is how ClientNoToInvID reports a number without a code; it must not be
        // printed as if it were one.
        if (code == "-") return tool::Fail("invite enc: only 0 to 2176782335 have a code");
        std::printf("%s\n", code.c_str());
        return 0;
    }
    int64_t no = GameClient::InvID2ClientNo(args[1]);
    // Negative results stand for a code that cannot be read, so 0 remains a valid client number.
    if (no < 0) return tool::Fail("invite dec: not a valid invite code");
    std::printf("%lld\n", static_cast<long long>(no));
    return 0;
}

// The default row comes from the game's built-in database, or from --default-row.
bool LoadDefaults(tool::Args& args) {
    // Given a row, the built-in database is not loaded at all, and the text is taken as it stands
    // without a check here. This also takes the option out of args, so the caller has to run this
    // before it looks for leftovers.
    if (auto row = tool::TakeOption(args, "--default-row")) {
        CommonDB::DefaultUserRow = *row;
    } else {
        auto text = CommonDB::BuiltInText();
        if (!text) {
            std::fprintf(stderr, "airfight-tool: no built-in database (%s) in %s; give --default-row\n",
                         CommonDB::BuiltInFile, engine::Files::DataPath().c_str());
            return false;
        }
        // The loader's section lines are for db-load; keep this command's output to the profile.
        engine::Log::SetPrintLevel(engine::LogLevel::Warning);
        // The destructor puts the level back on every way out of this block, including the early
        // returns and an exception. It sets Info outright and does not remember an earlier level.
        struct RestorePrint {
            ~RestorePrint() { engine::Log::SetPrintLevel(engine::LogLevel::Info); }
        } restore;
        try {
            // The load can fail in two ways, by returning false or by throwing, and both end in a
            // message and a false result.
            if (!CommonDB::LoadInfo(*text)) {
                std::fprintf(stderr, "airfight-tool: the built-in database did not load\n");
                return false;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "airfight-tool: the built-in database did not load: %s\n", e.what());
            return false;
        }
    }
    // Reached only when one of the two branches has succeeded. It follows them because the default
    // client has to be rebuilt after the row has changed.
    GameClient::RebuildDefaultClient();
    return true;
}

// These words are for the error message only. Without a default label, a compiler with switch
// warnings on can point out a new error kind; a value outside the enum gives "unknown".
const char* ProfileErrorName(ProfileError error) {
    switch (error) {
    case ProfileError::None: return "none";
    case ProfileError::Undecipherable: return "undecipherable";
    case ProfileError::NotJson: return "not JSON";
    case ProfileError::NotAnObject: return "not a JSON object";
    case ProfileError::BadListEntry: return "bad list entry";
    }
    return "unknown";
}

// Works for any record type with IsOwned and Serialize; PrintProfile uses it for fighters, ammo
// and missions.
template <typename Record>
std::string Owned(const std::vector<Record>& list) {
    // The number in front is the position in the full list, not a count of owned entries. If only
    // entries 0 and 3 are owned, the output starts with "0:" and goes on with "3:". An empty
    // result becomes "none".
    std::string out;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].IsOwned()) out += (out.empty() ? "" : " ") + std::to_string(i) + ":" + list[i].Serialize();
    return out.empty() ? "none" : out;
}

std::string SlotText(const GameClient& c, const SafeInt& slot) {
    // Read once, so the value that passes the range check is the one used as the index. An id
    // outside the ammo list, such as -1, is printed with "(empty)" and never reaches ammo_data.
    int id = slot.Val();
    if (id < 0 || id >= GameClient::kAmmoCount) return std::to_string(id) + " (empty)";
    const ClientAmmo& a = c.ammo_data[id];
    return std::to_string(id) + " (ammo " + a.Ammo.ToString() + (a.Unlocked != 0 ? ", unlocked)" : ")");
}

void PrintProfile(const GameClient& c) {
    // The level is looked up only for an id inside the fighter list; otherwise it prints as "?",
    // so a profile with an odd id can still be shown.
    int fighter = c.fighter_id.Val();
    std::string fighterLevel = fighter >= 0 && fighter < GameClient::kFighterCount
                                   ? c.fighters_data[fighter].Level.ToString()
                                   : std::string("?");
    std::printf("name: %s\navatar_no: %d\n", c.name.c_str(), c.avatar_no);
    std::printf("money: %d\ngold: %d\nxp: %d\ntrophy: %d\nwave: %d\nmm_score: %d\n", c.money.Val(), c.gold.Val(),
                c.xp.Val(), c.trophy.Val(), c.wave.Val(), c.mm_score.Val());
    std::printf("fighter_id: %d (level %s)\n", fighter, fighterLevel.c_str());
    std::printf("slot_0: %s\nslot_1: %s\nslot_2: %s\n", SlotText(c, c.slot_0).c_str(), SlotText(c, c.slot_1).c_str(),
                SlotText(c, c.slot_2).c_str());
    std::printf("reward_day: %d\nreward_finish: %d\nenergy_time: %d\ninv_cnt: %d\ninv_redeem: %s\n",
                c.reward_day.Val(), c.reward_finish.Val(), c.energy_time.Val(), c.inv_cnt.Val(),
                c.inv_redeem ? "True" : "False");
    std::printf("fighters: %s\nammo: %s\nmissions: %s\n", Owned(c.fighters_data).c_str(), Owned(c.ammo_data).c_str(),
                Owned(c.missions_data).c_str());
    // The save code (ClientUN) is a credential: never printed here.
    const int no = GameClient::MainNo();
    std::printf("ClientId: %s\nClientNo: %d\ninvite code: %s\n", GameClient::MainId().c_str(), no,
                GameClient::ClientNoToInvID(no).c_str());
}

// "new" stores a default profile and then prints it, "show" loads the stored one and prints it.
// Both need the default row in place first, and the stored data is not touched until the arguments
// have been checked.
int ProfileCommand(tool::Args& args) {
    if (args.empty() || (args[0] != "new" && args[0] != "show"))
        return tool::Fail("usage: profile new|show --root DIR [--force] [--default-row ROW]");
    const bool create = args[0] == "new";
    args.erase(args.begin());
    const bool force = tool::TakeFlag(args, "--force");
    // LoadDefaults has already printed the reason, so only the exit code is set here.
    if (!LoadDefaults(args)) return 2;
    // Comes after both option readers, because until then --force or --default-row could still be
    // among the arguments.
    if (!args.empty()) return tool::Fail("profile: unexpected argument " + args[0]);
    if (!Cipher::HasPassword()) return tool::Fail(std::string("profile: no game setting ") + Cipher::kPasswordSetting);

    // Decides both refusals below: "new" will not overwrite a stored profile without --force, and
    // "show" needs one to exist. For "show", --force is accepted but changes nothing.
    const bool stored = engine::Prefs::HasKey(GameClient::kClientDataKey);
    if (create && stored && !force)
        return tool::Fail("profile new: a profile is already stored in " + engine::Files::PersistentDataPath() +
                          " (--force replaces it)");
    if (!create && !stored)
        return tool::Fail("profile show: no stored profile in " + engine::Files::PersistentDataPath());

    // Built after LoadDefaults, so the defaults are settled before there is a client to save or
    // fill.
    GameClient client;
    if (create) {
        if (!client.SaveToPrefs()) return tool::Fail("profile new: could not save stored settings");
        std::printf("new profile in %s\n", engine::Files::PersistentDataPath().c_str());
    } else {
        // A failed load ends the command with its reason, so a partly read profile is not printed.
        ProfileResult result = client.LoadFromPrefs();
        if (!result)
            return tool::Fail(std::string("profile show: stored profile unreadable (") +
                              ProfileErrorName(result.error) + "): " + result.message);
    }
    PrintProfile(client);
    return 0;
}

// Reads one stored setting whatever its kind.
std::optional<std::string> StoredValue(const std::string& key) {
    // Asked first, because the getters below answer a missing key with the default they are given,
    // which would look like a stored value.
    if (!engine::Prefs::HasKey(key)) return std::nullopt;
    // A default that a real setting is not expected to hold. Getting it back means that the key
    // exists but is not a string.
    const std::string marker = "\x01-no-string-";
    std::string text = engine::Prefs::GetString(key, marker);
    if (text != marker) return text;
    // Asking twice with different defaults shows whether an int is stored: a stored 7 gives 7 both
    // times, while a key of another kind gives 1 and 2. What is neither string nor int is then
    // read as a float.
    int a = engine::Prefs::GetInt(key, 1), b = engine::Prefs::GetInt(key, 2);
    if (a == b) return std::to_string(a);
    return engine::InvariantText::FloatToString(engine::Prefs::GetFloat(key));
}

// Takes only the "get" form, and --decipher may stand before or after KEY, since the flag is
// removed before the count.
int PrefsCommand(tool::Args& args) {
    if (args.size() < 2 || args[0] != "get") return tool::Fail("usage: prefs get KEY [--decipher] --root DIR");
    args.erase(args.begin());
    const bool decipher = tool::TakeFlag(args, "--decipher");
    if (args.size() != 1) return tool::Fail("prefs get: give exactly one KEY");
    const std::string key = args[0];
    auto value = StoredValue(key);
    if (!value) return tool::Fail("prefs get: no stored setting " + key + " in " + engine::Files::PersistentDataPath());
    if (decipher) {
        // No password can be given here, so the value is deciphered with the one from the game
        // settings.
        Deciphered plain = Cipher::Decrypt(*value);
        if (!plain) return tool::Fail("prefs get: cannot decipher " + key + ": " + plain.error);
        // From here on value holds the plain text, and the masking below edits it in place. Dashes
        // are kept and other characters after the first one become stars: "ab-12-3" prints as
        // "ab-**-*".
        value = *plain.text;
        // The save code's PIN stays hidden even here.
        if (key == GameClient::kClientUNKey)
            if (size_t dash = value->find('-'); dash != std::string::npos)
                for (size_t i = dash + 1; i < value->size(); ++i)
                    if ((*value)[i] != '-') (*value)[i] = '*';
    }
    std::printf("%s\n", value->c_str());
    return 0;
}

// Each object passes its command's name, usage line and handler to the tool when it is
// constructed, before any command can run.
tool::Registrar cipherCommand({"cipher", "cipher enc|dec [--password P] [--salt HEX --iv HEX] TEXT", &CipherCommand});
tool::Registrar inviteCommand({"invite", "invite enc NUMBER | invite dec CODE", &InviteCommand});
tool::Registrar profileCommand(
    {"profile", "profile new|show --root DIR [--force] [--default-row ROW]", &ProfileCommand});
tool::Registrar prefsCommand({"prefs", "prefs get KEY [--decipher] --root DIR", &PrefsCommand});

} // namespace
