/*
 * Runs a Socket.IO client on a background thread and hands its results to a pumping thread. Public
 * calls post work to an io_context, whose handlers resolve, connect, upgrade, read and write; what
 * they learn goes as Items into a mutex-guarded inbox, which Pump swaps out and passes to the
 * registered handlers. The connection in use is conn, and a completion that belongs to a replaced
 * Conn is dropped, except while a polite close drains its writes. Losses go through Fail, which
 * schedules the next attempt after a growing wait, while CloseNow ends reconnection. Handler lists
 * have no lock, so registration and Pump belong on one thread.
 */
#include "platform/socketio/SocketIo.h"

#include "engine/Log.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace platform {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// ---- a small JSON scanner: enough to find the event name and the first argument ----

void SkipBlank(std::string_view s, size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
}

// Example: 0xE9 is below 0x800, so it gives 0xC0 | 3 = 0xC3 and then 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

/// Reads the JSON string starting at s[i] == '"'; i ends past the closing quote.
bool ReadString(std::string_view s, size_t& i, std::string* out) {
    // A null out skips the string without storing it, as SkipValue does. After a failure out may
    // hold the part read so far, so the caller has to discard it.
    if (i >= s.size() || s[i] != '"') return false;
    ++i;
    while (i < s.size()) {
        const char c = s[i++];
        if (c == '"') return true;
        if (c != '\\') {
            if (out) *out += c;
            continue;
        }
        if (i >= s.size()) return false;
        const char e = s[i++];
        char plain = 0;
        switch (e) {
        case '"': plain = '"'; break;
        case '\\': plain = '\\'; break;
        case '/': plain = '/'; break;
        case 'b': plain = '\b'; break;
        case 'f': plain = '\f'; break;
        case 'n': plain = '\n'; break;
        case 'r': plain = '\r'; break;
        case 't': plain = '\t'; break;
        case 'u': {
            // i is already past the 'u', so four more characters must remain. Each digit shifts
            // the value by four bits: 0, 0, 4, 1 gives 0x41.
            if (i + 4 > s.size()) return false;
            uint32_t cp = 0;
            for (int k = 0; k < 4; ++k) {
                const char h = s[i++];
                cp <<= 4;
                if (h >= '0' && h <= '9') cp |= static_cast<uint32_t>(h - '0');
                else if (h >= 'a' && h <= 'f') cp |= static_cast<uint32_t>(h - 'a' + 10);
                else if (h >= 'A' && h <= 'F') cp |= static_cast<uint32_t>(h - 'A' + 10);
                else return false;
            }
            // The character is already appended, so the loop continues past the single-character
            // append below.
            if (out) AppendUtf8(*out, cp);
            continue;
        }
        default: return false;
        }
        if (out) *out += plain;
    }
    // The text ended before a closing quote.
    return false;
}

/// Skips one JSON value starting at s[i]; i ends just past it.
bool SkipValue(std::string_view s, size_t& i) {
    SkipBlank(s, i);
    if (i >= s.size()) return false;
    if (s[i] == '"') return ReadString(s, i, nullptr);
    // One depth counter serves both bracket kinds, and strings are skipped whole so that a bracket
    // inside quotes does not count. For [1,{"a":"]"}] the depth goes 1, 2, 1, 0, and i ends past
    // the last bracket.
    if (s[i] == '{' || s[i] == '[') {
        int depth = 0;
        while (i < s.size()) {
            const char c = s[i];
            if (c == '"') {
                if (!ReadString(s, i, nullptr)) return false;
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if (c == '}' || c == ']') {
                if (--depth == 0) {
                    ++i;
                    return true;
                }
            }
            ++i;
        }
        return false;
    }
    // Numbers and literals are delimited, not validated. An empty run fails, which is how Parse
    // rejects a comma followed directly by a closing bracket.
    const size_t start = i;
    while (i < s.size() && s[i] != ',' && s[i] != ']' && s[i] != '}' && s[i] != ' ') ++i;
    return i > start;
}

void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            static const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
}

