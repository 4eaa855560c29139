#pragma once
// Programmer-error checks. They stay on in every build; tests install a
// handler that throws so a broken invariant can be asserted on.
#include <string>

namespace engine {

/// Called with the failed expression, file and line. The default prints and aborts.
using AssertHandler = void (*)(const char* expr, const char* file, int line, const std::string& message);

/// Replaces the handler; returns the previous one.
AssertHandler SetAssertHandler(AssertHandler handler);

/// Reports a failed check through the current handler.
void AssertFailed(const char* expr, const char* file, int line, const std::string& message = {});

} // namespace engine

#define AF_ASSERT(cond)                                                                                      \
    do {                                                                                                     \
        if (!(cond)) ::engine::AssertFailed(#cond, __FILE__, __LINE__);                                      \
    } while (0)

#define AF_ASSERT_MSG(cond, msg)                                                                             \
    do {                                                                                                     \
        if (!(cond)) ::engine::AssertFailed(#cond, __FILE__, __LINE__, (msg));                               \
    } while (0)
