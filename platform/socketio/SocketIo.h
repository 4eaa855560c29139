#pragma once
// A Socket.IO client (Engine.IO 4 over WebSocket, Socket.IO 5 framing, the main
// namespace). The socket lives on an I/O thread of its own; events, state changes
// and log lines queue up there and reach the game only from Pump(), on the thread
// that pumps (the main thread), as HTTP replies do. Nothing here includes Boost.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Where to connect and how to come back after a drop.
struct SocketIoOptions {
    std::string Host = "127.0.0.1";
    int Port = 0;
    /// The server's mount point.
    std::string Path = "/socket.io/";
    /// First wait before a new attempt, in seconds; doubles with every failed attempt.
    double ReconnectDelay = 0.5;
    /// The wait never grows past this.
    double ReconnectDelayMax = 5.0;
    /// Each wait is spread by up to this fraction either way, so clients dropped together do not return together.
    double RandomizationFactor = 0.5;
    /// Limit for the TCP connect, the WebSocket upgrade and the handshake together.
    double ConnectTimeoutSeconds = 5.0;
    /// Longer messages from the server end the connection (then it reconnects).
    size_t MaxMessageBytes = size_t{1} << 20;
    /// Seed of the back-off jitter.
    uint64_t Seed = 0x51C0;
};

/// One incoming Engine.IO/Socket.IO text packet, split.
struct SocketIoPacket {
    enum class Kind { Open, Close, Ping, Pong, Connect, Disconnect, Event, Ack, ConnectError, Other };
    Kind Type = Kind::Other;
    /// Event name (Event only).
    std::string Name;
    /// Event: the JSON text of the first argument after the name ("" when none);
    /// Open, Connect, ConnectError: the JSON text of the packet's data.
    std::string Data;
};

class SocketIo {
public:
    /// Receives the JSON text of the event's first argument.
    using EventHandler = std::function<void(const std::string& data)>;

    explicit SocketIo(SocketIoOptions options);
    ~SocketIo();
    SocketIo(const SocketIo&) = delete;
    SocketIo& operator=(const SocketIo&) = delete;

    /// Starts connecting (and reconnecting after drops) until Close().
    void Connect();
    /// Leaves the namespace and closes the socket; no reconnection follows.
    void Close();

    /// Adds a handler for an event; handlers stay across reconnections.
    void On(const std::string& event, EventHandler handler);
    /// Runs each time the namespace connection opens (again).
    void OnOpen(std::function<void()> handler);
    /// Runs each time an open connection drops, with the reason.
    void OnClose(std::function<void(const std::string& reason)> handler);
    /// Where the client's own log lines go (engine log by default).
    void OnLog(std::function<void(const std::string& line)> handler);

    /// Sends `42["event",data]`; `jsonData` must be one JSON value. False (nothing sent) when not open.
    bool Emit(std::string_view event, std::string_view jsonData);
    /// Delivers what arrived since the last call, in order of arrival.
    void Pump();
    /// For loops with nothing else to do (tests, tools): sleeps until something is queued or the time passes.
    void Wait(int maxMilliseconds);

    /// The namespace connection is open (as last seen by the I/O thread).
    bool IsOpen() const;
    /// Connections opened since Connect() (1 after the first, 2 after one reconnection, ...).
    int Opens() const;

    /// Splits one text packet; nothing when it is not one the protocol knows.
    static std::optional<SocketIoPacket> Parse(std::string_view text);
    /// The text packet of one event with one argument.
    static std::string EncodeEvent(std::string_view event, std::string_view jsonData);
    /// The wait before reconnection attempt `attempt` (0 the first), with `unit` uniform in [0,1).
    static double BackoffSeconds(const SocketIoOptions& options, int attempt, double unit);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace platform