/// How long the I/O thread (and Wait) keep polling after traffic before they sleep.
constexpr std::chrono::microseconds kSpinWindow{300};

// Name is filled for Event alone. Data is the argument's JSON for Event, the reason for Close, the
// line for Log, and empty for Open.
struct Item {
    enum class Kind { Event, Open, Close, Log };
    Kind Type = Kind::Log;
    std::string Name;
    std::string Data;
};

/// One WebSocket connection; a reconnection makes a new one, so late completions of an old one are told apart.
struct Conn {
    explicit Conn(asio::io_context& io) : ws(io) {}
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buffer;
    // The front entry is the message being written. It must stay in place until that write
    // completes, because the write refers to its bytes without copying them; appending to a deque
    // does not move it.
    std::deque<std::string> outbox;
    // Stays true until the outbox runs empty. A WebSocket stream allows one outstanding
    // async_write, so Send starts a write only while this is false.
    bool writing = false;
    // Set by CloseNow; it lets the write handlers go on after conn has let go of this object.
    bool closing = false;
};

} // namespace

struct SocketIo::Impl {
    explicit Impl(SocketIoOptions o) : opt(std::move(o)), rng(opt.Seed) {}

    SocketIoOptions opt;
    asio::io_context io;
    // Keeps the io_context from counting as finished while no connection or timer is pending. The
    // destructor resets it so that RunIo can end.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::thread thread;

    // ---- the I/O thread's own state ----
    asio::steady_timer retryTimer{io};
    asio::steady_timer connectTimer{io};
    asio::steady_timer heartbeat{io};
    tcp::resolver resolver{io};
    // Null between attempts. Handlers hold their own shared pointer and compare it with this one
    // to learn whether their connection still counts.
    std::shared_ptr<Conn> conn;
    // The wish to be connected: set by Connect, cleared by CloseNow and by a server Disconnect.
    // Fail schedules a retry only while it is set.
    bool wanted = false;
    bool stopping = false;
    // Failures since the last opening or fresh Connect; it picks the exponent in BackoffSeconds.
    int attempt = 0;
    int pingInterval = 25000;
    int pingTimeout = 20000;
    std::mt19937_64 rng;

    // ---- shared ----
    std::atomic<bool> queued{false};
    // Changed on the I/O thread, read from others by Emit and IsOpen. The exchange calls make one
    // opening or one loss produce one Item.
    std::atomic<bool> open{false};
    std::atomic<int> opens{0};
    std::mutex mu;
    std::condition_variable cv;
    std::vector<Item> inbox;

    // ---- the pumping thread's ----
    std::map<std::string, std::vector<EventHandler>, std::less<>> handlers;
    std::vector<std::function<void()>> onOpen;
    std::vector<std::function<void(const std::string&)>> onClose;
    std::function<void(const std::string&)> onLog;

    // The flag is raised under the same lock as the append, and Pump lowers it under that lock
    // too, so it cannot be cleared while a new item stays behind unseen. Notifying after the
    // unlock lets the waiter take the mutex at once.
    void Push(Item item) {
        {
            std::lock_guard lock(mu);
            inbox.push_back(std::move(item));
            queued.store(true, std::memory_order_release);
        }
        cv.notify_all();
    }

    // Right after traffic the next packet is usually a round trip away: the thread keeps
    // polling for a short window instead of sleeping, which saves a wake-up per packet at
    // a cost of well under a millisecond of CPU per exchange; then it sleeps until work.
    void RunIo() {
        auto last = std::chrono::steady_clock::now();
        while (!io.stopped()) {
            // poll runs the handlers that are ready and does not block.
            if (io.poll() > 0) {
                last = std::chrono::steady_clock::now();
                continue;
            }
            if (io.stopped()) break;
            if (std::chrono::steady_clock::now() - last < kSpinWindow) {
                std::this_thread::yield();
                continue;
            }
            // Blocks until one handler has run; zero means the context was stopped or has no work
            // left.
            if (io.run_one() == 0) break;
            last = std::chrono::steady_clock::now();
        }
    }
    void Log(std::string line) { Push(Item{Item::Kind::Log, {}, std::move(line)}); }

