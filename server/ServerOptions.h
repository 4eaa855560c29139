#pragma once
// The command line of airfight-server.
#include "server/GameServer.h"

#include <string>
#include <vector>

namespace server {

struct ServerOptions {
    GameServerSettings Server;
    /// The SQLite file, or a PostgreSQL URL ("postgresql://...").
    std::string DbPath;
    /// PostgreSQL only: connections kept open, and how long a request waits for one.
    int DbPool = 8;
    double DbWaitSeconds = 2;
    /// How long a stop waits for the requests under way.
    double StopSeconds = 10;
    /// The secret the records' keys derive from; empty: DbPath + ".key" (none kept for ":memory:").
    std::string KeyFile;
    /// The folder of served files.
    std::string FilesDir;
    /// A second folder of served files, tried after FilesDir (the build's generated textures).
    std::string ExtraFilesDir;
    bool Help = false;
    /// Empty when the command line was understood.
    std::string Error;
};

/// Reads the arguments (without the program name). `defaultPassword` is the
/// game's cipher password from its settings, `defaultDb` and `defaultFiles` the
/// places used when no option names them.
ServerOptions ParseServerOptions(const std::vector<std::string>& args, const std::string& defaultPassword,
                                 const std::string& defaultDb, const std::string& defaultFiles);

/// The help text.
const char* ServerUsage();

} // namespace server
