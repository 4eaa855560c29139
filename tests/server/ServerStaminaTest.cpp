// The server under connections that take their time or do nothing: a normal
// request still gets its answer at once, and the slow ones are cut off.
#include "tests/server/ServerFixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// lastOctet stands for a distinct client address. Callers treat a negative result as a failed
// connection.
int Connect(int port, int lastOctet) { return servertest::ConnectFrom(port, lastOctet); }

// Whether the server has closed `s` (end of stream or reset) within `seconds`;
// whatever it sent before closing is read and dropped.
bool ClosedWithin(int s, double seconds) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    char buf[4096];
    while (Clock::now() < until) {
        pollfd p{s, POLLIN, 0};
        // The cast drops fractions, so the last part of a millisecond becomes 0 and a late pass
        // could even go below it. A negative timeout would make poll wait forever and 0 would make
        // the loop spin, so the wait is at least 1 ms.
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count());
        // A timeout and an interrupted poll both go back to the loop condition, which alone
        // decides when time is up.
        if (poll(&p, 1, std::max(1, left)) <= 0) continue;
        ssize_t n = recv(s, buf, sizeof buf, 0);
        if (n <= 0) return true;
    }
    return false;
}

// One whole exchange on a fresh connection; its time in seconds, or -1 when it failed.
double TimedPing(int port) {
    // The clock starts before connecting, so a server slow to accept shows up in the figure as
    // well as one slow to answer.
    auto start = Clock::now();
    int s = Connect(port, 1);
    if (s < 0) return -1;
    // The limit applies to each recv, not to the whole exchange. A silent server ends the read
    // loop below after 5 s instead of hanging the test.
    timeval tv{5, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    // Connection: close lets the end of the stream mark the end of the reply, so the read loop
    // need not parse a length.
    const std::string req = "GET /api/airfight/ping?p=80 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    if (send(s, req.data(), req.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(req.size())) {
        close(s);
        return -1;
    }
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = recv(s, buf, sizeof buf, 0)) > 0;) got.append(buf, static_cast<size_t>(n));
    close(s);
    // rfind with position 0 can match only at the start, so this is a prefix test. An empty or
    // cut-off status line counts as failure.
    if (got.rfind("HTTP/1.1 200", 0) != 0) return -1;
    return SecondsSince(start);
}