    // The work guard must exist before the thread starts: an io_context without work stops at its
    // first poll, and RunIo would return at once.
    void EnsureThread() {
        if (thread.joinable()) return;
        work.emplace(io.get_executor());
        thread = std::thread([this] { RunIo(); });
    }

    // Everything below runs on the I/O thread.

    void StartAttempt() {
        if (!wanted || stopping) return;
        auto c = std::make_shared<Conn>(io);
        // Replacing conn before any operation starts makes leftover handlers of an earlier attempt
        // fail their comparison.
        conn = c;
        connectTimer.expires_after(std::chrono::milliseconds(static_cast<int64_t>(opt.ConnectTimeoutSeconds * 1000)));
        connectTimer.async_wait([this, c](beast::error_code ec) {
            // The test of open covers an expiry that was already queued when the namespace opened,
            // too late for cancel to stop it.
            if (!ec && c == conn && !open) Fail(c, "the connection did not open in time");
        });
        resolver.async_resolve(opt.Host, std::to_string(opt.Port),
                               [this, c](beast::error_code ec, tcp::resolver::results_type results) {
                                   if (c != conn) return;
                                   if (ec) return Fail(c, "resolve: " + ec.message());
                                   beast::get_lowest_layer(c->ws).async_connect(
                                       results, [this, c](beast::error_code ec2, const tcp::endpoint&) {
                                           if (c != conn) return;
                                           if (ec2) return Fail(c, "connect: " + ec2.message());
                                           OnTcp(c);
                                       });
                               });
    }

    void OnTcp(const std::shared_ptr<Conn>& c) {
        beast::error_code ignored;
        // Packets here are small, and without this option the system may hold them back to merge
        // them. A failure costs only latency, so it is ignored.
        beast::get_lowest_layer(c->ws).socket().set_option(tcp::no_delay(true), ignored);
        // The connect timer watches the whole opening; beast's own timer would cut it off too.
        beast::get_lowest_layer(c->ws).expires_never();
        // Beast's idle limit and its own pings stay off because silence is judged by the heartbeat
        // timer, which follows the server's Engine.IO pings.
        websocket::stream_base::timeout t{};
        t.handshake_timeout = std::chrono::milliseconds(static_cast<int64_t>(opt.ConnectTimeoutSeconds * 1000));
        t.idle_timeout = websocket::stream_base::none();
        t.keep_alive_pings = false;
        c->ws.set_option(t);
        c->ws.read_message_max(opt.MaxMessageBytes);
        c->ws.text(true);
        const std::string host = opt.Host + ":" + std::to_string(opt.Port);
        // EIO=4 names the protocol revision, and transport=websocket starts on a WebSocket
        // directly instead of upgrading from HTTP polling.
        const std::string target = opt.Path + "?EIO=4&transport=websocket";
        c->ws.async_handshake(host, target, [this, c](beast::error_code ec) {
            if (c != conn) return;
            if (ec) return Fail(c, "upgrade: " + ec.message());
            Read(c);
        });
    }

    // One read is outstanding at a time, and its handler starts the next. The captured pointer
    // keeps the Conn alive until the handler has run.
    void Read(const std::shared_ptr<Conn>& c) {
        c->ws.async_read(c->buffer, [this, c](beast::error_code ec, size_t) {
            if (c != conn) return;
            if (ec) return Fail(c, ec == websocket::error::message_too_big ? "a message was longer than allowed"
                                                                              : "read: " + ec.message());
            std::string text = beast::buffers_to_string(c->buffer.data());
            // async_read appends to the buffer, so without this the next message would arrive
            // glued behind this one.
            c->buffer.consume(c->buffer.size());
            OnText(c, text);
            // OnText may have called Fail, and then this connection must not be read again.
            if (c == conn) Read(c);
        });
    }

