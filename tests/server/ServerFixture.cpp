/*
 * Runs a real game server on the loopback address for each test, over a temporary folder and a
 * SQLite or PostgreSQL store, and talks to it as a client would. SetUp writes the files, opens the
 * storage and starts the server; TearDown stops it. Requests go through the platform HTTP client,
 * which is pumped until the reply arrives, or through a raw socket when the source address or
 * exact bytes matter. NewClient remembers each player's key, and ApiGet and ApiPut add it to later
 * requests for that record. Server log lines are collected under a mutex for tests to read.
 */
#include "tests/server/ServerFixture.h"

#include "engine/Log.h"
#include "server/PgStorage.h"
#include "tests/common/PgServer.h"

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace servertest {

// mkdtemp replaces the X characters in place, so it needs a writable, zero-terminated copy. On
// failure the path stays empty, which SetUp checks before it writes anything.
TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "airfight-server-test-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    char* made = mkdtemp(buf.data());
    m_path = made ? made : "";
}

// The error code overload keeps a failed removal from throwing out of the destructor.
TempDir::~TempDir() {
    std::error_code ec;
    if (!m_path.empty()) fs::remove_all(m_path, ec);
}

void TempDir::Write(const std::string& relative, const std::string& bytes) const {
    fs::path p = fs::path(m_path) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The condition is tested before the clock, so one that already holds succeeds even with a limit
// of zero. Pumping happens here, on the calling thread; the limit can be overrun by about one
// wait.
bool PumpUntil(const std::function<bool()>& done, double limitSeconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        platform::Http::Wait(20);
        platform::Http::Pump();
    }
    return true;
}

// Turns the callback interface into a blocking call. A timeout is recorded as a test failure but
// does not end the test: the caller gets a default response.
platform::HttpResponse Await(platform::HttpRequest request, double limitSeconds) {
    bool done = false;
    platform::HttpResponse result;
    platform::Http::Send(std::move(request), [&](const platform::HttpResponse& r) {
        result = r;
        done = true;
    });
    if (!PumpUntil([&] { return done; }, limitSeconds)) ADD_FAILURE() << "exchange did not complete";
    return result;
}

// Gives a test several client addresses on one machine: fromOctet 5 connects from 127.0.0.5.
// Returns -1 on failure; otherwise the caller must close the socket.
int ConnectFrom(int port, int fromOctet) {
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl((127u << 24) | static_cast<uint32_t>(fromOctet));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The source address must be bound before connect, which would otherwise choose one. The
    // source port is left at zero, so the system picks a free one.
    if (bind(s, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(s);
        return -1;
    }
    int one = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return s;
}

// Header names compare without regard to case, but the value is cut from the original Head to keep
// its own case; lowering does not change the length, so positions agree. A missing header and an
// empty one both give an empty string.
std::string RawReply::HeaderValue(const std::string& name) const {
    std::string lower = Head, want = name + ":";
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : want) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The leading line break makes the name match only at the start of a line. With "HTTP/1.1 200
    // OK" and then "ETag: x", the match is at 15 and the value starts at 15 + 2 + 5 = 22, before
    // its space is trimmed.
    size_t at = lower.find("\r\n" + want);
    if (at == std::string::npos) return {};
    size_t start = at + 2 + want.size();
    size_t end = Head.find("\r\n", start);
    std::string v = Head.substr(start, end == std::string::npos ? std::string::npos : end - start);
    while (!v.empty() && v.front() == ' ') v.erase(0, 1);
    return v;
}

// Sends the bytes unchanged and reads until the server closes the connection, so a request should
// ask for that; otherwise the read ends only at the five-second timeout. A failed connection or a
// reply that is not HTTP/1 gives a default RawReply.
RawReply RawExchange(int port, const std::string& bytes, int fromOctet) {
    RawReply reply;
    int s = ConnectFrom(port, fromOctet);
    if (s < 0) return reply;
    timeval tv{5, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    (void)send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = recv(s, buf, sizeof buf, 0)) > 0;) got.append(buf, static_cast<size_t>(n));
    close(s);
    size_t headEnd = got.find("\r\n\r\n");
    if (got.rfind("HTTP/1.", 0) != 0 || headEnd == std::string::npos) return reply;
    // "HTTP/1.1 " is nine characters long, so the status number starts at index 9.
    reply.Status = std::atoi(got.c_str() + 9);
    // Two characters of the blank line are kept so that the last header also ends with a line
    // break. The body is stored as received, with any chunk framing still in it.
    reply.Head = got.substr(0, headEnd + 2);
    reply.Body = got.substr(headEnd + 4);
    return reply;
}

