/*
 * Serves HTTP/1.x with one epoll loop and a pool of workers. The loop thread owns the connections:
 * it accepts, reads, parses and writes, and moves each one through the states of Conn. A complete
 * request goes into the jobs queue; a worker runs the handler, puts the reply into done and wakes
 * the loop through an eventfd, and TakeReplies matches it to its connection by serial number.
 * Sweep enforces the deadlines and releases delayed replies. Bind comes before serving, Run blocks
 * until Stop or a finished drain, and other threads touch only the atomics, the two queues and the
 * wake descriptor.
 */
#include "server/HttpFront.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

// How long a connection that is closing keeps reading what the caller still
// sends, so its reply is not lost to a reset.
constexpr double kLingerSeconds = 1.0;
// Limits what may pile up while the line end of a chunk size has not come.
constexpr size_t kMaxChunkLine = 1024;
constexpr size_t kMaxTrailerBytes = 8 * 1024;
// Does not limit the head by itself; it only decides between 414 and 431 once the head has
// outgrown MaxHeadBytes.
constexpr size_t kMaxRequestLine = 8 * 1024;
// Both the longest wait in epoll_wait and the least time between sweeps, so deadlines and delayed
// replies are acted on some tens of milliseconds late.
constexpr int kSweepEveryMs = 50;

char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares without regard to ASCII letter case, as header names and their keywords need; other
// bytes must match exactly.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerChar(a[i]) != LowerChar(b[i])) return false;
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The characters allowed in methods and header names. Space, colon and control characters are not
// among them, nor is a zero byte, since the string_view leaves out the literal's terminator.
bool IsTokenChar(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Returns -1 for anything that is not a hex digit; callers test for that before they use the
// value.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%XX" becomes its byte; a "%" that starts no such pair stays as it is.
std::string Decode(std::string_view s, bool plusIsSpace) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2])));
            i += 2;
        } else if (plusIsSpace && s[i] == '+') {
            out.push_back(' ');
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

const char* Reason(int status) {
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Content-Length gives the body's size even when head leaves the body out, so a HEAD reply shows
// the length a GET would have had.
std::string ReplyBytes(const FrontResponse& r, bool keepAlive, bool head) {
    std::string out = "HTTP/1.1 " + std::to_string(r.Status) + " " + Reason(r.Status) + "\r\n";
    if (!r.ContentType.empty()) out += "Content-Type: " + r.ContentType + "\r\n";
    for (const auto& [name, value] : r.Headers) out += name + ": " + value + "\r\n";
    out += "Content-Length: " + std::to_string(r.Body.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "\r\n";
    if (!head) out += r.Body;
    return out;
}

// Leaves out the port, so connections from one host share one count in perAddress. An address of
// another family gives an empty text.
std::string AddressText(const sockaddr_storage& a) {
    char text[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&a)->sin_addr, text, sizeof text);
    else if (a.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&a)->sin6_addr, text, sizeof text);
    return text;
}

} // namespace

// Returns the first header of that name, ignoring letter case, or null. The pointer leads into
// Headers and holds only as long as the request is unchanged.
const std::string* FrontRequest::Header(std::string_view name) const {
    for (const auto& [k, v] : Headers)
        if (SameText(k, name)) return &v;
    return nullptr;
}

// The loop and its state. Unless a lock or an atomic is involved, the members belong to the thread
// inside Run; methods such as Close, Flush and Advance must be called there only.
struct HttpFront::Impl {
    // The usual round is Head, Body, Busy (with a worker, or its reply held back), Write, and then
    // Head again or Linger before closing. A reply from the front itself goes straight to Write.
    enum class State { Head, Body, Busy, Write, Linger };

    // One caller's connection. It lives on the heap inside conns, so references to it survive a
    // rehash of the map but not Close.
    struct Conn {
        int Fd = -1;
        // Names the connection to epoll and to the workers. It is not used again, unlike a
        // descriptor number, so a late reply cannot reach a newer connection.
        uint64_t Serial = 0;
        std::string Address;
        // Bytes received but not yet used; after a complete request it may already hold the start
        // of the next.
        std::string In;
        // Where the first unfinished line of the head begins, so FindHeadEnd does not search the
        // earlier lines again.
        size_t Scanned = 0;
        std::string Out;
        size_t OutPos = 0;
        State St = State::Head;
        // When Sweep closes the connection. It counts in each state but Busy, so a slow handler
        // does not cost the caller its reply.
        Clock::time_point Deadline;
        bool SawByte = false;
        bool KeepAlive = true;
        // Set when the connection must not serve another request, whatever KeepAlive says, for
        // instance after a body that was refused.
        bool CloseAfter = false;
        bool HeadOnly = false;
        bool WantsContinue = false;
        uint32_t Events = 0;
        FrontRequest Req;
        /// A reply held back until ReplyAt (the delay fault).
        std::unique_ptr<FrontResponse> Held;
        Clock::time_point ReplyAt;
        // Body framing.
        bool Chunked = false;
        size_t Length = 0;
        // Where TakeChunks goes on when more bytes come: the size line, the data, the line end
        // after the data, or the trailer after the last chunk.
        enum class Chunk { Size, Data, DataEnd, Trailer } ChunkState = Chunk::Size;
        size_t ChunkLeft = 0;
        size_t TrailerBytes = 0;
    };

