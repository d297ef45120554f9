#pragma once
// Every allocation of the process, counted where it enters the C library's
// allocator: operator new and the standard containers come through malloc
// as much as the C library itself does (fopen's stream, a directory read),
// so nothing that allocates is missed. Include it in one translation unit
// of a benchmark program: it defines the allocator's entry points, which
// take the place of the C library's for every library of the process, and
// hands each call on to the C library's own. Not for a sanitizer build,
// whose runtime owns these entry points.

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace bench_allocations {

inline std::atomic<long> made{0};

// Allocations made since the process started.
inline long Made() { return made.load(std::memory_order_relaxed); }

}  // namespace bench_allocations

extern "C" {
// The C library's allocator under its own names.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) noexcept {
    bench_allocations::made.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    bench_allocations::made.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) noexcept {
    bench_allocations::made.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    bench_allocations::made.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** pointer, std::size_t alignment, std::size_t size) noexcept {
    bench_allocations::made.fetch_add(1, std::memory_order_relaxed);
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* memory = __libc_memalign(alignment, size);
    if (memory == nullptr) return ENOMEM;
    *pointer = memory;
    return 0;
}
}
