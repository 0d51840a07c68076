// The page's only dynamic memory: the buffer in which Asyncify keeps the
// loop's stack while main waits for the page (emscripten's runtime asks for
// one before each wait and gives it back after). Nothing else allocates,
// so a general allocator would be a fifth of the WebAssembly for nothing.
#include <cstddef>

namespace
{
// Asyncify's header and its default stack of 4096 bytes, with room to spare.
alignas(16) unsigned char waitBuffer[8192];
bool waitBufferTaken;
} // namespace

extern "C" void *malloc(size_t size)
{
    if (waitBufferTaken || size > sizeof waitBuffer)
        return nullptr;
    waitBufferTaken = true;
    return waitBuffer;
}

extern "C" void free(void *pointer)
{
    if (pointer == waitBuffer)
        waitBufferTaken = false;
}
