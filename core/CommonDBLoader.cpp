// The start-up loader of the common database: the download, else the cached
// copy, else the built-in copy. The cache always holds the last text that
// loaded, enciphered; it is written atomically so a crash mid-write leaves the
// old copy.
#include "core/CommonDB.h"

#include "core/Cipher.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace {

void WriteCache(const std::string& plain) {
    std::string error;
    if (!engine::Files::WriteAtomic(CommonDB::LocalPath(), Cipher::Encrypt(plain), &error))
        engine::Log::Error("Unable To write CommonDB cache: " + error);
}

/// The deciphered cached copy, or why there is none.
std::optional<std::string> ReadCache(std::string& error) {
    auto raw = engine::Files::ReadText(CommonDB::LocalPath());
    if (!raw) {
        error = "cached CommonDB cannot be read";
        return std::nullopt;
    }
    Deciphered plain = Cipher::Decrypt(*raw);
    if (!plain) {
        error = "cached CommonDB cannot be deciphered: " + plain.error;
        return std::nullopt;
    }
    return std::move(plain.text);
}

bool TryLoad(std::string_view text, std::string& error) {
    try {
        return CommonDB::LoadInfo(text);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

} // namespace

void CommonDB::EnsureLocalCopy() {
    if (engine::Files::Exists(LocalPath())) return;
    auto builtIn = BuiltInText();
    if (!builtIn) {
        engine::Log::Error(std::string("Unable To read the built-in CommonDB ") + BuiltInFile);
        return;
    }
    engine::Log::Info("Writing CommonDB for the first time");
    WriteCache(*builtIn);
}

CommonDB::DBSource CommonDB::LoadCommonDB(const std::optional<std::string>& downloadedText) {
    DBFatal = false;
    EnsureLocalCopy();

    DBSource source = DBSource::None;
    std::string error;
    std::string cacheError;
    std::optional<std::string> cached;
    bool cacheRead = false;
    auto cache = [&]() -> const std::optional<std::string>& {
        if (!cacheRead) {
            cached = ReadCache(cacheError);
            cacheRead = true;
        }
        return cached;
    };

    // The candidate: the download, else the cached copy.
    const std::optional<std::string>& candidate = downloadedText ? downloadedText : cache();
    if (candidate) {
        if (TryLoad(*candidate, error)) {
            source = downloadedText ? DBSource::Downloaded : DBSource::Cached;
            // A loaded download becomes the cache; a loaded cache is already there.
            if (source == DBSource::Downloaded) WriteCache(*candidate);
        } else {
            engine::Log::Error("Unable To load New Database: " + error + "; Old database will be used instead");
            if (cache() && TryLoad(*cache(), error)) source = DBSource::Cached;
            else if (!cache()) error = cacheError;
        }
    } else {
        error = cacheError;
    }

    if (source == DBSource::None) {
        // The cached copy failed too, or could not be read: the built-in copy
        // loads and replaces it, so one bad file cannot stop every start.
        engine::Log::Error("Unable To load Failsafe Database: " + error + "; Default database will be used instead");
        auto builtIn = BuiltInText();
        if (!builtIn)
            error = std::string("built-in ") + BuiltInFile + " not found";
        else if (TryLoad(*builtIn, error)) {
            source = DBSource::BuiltIn;
            WriteCache(*builtIn);
        }
    }

    if (source == DBSource::None) {
        engine::Log::Error("Unable To load Default Database: " + error);
        DBFatal = true;
        if (OnDBFatal) OnDBFatal(LoadDBState);
        return source;
    }
    engine::Log::Info("DB Load Info Done");
    if (OnDBLoaded) OnDBLoaded();
    return source;
}
