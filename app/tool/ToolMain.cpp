/*
 * Turns a command line into a call of one registered command and hands its return value back as
 * the exit code. Registrar objects fill a shared map during static initialisation, before main
 * looks up the first argument in it. The remaining arguments travel as one mutable list: the
 * common options are taken out first, and the command then takes its own from what is left.
 */
#include "app/tool/Tool.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Overrides.h"
#include "engine/Prefs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace tool {

namespace {
// The map is a local static, so it exists as soon as the first Registrar needs it, whatever order
// the files initialise in.
std::map<std::string, Command>& Commands() {
    static std::map<std::string, Command> commands;
    return commands;
}

int Help() {
    std::printf("usage: airfight-tool COMMAND [ARGS...]\n\ncommands:\n");
    for (const auto& [name, command] : Commands()) std::printf("  %s\n", command.usage);
    std::printf("\ncommon options: --root DIR (persistent data folder), --data DIR (built-in data),"
                " --set Object.Field=value\n");
    return 0;
}
} // namespace

Registrar::Registrar(Command command) { Commands()[command.name] = command; }

// The first match wins. With name --out, "--out=a.png" yields a.png; a trailing --out with no
// value after it stays in args and gives nullopt.
std::optional<std::string> TakeOption(Args& args, const std::string& name) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == name && i + 1 < args.size()) {
            std::string value = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            return value;
        }
        if (args[i].rfind(name + "=", 0) == 0) {
            std::string value = args[i].substr(name.size() + 1);
            args.erase(args.begin() + static_cast<long>(i));
            return value;
        }
    }
    return std::nullopt;
}

bool TakeFlag(Args& args, const std::string& name) {
    auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end()) return false;
    args.erase(it);
    return true;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "airfight-tool: %s\n", message.c_str());
    return 2;
}

void ApplyCommonOptions(Args& args) {
    if (auto data = TakeOption(args, "--data")) engine::Files::SetDataPath(*data);
    if (auto root = TakeOption(args, "--root")) {
        engine::Files::SetPersistentDataPath(*root);
        engine::Prefs::Reset();
    }
    // The --set values are added after the game settings are loaded; a refused one is reported and
    // the run goes on.
    engine::Overrides::LoadGameSettings();
    while (auto set = TakeOption(args, "--set")) {
        if (!engine::Overrides::Add(*set)) std::fprintf(stderr, "airfight-tool: ignoring --set %s\n", set->c_str());
    }
}

} // namespace tool

int main(int argc, char** argv) {
    if (argc < 2 || !std::strcmp(argv[1], "help") || !std::strcmp(argv[1], "--help")) return tool::Help();
    auto& commands = tool::Commands();
    auto it = commands.find(argv[1]);
    if (it == commands.end()) {
        std::fprintf(stderr, "airfight-tool: unknown command '%s' (try 'airfight-tool help')\n", argv[1]);
        return 2;
    }
    tool::Args args(argv + 2, argv + argc);
    tool::ApplyCommonOptions(args);
    return it->second.run(args);
}
