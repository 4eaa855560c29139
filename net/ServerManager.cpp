#include "net/ServerManager.h"

#include "core/Cipher.h"
#include "core/CommonDB.h"
#include "core/GameDic.h"
#include "core/GameLang.h"
#include "core/ServerLink.h"
#include "core/VeltraDebug.h"
#include "engine/Files.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Overrides.h"
#include "engine/Prefs.h"
#include "engine/RunOptions.h"
#include "engine/Time.h"
#include "engine/Watch.h"
#include "platform/http/Http.h"
#include "services/RemoteConfigManager.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <chrono>
#include <map>
#include <cmath>
#include <memory>
#include <vector>

using platform::Http;
using platform::HttpHeaders;
using platform::HttpRequest;
using platform::HttpResult;

// ---- the frame pump ------------------------------------------------------------------

namespace net {
namespace {
int g_pumpHolders = 0;
int g_pumpHook = 0;
std::vector<std::function<void()>>& Deferred() {
    static std::vector<std::function<void()>> d;
    return d;
}
void PumpFrame() {
    // Completions of requests that never went out first, in the order they were made.
    std::vector<std::function<void()>> due;
    due.swap(Deferred());
    for (auto& f : due) f();
    Http::Pump();
}
} // namespace

void HoldPump() {
    if (g_pumpHolders++ == 0) g_pumpHook = engine::Loop::AddFrameStartHook(&PumpFrame);
}

void ReleasePump() {
    if (g_pumpHolders > 0 && --g_pumpHolders == 0) {
        engine::Loop::RemoveFrameStartHook(g_pumpHook);
        g_pumpHook = 0;
        // Nobody is left to deliver to: like requests in flight at the end, these are dropped.
        std::vector<std::function<void()>> dropped;
        dropped.swap(Deferred());
    }
}

void Defer(std::function<void()> completion) { Deferred().push_back(std::move(completion)); }

void StartUpLog(std::string_view text, std::string_view category) {
    VeltraDebug::Log(text);
    engine::Trace::Print(category, text);
}

} // namespace net