    // Carries the request by value and the connection only by serial, so a worker never touches a
    // Conn.
    struct Job {
        uint64_t Serial = 0;
        FrontRequest Req;
    };
    struct Done {
        uint64_t Serial;
        FrontResponse Resp;
    };

    // A descriptor that could not be made stays negative, and Run returns false for it.
    Impl(HttpFrontSettings s, Handler h) : settings(std::move(s)), handler(std::move(h)) {
        epollFd = epoll_create1(EPOLL_CLOEXEC);
        wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    }

    ~Impl() {
        if (listenFd >= 0) close(listenFd);
        if (epollFd >= 0) close(epollFd);
        if (wakeFd >= 0) close(wakeFd);
    }

    static double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }
    static Clock::time_point After(double seconds) {
        return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }

    int Bind() {
        // A second call returns the same port, so Run can call Bind whether or not the owner has
        // done so.
        if (listenFd >= 0) return port;
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_PASSIVE;
        addrinfo* found = nullptr;
        const std::string portText = std::to_string(settings.Port);
        if (getaddrinfo(settings.Host.c_str(), portText.c_str(), &hints, &found) != 0) return -1;
        // A host name can resolve to several addresses; the first one that can be bound and
        // listened on is used.
        for (addrinfo* a = found; a && listenFd < 0; a = a->ai_next) {
            int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
            if (fd < 0) continue;
            int one = 1;
            // Lets a restarted server bind its port while connections of the previous run are
            // still in TIME_WAIT.
            setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
            if (bind(fd, a->ai_addr, a->ai_addrlen) != 0 || listen(fd, 1024) != 0) {
                close(fd);
                continue;
            }
            listenFd = fd;
        }
        freeaddrinfo(found);
        if (listenFd < 0) return -1;
        // Asks the socket itself, because with a configured port of 0 the system has picked one.
        sockaddr_storage local{};
        socklen_t len = sizeof local;
        getsockname(listenFd, reinterpret_cast<sockaddr*>(&local), &len);
        port = local.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&local)->sin6_port)
                                           : ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port);
        return port;
    }

    // Runs the loop on the calling thread until stopping is set, then shuts down in order: workers
    // first, connections after.
    bool Run() {
        if (Bind() < 0 || epollFd < 0 || wakeFd < 0) return false;
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u64 = kListenTag;
        epoll_ctl(epollFd, EPOLL_CTL_ADD, listenFd, &ev);
        ev.data.u64 = kWakeTag;
        epoll_ctl(epollFd, EPOLL_CTL_ADD, wakeFd, &ev);
        for (int i = 0; i < std::max(1, settings.Workers); ++i) workers.emplace_back([this] { WorkerLoop(); });
        running = true;

        auto lastSweep = Clock::now();
        epoll_event events[256];
        while (!stopping) {
            // The timeout keeps Sweep and DrainStep going when no event comes. An interrupted wait
            // returns -1 and simply skips the event loop below.
            int n = epoll_wait(epollFd, events, 256, kSweepEveryMs);
            for (int i = 0; i < n; ++i) {
                // An earlier event of the same batch may have closed this connection, so the tag
                // is looked up rather than used as a pointer.
                const uint64_t tag = events[i].data.u64;
                if (tag == kListenTag) Accept();
                else if (tag == kWakeTag) TakeReplies();
                else if (auto it = conns.find(tag); it != conns.end()) OnEvent(*it->second, events[i].events);
            }
            // On a busy server epoll_wait returns at once, and without this check each turn would
            // walk over all connections.
            if (Since(lastSweep) * 1000 >= kSweepEveryMs) {
                lastSweep = Clock::now();
                Sweep();
            }
            if (draining) DrainStep();
        }

        {
            // Set under the mutex so that a worker between its check and its wait cannot miss the
            // notification.
            std::lock_guard lock(jobMutex);
            stopWorkers = true;
        }
        jobCv.notify_all();
        for (std::thread& t : workers) t.join();
        workers.clear();
        for (auto& [serial, c] : conns) close(c->Fd);
        conns.clear();
        perAddress.clear();
        close(listenFd);
        listenFd = -1;
        running = false;
        return true;
    }

    // One turn of the graceful stop: no more callers, idle connections close,
    // and once no request is under way (or the time is up) the loop ends.
    void DrainStep() {
        if (listenFd >= 0) {
            epoll_ctl(epollFd, EPOLL_CTL_DEL, listenFd, nullptr);
            close(listenFd);
            listenFd = -1;
        }
        // Counts partly received requests, held replies and replies still being written as under
        // way, and only idle or lingering connections as finished.
        bool underWay = false;
        std::vector<Conn*> idle, held;
        for (auto& [serial, c] : conns) {
            if (c->St == State::Busy && c->Held) held.push_back(c.get());
            const bool waiting = (c->St == State::Head && c->In.empty()) || c->St == State::Linger;
            if (waiting) idle.push_back(c.get());
            else underWay = true;
        }
        // Closing erases from conns, so it waits until the walk over the map is done.
        for (Conn* c : idle) Close(*c);
        // A reply held back by the delay fault goes now: the stop waits for no fault.
        for (Conn* c : held) {
            std::unique_ptr<FrontResponse> r = std::move(c->Held);
            StartWrite(*c, *r);
        }
        if (!underWay || Clock::now() >= drainUntil) {
            drainedAll = !underWay;
            stopping = true;
        }
    }

    void Drain(double seconds) {
        {
            // The deadline is written before draining is set, and the loop looks at it only after
            // it has seen draining.
            std::lock_guard lock(jobMutex);
            drainUntil = After(seconds);
        }
        draining = true;
        // Wakes epoll_wait so that the drain begins at once, not at the next timeout.
        uint64_t one = 1;
        (void)!write(wakeFd, &one, sizeof one);
    }

    // Only asks the loop to end and returns without waiting; whoever started Run has to wait for
    // it to return.
    void Stop() {
        stopping = true;
        {
            uint64_t one = 1;
            (void)!write(wakeFd, &one, sizeof one);
        }
    }

    void Accept() {
        // Takes every waiting caller in one go and ends when accept4 has no more to give. A caller
        // that gave up while queued is passed over.
        for (;;) {
            sockaddr_storage peer{};
            socklen_t len = sizeof peer;
            int fd = accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED) continue;
                if (errno == EMFILE || errno == ENFILE) {
                    // Out of descriptors: stop accepting until the next sweep rather than spin.
                    epoll_ctl(epollFd, EPOLL_CTL_DEL, listenFd, nullptr);
                    acceptPaused = true;
                }
                return;
            }
            std::string address = AddressText(peer);
            // Creates an entry of 0 for a new address. With a limit of 32, the connection that
            // finds a count of 32 is refused.
            int& count = perAddress[address];
            if (count >= settings.MaxConnectionsPerAddress || static_cast<int>(conns.size()) >= settings.MaxConnections) {
                // Sent once without waiting, so a caller that does not read cannot hold up the
                // loop. The length 17 is that of "too many requests" and must change with the
                // text.
                static const std::string kBusy = "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; "
                                                 "charset=utf-8\r\nContent-Length: 17\r\nConnection: close\r\n\r\n"
                                                 "too many requests";
                (void)!send(fd, kBusy.data(), kBusy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                close(fd);
                // A refused caller with no open connection leaves no entry behind, so the map does
                // not grow with refusals.
                if (count == 0) perAddress.erase(address);
                continue;
            }
            ++count;
            int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            auto c = std::make_unique<Conn>();
            c->Fd = fd;
            c->Serial = nextSerial++;
            c->Address = std::move(address);
            c->Deadline = After(settings.IdleSeconds);
            // Taken before the pointer moves into the map; the Conn itself stays where it is.
            Conn& ref = *c;
            conns.emplace(ref.Serial, std::move(c));
            epoll_event ev{};
            ev.events = EPOLLIN | EPOLLRDHUP;
            ev.data.u64 = ref.Serial;
            epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &ev);
            ref.Events = ev.events;
        }
    }

    // Remembers the last mask, so asking for the same events again costs no system call.
    void Modify(Conn& c, uint32_t events) {
        if (c.Events == events) return;
        epoll_event ev{};
        ev.events = events;
        ev.data.u64 = c.Serial;
        epoll_ctl(epollFd, EPOLL_CTL_MOD, c.Fd, &ev);
        c.Events = events;
    }

    // Destroys c. Flush, StartWrite, Hand and Advance can all end here, so their callers must not
    // use the connection afterwards without looking up its serial.
    void Close(Conn& c) {
        epoll_ctl(epollFd, EPOLL_CTL_DEL, c.Fd, nullptr);
        close(c.Fd);
        auto it = perAddress.find(c.Address);
        if (it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
        conns.erase(c.Serial);
    }

    void Sweep() {
        // Accept took the listening socket out of epoll when descriptors ran out; by now some may
        // have been closed, so it is tried again.
        if (acceptPaused && listenFd >= 0) {
            epoll_event ev{};
            ev.events = EPOLLIN;
            ev.data.u64 = kListenTag;
            epoll_ctl(epollFd, EPOLL_CTL_ADD, listenFd, &ev);
            acceptPaused = false;
        }
        const auto now = Clock::now();
        // Collected first, since Close and StartWrite can erase from the map being walked. One
        // connection cannot be in both lists: late excludes Busy and due requires it.
        std::vector<Conn*> late, due;
        for (auto& [serial, c] : conns) {
            if (c->St != State::Busy && c->Deadline <= now) late.push_back(c.get());
            if (c->St == State::Busy && c->Held && c->ReplyAt <= now) due.push_back(c.get());
        }
        for (Conn* c : late) Close(*c);
        for (Conn* c : due) {
            std::unique_ptr<FrontResponse> held = std::move(c->Held);
            StartWrite(*c, *held);
        }
    }

    void OnEvent(Conn& c, uint32_t events) {
        // The system reports these two even for an empty mask, so a connection can be closed here
        // while a worker has its request. The handler still runs to its end, and TakeReplies drops
        // the reply.
        if (events & (EPOLLERR | EPOLLHUP)) {
            Close(c);
            return;
        }
        if ((events & EPOLLOUT) && c.St == State::Write) {
            Flush(c);
            return;
        }
        if (events & (EPOLLIN | EPOLLRDHUP)) Read(c);
    }

    void Read(Conn& c) {
        // Kept apart because Advance may destroy c; the serial then tells whether the connection
        // is still there.
        const uint64_t serial = c.Serial;
        char buf[16 * 1024];
        for (;;) {
            // A request handed on (or a reply under way) stops the reading until it is done.
            if (c.St == State::Busy || c.St == State::Write) return;
            ssize_t n = recv(c.Fd, buf, sizeof buf, 0);
            if (n > 0) {
                // While lingering, bytes are read only to empty the socket and are thrown away.
                if (c.St == State::Linger) continue;
                c.In.append(buf, static_cast<size_t>(n));
                // More than one request's worth waiting is not a caller we serve.
                if (c.In.size() > settings.MaxHeadBytes + settings.MaxBodyBytes + 64 * 1024) {
                    Close(c);
                    return;
                }
                // Taken as it comes, so an oversized body is refused at its limit, not read to its end.
                Advance(c);
                if (conns.count(serial) == 0) return;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n == 0 && (c.St == State::Head || c.St == State::Body)) {
                // A caller that stops sending after its request still gets the reply.
                Advance(c);
                if (conns.count(serial) == 0) return;
                if (c.St == State::Busy || c.St == State::Write) {
                    c.CloseAfter = true;
                    return;
                }
            }
            Close(c);
            return;
        }
    }

    // Takes what has arrived as far as it goes: a head, a body, a complete request.
    void Advance(Conn& c) {
        if (c.St == State::Head) {
            // The time for the head runs from its first byte and is not extended by later ones, so
            // sending a byte now and then does not keep the connection open.
            if (!c.In.empty() && !c.SawByte) {
                c.SawByte = true;
                c.Deadline = After(settings.HeaderSeconds);
            }
            size_t headEnd = FindHeadEnd(c);
            if (headEnd == std::string::npos) {
                if (c.In.size() > settings.MaxHeadBytes) {
                    // With a line end among the first 8192 bytes the request line was fine and the
                    // headers are too much (431); otherwise the line itself is too long (414).
                    bool lineDone = c.In.find('\n') != std::string::npos && c.In.find('\n') < kMaxRequestLine;
                    ReplyNow(c, lineDone ? 431 : 414, lineDone ? "request head too large" : "request line too long");
                }
                return;
            }
            // A head can arrive complete and still be over the limit, when its end came in the
            // same read that passed it.
            if (headEnd > settings.MaxHeadBytes) {
                ReplyNow(c, 431, "request head too large");
                return;
            }
            std::string head = c.In.substr(0, headEnd);
            // What stays in In is the body, or the next request, and Scanned must start over with
            // it.
            c.In.erase(0, headEnd);
            c.Scanned = 0;
            std::string error;
            if (!ParseHead(c, head, &error)) {
                ReplyNow(c, 400, error);
                return;
            }
            // The handler still gets the request, to answer and log it. The body stays unread, so
            // the connection has to close: its bytes would otherwise be taken for the next
            // request.
            if (c.Req.BodyProblem != FrontRequest::Problem::None) {
                c.CloseAfter = true;
                Hand(c);
                return;
            }
            c.St = State::Body;
            c.Deadline = After(settings.BodySeconds);
            const bool bodyComing = c.Chunked || c.Length > 0;
            // The go-ahead is sent only when a body is due and none of it has come; a caller
            // already sending is not waiting for it.
            if (bodyComing && c.WantsContinue && c.In.empty()) {
                static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
                (void)!send(c.Fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            }
        }
        if (c.St == State::Body) {
            // A request without a body counts as complete here at once, with Length 0. A refused
            // body goes to the handler too, but the connection closes after the reply.
            int got = c.Chunked ? TakeChunks(c) : TakeSized(c);
            if (got == 0) return;
            if (got < 0) c.CloseAfter = true;
            Hand(c);
        }
    }

    // The end of the head (just past its empty line), or npos when it has not all come.
    size_t FindHeadEnd(Conn& c) {
        // For "GET / HTTP/1.1\r\n\r\n" the first line ends at index 15, the next begins at 16 and
        // is empty, and the result is 18, just past the last byte.
        size_t from = c.Scanned;
        for (;;) {
            size_t nl = c.In.find('\n', from);
            if (nl == std::string::npos) {
                c.Scanned = from;
                return std::string::npos;
            }
            // An empty line: "\n" right at the start of a line, or "\r\n".
            size_t lineStart = from;
            std::string_view line(c.In.data() + lineStart, nl - lineStart);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (line.empty() && lineStart > 0) return nl + 1;
            if (line.empty() && lineStart == 0) {
                // Blank lines before a request are tolerated.
                c.In.erase(0, nl + 1);
                from = 0;
                continue;
            }
            from = nl + 1;
        }
    }

    bool ParseHead(Conn& c, const std::string& head, std::string* error) {
        // Clears what the previous request on this connection left, so no length, chunk state or
        // HEAD flag carries over.
        c.Req = FrontRequest{};
        c.Req.RemoteAddress = c.Address;
        c.Chunked = false;
        c.Length = 0;
        c.ChunkState = Conn::Chunk::Size;
        c.ChunkLeft = 0;
        c.TrailerBytes = 0;
        c.WantsContinue = false;
        c.HeadOnly = false;
        *error = "bad request";

        std::vector<std::string_view> lines;
        size_t start = 0;
        while (start < head.size()) {
            size_t nl = head.find('\n', start);
            // The line end is always found, because FindHeadEnd cut the head right after one.
            std::string_view line(head.data() + start, nl - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (!line.empty()) lines.push_back(line);
            start = nl + 1;
        }
        if (lines.empty()) return false;

        std::string_view requestLine = lines[0];
        size_t sp1 = requestLine.find(' ');
        size_t sp2 = sp1 == std::string_view::npos ? sp1 : requestLine.find(' ', sp1 + 1);
        // Exactly two spaces are accepted, so a target with a blank in it is refused rather than
        // cut short.
        if (sp2 == std::string_view::npos || requestLine.find(' ', sp2 + 1) != std::string_view::npos) return false;
        std::string_view method = requestLine.substr(0, sp1);
        std::string_view target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
        std::string_view version = requestLine.substr(sp2 + 1);
        if (method.empty()) return false;
        for (char ch : method)
            if (!IsTokenChar(ch)) return false;
        if (version != "HTTP/1.1" && version != "HTTP/1.0") return false;
        if (target.empty() || target[0] != '/') return false;
        for (char ch : target)
            if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7f) return false;

        c.Req.Method = std::string(method);
        // The handler sees a GET, and HeadOnly makes ReplyBytes leave out the body.
        if (c.Req.Method == "HEAD") {
            c.Req.Method = "GET";
            c.HeadOnly = true;
        }
        // The query is split off before decoding, so an escaped question mark stays in the path:
        // "/a%3Fb?x=1" gives the path "/a?b" and the query x=1.
        size_t q = target.find('?');
        std::string_view path = target.substr(0, q);
        size_t hash = path.find('#');
        if (hash != std::string_view::npos) path = path.substr(0, hash);
        c.Req.Path = Decode(path, false);
        if (q != std::string_view::npos) {
            std::string_view query = target.substr(q + 1);
            if (size_t h = query.find('#'); h != std::string_view::npos) query = query.substr(0, h);
            size_t from = 0;
            // Empty pairs are skipped and a name without "=" gets an empty value: "a=1&&b" gives
            // (a, 1) and (b, "").
            while (from <= query.size()) {
                size_t amp = query.find('&', from);
                if (amp == std::string_view::npos) amp = query.size();
                std::string_view pair = query.substr(from, amp - from);
                if (!pair.empty()) {
                    size_t eq = pair.find('=');
                    std::string_view k = pair.substr(0, eq);
                    std::string_view v = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
                    c.Req.Query.emplace_back(Decode(k, true), Decode(v, true));
                }
                from = amp + 1;
            }
        }

        bool haveLength = false;
        bool chunkedSeen = false;
        // HTTP/1.1 keeps the connection by default and HTTP/1.0 does not; a Connection header
        // below can change either.
        c.KeepAlive = version == "HTTP/1.1";
        for (size_t i = 1; i < lines.size(); ++i) {
            std::string_view line = lines[i];
            if (line[0] == ' ' || line[0] == '\t') return false; // folded lines are long gone
            size_t colon = line.find(':');
            if (colon == std::string_view::npos || colon == 0) return false;
            std::string_view name = line.substr(0, colon);
            // This also refuses a space before the colon, so "Content-Length : 5" is an error and
            // not an unknown header that leaves the body unframed.
            for (char ch : name)
                if (!IsTokenChar(ch)) return false;
            std::string_view value = Trim(line.substr(colon + 1));
            c.Req.Headers.emplace_back(std::string(name), std::string(value));
            if (SameText(name, "Content-Length")) {
                // At most 18 digits stay far below the limit of a 64-bit number, so the sum below
                // cannot wrap to a small length.
                if (value.empty() || value.size() > 18) return BadFraming(c, "bad Content-Length");
                size_t v = 0;
                for (char ch : value) {
                    if (ch < '0' || ch > '9') return BadFraming(c, "bad Content-Length");
                    v = v * 10 + static_cast<size_t>(ch - '0');
                }
                // Two lengths that disagree leave the request's end to guesswork.
                if (haveLength && v != c.Length) return BadFraming(c, "conflicting Content-Length headers");
                haveLength = true;
                c.Length = v;
            } else if (SameText(name, "Transfer-Encoding")) {
                if (!SameText(value, "chunked") || chunkedSeen)
                    return BadFraming(c, "unsupported Transfer-Encoding");
                chunkedSeen = true;
            } else if (SameText(name, "Connection")) {
                size_t from = 0;
                // The header may list several tokens, such as "keep-alive, close". For HTTP/1.1
                // only close has an effect, so there the order does not matter.
                while (from <= value.size()) {
                    size_t comma = value.find(',', from);
                    if (comma == std::string_view::npos) comma = value.size();
                    std::string_view token = Trim(value.substr(from, comma - from));
                    if (SameText(token, "close")) c.KeepAlive = false;
                    else if (SameText(token, "keep-alive") && version == "HTTP/1.0") c.KeepAlive = true;
                    from = comma + 1;
                }
            } else if (SameText(name, "Expect")) {
                c.WantsContinue = SameText(value, "100-continue");
            }
        }
        // The two can put the end of the body at different bytes, so neither is chosen over the
        // other.
        if (chunkedSeen && haveLength) return BadFraming(c, "both Content-Length and chunked");
        c.Chunked = chunkedSeen;
        if (const std::string* type = c.Req.Header("Content-Type")) {
            std::string_view t(*type);
            // Compares only the first 19 characters, the length of "multipart/form-data", because
            // a boundary parameter follows.
            if (t.size() >= 19 && SameText(t.substr(0, 19), "multipart/form-data"))
                c.Req.BodyProblem = FrontRequest::Problem::Multipart;
        }
        // Refused on the announced length, before any of the body is stored. A chunked body
        // announces no total, so TakeChunks checks it chunk by chunk.
        if (c.Req.BodyProblem == FrontRequest::Problem::None && !c.Chunked && c.Length > settings.MaxBodyBytes)
            c.Req.BodyProblem = FrontRequest::Problem::TooLarge;
        return true;
    }

    // A head whose body cannot be framed: answered (through the handler, so it
    // is logged) and the connection closed.
    static bool BadFraming(Conn& c, const char* why) {
        // Returns true so that ParseHead counts as done and Advance hands the request on; false
        // would bring a plain 400 from ReplyNow, which the handler never sees.
        c.Req.BodyProblem = FrontRequest::Problem::BadFraming;
        c.Req.ProblemText = why;
        return true;
    }

    // 1 when the body is complete, 0 when more is to come.
    int TakeSized(Conn& c) {
        if (c.In.size() < c.Length) return 0;
        c.Req.Body = c.In.substr(0, c.Length);
        // Bytes past Length belong to the next request and stay in In.
        c.In.erase(0, c.Length);
        return 1;
    }

    // 1 when the last chunk and the trailer have come, 0 when more is to come,
    // -1 when the body is refused (its problem set).
    int TakeChunks(Conn& c) {
        for (;;) {
            switch (c.ChunkState) {
            case Conn::Chunk::Size: {
                size_t nl = c.In.find('\n');
                if (nl == std::string::npos) {
                    if (c.In.size() > kMaxChunkLine) return Refuse(c, FrontRequest::Problem::BadBody);
                    return 0;
                }
                std::string_view line(c.In.data(), nl);
                if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
                // Drops any chunk extension: "1a;x=1" is read as 1a, which is 26 bytes.
                if (size_t semi = line.find(';'); semi != std::string_view::npos) line = line.substr(0, semi);
                line = Trim(line);
                // Eight hex digits give at most 4294967295, so adding the size to the body's
                // length cannot overflow a 64-bit size_t.
                if (line.empty() || line.size() > 8) return Refuse(c, FrontRequest::Problem::BadBody);
                size_t size = 0;
                for (char ch : line) {
                    int h = HexValue(ch);
                    if (h < 0) return Refuse(c, FrontRequest::Problem::BadBody);
                    size = size * 16 + static_cast<size_t>(h);
                }
                c.In.erase(0, nl + 1);
                if (size == 0) {
                    c.ChunkState = Conn::Chunk::Trailer;
                } else {
                    // Checked when the size line is read, so a chunk that would pass the limit is
                    // refused before its data is taken.
                    if (c.Req.Body.size() + size > settings.MaxBodyBytes)
                        return Refuse(c, FrontRequest::Problem::TooLarge);
                    c.ChunkLeft = size;
                    c.ChunkState = Conn::Chunk::Data;
                }
                break;
            }
            case Conn::Chunk::Data: {
                // Takes what is there, which may be part of a chunk; ChunkLeft remembers the rest
                // for the next call.
                size_t take = std::min(c.ChunkLeft, c.In.size());
                c.Req.Body.append(c.In, 0, take);
                c.In.erase(0, take);
                c.ChunkLeft -= take;
                if (c.ChunkLeft > 0) return 0;
                c.ChunkState = Conn::Chunk::DataEnd;
                break;
            }
            case Conn::Chunk::DataEnd: {
                if (c.In.empty()) return 0;
                if (c.In[0] == '\n') {
                    c.In.erase(0, 1);
                } else {
                    // A lone "\r" may be the first half of a line end split between two reads, so
                    // it waits; any other single byte is an error.
                    if (c.In.size() < 2) return c.In[0] == '\r' ? 0 : Refuse(c, FrontRequest::Problem::BadBody);
                    if (c.In[0] != '\r' || c.In[1] != '\n') return Refuse(c, FrontRequest::Problem::BadBody);
                    c.In.erase(0, 2);
                }
                c.ChunkState = Conn::Chunk::Size;
                break;
            }
            case Conn::Chunk::Trailer: {
                size_t nl = c.In.find('\n');
                if (nl == std::string::npos) {
                    if (c.TrailerBytes + c.In.size() > kMaxTrailerBytes) return Refuse(c, FrontRequest::Problem::BadBody);
                    return 0;
                }
                std::string_view line(c.In.data(), nl);
                if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
                // Counts the trailer lines already removed, so many short lines meet the same
                // limit as one long one.
                c.TrailerBytes += nl + 1;
                c.In.erase(0, nl + 1);
                // The empty line ends the request. Trailer lines are read past and do not become
                // headers.
                if (line.empty()) return 1;
                if (c.TrailerBytes > kMaxTrailerBytes) return Refuse(c, FrontRequest::Problem::BadBody);
                break;
            }
            }
        }
    }

    // Drops the part of the body already taken, so the handler sees the problem and no half body.
    static int Refuse(Conn& c, FrontRequest::Problem problem) {
        c.Req.BodyProblem = problem;
        c.Req.Body.clear();
        return -1;
    }

    // A complete request (or one whose body is refused) goes to a worker.
    void Hand(Conn& c) {
        if (!c.KeepAlive) c.CloseAfter = true;
        c.St = State::Busy;
        // Nothing is read while a worker has the request; a caller that went away shows when the reply is written.
        Modify(c, 0);
        std::unique_lock lock(jobMutex);
        if (jobs.size() >= settings.MaxQueued) {
            // The lock has to go first: StartWrite can reach Flush, Advance and Hand again for a
            // request already waiting in In, and would lock the same mutex twice.
            lock.unlock();
            FrontResponse busy;
            busy.Status = 503;
            busy.Body = "server busy";
            StartWrite(c, busy);
            return;
        }
        jobs.push_back(Job{c.Serial, std::move(c.Req)});
        c.Req = FrontRequest{};
        lock.unlock();
        jobCv.notify_one();
    }

    // A reply from the front itself, before any handler: the connection closes after it.
    void ReplyNow(Conn& c, int status, const std::string& text) {
        FrontResponse r;
        r.Status = status;
        r.Body = text;
        c.CloseAfter = true;
        StartWrite(c, r);
    }

    // Says "close" during a drain even on a connection that could be kept; DrainStep closes it
    // once it is idle.
    void StartWrite(Conn& c, const FrontResponse& r) {
        const bool keep = c.KeepAlive && !c.CloseAfter && !draining;
        c.Out = ReplyBytes(r, keep, c.HeadOnly);
        c.OutPos = 0;
        c.St = State::Write;
        // Set once for the whole reply and not renewed by Flush, so a caller that reads very
        // slowly is cut off after WriteSeconds.
        c.Deadline = After(settings.WriteSeconds);
        Flush(c);
    }

    // Sends at once and waits for EPOLLOUT only when the socket is full; OnEvent then calls it
    // again and OutPos tells where to go on. MSG_NOSIGNAL keeps a vanished caller from raising
    // SIGPIPE.
    void Flush(Conn& c) {
        while (c.OutPos < c.Out.size()) {
            ssize_t n = send(c.Fd, c.Out.data() + c.OutPos, c.Out.size() - c.OutPos, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                c.OutPos += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                Modify(c, EPOLLOUT | EPOLLRDHUP);
                return;
            }
            Close(c);
            return;
        }
        c.Out.clear();
        c.OutPos = 0;
        c.HeadOnly = false;
        if (c.CloseAfter || !c.KeepAlive) {
            // Read on for a moment so that what the caller still sends does not reset the reply away.
            shutdown(c.Fd, SHUT_WR);
            c.St = State::Linger;
            c.Deadline = After(kLingerSeconds);
            c.In.clear();
            Modify(c, EPOLLIN | EPOLLRDHUP);
            return;
        }
        c.St = State::Head;
        // The time for the next head starts with its own first byte; until then only the idle time
        // runs.
        c.SawByte = false;
        c.Scanned = 0;
        c.Deadline = After(settings.IdleSeconds);
        Modify(c, EPOLLIN | EPOLLRDHUP);
        // A request that came right behind the last one is already here.
        if (!c.In.empty()) Advance(c);
    }

    void TakeReplies() {
        // Reading sets the eventfd's counter back to zero. Several workers' wake-ups may have
        // merged into one, so the whole queue is taken, not one reply.
        uint64_t count = 0;
        (void)!read(wakeFd, &count, sizeof count);
        std::deque<Done> ready;
        {
            std::lock_guard lock(doneMutex);
            // The swap keeps the lock short; workers can go on queueing while these replies are
            // written.
            ready.swap(done);
        }
        for (Done& d : ready) {
            auto it = conns.find(d.Serial);
            // The connection was closed while its request was being handled, so there is nobody to
            // send the reply to.
            if (it == conns.end()) continue;
            Conn& c = *it->second;
            if (d.Resp.Drop) {
                Close(c);
                continue;
            }
            // The connection stays Busy with the reply in Held, and Sweep, or DrainStep during a
            // drain, sends it. No worker is tied up meanwhile.
            if (d.Resp.DelaySeconds > 0) {
                c.ReplyAt = After(d.Resp.DelaySeconds);
                c.Held = std::make_unique<FrontResponse>(std::move(d.Resp));
                continue;
            }
            StartWrite(c, d.Resp);
        }
    }

    void WorkerLoop() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(jobMutex);
                jobCv.wait(lock, [&] { return stopWorkers || !jobs.empty(); });
                // Requests still waiting at the stop are never applied.
                if (stopWorkers) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            FrontResponse r;
            r.Status = 500;
            // An exception leaving a thread would end the process, so one from the handler becomes
            // a 500 instead.
            try {
                r = handler(job.Req);
            } catch (...) {
                r = FrontResponse{};
                r.Status = 500;
                r.Body = "server error";
            }
            {
                // The reply must be queued before the wake-up is written; the other way round the
                // loop could find an empty queue and leave the reply there until some later
                // wake-up.
                std::lock_guard lock(doneMutex);
                done.push_back(Done{job.Serial, std::move(r)});
            }
            uint64_t one = 1;
            (void)!write(wakeFd, &one, sizeof one);
        }
    }

    // Tags share the number space of the serials, so nextSerial starts at 2 to stay clear of them.
    static constexpr uint64_t kListenTag = 0;
    static constexpr uint64_t kWakeTag = 1;

    HttpFrontSettings settings;
    Handler handler;
    int listenFd = -1;
    int epollFd = -1;
    int wakeFd = -1;
    int port = -1;
    bool acceptPaused = false;
    std::atomic<bool> stopping{false};
    std::atomic<bool> draining{false};
    std::atomic<bool> drainedAll{false};
    // Has a meaning only once draining is set.
    Clock::time_point drainUntil{};
    std::atomic<bool> running{false};
    uint64_t nextSerial = 2;
    std::unordered_map<uint64_t, std::unique_ptr<Conn>> conns;
    // Open connections for each address. Accept counts up and Close counts down, and an entry that
    // reaches 0 is removed.
    std::unordered_map<std::string, int> perAddress;

    std::vector<std::thread> workers;
    // Guards jobs and stopWorkers, which the loop and the workers share.
    std::mutex jobMutex;
    std::condition_variable jobCv;
    std::deque<Job> jobs;
    bool stopWorkers = false;
    // Guards done alone, so that handing back a reply does not compete with picking up a job.
    std::mutex doneMutex;
    std::deque<Done> done;
};

HttpFront::HttpFront(HttpFrontSettings settings, Handler handler)
    : m_impl(std::make_unique<Impl>(std::move(settings), std::move(handler))) {}

// Stop does not wait, so Run must have returned before the object is destroyed; GameServer joins
// its thread first.
HttpFront::~HttpFront() { Stop(); }

int HttpFront::Bind() { return m_impl->Bind(); }
bool HttpFront::Run() { return m_impl->Run(); }
void HttpFront::Stop() { m_impl->Stop(); }
void HttpFront::Drain(double seconds) { m_impl->Drain(seconds); }
// This and the two below read atomics, so they may be called from any thread while the loop runs.
bool HttpFront::Draining() const { return m_impl->draining; }
bool HttpFront::DrainedAll() const { return m_impl->drainedAll; }
// Becomes true once the workers have been started and false when Run has cleaned up;
// GameServer::Start waits for it.
bool HttpFront::Running() const { return m_impl->running; }

} // namespace server