    // Setting a new expiry cancels the pending wait, whose handler then sees an error and does
    // nothing. With the default values the deadline moves to 25000 + 20000 ms, 45 seconds from
    // now.
    void ArmHeartbeat(const std::shared_ptr<Conn>& c) {
        heartbeat.expires_after(std::chrono::milliseconds(pingInterval + pingTimeout));
        heartbeat.async_wait([this, c](beast::error_code ec) {
            if (!ec && c == conn) Fail(c, "no ping from the server in time");
        });
    }

    void OnText(const std::shared_ptr<Conn>& c, std::string_view text) {
        auto p = Parse(text);
        if (!p) {
            Log("ignored a packet that does not parse (" + std::to_string(text.size()) + " bytes)");
            return;
        }
        using K = SocketIoPacket::Kind;
        switch (p->Type) {
        case K::Open: {
            // With exceptions off, malformed text gives a discarded value that is not an object,
            // so the current intervals stay.
            auto j = nlohmann::json::parse(p->Data, nullptr, false);
            if (j.is_object()) {
                // The bounds keep the deadline between 200 ms and 20 minutes whatever numbers the
                // server sends, and their sum fits an int.
                pingInterval = std::clamp(j.value("pingInterval", 25000), 100, 600000);
                pingTimeout = std::clamp(j.value("pingTimeout", 20000), 100, 600000);
            }
            ArmHeartbeat(c);
            // 4 marks a message and 0 a namespace connect. The session does not count as open
            // until the server answers with its own Connect packet.
            Send(c, "40");
            break;
        }
        case K::Ping:
            // In this protocol revision the server pings and the client answers, so a ping both
            // proves the link and restarts the deadline.
            ArmHeartbeat(c);
            Send(c, "3");
            break;
        case K::Connect:
            // A repeated Connect packet changes nothing. Resetting attempt here and not after the
            // TCP connect keeps the waits growing against a server that accepts sockets but
            // refuses the namespace.
            if (!open.exchange(true)) {
                connectTimer.cancel();
                attempt = 0;
                ++opens;
                Push(Item{Item::Kind::Open, {}, {}});
            }
            break;
        case K::Event: Push(Item{Item::Kind::Event, std::move(p->Name), std::move(p->Data)}); break;
        case K::Close: Fail(c, "the server closed the session"); break;
        case K::Disconnect:
            // The server sent us away on purpose: like the official client, do not come back.
            wanted = false;
            // wanted has to be false before this call, since Fail would otherwise schedule a
            // reconnection.
            Fail(c, "the server left the namespace");
            break;
        case K::ConnectError: Fail(c, "the server refused the namespace: " + p->Data); break;
        default: break;
        }
    }

    void Send(const std::shared_ptr<Conn>& c, std::string text) {
        c->outbox.push_back(std::move(text));
        if (!c->writing) Write(c);
    }

    void Write(const std::shared_ptr<Conn>& c) {
        // The queue has drained. In a polite close this is the moment when the "41" packet is out
        // and the WebSocket close may follow.
        if (c->outbox.empty()) {
            c->writing = false;
            if (c->closing) c->ws.async_close(websocket::close_code::normal, [c](beast::error_code) {});
            return;
        }
        c->writing = true;
        c->ws.async_write(asio::buffer(c->outbox.front()), [this, c](beast::error_code ec, size_t) {
            // CloseNow has already cleared conn, so closing is what lets the remaining packets go
            // out.
            if (c != conn && !c->closing) return;
            if (ec) {
                if (c == conn) Fail(c, "write: " + ec.message());
                return;
            }
            // Removed only after completion, as the write was reading this string.
            c->outbox.pop_front();
            Write(c);
        });
    }

