// Global operator new that counts allocations while a test switches counting on. Kept in its own
// file so the compiler never sees the allocation and the release inlined side by side. Under the
// address sanitizer the sanitizer's own operators stay (the GL driver mixes every form of new).
#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENG_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ENG_UNDER_ASAN 1
#endif

std::atomic<bool> g_countAllocations{false};
std::atomic<size_t> g_allocations{0};

#ifdef ENG_UNDER_ASAN
extern const bool g_allocationsCounted = false;
#else
extern const bool g_allocationsCounted = true;

void* operator new(size_t size) {
    if (g_countAllocations.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
#endif