// Builds the request by hand because the HTTP client offers no choice of source address here.
// "Connection: close" is what lets RawExchange finish without waiting for its timeout.
RawReply ServerFixture::ApiFrom(int fromOctet, const std::string& method, const std::string& action,
                                const std::string& body, const std::string& key) {
    std::string req = method + " /api/airfight/" + action + "?p=80 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    if (!key.empty()) req += "X-Client-Key: " + key + "\r\n";
    if (method == "PUT") req += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    req += "\r\n" + body;
    return RawExchange(m_server->Port(), req, fromOctet);
}

std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Postgres ? "Postgres" : "Sqlite";
}

// GetParam may be called only in a parameterised test, so value_param() is checked first; it is
// null in a plain TEST_F.
Backend ServerFixture::StorageBackend() const {
    // A TEST_F of this fixture has no parameter: it runs on SQLite.
    return ::testing::UnitTest::GetInstance()->current_test_info()->value_param() ? GetParam() : Backend::Sqlite;
}

void ServerFixture::SetUp() {
    engine::Log::SetPrint(false);
    ASSERT_FALSE(m_dir.Path().empty());
    if (StorageBackend() == Backend::Postgres) {
        std::string why;
        testing_support::PgServer* pg = testing_support::PgServer::Shared(&why);
        if (!pg) GTEST_SKIP() << "PostgreSQL tests skipped: " << why;
        // Each test gets its own database, so records and player numbers from one test do not
        // reach another.
        m_dbUrl = pg->NewDatabase();
    }
    m_dir.Write("files/CommonDB.info", "[Constants]\nVersion=1\n");
    m_dir.Write("files/Dicen.txt", "hello=Hello\n");
    m_dir.Write("files/Dicfa.txt", "hello=\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85\n");
    std::string jpeg = "\xff\xd8\xff\xe0";
    // The body holds every byte value, including zero, so a transfer that stops at a zero or
    // alters bytes shows up.
    for (int i = 0; i < 256; ++i) jpeg.push_back(static_cast<char>(i));
    jpeg += "\xff\xd9";
    m_dir.Write("files/Textures/Lv2-0.jpg", jpeg);
    // Files that sit in the folder or next to it and must never be served.
    m_dir.Write("files/settings.txt", "ServerManager.CipherPassword=do-not-serve\n");
    m_dir.Write("files/README.md", "notes\n");
    m_dir.Write("secret.txt", "outside the files folder\n");
    std::error_code ec;
    // The links carry names like those of the ordinary files but lead outside the folder, so
    // checking the name alone is not enough to refuse them. A failure to create them is ignored.
    fs::create_symlink(fs::path(m_dir.Path()) / "secret.txt", fs::path(m_dir.Path()) / "files/Textures/link.jpg", ec);
    fs::create_symlink(fs::path(m_dir.Path()) / "secret.txt", fs::path(m_dir.Path()) / "files/Link.info", ec);

    if (m_dbUrl.empty()) {
        m_storage = std::make_unique<server::SqliteStorage>(m_dir.Path() + "/records.db");
    } else {
        server::PgSettings pg;
        pg.Url = m_dbUrl;
        pg.PoolSize = 16;
        m_storage = std::make_unique<server::PgStorage>(pg);
    }
    m_files = std::make_unique<server::FileStore>(m_dir.Path() + "/files");
    m_settings.Host = "127.0.0.1";
    // Port zero lets the system choose a free port, so tests can run side by side; the real one is
    // known from Port() after Start.
    m_settings.Port = 0;
    m_settings.CipherPassword = kPassword;
    m_settings.Threads = 32;
    // Server threads call this while the test thread may be reading, so both sides take
    // m_logMutex. The line is copied because a string_view does not own its text.
    m_settings.RequestLog = [this](std::string_view line) {
        std::lock_guard lock(m_logMutex);
        m_log.emplace_back(line);
    };
    // The server is given the storage and file store themselves, not their owning pointers, so
    // both stay with the fixture and must outlive it.
    m_server = std::make_unique<server::GameServer>(*m_storage, *m_files, m_settings);
    ASSERT_TRUE(m_server->Start());
    ASSERT_GT(m_server->Port(), 0);
}

void ServerFixture::TearDown() {
    // Closing the client's kept-open connections lets the server stop at once.
    platform::Http::Shutdown();
    // The server is still null when SetUp skipped or failed early.
    if (m_server) m_server->Stop();
    m_server.reset();
}

// Storage, files, keys and collected log lines survive, so players made earlier can still be used.
// Changes to m_settings add up over several restarts. The port can differ afterwards, so build
// URLs again with ApiUrl.
void ServerFixture::Restart(const std::function<void(server::GameServerSettings&)>& change) {
    platform::Http::Shutdown();
    m_server->Stop();
    m_server.reset();
    change(m_settings);
    m_server = std::make_unique<server::GameServer>(*m_storage, *m_files, m_settings);
    ASSERT_TRUE(m_server->Start());
}

