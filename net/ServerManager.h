#pragma once
// The game's plain HTTP exchanges with the game server and the start-up
// sequence that depends on them: the server address, the server clock, the
// dictionary, the player's country and the common database. The request queue
// (PacketManager) sends through SendRequest; nothing else talks to the game
// server directly.
//
// Every exchange completes on the main thread: the HTTP client is pumped once
// per frame at the start of the frame while a ServerManager or a PacketManager
// lives.
#include "engine/Component.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
struct HttpResult;
}

class ServerManager : public engine::Component {
public:
    static inline ServerManager* Me = nullptr;

    // ---- transport settings, from the chosen store record at wake -----------------
    /// The game's project name on the server; a path segment of every URL.
    static inline std::string ProjectName;
    /// Host (and port) of the address-refresh page.
    static inline std::string Website;
    /// Host of the game server, optionally with ":port" (the address page may say so).
    static inline std::string IPAddress;
    /// The `p` query value of every API request.
    static inline std::string PortNo;
    /// TCP port used when IPAddress names none ("AppStore.ServerPort").
    static inline std::string ServerPort = "80";
    /// "http", or "https" when the setting "ServerManager.Https" is on (certificates checked).
    static inline std::string Scheme = "http";
    /// The country endpoint: a plain GET answered with {"countryCode": "XX"}
    /// ("ServerManager.CountryUrl"; empty means the game server's own "/country").
    static inline std::string CountryUrl;
    /// Time-out of one API request, seconds.
    static inline double RequestTimeout = 10.0;

    /// Set by the server clock: CurrentTimeRough = (int)realtimeSinceStartup -
    /// ServerClientTimeDifference is the server's UTC time in seconds since 1970.
    static inline int ServerClientTimeDifference = 0;
    /// The game clock that the difference above gives.
    static int CurrentTimeRough();

    // ---- hooks the boot sets ---------------------------------------------------------
    /// Runs first thing at wake (the game manager's Init: store, language, ads).
    static inline std::function<void()> OnWake;
    /// Runs after the common database loaded (the game manager enables the main objects).
    static inline std::function<void()> OnDatabaseLoaded;

    // ---- scene values ----------------------------------------------------------------
    /// The database file fetched in debug mode.
    std::string DebugDBName = "CommonDB.info";
    /// Use the built-in texts instead of the downloaded dictionary.
    bool UseLocalDic = false;
    /// Run the start-up sequence (tests of the queue leave it out).
    bool RunStartUp = true;

    void Awake() override;
    /// Starts the start-up sequence (before the first frame).
    void Start() override;
    void OnDestroy() override;

    // ---- requests ----------------------------------------------------------------------
    /// How every exchange of the link ends: one result (platform/http/Http.h), delivered once by the frame pump.
    using ResultCallback = std::function<void(const platform::HttpResult& result)>;
    /// GET or PUT of an API action; any other kind does nothing and returns false.
    /// `requestId` goes out as "X-Request-Id" and `clientKey` as "X-Client-Key" when
    /// given. The callback runs exactly once; a failure's Error ends with "\nReqUrl: " and the URL as logs may show it.
    static bool SendRequest(std::string_view kind, std::string_view strRequest, const std::optional<std::string>& extraInfo,
                            const std::optional<std::string>& jsonDic, ResultCallback pmCallback,
                            std::string_view requestId = {}, std::string_view clientKey = {});
    /// A GET with the no-cache headers.
    static void SendGET(const std::string& url, ResultCallback callback, double timeoutSeconds = 5.0);

    /// Fetches a server file when the server's copy is newer than the last one
    /// fetched. With `destPath` the text is stored there enciphered and the
    /// time stamp is stored after that; without, the caller stores the stamp with
    /// CommitFileStamp once it has used the text. The result: 200 with the text;
    /// 400 when the server has no newer file; 404 or 0 with the error when the download failed.
    static void DownloadTextFile(const std::string& fileName, const std::optional<std::string>& destPath,
                                 ResultCallback callback, std::string_view traceCategory = "net");
    /// Stores the time stamp of the copy of `fileName` that just arrived.
    static void CommitFileStamp(const std::string& fileName);

    /// Measures the server clock and sets ServerClientTimeDifference; `done` runs after.
    static void GetServerTime(std::function<void()> done = {});
    /// Applies a clock reply: `replyText` (empty when none) after a round trip of `roundTripSeconds`.
    static void ApplyServerTime(const std::string& replyText, double roundTripSeconds);
    /// Sets CommonDB::CountryCode from the country endpoint; `done` runs after.
    static void FindCountryCode(std::function<void()> done = {});
    /// The rest of the database loader: the download, else the cache, else the built-in copy.
    static void LoadCommonDB(const std::optional<std::string>& text);
    /// The start-up sequence, from the address refresh to the database load.
    engine::Routine RefreshIPAdress();

    // ---- URLs ------------------------------------------------------------------------------
    /// "scheme://IPAddress[:ServerPort]": the port is added when the address names none.
    static std::string ServerBase();
    static std::string ApiUrl(std::string_view action, const std::optional<std::string>& extraInfo = std::nullopt);
    static std::string ClockUrl();
    static std::string FileUrl(std::string_view fileName);
    static std::string FileStampUrl(std::string_view fileName) { return FileUrl(fileName) + "&time=1"; }
    static std::string AddressRefreshUrl();
    /// The URL as logs may show it: a restore request keeps only its action name.
    static std::string LogUrl(std::string_view action, const std::string& url);

    /// A host name or IPv4 address, optionally with ":port" (1..65535).
    static bool IsServerAddress(std::string_view text);
    /// An ISO-8601 date and time of the server ("2024-05-01T12:34:56.789Z", "...:56+02:00", "...:56-0530") as UTC seconds since 1970; nothing for a date that does not exist.
    static std::optional<double> ParseUtc(std::string_view text);

    /// The stored-settings key of the server address (spelled so).
    static constexpr const char* kAddressKey = "IPAdress";

private:
    /// Installs the remote-configuration fetch from the server's "config" page.
    static void InstallRemoteConfig();
};

namespace net {
/// Keeps the HTTP client pumped at the start of every frame while at least one user holds it.
void HoldPump();
void ReleasePump();
/// Completions of requests that never went out (an offline run); delivered by the pump.
void Defer(std::function<void()> completion);
/// Logs a start-up line and traces it under `category`.
void StartUpLog(std::string_view text, std::string_view category = "net");
} // namespace net
