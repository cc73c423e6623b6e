// The browser's C library declares getrandom but leaves it out; its getentropy reads the same
// source (the page's crypto.getRandomValues), up to 256 bytes a call, which getrandom may return.
#ifdef __EMSCRIPTEN__
#include <cstddef>

#include <sys/random.h>  // needs size_t first, in this C library
#include <unistd.h>

extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned /*flags*/) {
    const size_t chunk = length < 256 ? length : 256;
    if (getentropy(buffer, chunk) != 0) return -1;
    return static_cast<ssize_t>(chunk);
}
#endif
