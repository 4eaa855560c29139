#include "engine/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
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
        for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
            if (fs::exists(p / "data" / "README.md", ec)) return (p / "data").string();
        }
    }
    return "data";
}
} // namespace

const std::string& Files::PersistentDataPath() {
    std::string& root = RootRef();
    if (root.empty()) root = DefaultRoot();
    std::error_code ec;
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
        if (error) *error = std::string(what) + " " + tmp + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    };
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create");
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return fail("cannot write");
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("cannot flush");
    }
    if (::close(fd) != 0) return fail("cannot close");
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot rename");
    // Make the rename itself durable.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool Files::Delete(std::string_view name) {
    std::error_code ec;
    return fs::remove(Resolve(name), ec);
}

std::optional<std::string> Files::ReadData(std::string_view relative) {
    return ReadText(DataPath() + "/" + std::string(relative));
}

} // namespace engine