    // Ends one connection and plans the next. conn is cleared first, so when closing the socket
    // aborts the pending operations, their handlers no longer match and the loss is handled once.
    void Fail(const std::shared_ptr<Conn>& c, const std::string& reason) {
        if (c != conn) return;
        conn.reset();
        connectTimer.cancel();
        heartbeat.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(c->ws).socket().close(ignored);
        // Close is queued only for a session that had opened; a failed attempt leaves a log line,
        // so OnClose handlers do not run for it.
        if (open.exchange(false)) Push(Item{Item::Kind::Close, {}, reason});
        else Log("connection to " + opt.Host + ":" + std::to_string(opt.Port) + " failed: " + reason);
        if (!wanted || stopping) return;
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        // The first failure passes 0. With the default options and a middle draw of 0.5 the waits
        // are 0.5, 1, 2, 4 and then 5 seconds.
        const double wait = BackoffSeconds(opt, attempt++, unit(rng));
        retryTimer.expires_after(std::chrono::milliseconds(static_cast<int64_t>(wait * 1000)));
        retryTimer.async_wait([this](beast::error_code ec) {
            // A Connect call may have begun a new attempt while this expiry was queued; the test
            // of conn prevents a second one beside it.
            if (!ec && !conn) StartAttempt();
        });
    }

    // Clearing wanted and the timers stops a planned retry; clearing conn silences the handlers of
    // the running connection. With forGood, stopping stays set and later Connect work is refused.
    void CloseNow(bool forGood) {
        wanted = false;
        stopping = stopping || forGood;
        retryTimer.cancel();
        connectTimer.cancel();
        heartbeat.cancel();
        resolver.cancel();
        auto c = conn;
        conn.reset();
        const bool wasOpen = open.exchange(false);
        if (!c) return;
        if (wasOpen && !forGood) {
            // Leave the namespace politely, then close the WebSocket.
            c->closing = true;
            c->outbox.push_back("41");
            // If a write is running, its completion handler picks up the "41" packet; starting
            // another here would break the one-write rule.
            if (!c->writing) Write(c);
        } else {
            // Either the session never opened or the client is being destroyed, so the socket is
            // cut without a farewell.
            beast::error_code ignored;
            beast::get_lowest_layer(c->ws).socket().close(ignored);
        }
        if (wasOpen) Push(Item{Item::Kind::Close, {}, "closed by the game"});
    }
};

SocketIo::SocketIo(SocketIoOptions options) : m(std::make_unique<Impl>(std::move(options))) {}

