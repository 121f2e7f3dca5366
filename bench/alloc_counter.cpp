// Replacement of the global operator new and delete that counts allocations;
// sizes come from the allocator itself, so freeing needs no header.
#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

// Relaxed updates keep each counter exact by itself, but the three do not change as one: a reading
// taken while other threads allocate may mix moments.
std::atomic<uint64_t> g_made{0};
std::atomic<int64_t> g_live{0}, g_live_bytes{0};

void* allocate(std::size_t size) {
    // malloc(0) may return null, which the next line would take for exhausted memory, so an empty
    // request asks for one byte.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    g_made.fetch_add(1, std::memory_order_relaxed);
    g_live.fetch_add(1, std::memory_order_relaxed);
    // The usable size can exceed the request; release() subtracts the same measure, so the bytes
    // balance.
    g_live_bytes.fetch_add(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}

void release(void* p) noexcept {
    // Deleting null is legal and was never counted.
    if (!p) return;
    g_live.fetch_sub(1, std::memory_order_relaxed);
    // The size must be read before free() ends the block's life.
    g_live_bytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

namespace kelda::alloc {
Counts now() { return {g_made.load(), g_live.load(), g_live_bytes.load()}; }
}  // namespace kelda::alloc

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would terminate the program, so failure becomes
    // null here.
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
