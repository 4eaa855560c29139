/*
 * Reads and writes the game's files under a persistent folder and locates the built-in data. Both
 * folder paths are held in function-local statics and get a default on first use. A save goes to a
 * temporary file named after the writer's pid, is flushed, and then takes the real name by rename.
 * The cleanup reads that pid back to tell leftovers of a dead process from a save still in
 * progress. Failed reads come back as nullopt, failed writes as false.
 */
#include "engine/Files.h"

#include "engine/Log.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {

namespace {
std::string& RootRef() {
    static std::string root;
    return root;
}
std::string& DataRef() {
    static std::string data;
    return data;
}

std::string DefaultRoot() {
    // A variable that is set but empty counts as unset, here and for HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/airfight";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/airfight";
    return "airfight-data";
}

std::string DefaultData() {
    if (const char* env = std::getenv("AIRFIGHT_DATA"); env && *env) return env;
    // Next to the executable's build tree: <repo>/build/bin/airfight -> <repo>/data.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Climbs from the executable's folder and takes the nearest ancestor whose data folder
        // holds README.md. From build/bin it tries build/bin/data, then build/data, then data
        // beside build.
        for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
            if (fs::exists(p / "data" / "README.md", ec)) return (p / "data").string();
        }
    }
    return "data";
}

// Temporary files of WriteAtomic are "<name>.tmp<pid>".
constexpr std::string_view kTempMark = ".tmp";

// The pid of a temporary file's writer, or 0 when the name is not one.
long TempWriter(const std::string& fileName) {
    // "save.json.tmp123" gives 123. The last mark counts, and a name that starts with it is
    // refused because no file name would precede it.
    size_t at = fileName.rfind(kTempMark);
    if (at == std::string::npos || at == 0) return 0;
    std::string_view digits = std::string_view(fileName).substr(at + kTempMark.size());
    // Nine digits reach at most 999999999, so neither the sum nor the later cast to pid_t can
    // overflow.
    if (digits.empty() || digits.size() > 9) return 0;
    long pid = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked, so each pass resumes at done; a call
        // interrupted by a signal is simply repeated.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}
} // namespace

const std::string& Files::PersistentDataPath() {
    std::string& root = RootRef();
    if (root.empty()) root = DefaultRoot();
    std::error_code ec;
    // Runs on every call, so a folder deleted during the run is made again. An error is ignored
    // here and shows up when a file in it is opened.
    fs::create_directories(root, ec);
    return root;
}

void Files::SetPersistentDataPath(std::string path) { RootRef() = std::move(path); }

const std::string& Files::DataPath() {
    std::string& d = DataRef();
    if (d.empty()) d = DefaultData();
    return d;
}

void Files::SetDataPath(std::string path) { DataRef() = std::move(path); }

std::string Files::Resolve(std::string_view name) {
    if (!name.empty() && name.front() == '/') return std::string(name);
    return PersistentDataPath() + "/" + std::string(name);
}

bool Files::Exists(std::string_view name) {
    std::error_code ec;
    return fs::is_regular_file(Resolve(name), ec);
}

std::optional<int64_t> Files::Size(std::string_view name) {
    std::error_code ec;
    auto size = fs::file_size(Resolve(name), ec);
    if (ec) return std::nullopt;
    return static_cast<int64_t>(size);
}

// An empty file gives an empty vector; nullopt means that it could not be opened or that reading
// failed.
std::optional<std::vector<uint8_t>> Files::ReadBytes(std::string_view name) {
    std::ifstream in(Resolve(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<std::string> Files::ReadText(std::string_view name) {
    std::ifstream in(Resolve(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

bool Files::WriteAtomic(std::string_view name, std::string_view bytes, std::string* error) {
    const std::string path = Resolve(name);
    fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    auto fail = [&](const char* what) {
        // The text is built before unlink, which could overwrite errno.
        if (error) *error = std::string(what) + " " + tmp + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    };
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create");
    if (!WriteAll(fd, bytes)) {
        // close may change errno, and fail reports the value it finds there, so the write's error
        // is carried across.
        int saved = errno;
        ::close(fd);
        errno = saved;
        return fail("cannot write");
    }
    // The data must reach the disk before the rename. Otherwise a crash could leave the real name
    // on a file whose contents were never written.
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("cannot flush");
    }
    if (::close(fd) != 0) return fail("cannot close");
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot rename");
    // Make the rename itself durable.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    // The new file is already in place, so failing to open or flush the folder does not turn the
    // save into a failure.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool Files::Delete(std::string_view name) {
    std::error_code ec;
    // False also when there was nothing to delete.
    return fs::remove(Resolve(name), ec);
}

bool Files::SetAside(std::string_view name, bool keepOriginal, std::string* keptAs) {
    const std::string path = Resolve(name);
    auto bytes = ReadText(path);
    if (!bytes) return false;
    // This text stays in the name if the time cannot be converted.
    char stamp[32] = "undated";
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    if (gmtime_r(&now, &tm)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    // O_EXCL picks the first free name: an earlier copy is never replaced.
    for (int n = 1; n < 1000; ++n) {
        // For x.json the names tried are x.json.<stamp>.bad, x.json.<stamp>-2.bad and so on up to
        // -999.
        std::string target = path + "." + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".bad";
        int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            Log::Error("Unable to keep a copy of " + path + " : " + std::strerror(errno));
            return false;
        }
        bool ok = WriteAll(fd, *bytes) && ::fsync(fd) == 0;
        int saved = errno;
        // close stands first so that it runs even when the write failed; the other order would
        // skip it and leak the descriptor.
        ok = ::close(fd) == 0 && ok;
        if (!ok) {
            ::unlink(target.c_str());
            Log::Error("Unable to keep a copy of " + path + " : " + std::strerror(saved));
            return false;
        }
        // The original goes only after its copy is written, flushed and closed.
        if (!keepOriginal) ::unlink(path.c_str());
        if (keptAs) *keptAs = target;
        return true;
    }
    Log::Error("Unable to keep a copy of " + path + " : no free name");
    return false;
}

void Files::PrepareForWrites() {
    std::signal(SIGXFSZ, SIG_IGN);
    RemoveInterruptedWrites();
}

int Files::RemoveInterruptedWrites() {
    std::error_code ec;
    int removed = 0;
    for (fs::recursive_directory_iterator it(PersistentDataPath(), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // Signal 0 tests for a process without sending anything, and EPERM means it exists under
        // another user. This process's own pid does not protect a file, since a new run can get
        // the pid of a dead one; call this before any save of this run starts.
        long pid = TempWriter(it->path().filename().string());
        // A save still running in another copy of the game keeps its file.
        if (pid <= 0 || (pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)))
            continue;
        if (fs::remove(it->path(), ec)) ++removed;
    }
    if (removed) Log::Warning("Removed " + std::to_string(removed) + " unfinished save(s) of an earlier run");
    return removed;
}

std::optional<std::string> Files::ReadData(std::string_view relative) {
    return ReadText(DataPath() + "/" + std::string(relative));
}

} // namespace engine