SocketIo::~SocketIo() {
    if (m->thread.joinable()) {
        // Posted instead of called, because CloseNow touches state that belongs to the I/O thread.
        asio::post(m->io, [impl = m.get()] { impl->CloseNow(true); });
        m->work.reset();
        // Let a polite close finish briefly, then stop whatever is still waiting.
        std::thread stopper([impl = m.get()] {
            auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
            while (!impl->io.stopped() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            impl->io.stop();
        });
        // RunIo returns by itself once no handler is left, otherwise when the stopper stops the
        // context after 300 ms, even from a blocked run_one. Both joins must come before Impl goes
        // away, since the handlers and the stopper use it through raw pointers.
        m->thread.join();
        stopper.join();
    }
}

void SocketIo::Connect() {
    m->EnsureThread();
    asio::post(m->io, [impl = m.get()] {
        if (impl->stopping) return;
        impl->wanted = true;
        // With a connection open or being made this does nothing. During a back-off wait it drops
        // the wait, starts the count anew and tries at once.
        if (!impl->conn) {
            impl->attempt = 0;
            impl->retryTimer.cancel();
            impl->StartAttempt();
        }
    });
}

void SocketIo::Close() {
    // No thread means Connect was never called, so there is nothing to close.
    if (!m->thread.joinable()) return;
    asio::post(m->io, [impl = m.get()] { impl->CloseNow(false); });
}

void SocketIo::On(const std::string& event, EventHandler handler) { m->handlers[event].push_back(std::move(handler)); }
void SocketIo::OnOpen(std::function<void()> handler) { m->onOpen.push_back(std::move(handler)); }
void SocketIo::OnClose(std::function<void(const std::string&)> handler) { m->onClose.push_back(std::move(handler)); }
// Replaces the earlier handler, unlike the three above, which add to a list.
void SocketIo::OnLog(std::function<void(const std::string&)> handler) { m->onLog = std::move(handler); }

bool SocketIo::Emit(std::string_view event, std::string_view jsonData) {
    if (!m->open) return false;
    // The packet is built here, on the caller's thread, so the views need not outlive the call.
    // The connection is tested again when the work runs, as it may have dropped meanwhile; true
    // therefore means handed over, not delivered.
    asio::post(m->io, [impl = m.get(), text = EncodeEvent(event, jsonData)]() mutable {
        if (impl->conn && impl->open) impl->Send(impl->conn, std::move(text));
    });
    return true;
}

void SocketIo::Pump() {
    // Lets a frame with nothing to deliver skip the mutex.
    if (!m->queued.load(std::memory_order_acquire)) return;
    std::vector<Item> due;
    {
        std::lock_guard lock(m->mu);
        // Swapping keeps the lock short and lets handlers run without it. Items that arrive during
        // delivery wait for the next call.
        due.swap(m->inbox);
        m->queued.store(false, std::memory_order_relaxed);
    }
    for (auto& item : due) {
        switch (item.Type) {
        case Item::Kind::Event:
            // An event without a handler is dropped silently.
            if (auto it = m->handlers.find(item.Name); it != m->handlers.end())
                for (auto& h : it->second) h(item.Data);
            break;
        case Item::Kind::Open:
            for (auto& h : m->onOpen) h();
            break;
        case Item::Kind::Close:
            if (m->onLog) m->onLog("disconnected: " + item.Data);
            else engine::Log::Info("Socket.IO disconnected: " + item.Data);
            for (auto& h : m->onClose) h(item.Data);
            break;
        case Item::Kind::Log:
            if (m->onLog) m->onLog(item.Data);
            else engine::Log::Info("Socket.IO " + item.Data);
            break;
        }
    }
}

// Spins briefly to catch a quick reply, then sleeps. The predicate looks at the inbox under the
// mutex, so an item pushed between the two phases is not missed. Delivery is still left to Pump.
void SocketIo::Wait(int maxMilliseconds) {
    const auto spinUntil = std::chrono::steady_clock::now() + kSpinWindow;
    while (!m->queued.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < spinUntil)
        std::this_thread::yield();
    std::unique_lock lock(m->mu);
    m->cv.wait_for(lock, std::chrono::milliseconds(maxMilliseconds), [this] { return !m->inbox.empty(); });
}

bool SocketIo::IsOpen() const { return m->open; }
int SocketIo::Opens() const { return m->opens; }

std::optional<SocketIoPacket> SocketIo::Parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    using K = SocketIoPacket::Kind;
    SocketIoPacket p;
    // The first character is the Engine.IO type, and 4 wraps a Socket.IO packet whose own type
    // follows. For 42["chat",{"a":1}] the inner type is 2, Name becomes chat and Data becomes
    // {"a":1}.
    switch (text[0]) {
    case '0': p.Type = K::Open; p.Data = std::string(text.substr(1)); return p;
    case '1': p.Type = K::Close; return p;
    case '2': p.Type = K::Ping; return p;
    case '3': p.Type = K::Pong; return p;
    case '4': break;
    case '5':
    case '6': p.Type = K::Other; return p;
    default: return std::nullopt;
    }
    std::string_view s = text.substr(1);
    if (s.empty()) return std::nullopt;
    const char type = s[0];
    size_t i = 1;
    // Another namespace than the main one is not ours.
    if (i < s.size() && s[i] == '/') {
        // In 2/admin,["x"] the comma is at 7 and the name is /admin, so the packet becomes Other.
        // Without a comma the name runs to the end of the text.
        const size_t comma = s.find(',', i);
        const std::string_view nsp = s.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i);
        if (nsp != "/") {
            p.Type = K::Other;
            return p;
        }
        i = comma == std::string_view::npos ? s.size() : comma + 1;
    }
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i; // an acknowledgement id
    // An id is skipped, not kept: 212["x"] is type 2 with id 12, and data starts at the bracket.
    const std::string_view data = s.substr(i);
    switch (type) {
    case '0': p.Type = K::Connect; p.Data = std::string(data); return p;
    case '1': p.Type = K::Disconnect; return p;
    case '3': p.Type = K::Ack; p.Data = std::string(data); return p;
    case '4': p.Type = K::ConnectError; p.Data = std::string(data); return p;
    case '5':
    case '6': p.Type = K::Other; return p; // binary attachments: the game sends none
    case '2': break;
    default: return std::nullopt;
    }
    // An event must be an array whose first element is a string; anything else is reported as
    // unparsable.
    size_t k = 0;
    SkipBlank(data, k);
    if (k >= data.size() || data[k] != '[') return std::nullopt;
    ++k;
    SkipBlank(data, k);
    if (!ReadString(data, k, &p.Name)) return std::nullopt;
    SkipBlank(data, k);
    if (k < data.size() && data[k] == ',') {
        ++k;
        SkipBlank(data, k);
        const size_t start = k;
        if (!SkipValue(data, k)) return std::nullopt;
        // The argument is kept as its original text; parsing it is left to the handler. With a
        // name alone Data stays empty.
        p.Data = std::string(data.substr(start, k - start));
        // Further arguments are not used by the game; they only have to be well formed.
        SkipBlank(data, k);
        while (k < data.size() && data[k] == ',') {
            ++k;
            if (!SkipValue(data, k)) return std::nullopt;
            SkipBlank(data, k);
        }
    }
    // The array must close and nothing but blanks may follow, so a truncated packet is refused as
    // a whole.
    if (k >= data.size() || data[k] != ']') return std::nullopt;
    ++k;
    SkipBlank(data, k);
    if (k != data.size()) return std::nullopt;
    p.Type = K::Event;
    return p;
}

