/*
 * Routes failed checks through one replaceable function pointer, which starts as a handler that
 * prints to stderr and aborts.
 */
#include "engine/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
void DefaultHandler(const char* expr, const char* file, int line, const std::string& message) {
    std::fprintf(stderr, "assertion failed: %s (%s:%d) %s\n", expr, file, line, message.c_str());
    std::fflush(stderr);
    std::abort();
}
AssertHandler g_handler = &DefaultHandler;
} // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler old = g_handler;
    // Null puts the default back, so AssertFailed can call g_handler without a test.
    g_handler = handler ? handler : &DefaultHandler;
    return old;
}

void AssertFailed(const char* expr, const char* file, int line, const std::string& message) {
    g_handler(expr, file, line, message);
}

} // namespace engine
