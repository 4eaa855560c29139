#pragma once
// airfight-tool: each file in this folder registers its subcommands with a
// static Registrar; ToolMain dispatches on the first argument.
#include <optional>
#include <string>
#include <vector>

namespace tool {

using Args = std::vector<std::string>;

struct Command {
    const char* name;
    const char* usage; ///< one line shown by `airfight-tool help`
    int (*run)(Args& args); ///< args without the command name; returns the exit code
};

struct Registrar {
    explicit Registrar(Command command);
};

/// Removes "--name VALUE" (or "--name=VALUE") from args and returns VALUE.
std::optional<std::string> TakeOption(Args& args, const std::string& name);
/// Removes a bare "--name" flag; true when it was there.
bool TakeFlag(Args& args, const std::string& name);
/// Prints "airfight-tool: <message>" to stderr and returns exit code 2.
int Fail(const std::string& message);
/// Applies the options every command understands: --root DIR, --data DIR, --set K=V.
void ApplyCommonOptions(Args& args);

} // namespace tool