// jsonData goes in verbatim, while the name is escaped: move with [1,2] gives 42["move",[1,2]].
// Empty jsonData leaves out the comma. The fixed characters number seven, so the reserve suffices
// unless the name needs escapes.
std::string SocketIo::EncodeEvent(std::string_view event, std::string_view jsonData) {
    std::string out;
    out.reserve(event.size() + jsonData.size() + 8);
    out += "42[\"";
    AppendEscaped(out, event);
    out += '"';
    if (!jsonData.empty()) {
        out += ',';
        out += jsonData;
    }
    out += ']';
    return out;
}

// With the default options, attempt 2 and unit 0.75, grown is 0.5 * 4 = 2 and the spread is 2 * (1
// + 0.5 * 0.5) = 2.5 seconds. Attempt 4 grows to 8, is cut to 5, spreads to 6.25 and is cut to 5
// again.
double SocketIo::BackoffSeconds(const SocketIoOptions& options, int attempt, double unit) {
    const double base = std::max(0.0, options.ReconnectDelay);
    // A maximum below the first delay is raised to it, so the cap never shortens the base wait.
    const double cap = std::max(base, options.ReconnectDelayMax);
    // Limiting the exponent keeps the power small however many attempts fail.
    const double grown = base * std::pow(2.0, std::clamp(attempt, 0, 30));
    const double factor = std::clamp(options.RandomizationFactor, 0.0, 1.0);
    const double spread = std::min(grown, cap) * (1.0 + factor * (2.0 * std::clamp(unit, 0.0, 1.0) - 1.0));
    return std::clamp(spread, 0.0, cap);
}

} // namespace platform
