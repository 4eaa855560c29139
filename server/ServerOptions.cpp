#include "server/ServerOptions.h"

#include "server/AddressPage.h"
#include "server/FileStore.h"

#include <charconv>
#include <cmath>

namespace server {

namespace {

bool ParseInt(const std::string& s, int lo, int hi, int* out) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
    *out = v;
    return true;
}

bool ParseSeconds(const std::string& s, double* out) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v) || v < 0 || v > 3600)
        return false;
    *out = v;
    return true;
}

bool IsProjectName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

bool IsCountryCode(const std::string& s) {
    if (s.size() != 2) return false;
    for (char c : s)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

} // namespace

const char* ServerUsage() {
    return "usage: airfight-server [options]\n"
           "  --port N              port to listen on; 0 picks a free one (default 8080)\n"
           "  --host ADDR           interface to listen on (default 127.0.0.1)\n"
           "  --db FILE|URL         SQLite file of the records (default: the user's data folder), or a\n"
           "                        PostgreSQL database: postgresql://user:password@host:port/name\n"
           "  --db-pool N           PostgreSQL connections kept open (default 8)\n"
           "  --db-wait SECONDS     longest wait for a free connection before a 503 (default 2)\n"
           "  --stop-seconds S      on SIGTERM, how long the requests under way may take (default 10)\n"
           "  --files DIR           folder of the served files (default: the game's data folder)\n"
           "  --more-files DIR      a second folder, tried after --files (default: the build's\n"
           "                        generated data, where the terrain textures are)\n"
           "  --project NAME        project name of the URLs (default airfight)\n"
           "  --address TEXT        what the address-refresh page answers (default HOST:PORT)\n"
           "  --cipher-password PW  password of the address page's cipher (default: the game's settings)\n"
           "  --country CODE        countryCode of the country endpoint (default ZZ)\n"
           "  --db-name NAME        the common database's file name handed out as \"db_name\"\n"
           "  --threads N           worker threads that answer requests (default 16)\n"
           "  --key-file FILE       the secret the records' keys derive from (default: the database file + .key;\n"
           "                        needed with PostgreSQL, the same file for every process)\n"
           "  --delay SECONDS       answer every request this much later\n"
           "  --status CODE         answer every request with this status\n"
           "  --drop                close every connection without a reply\n"
           "  --garbage             answer every request with a meaningless body\n"
           "The first line on stdout is \"listening on HOST:PORT\"; one line per request goes to stderr.\n";
}

ServerOptions ParseServerOptions(const std::vector<std::string>& args, const std::string& defaultPassword,
                                 const std::string& defaultDb, const std::string& defaultFiles) {
    ServerOptions o;
    o.Server.Port = 8080;
    o.Server.CipherPassword = defaultPassword;
    o.DbPath = defaultDb;
    o.FilesDir = defaultFiles;
    auto fail = [&](std::string why) {
        o.Error = std::move(why);
        return o;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string* out) {
            if (i + 1 >= args.size()) return false;
            *out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.Help = true;
        } else if (a == "--drop") {
            o.Server.InitialFaults.Drop = true;
        } else if (a == "--garbage") {
            o.Server.InitialFaults.Garbage = true;
        } else if (a == "--port") {
            if (!value(&v) || !ParseInt(v, 0, 65535, &o.Server.Port)) return fail("--port needs a number 0 to 65535");
        } else if (a == "--host") {
            if (!value(&v) || !IsServerAddress(v) || v.find(':') != std::string::npos)
                return fail("--host needs an address");
            o.Server.Host = v;
        } else if (a == "--db") {
            if (!value(&v) || v.empty()) return fail("--db needs a file");
            o.DbPath = v;
        } else if (a == "--db-pool") {
            if (!value(&v) || !ParseInt(v, 1, 256, &o.DbPool)) return fail("--db-pool needs a number 1 to 256");
        } else if (a == "--db-wait") {
            if (!value(&v) || !ParseSeconds(v, &o.DbWaitSeconds) || o.DbWaitSeconds < 0.01 || o.DbWaitSeconds > 60)
                return fail("--db-wait needs seconds from 0.01 to 60");
        } else if (a == "--stop-seconds") {
            if (!value(&v) || !ParseSeconds(v, &o.StopSeconds)) return fail("--stop-seconds needs seconds from 0 to 3600");
        } else if (a == "--files") {
            if (!value(&v) || v.empty()) return fail("--files needs a folder");
            o.FilesDir = v;
        } else if (a == "--more-files") {
            if (!value(&v) || v.empty()) return fail("--more-files needs a folder");
            o.ExtraFilesDir = v;
        } else if (a == "--project") {
            if (!value(&v) || !IsProjectName(v)) return fail("--project needs a name of letters, digits, '_' or '-'");
            o.Server.Project = v;
        } else if (a == "--address") {
            if (!value(&v) || !IsServerAddress(v)) return fail("--address needs a host name or address, with an optional :port");
            o.Server.Address = v;
        } else if (a == "--cipher-password") {
            if (!value(&v) || v.empty()) return fail("--cipher-password needs a text");
            o.Server.CipherPassword = v;
        } else if (a == "--country") {
            if (!value(&v) || !IsCountryCode(v)) return fail("--country needs a two-letter code in capitals");
            o.Server.Country = v;
        } else if (a == "--db-name") {
            if (!value(&v) || v.size() < 6 || v.substr(v.size() - 5) != ".info" || !FileStore::IsServedName(v))
                return fail("--db-name needs a bare file name ending in .info");
            o.Server.Api.DbName = v;
        } else if (a == "--key-file") {
            if (!value(&v) || v.empty()) return fail("--key-file needs a file");
            o.KeyFile = v;
        } else if (a == "--threads") {
            if (!value(&v) || !ParseInt(v, 4, 1024, &o.Server.Threads)) return fail("--threads needs a number 4 to 1024");
        } else if (a == "--delay") {
            if (!value(&v) || !ParseSeconds(v, &o.Server.InitialFaults.DelaySeconds))
                return fail("--delay needs seconds from 0 to 3600");
        } else if (a == "--status") {
            if (!value(&v) || !ParseInt(v, 200, 599, &o.Server.InitialFaults.Status))
                return fail("--status needs a status from 200 to 599");
        } else {
            return fail("unknown option: " + a);
        }
    }
    return o;
}

} // namespace server
