/*
 * Runs HTTP requests without blocking, on one thread, using libcurl's multi interface. Send either
 * registers a transfer as active or queues an immediate failure; Pump moves the active transfers
 * forward, turns finished ones into completions and then runs the callbacks. Callbacks run only
 * inside Pump, so the owner has to keep calling it, with Wait as an optional pause between calls.
 * All of this works on one process-wide State, where a request passes from active to done to the
 * batch being delivered, and cancelling looks in those three places.
 */
#include "platform/http/Http.h"

#include "engine/Assert.h"
#include "engine/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <thread>
#include <unordered_map>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Everything one request needs while curl works on it. Curl holds raw pointers to this object and
// its error buffer, so it is kept behind a unique_ptr and must not move.
struct Transfer {
    Http::RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    size_t readPos = 0;
    std::string reply;
    size_t maxReply = 0;
    bool replyTooLarge = false;
    std::string statusLine;
    Http::Callback callback;
    Clock::time_point start;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The easy handle refers to the header list, so it goes first. It must already have left
        // the multi handle by now.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

struct Completion {
    Http::RequestId id = 0;
    // Empty once the callback has been started or cancelled, which is how Pump, Cancel and Pending
    // know to pass over an entry.
    Http::Callback callback;
    HttpResult response;
};

struct State {
    CURLM* multi = nullptr;
    bool curlReady = false;
    std::unordered_map<Http::RequestId, std::unique_ptr<Transfer>> active;
    std::deque<Completion> done;
    // The batch being delivered by Pump, so a callback can cancel a later entry.
    std::vector<Completion>* delivering = nullptr;
    size_t deliverIndex = 0;
    // Starts at 1, so the default id of 0 never names a request.
    Http::RequestId nextId = 1;
    bool allowHttps = false;
    bool pumping = false;
    bool ownerSet = false;
    std::thread::id owner;
};

// Never destroyed: a Shutdown from another object's destructor at exit must still find it.
State& S() {
    static State* s = new State;
    return *s;
}

// The first thread to get here becomes the owner. Shutdown clears that, so another thread may take
// over afterwards.
void CheckThread() {
    State& s = S();
    if (!s.ownerSet) {
        s.owner = std::this_thread::get_id();
        s.ownerSet = true;
    }
    AF_ASSERT_MSG(s.owner == std::this_thread::get_id(), "platform::Http is used from one thread only");
}

// Both steps run on demand and remember success separately, so after a failure the next Send
// repeats just the missing step. It also restarts curl after Shutdown.
bool EnsureCurl() {
    State& s = S();
    if (!s.curlReady) {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return false;
        s.curlReady = true;
    }
    if (!s.multi) {
        s.multi = curl_multi_init();
        // A few connections per host, kept open and reused: more would only queue at the server.
        if (s.multi) curl_multi_setopt(s.multi, CURLMOPT_MAX_HOST_CONNECTIONS, 8L);
    }
    return s.multi != nullptr;
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Queues a failure instead of calling back at once, so the caller of Send has the id before its
// callback runs.
void CompleteNow(Http::RequestId id, Http::Callback callback, std::string error) {
    HttpResult r;
    r.Error = std::move(error);
    S().done.push_back(Completion{id, std::move(callback), std::move(r)});
}

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // A reply of exactly maxReply bytes still fits. With a limit of 1000 and 900 bytes held, a
    // chunk of 200 is refused whole.
    if (t->reply.size() + n > t->maxReply) {
        t->replyTooLarge = true;
        return 0; // ends the transfer with CURLE_WRITE_ERROR
    }
    t->reply.append(data, n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    // Keep the last status line: an interim "100 Continue" comes before the real one.
    if (line.size() >= 5 && line.substr(0, 5) == "HTTP/") {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        t->statusLine.assign(line);
    }
    // Curl ends the transfer if a callback reports fewer bytes than it was given.
    return n;
}

// Hands out the body piece by piece, and a return of 0 tells curl it has ended. With room for 4096
// bytes, a 10000-byte body goes out as 4096, 4096 and 1808.
size_t OnRead(char* buffer, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t room = size * count;
    size_t left = t->body.size() - t->readPos;
    size_t n = std::min(room, left);
    if (n > 0) std::memcpy(buffer, t->body.data() + t->readPos, n);
    t->readPos += n;
    return n;
}

// Header names are HTTP tokens; neither names nor values may break the line.
bool HeaderIsClean(const std::pair<std::string, std::string>& h) {
    if (h.first.empty()) return false;
    for (char c : h.first) {
        auto u = static_cast<unsigned char>(c);
        // Refuses control characters, space, DEL and non-ASCII bytes. The unsigned cast keeps
        // bytes above 127 from turning negative and being misjudged.
        if (u <= 32 || u >= 127 || c == ':') return false;
    }
    for (char c : h.second)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (a != prefix[i]) return false;
    }
    return true;
}

// Turns an ended transfer into a queued completion and destroys the transfer; t must not be used
// afterwards.
void Finish(Transfer* t, CURLcode result) {
    State& s = S();
    HttpResult r;
    r.Seconds = SecondsSince(t->start);
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    if (result != CURLE_OK) {
        // A reply that did not arrive whole is no reply: no status, no body.
        r.Status = 0;
        r.TimedOut = result == CURLE_OPERATION_TIMEDOUT;
        // Checked first because curl itself would only report a failed write, which hides the real
        // cause.
        if (t->replyTooLarge) r.Error = "Reply larger than " + std::to_string(t->maxReply) + " bytes";
        else if (t->errorText[0] != '\0') r.Error = t->errorText;
        else r.Error = curl_easy_strerror(result);
    } else {
        r.Status = static_cast<int>(status);
        r.Body = std::move(t->reply);
        // An error status keeps its body, so the callback can read the server's explanation. A
        // redirect is not followed and arrives as an ordinary result with its 3xx status and no
        // Error.
        if (status >= 400) r.Error = t->statusLine.empty() ? "HTTP " + std::to_string(status) : t->statusLine;
    }
    // The id and callback are taken out before the erase destroys the transfer, and the handle
    // leaves the multi before the destructor cleans it up.
    Http::RequestId id = t->id;
    Http::Callback callback = std::move(t->callback);
    curl_multi_remove_handle(s.multi, t->easy);
    s.active.erase(id);
    s.done.push_back(Completion{id, std::move(callback), std::move(r)});
}

} // namespace