// The query always has one parameter already, so extra is joined with "&" and must be encoded by
// the caller.
std::string ServerFixture::ApiUrl(const std::string& action, const std::string& extra) const {
    std::string url = m_server->BaseUrl() + "/api/airfight/" + action + "?p=80";
    if (!extra.empty()) url += "&" + extra;
    return url;
}

platform::HttpResponse ServerFixture::Get(const std::string& url, platform::HttpHeaders headers, double timeout) {
    platform::HttpRequest r;
    r.Url = url;
    r.Headers = std::move(headers);
    r.TimeoutSeconds = timeout;
    return Await(std::move(r));
}

platform::HttpResponse ServerFixture::Put(const std::string& url, const std::string& body,
                                          platform::HttpHeaders headers, double timeout, bool chunked) {
    platform::HttpRequest r;
    r.Method = platform::HttpMethod::Put;
    r.Url = url;
    r.Body = body;
    r.Headers = std::move(headers);
    r.TimeoutSeconds = timeout;
    r.Chunked = chunked;
    return Await(std::move(r));
}

namespace {

// The record a request reads or changes: "client_id/{id}", "later/{id}", or the body's "_id".
std::string NamedRecord(const std::string& action, const std::string& body) {
    // Everything after the prefix is taken as the id: "later/42" gives "42". Other actions give an
    // empty name, and so no key is found for them.
    for (const char* prefix : {"client_id/", "later/"})
        if (action.rfind(prefix, 0) == 0) return action.substr(std::string(prefix).size());
    if (action == "game_over") {
        // Tests also send broken bodies, so parsing must not throw; a discarded value is not an
        // object and falls through to the empty name.
        auto j = nlohmann::json::parse(body, nullptr, false);
        if (j.is_object() && j.contains("_id") && j["_id"].is_string()) return j["_id"].get<std::string>();
    }
    return {};
}

} // namespace

// Sends the key of the record named in the action, if NewClient stored one; otherwise the request
// goes out without a key.
platform::HttpResponse ServerFixture::ApiGet(const std::string& action, const std::string& extra) {
    auto key = m_keys.find(NamedRecord(action, {}));
    platform::HttpHeaders headers = {{"Cache-Control", "max-age=0, no-cache, no-store"}, {"Pragma", "no-cache"}};
    if (key != m_keys.end()) headers.emplace_back("X-Client-Key", key->second);
    return Get(ApiUrl(action, extra), headers);
}

platform::HttpResponse ServerFixture::ApiPut(const std::string& action, const std::string& body) {
    auto key = m_keys.find(NamedRecord(action, body));
    return ApiPutWithKey(action, body, key != m_keys.end() ? key->second : std::string());
}

// Takes the key as given, for a foreign key or a record unknown to m_keys. An empty key sends no
// header at all.
platform::HttpResponse ServerFixture::ApiGetWithKey(const std::string& action, const std::string& key) {
    platform::HttpHeaders headers;
    if (!key.empty()) headers.emplace_back("X-Client-Key", key);
    return Get(ApiUrl(action), headers);
}

platform::HttpResponse ServerFixture::ApiPutWithKey(const std::string& action, const std::string& body,
                                                    const std::string& key) {
    platform::HttpHeaders headers = {{"Content-Type", "application/json"}};
    if (!key.empty()) headers.emplace_back("X-Client-Key", key);
    return Put(ApiUrl(action), body, headers);
}

// Creates a player and stores the key under the id, which later ApiGet and ApiPut calls rely on. A
// reply that is not an object fails the test and returns an empty Created.
ServerFixture::Created ServerFixture::NewClient(const std::string& profileJson) {
    platform::HttpResponse r = ApiPut("client", profileJson);
    Created c;
    EXPECT_EQ(r.Status, 200) << r.Body;
    auto j = nlohmann::json::parse(r.Body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        ADD_FAILURE() << "creation reply is not a JSON object: " << r.Body;
        return c;
    }
    c.Id = j.value("client_id", "");
    c.Un = j.value("client_un", "");
    // The number arrives as a JSON string and is converted here; a missing one becomes -1.
    c.No = std::stoll(j.value("client_no", "-1"));
    c.Key = j.value("client_key", "");
    m_keys[c.Id] = c.Key;
    return c;
}

// Returns a copy made under the lock, so a test can walk through it while server threads add
// lines.
std::vector<std::string> ServerFixture::LogLines() {
    std::lock_guard lock(m_logMutex);
    return m_log;
}

} // namespace servertest