namespace {

const HttpHeaders& GetHeaders() {
    static const HttpHeaders h{{"Cache-Control", "max-age=0, no-cache, no-store"}, {"Pragma", "no-cache"}};
    return h;
}

/// An offline run sends nothing: the failure arrives through the frame pump, as a reply would.
void OfflineResult(std::function<void(const HttpResult&)> complete) {
    net::Defer([complete = std::move(complete)] {
        HttpResult r;
        r.Error = "No game server in an offline run";
        complete(r);
    });
}

/// The result DownloadTextFile hands over.
HttpResult FileResult(int status, std::string body, std::string error = {}) {
    HttpResult r;
    r.Status = status;
    r.Body = std::move(body);
    r.Error = std::move(error);
    return r;
}

/// A start-up failure: logged as the failure of an outside service and traced.
void StartUpError(std::string_view operation, std::string_view error, std::string_view category = "net") {
    VeltraDebug::UnableTo(operation, error);
    engine::Trace::Print(category, std::string("KTV## Unable to ") + std::string(operation) + " : " + std::string(error));
}

/// Time stamps of files that are on their way; stored once the file is in place.
std::map<std::string, std::string>& PendingStamps() {
    static std::map<std::string, std::string> s;
    return s;
}

/// The database file of this start, for the stamp once it loaded.
std::string g_dbFileName;
/// A remote-configuration fetch from the server is under way.
bool g_configPending = false;
/// A fetch has brought the configuration in this run.
bool g_configAnswered = false;
/// A usable server address was stored by an earlier start.
bool g_addressFromEarlierStart = false;

bool IsDigits(std::string_view s) {
    if (s.empty() || s.size() > 20) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return std::string(s.substr(b, e - b));
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double UtcNowSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

/// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

/// "MM/dd/yyyy" and "HH:mm" of UTC seconds: the invariant short date and time.
std::pair<std::string, std::string> ShortDateTime(double utcSeconds) {
    int64_t s = static_cast<int64_t>(std::floor(utcSeconds));
    int64_t days = s >= 0 ? s / 86400 : (s - 86399) / 86400;
    int64_t rem = s - days * 86400;
    // Civil date from days (inverse of DaysFromCivil).
    int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
    using engine::InvariantText;
    std::string date = InvariantText::FormatD(m, 2) + "/" + InvariantText::FormatD(d, 2) + "/" + InvariantText::FormatD(y, 4);
    std::string time = InvariantText::FormatD(rem / 3600, 2) + ":" + InvariantText::FormatD(rem % 3600 / 60, 2);
    return {date, time};
}

/// Mirrors the database loader's log lines into the "db" trace while it runs.
class DbTraceScope {
public:
    DbTraceScope()
        : m_sink(engine::Log::AddSink([](engine::LogLevel, std::string_view line) { engine::Trace::Print("db", line); })) {}
    ~DbTraceScope() { engine::Log::RemoveSink(m_sink); }
    DbTraceScope(const DbTraceScope&) = delete;
    DbTraceScope& operator=(const DbTraceScope&) = delete;

private:
    int m_sink;
};

/// The address page's reply, deciphered and checked; nothing (and why) when it is not a server address.
std::optional<std::string> DecipherAddress(std::string_view stored, std::string& why) {
    Deciphered plain = Cipher::Decrypt(Trim(stored));
    if (!plain) {
        why = "not an enciphered address: " + plain.error;
        return std::nullopt;
    }
    if (!ServerManager::IsServerAddress(*plain.text)) {
        why = "not a host name or address";
        return std::nullopt;
    }
    return plain.text;
}

/// Step 2 of the start-up: IPAddress from stored settings, else (or when the
/// stored value is unusable) from the store record.
void ResolveAddress() {
    const std::string recordAddress = GameDic::Store.IpAddress;
    if (!engine::Prefs::HasKey(ServerManager::kAddressKey)) {
        engine::Prefs::SetString(ServerManager::kAddressKey, Cipher::Encrypt(recordAddress));
        engine::Prefs::Save();
    }
    std::string why;
    if (auto address = DecipherAddress(engine::Prefs::GetString(ServerManager::kAddressKey), why)) {
        ServerManager::IPAddress = *address;
        return;
    }
    // One bad stored value must not stop every later start: back to the record's.
    StartUpError("Read Stored IP Address", why);
    engine::Prefs::SetString(ServerManager::kAddressKey, Cipher::Encrypt(recordAddress));
    engine::Prefs::Save();
    ServerManager::IPAddress = recordAddress;
}

} // namespace

// ---- component ---------------------------------------------------------------------

void ServerManager::Awake() {
    Me = this;
    net::HoldPump();
    if (OnWake) OnWake();

    ProjectName = GameDic::Store.ProjectName;
    PortNo = GameDic::Store.PortNo;
    Website = GameDic::Store.Website;
    ServerPort = GameDic::Store.ServerPort.empty() ? "80" : GameDic::Store.ServerPort;
    CountryUrl.clear();
    engine::Overrides::Apply("ServerManager", "CountryUrl", CountryUrl);
    engine::Overrides::Apply("ServerManager", "DebugDBName", DebugDBName);
    engine::Overrides::Apply("ServerManager", "UseLocalDic", UseLocalDic);
    bool https = false;
    engine::Overrides::Apply("ServerManager", "Https", https);
    Scheme = https ? "https" : "http";
    Http::SetAllowHttps(https);

    // The best address known before the refresh, so early requests go somewhere sensible.
    std::string why;
    g_addressFromEarlierStart =
        engine::Prefs::HasKey(kAddressKey) && DecipherAddress(engine::Prefs::GetString(kAddressKey), why);
    ResolveAddress();
    g_configAnswered = false;
    InstallRemoteConfig();
}

void ServerManager::Start() {
    if (RunStartUp) StartCoroutine(RefreshIPAdress());
}

void ServerManager::OnDestroy() {
    if (Me == this) Me = nullptr;
    net::ReleasePump();
}

int ServerManager::CurrentTimeRough() {
    return static_cast<int>(engine::Time::realtimeSinceStartup) - ServerClientTimeDifference;
}

// ---- URLs ----------------------------------------------------------------------------

std::string ServerManager::ServerBase() {
    std::string base = Scheme + "://" + IPAddress;
    if (IPAddress.find(':') == std::string::npos) base += ":" + ServerPort;
    return base;
}

std::string ServerManager::ApiUrl(std::string_view action, const std::optional<std::string>& extraInfo) {
    std::string url = ServerBase() + "/api/" + ProjectName + "/" + std::string(action) + "?p=" + PortNo;
    if (extraInfo && !extraInfo->empty()) url += "&" + *extraInfo;
    return url;
}

std::string ServerManager::ClockUrl() { return ServerBase() + "/api/" + ProjectName + "/ping?p=" + PortNo; }

std::string ServerManager::FileUrl(std::string_view fileName) {
    // A file name may hold one folder ("Textures/Lv2-0.jpg"): each part is encoded.
    std::string path;
    size_t start = 0;
    while (true) {
        size_t slash = fileName.find('/', start);
        path += Http::EncodePathSegment(fileName.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) break;
        path += "/";
        start = slash + 1;
    }
    return ServerBase() + "/api/" + ProjectName + "/files/" + path + "?p=" + PortNo;
}

std::string ServerManager::AddressRefreshUrl() { return Scheme + "://" + Website + "/games/" + ProjectName + ".php"; }

std::string ServerManager::LogUrl(std::string_view action, const std::string& url) {
    // The restore path carries the save code: only the action name may be shown.
    const std::string shown = serverlink::LogSafeAction(action);
    if (shown != action) return ServerBase() + "/api/" + ProjectName + "/" + shown;
    return url;
}

bool ServerManager::IsServerAddress(std::string_view text) { return serverlink::IsServerAddress(text); }

std::optional<double> ServerManager::ParseUtc(std::string_view t) {
    // YYYY-MM-DDTHH:MM:SS, an optional fraction of a second, then Z or an offset
    // (+HH:MM, +HHMM or +HH, or with '-'). Only dates that exist are read.
    size_t at = 0;
    auto digits = [&](size_t n) -> std::optional<int> {
        if (t.size() - at < n) return std::nullopt;
        int v = 0;
        for (size_t i = 0; i < n; ++i) {
            const char c = t[at + i];
            if (c < '0' || c > '9') return std::nullopt;
            v = v * 10 + (c - '0');
        }
        at += n;
        return v;
    };
    auto literal = [&](char c) {
        if (at >= t.size() || t[at] != c) return false;
        ++at;
        return true;
    };
    const auto y = digits(4);
    if (!y || !literal('-')) return std::nullopt;
    const auto mo = digits(2);
    if (!mo || !literal('-')) return std::nullopt;
    const auto d = digits(2);
    if (!d || !literal('T')) return std::nullopt;
    const auto h = digits(2);
    if (!h || !literal(':')) return std::nullopt;
    const auto mi = digits(2);
    if (!mi || !literal(':')) return std::nullopt;
    const auto s = digits(2);
    if (!s) return std::nullopt;
    double fraction = 0;
    if (literal('.')) {
        // Up to nanoseconds; a dot without digits is no time.
        int64_t units = 0, scale = 1;
        size_t count = 0;
        while (at < t.size() && t[at] >= '0' && t[at] <= '9') {
            if (++count > 9) return std::nullopt;
            units = units * 10 + (t[at] - '0');
            scale *= 10;
            ++at;
        }
        if (count == 0) return std::nullopt;
        fraction = static_cast<double>(units) / static_cast<double>(scale);
    }
    int offsetMinutes = 0;
    if (literal('Z')) {
    } else if (at < t.size() && (t[at] == '+' || t[at] == '-')) {
        const int sign = t[at] == '-' ? -1 : 1;
        ++at;
        const auto oh = digits(2);
        if (!oh) return std::nullopt;
        std::optional<int> om = 0;
        if (literal(':')) om = digits(2);
        else if (at < t.size()) om = digits(2);
        if (!om || *oh > 23 || *om > 59) return std::nullopt;
        offsetMinutes = sign * (*oh * 60 + *om);
    } else {
        return std::nullopt;
    }
    if (at != t.size()) return std::nullopt;

    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (*mo < 1 || *mo > 12) return std::nullopt;
    const bool leap = (*y % 4 == 0 && *y % 100 != 0) || *y % 400 == 0;
    const int monthDays = kDays[*mo - 1] + (*mo == 2 && leap ? 1 : 0);
    // A leap second (:60) is a time the server may really name.
    if (*d < 1 || *d > monthDays || *h > 23 || *mi > 59 || *s > 60) return std::nullopt;
    const int64_t days = DaysFromCivil(*y, static_cast<unsigned>(*mo), static_cast<unsigned>(*d));
    return static_cast<double>(days * 86400 + *h * 3600 + *mi * 60 + *s - offsetMinutes * 60) + fraction;
}

// ---- requests ------------------------------------------------------------------------

bool ServerManager::SendRequest(std::string_view kind, std::string_view strRequest,
                                const std::optional<std::string>& extraInfo, const std::optional<std::string>& jsonDic,
                                ResultCallback pmCallback, std::string_view requestId, std::string_view clientKey) {
    HttpRequest request;
    if (kind == "GET") {
        request.Method = platform::HttpMethod::Get;
        request.Headers = GetHeaders();
    } else if (kind == "PUT") {
        request.Method = platform::HttpMethod::Put;
        request.Headers = {{"Content-Type", "application/json"}};
        request.Body = jsonDic.value_or("");
        request.Chunked = true;
    } else {
        return false;
    }
    request.Url = ApiUrl(strRequest, extraInfo);
    request.TimeoutSeconds = RequestTimeout;
    if (!requestId.empty()) request.Headers.emplace_back("X-Request-Id", std::string(requestId));
    if (!clientKey.empty()) request.Headers.emplace_back(serverlink::kClientKeyHeader, std::string(clientKey));

    auto complete = [callback = std::move(pmCallback), logUrl = LogUrl(strRequest, request.Url)](const HttpResult& r) {
        HttpResult result = r;
        if (!result.Ok()) result.Error += "\nReqUrl: " + logUrl + "\n";
        try {
            if (callback) callback(result);
        } catch (const std::exception& e) {
            VeltraDebug::LogError(std::string("Call Back Error : ") + e.what() + "\nReqUrl: " + logUrl + "\n");
        }
    };
    if (engine::RunOptions::offline) {
        OfflineResult(std::move(complete));
        return true;
    }
    Http::Send(std::move(request), std::move(complete));
    return true;
}

void ServerManager::SendGET(const std::string& url, ResultCallback callback, double timeoutSeconds) {
    if (!callback) callback = [](const HttpResult&) {};
    if (engine::RunOptions::offline) {
        OfflineResult(std::move(callback));
        return;
    }
    Http::Get(url, std::move(callback), timeoutSeconds, GetHeaders());
}

void ServerManager::DownloadTextFile(const std::string& fileName, const std::optional<std::string>& destPath,
                                     ResultCallback callback, std::string_view traceCategory) {
    std::string category(traceCategory);
    if (!callback) callback = [](const HttpResult&) {};
    SendGET(FileStampUrl(fileName), [fileName, destPath, callback, category](const HttpResult& stamp) {
        // A stamp is whole seconds; anything else is no answer at all, and only a
        // stamp the device already has means there is nothing newer.
        if (!stamp.Ok() || !IsDigits(stamp.Body)) {
            const std::string why = !stamp.Ok() ? stamp.Error : std::string("the reply is not a time stamp");
            StartUpError("Check " + fileName, why, category);
            callback(FileResult(404, {}, why));
            return;
        }
        if (stamp.Body == engine::Prefs::GetString(fileName, "0")) {
            net::StartUpLog("No newer file for : " + fileName + " is on the server!", category);
            callback(FileResult(400, {}, "no newer file"));
            return;
        }
        net::StartUpLog("Newer file for : " + fileName + " is on the server!", category);
        PendingStamps()[fileName] = stamp.Body;
        SendGET(FileUrl(fileName), [fileName, destPath, callback, category](const HttpResult& file) {
            if (!file.Ok()) {
                PendingStamps().erase(fileName);
                StartUpError("Download " + fileName, file.Error, category);
                callback(FileResult(404, {}, file.Error));
                return;
            }
            try {
                if (destPath) {
                    std::string error;
                    if (!engine::Files::WriteAtomic(*destPath, Cipher::Encrypt(file.Body), &error))
                        throw std::runtime_error("cannot write " + fileName + ": " + error);
                    CommitFileStamp(fileName);
                }
                callback(FileResult(200, file.Body));
            } catch (const std::exception& e) {
                PendingStamps().erase(fileName);
                StartUpError("Download " + fileName, e.what(), category);
                callback(FileResult(0, {}, e.what()));
            }
        });
    });
}

void ServerManager::CommitFileStamp(const std::string& fileName) {
    auto it = PendingStamps().find(fileName);
    if (it == PendingStamps().end()) return;
    engine::Prefs::SetString(fileName, it->second);
    engine::Prefs::Save();
    PendingStamps().erase(it);
}

void ServerManager::GetServerTime(std::function<void()> done) {
    const double start = SteadySeconds();
    SendGET(ClockUrl(), [start, done = std::move(done)](const HttpResult& r) {
        ApplyServerTime(r.Ok() ? r.Body : std::string(), SteadySeconds() - start);
        if (done) done();
    });
}

void ServerManager::ApplyServerTime(const std::string& replyText, double roundTripSeconds) {
    // The server answers UTC; the game clock counts UTC seconds since 1970, so
    // a change of the device's time zone moves no timer.
    std::optional<double> server = replyText.empty() ? std::nullopt : ParseUtc(Trim(replyText));
    const double serverTime = server ? *server : UtcNowSeconds();
    if (!replyText.empty()) {
        auto [date, time] = ShortDateTime(serverTime);
        net::StartUpLog(engine::Format("Server Time : {0},{1}", {engine::Arg(date), engine::Arg(time)}));
    }
    // The reply left the server about half a round trip ago.
    const double atReply = server ? serverTime + roundTripSeconds * 0.5 : serverTime;
    ServerClientTimeDifference = static_cast<int>(static_cast<int64_t>(engine::Time::realtimeSinceStartup) -
                                                  static_cast<int64_t>(std::floor(atReply)));
}

void ServerManager::FindCountryCode(std::function<void()> done) {
    CommonDB::CountryCode.clear();
    const std::string url = CountryUrl.empty() ? ServerBase() + "/country" : CountryUrl;
    SendGET(
        url,
        [done = std::move(done)](const HttpResult& r) {
            if (!r.Ok()) {
                StartUpError("Get Country Code", r.Error);
            } else {
                nlohmann::json j = nlohmann::json::parse(r.Body, nullptr, false);
                const nlohmann::json* cc = nullptr;
                if (j.is_object()) {
                    auto it = j.find("countryCode");
                    if (it != j.end() && it->is_string()) cc = &*it;
                }
                std::string value = cc ? cc->get<std::string>() : std::string();
                const bool letters = value.size() == 2 && std::isalpha(static_cast<unsigned char>(value[0])) &&
                                     std::isalpha(static_cast<unsigned char>(value[1]));
                if (!letters) {
                    StartUpError("Get Country Code", "the reply holds no two-letter countryCode");
                } else {
                    CommonDB::CountryCode = value;
                    net::StartUpLog(engine::Format("Country Code: {0}", {engine::Arg(value)}));
                }
            }
            if (done) done();
        },
        2.0);
}

void ServerManager::LoadCommonDB(const std::optional<std::string>& text) {
    CommonDB::DBSource source;
    {
        DbTraceScope trace;
        source = CommonDB::LoadCommonDB(text);
    }
    // The stamp of a download is kept only once that text loaded, so a file
    // that did not load is fetched again next time.
    if (source == CommonDB::DBSource::Downloaded) CommitFileStamp(g_dbFileName);
    else PendingStamps().erase(g_dbFileName);
    if (source == CommonDB::DBSource::None) return;
    engine::Watch::Set("db-loaded");
    if (OnDatabaseLoaded) OnDatabaseLoaded();
}

void ServerManager::InstallRemoteConfig() {
    RemoteConfigManager::Source = [](std::function<void(RemoteConfigManager::FetchResult)> done) {
        g_configPending = true;
        SendGET(ApiUrl("config"), [done = std::move(done)](const HttpResult& r) {
            g_configPending = false;
            RemoteConfigManager::FetchResult result;
            nlohmann::json j = r.Ok() ? nlohmann::json::parse(r.Body, nullptr, false) : nlohmann::json();
            if (j.is_object()) {
                g_configAnswered = true;
                result.outcome = RemoteConfigManager::FetchOutcome::Completed;
                result.status = RemoteConfigManager::LastFetchStatus::Success;
                for (auto it = j.begin(); it != j.end(); ++it)
                    if (it->is_string()) result.values[it.key()] = it->get<std::string>();
            }
            if (done) done(result);
        });
    };
}

// ---- the start-up sequence -------------------------------------------------------------

engine::Routine ServerManager::RefreshIPAdress() {
    // Replies may arrive after this routine is gone: they only touch this state.
    // Predicates are named, not temporaries of the co_await: g++ 12 destroys
    // those twice when a waiting routine is stopped.
    struct Boot {
        bool addressDone = false;
        bool addressInUse = false;
        int waiting = 0;
        std::optional<std::string> dbText;
    };
    auto boot = std::make_shared<Boot>();

    // 1. The address page: the server's address, enciphered by the server. A
    // device that has an address from an earlier start goes on with it; the
    // page's answer is stored and used for every request sent after it.
    const bool known = g_addressFromEarlierStart;
    net::StartUpLog("Checking new IP Address...");
    SendGET(AddressRefreshUrl(), [boot](const HttpResult& r) {
        boot->addressDone = true;
        if (!r.Ok()) {
            StartUpError("Refresh IP Address", r.Error);
            return;
        }
        std::string reason;
        if (auto address = DecipherAddress(r.Body, reason)) {
            engine::Prefs::SetString(kAddressKey, Trim(r.Body));
            engine::Prefs::Save();
            if (boot->addressInUse) IPAddress = *address;
            net::StartUpLog("IP Adress Changed: " + *address);
        } else {
            StartUpError("Refresh IP Address", reason);
        }
    });
    if (!known) {
        auto addressArrived = [boot] { return boot->addressDone; };
        co_await engine::WaitUntil(addressArrived);
    }

    // 2. The address to use from now on.
    ResolveAddress();
    boot->addressInUse = true;

    // 3 to 7. The clock, the dictionary, the country and the database file do
    // not need each other's answers: they go out together.
    auto finished = [boot] { --boot->waiting; };
    boot->waiting = 4;

    net::StartUpLog("Getting Server Time...");
    GetServerTime(finished);

    net::StartUpLog("Loading new Dic File...");
    const EnumLangs lang = GameDic::Lang ? GameDic::Lang->EnumLang : GameDic::Store.DefaultEnumLang;
    std::string dicPath = CommonDB::LocalDicPath();
    dicPath.replace(dicPath.find("{0}"), 3, LangName(lang));
    DownloadTextFile(GameLang::DicFileName(lang), dicPath, [finished](const HttpResult&) { finished(); });

    FindCountryCode(finished);

    {
        DbTraceScope trace;
        CommonDB::EnsureLocalCopy();
    }
    // When the remote configuration woke before this fetch was installed, or its
    // fetch failed, ask now that the address is known; for a later start.
    if (RemoteConfigManager::Me && !g_configAnswered && !g_configPending)
        RemoteConfigManager::Source([](RemoteConfigManager::FetchResult r) { RemoteConfigManager::OnFetchFinished(r); });
    // The file name is the configuration's value now: fetched, kept from the last fetch, or the default.
    std::string name = VeltraDebug::InDebugMode() ? DebugDBName : RemoteConfigManager::GetString("db_name");
    if (name.empty()) {
        StartUpError("Fetch CommonDB", "no db_name in the remote configuration", "db");
        name = "CommonDB.info";
    }
    g_dbFileName = name;
    net::StartUpLog("CommonDB Remote file: " + name, "db");
    net::StartUpLog("Loading new CommonDB File...", "db");
    DownloadTextFile(
        name, std::nullopt,
        [boot, finished](const HttpResult& r) {
            if (r.Ok()) boot->dbText = r.Body;
            finished();
        },
        "db");
    auto allArrived = [boot] { return boot->waiting <= 0; };
    co_await engine::WaitUntil(allArrived);

    // The language, with whatever dictionary is on the device now.
    net::StartUpLog("Init Dic File...");
    if (GameDic::Lang) GameDic::Lang->Init(UseLocalDic);
    co_await engine::NextFrame();

    // The common database (its ad tiers read the country).
    LoadCommonDB(boot->dbText);
}