Http::RequestId Http::Send(HttpRequest request, Callback callback) {
    CheckThread();
    State& s = S();
    // Taken before any check, so a refused request also has an id of its own that can be
    // cancelled.
    RequestId id = s.nextId++;

    const bool https = StartsWith(request.Url, "https://");
    if (!StartsWith(request.Url, "http://") && !https) {
        CompleteNow(id, std::move(callback), "Unsupported URL scheme");
        return id;
    }
    if (https && !s.allowHttps) {
        CompleteNow(id, std::move(callback), "https is not enabled");
        return id;
    }
    for (const auto& h : request.Headers) {
        if (!HeaderIsClean(h)) {
            CompleteNow(id, std::move(callback), "Bad request header");
            return id;
        }
    }
    if (!EnsureCurl()) {
        CompleteNow(id, std::move(callback), "libcurl could not start");
        return id;
    }

    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->callback = std::move(callback);
    t->maxReply = request.MaxReplyBytes;
    t->start = Clock::now();
    t->easy = curl_easy_init();
    if (!t->easy) {
        CompleteNow(id, std::move(t->callback), "libcurl could not start");
        return id;
    }
    CURL* e = t->easy;
    // Curl reads a timeout of 0 as no limit, so zero and negative values become 1 ms. The upper
    // cap keeps the value within a 32-bit long; 2.5 seconds gives 2500.
    const double timeout = std::max(request.TimeoutSeconds, 0.001);
    const long timeoutMs = static_cast<long>(std::min(timeout * 1000.0, 2.0e9));

    curl_easy_setopt(e, CURLOPT_URL, request.Url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, s.allowHttps ? "http,https" : "http");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "airfight");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    // Lets Pump find the Transfer again from the handle curl reports as finished.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());

    for (const auto& [name, value] : request.Headers) {
        // Curl copies the line into the list, so the temporary string may go out of scope.
        std::string line = name + ": " + value;
        t->headers = curl_slist_append(t->headers, line.c_str());
    }
    if (request.Method == HttpMethod::Put) {
        // Moved into the transfer because curl reads it during later Pump calls, after the request
        // is gone.
        t->body = std::move(request.Body);
        curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(e, CURLOPT_READFUNCTION, &OnRead);
        curl_easy_setopt(e, CURLOPT_READDATA, t.get());
        // A chunked upload declares no length, and OnRead's 0 marks the end; otherwise the size is
        // given up front.
        if (request.Chunked) t->headers = curl_slist_append(t->headers, "Transfer-Encoding: chunked");
        else curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
        // No "Expect: 100-continue" round trip: our bodies are small and the server reads them anyway.
        t->headers = curl_slist_append(t->headers, "Expect:");
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    // Curl keeps the pointer without copying the list, so it is passed after the last append and
    // stays owned by the transfer.
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

    if (curl_multi_add_handle(s.multi, e) != CURLM_OK) {
        CompleteNow(id, std::move(t->callback), "libcurl could not start the transfer");
        return id;
    }
    // The request is only registered here; Pump does the network work.
    s.active.emplace(id, std::move(t));
    return id;
}