// Connections that hold the server: half send a request head one byte at a
// time, half send nothing; whichever the server closes is opened again at once.
class Crowd {
public:
    Crowd(int port, int count, int addresses) : m_port(port) {
        // Addresses repeat in a cycle starting at 2: with 10 addresses, i = 13 gets 2 + 3 = 5.
        // Octet 1 is left to TimedPing, so the crowd never uses up that address's share.
        for (int i = 0; i < count; ++i) m_socks.push_back({Connect(port, 2 + i % addresses), 2 + i % addresses, 0});
        // The thread starts only once the list is filled; from here until the join, m_socks
        // belongs to Loop alone and needs no lock.
        m_thread = std::thread([this] { Loop(); });
    }
    ~Crowd() {
        // The join has to come before the closes, since Loop may still be using or replacing these
        // descriptors. It can take the rest of a pass, including its 300 ms sleep.
        m_stop = true;
        m_thread.join();
        for (auto& c : m_socks)
            if (c.Fd >= 0) close(c.Fd);
    }
    // The count from the last finished pass, and 0 until the first one is done.
    int Open() const { return m_open.load(); }

private:
    // Fd is negative while there is no connection. Octet is kept so that a reopened connection
    // comes from the same address, and Sent counts the bytes the socket has accepted.
    struct Conn {
        int Fd;
        int Octet;
        size_t Sent;
    };
    void Loop() {
        // The head stops inside a header value with no line end, so the 'a' bytes that follow only
        // lengthen the value and the request never becomes complete.
        static const std::string head = "PUT /api/airfight/client?p=80 HTTP/1.1\r\nHost: x\r\nX-Pad: ";
        while (!m_stop) {
            int open = 0;
            for (size_t i = 0; i < m_socks.size(); ++i) {
                Conn& c = m_socks[i];
                char probe;
                // Zero means the end of the stream. MSG_DONTWAIT gives -1 on a quiet connection,
                // so one idle socket cannot hold up the pass over the others.
                if (c.Fd >= 0 && recv(c.Fd, &probe, 1, MSG_DONTWAIT) == 0) {
                    close(c.Fd);
                    c.Fd = -1;
                }
                // A new connection starts its head from the first byte. If connecting fails, Fd
                // stays negative and the next pass tries again.
                if (c.Fd < 0) {
                    c.Fd = Connect(m_port, c.Octet);
                    c.Sent = 0;
                }
                if (c.Fd < 0) continue;
                ++open;
                // Even entries drip and odd ones stay silent. With 10 addresses the parity carries
                // over: octets 2, 4, 6, 8 and 10 drip, while 3, 5, 7, 9 and 11 say nothing.
                if (i % 2 == 0) {
                    char b = c.Sent < head.size() ? head[c.Sent] : 'a';
                    if (send(c.Fd, &b, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) ++c.Sent;
                }
            }
            m_open = open;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    }

    int m_port;
    std::vector<Conn> m_socks;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_open{0};
    std::thread m_thread;
};

class ServerStaminaTest : public servertest::ServerFixture {};

} // namespace

TEST_F(ServerStaminaTest, NormalRequestStaysFastWhileSlowAndIdleConnectionsPile) {
    // 200 connections over 10 addresses make 20 for each address.
    Crowd crowd(m_server->Port(), 200, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_GE(crowd.Open(), 150) << "the crowd is really there";
    std::vector<double> times;
    for (int i = 0; i < 9; ++i) {
        double t = TimedPing(m_server->Port());
        // A failed ping counts as 99 s so that it sorts to the slow end; a raw -1 would sort first
        // and pull the median down.
        times.push_back(t < 0 ? 99.0 : t);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::sort(times.begin(), times.end());
    // Nine samples put the median at index 4, so up to four slow or failed pings do not decide the
    // result.
    const double median = times[times.size() / 2];
    std::printf("median ping with 200 slow and idle connections open: %.1f ms\n", median * 1000);
    EXPECT_LT(median, 0.050);
}

TEST_F(ServerStaminaTest, SlowAndSilentConnectionsAreCutOff) {
    Restart([](server::GameServerSettings& s) {
        s.HeaderSeconds = 1;
        s.KeepAliveSeconds = 0.5;
    });
    struct Case {
        const char* Name;
        bool Drip;
        double Within;
    };
    // The dripping case shows that a byte does not renew the time limit: bytes come about every
    // 0.2 s, so a 1 s limit restarted by each of them would never run out.
    const Case cases[] = {{"silent", false, 1.5}, {"a byte of its head every 200 ms", true, 2.0}};
    const std::string head = "GET /api/airfight/ping?p=80 HTTP/1.1\r\nHost: x\r\nX-Pad: ";
    for (const Case& k : cases) {
        int s = Connect(m_server->Port(), 20);
        ASSERT_GE(s, 0);
        auto start = Clock::now();
        bool closed = false;
        // The 4 s bound lies beyond both Within values, so a server that never closes fails the
        // checks below instead of hanging the test.
        for (size_t sent = 0; !closed && SecondsSince(start) < 4.0; ++sent) {
            if (k.Drip) {
                char b = sent < head.size() ? head[sent] : 'a';
                (void)send(s, &b, 1, MSG_NOSIGNAL);
            }
            // This wait is also the pause between two dripped bytes.
            closed = ClosedWithin(s, 0.2);
        }
        EXPECT_TRUE(closed) << k.Name;
        EXPECT_LT(SecondsSince(start), k.Within) << k.Name;
        close(s);
    }
}

TEST_F(ServerStaminaTest, ConnectionsPerAddressAreCapped) {
    Restart([](server::GameServerSettings& s) { s.MaxConnectionsPerAddress = 8; });
    std::vector<int> held;
    for (int i = 0; i < 8; ++i) held.push_back(Connect(m_server->Port(), 30));
    // Gives the server time to take in the eight held connections, so that the next one is the
    // ninth.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int extra = Connect(m_server->Port(), 30);
    // Connecting can succeed even for a connection over the cap, because the system completes the
    // handshake before the server accepts. The refusal shows only as the close that follows.
    ASSERT_GE(extra, 0);
    EXPECT_TRUE(ClosedWithin(extra, 0.5)) << "one more from the same address is turned away at once";
    close(extra);
    EXPECT_GT(TimedPing(m_server->Port()), 0) << "other addresses are served";
    // The held ones are still served.
    const std::string req = "GET /api/airfight/ping?p=80 HTTP/1.1\r\nHost: x\r\n\r\n";
    ASSERT_EQ(send(held[0], req.data(), req.size(), MSG_NOSIGNAL), static_cast<ssize_t>(req.size()));
    // Zero-filled, and read with one byte to spare, so the reply is always a terminated string.
    char buf[256] = {};
    timeval tv{2, 0};
    setsockopt(held[0], SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    EXPECT_GT(recv(held[0], buf, sizeof buf - 1, 0), 0);
    EXPECT_EQ(std::string(buf).rfind("HTTP/1.1 200", 0), 0u) << buf;
    for (int s : held) close(s);
}
