// The text rules the game and the reference server share.
#include "core/ServerLink.h"

#include <gtest/gtest.h>

TEST(ServerLink, LogSafeActionHidesTheRestorePathOnly) {
    struct Case {
        const char* action;
        const char* shown;
    };
    // Only the exact action name, alone or followed by a slash, is cut: "client_restored" merely
    // shares the prefix and stays whole, and "client_id/5f0c" keeps its path.
    for (const Case& c : {Case{"client_restore/12/abcdefg-123456", "client_restore"}, Case{"client_restore", "client_restore"},
                          Case{"client_restore/", "client_restore"}, Case{"client_id/5f0c", "client_id/5f0c"},
                          Case{"client_restored", "client_restored"}, Case{"client", "client"}, Case{"", ""}})
        EXPECT_EQ(serverlink::LogSafeAction(c.action), c.shown) << c.action;
}

TEST(ServerLink, ServerAddressesAreHostsOrIpv4WithAnOptionalPort) {
    struct Case {
        const char* text;
        bool ok;
    };
    // Port 65535 passes while 0 and 99999 fail, and "+80" and "8o" show that a port must be digits
    // throughout. A hyphen may stand inside a label but not at either end, and empty labels, as in
    // "a..b" or "host.", are refused.
    for (const Case& c : {Case{"127.0.0.1", true}, Case{"127.0.0.1:8080", true}, Case{"game.example.org", true},
                          Case{"a-b.c:65535", true}, Case{"", false}, Case{":80", false}, Case{"host:0", false},
                          Case{"host:99999", false}, Case{"host:+80", false}, Case{"host:8o", false}, Case{"a b", false},
                          Case{"-bad.example", false}, Case{"bad-.example", false}, Case{"a..b", false}, Case{"host.", false},
                          Case{"evil/path", false}, Case{"http://x", false}, Case{"x\n", false}})
        EXPECT_EQ(serverlink::IsServerAddress(c.text), c.ok) << c.text;
    // DNS allows at most 63 characters in one label, so 63 and 64 sit on either side of the limit.
    EXPECT_TRUE(serverlink::IsServerAddress(std::string(63, 'a') + ".b"));
    EXPECT_FALSE(serverlink::IsServerAddress(std::string(64, 'a') + ".b"));
}