Http::RequestId Http::Get(std::string url, Callback callback, double timeoutSeconds, HttpHeaders headers) {
    HttpRequest r;
    r.Method = HttpMethod::Get;
    r.Url = std::move(url);
    r.Headers = std::move(headers);
    r.TimeoutSeconds = timeoutSeconds;
    return Send(std::move(r), std::move(callback));
}

Http::RequestId Http::Put(std::string url, std::string body, Callback callback, double timeoutSeconds,
                          HttpHeaders headers, bool chunked) {
    HttpRequest r;
    r.Method = HttpMethod::Put;
    r.Url = std::move(url);
    r.Body = std::move(body);
    r.Headers = std::move(headers);
    r.Chunked = chunked;
    r.TimeoutSeconds = timeoutSeconds;
    return Send(std::move(r), std::move(callback));
}

// Returns true when the callback was still waiting and now will not run. A callback cancelling its
// own request gets false, because Pump has already cleared that entry.
bool Http::Cancel(RequestId id) {
    CheckThread();
    State& s = S();
    if (auto it = s.active.find(id); it != s.active.end()) {
        curl_multi_remove_handle(s.multi, it->second->easy);
        s.active.erase(it);
        return true;
    }
    for (auto it = s.done.begin(); it != s.done.end(); ++it) {
        if (it->id == id) {
            s.done.erase(it);
            return true;
        }
    }
    if (s.delivering) {
        // Starts at the entry being delivered, since earlier ones are finished. The entry is
        // emptied rather than erased, so Pump's index and its reference into the batch stay valid.
        for (size_t i = s.deliverIndex; i < s.delivering->size(); ++i) {
            Completion& c = (*s.delivering)[i];
            if (c.id == id && c.callback) {
                c.callback = nullptr;
                return true;
            }
        }
    }
    return false;
}

// Drops the waiting callbacks without running them, including those left in a batch when called
// from inside a callback.
void Http::CancelAll() {
    CheckThread();
    State& s = S();
    for (auto& [id, t] : s.active) curl_multi_remove_handle(s.multi, t->easy);
    s.active.clear();
    s.done.clear();
    if (s.delivering)
        for (size_t i = s.deliverIndex; i < s.delivering->size(); ++i) (*s.delivering)[i].callback = nullptr;
}

void Http::Pump() {
    CheckThread();
    State& s = S();
    if (s.pumping) return; // a callback that pumps again gets nothing new
    s.pumping = true;

    if (s.multi && !s.active.empty()) {
        int running = 0;
        curl_multi_perform(s.multi, &running);
        int left = 0;
        // Finish removes the handle, which invalidates msg, so the result is passed by value and
        // msg is not touched again.
        while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            if (t) Finish(t, msg->data.result);
        }
    }

    // The queue is emptied into a local batch first. A callback whose new request fails at once
    // adds to done, not to this loop, so it is answered by the next Pump and the loop ends.
    std::vector<Completion> batch(std::make_move_iterator(s.done.begin()), std::make_move_iterator(s.done.end()));
    s.done.clear();
    s.delivering = &batch;
    for (s.deliverIndex = 0; s.deliverIndex < batch.size(); ++s.deliverIndex) {
        Completion& c = batch[s.deliverIndex];
        if (!c.callback) continue;
        // Taken out of the entry before the call, so that Cancel and Pending no longer count this
        // request. The explicit null is needed because a moved-from function has no guaranteed
        // state.
        Callback callback = std::move(c.callback);
        c.callback = nullptr;
        // An exception that escaped would skip the remaining callbacks and leave pumping set, and
        // every later Pump would then return at once.
        try {
            callback(c.response);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("HTTP reply handler failed: ") + e.what());
        } catch (...) {
            engine::Log::Error("HTTP reply handler failed");
        }
    }
    // The batch is local, so the pointer to it must not outlive this call.
    s.delivering = nullptr;
    s.deliverIndex = 0;
    s.pumping = false;
}

// Sleeps until there is network activity or the time is up, but delivers nothing: Pump must
// follow. It returns at once when completions are already waiting or no transfer is active, and a
// negative time counts as 0.
void Http::Wait(int maxMilliseconds) {
    CheckThread();
    State& s = S();
    if (!s.done.empty() || !s.multi || s.active.empty()) return;
    curl_multi_poll(s.multi, nullptr, 0, std::max(0, maxMilliseconds), nullptr);
}

// Counts callbacks still to run, without the one running now. With 2 active, 1 done and the first
// of a batch of 3 running, the result is 2 + 1 + 2 = 5.
size_t Http::Pending() {
    State& s = S();
    size_t n = s.active.size() + s.done.size();
    if (s.delivering)
        for (size_t i = s.deliverIndex; i < s.delivering->size(); ++i)
            if ((*s.delivering)[i].callback) ++n;
    return n;
}

// Applies to later Send calls; transfers already started keep the protocols they were given.
void Http::SetAllowHttps(bool allow) { S().allowHttps = allow; }
bool Http::AllowHttps() { return S().allowHttps; }

// Waiting callbacks are dropped without running. The order matters: handles leave the multi,
// transfers free them, then the multi and finally curl itself are closed. The id counter and the
// https setting survive, so old ids are not handed out again.
void Http::Shutdown() {
    State& s = S();
    if (s.ownerSet) CheckThread();
    for (auto& [id, t] : s.active) curl_multi_remove_handle(s.multi, t->easy);
    s.active.clear();
    s.done.clear();
    if (s.multi) curl_multi_cleanup(s.multi);
    s.multi = nullptr;
    if (s.curlReady) curl_global_cleanup();
    s.curlReady = false;
    s.ownerSet = false;
}

// Percent-encodes every byte except letters, digits and "-._~", so a slash cannot split the
// segment: "a/b c" becomes "a%2Fb%20c". A percent sign becomes "%25", so text must be encoded only
// once.
std::string Http::EncodePathSegment(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Unsigned, so bytes above 127 give a table index from 0 to 15 and not a negative one.
        auto u = static_cast<unsigned char>(c);
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_' || c == '~';
        if (keep) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 15]);
        }
    }
    return out;
}

} // namespace platform
