/*
 * Rounds address ranges to page bounds and hands them to the Linux memory calls. What madvise
 * answers is ignored, so a refused hint changes nothing for the caller. allocateLarge() and
 * freeLarge() both round through largeSize(), so the size given back has to match the one asked
 * for.
 */
#include "core/common/PageHints.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace PageHints {

void prefault(void *begin, size_t size)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    static const std::uintptr_t pageSize = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    // The start rounds up and the end down, which keeps pages shared with neighbouring data out:
    // with 4096-byte pages, 5000 to 13000 becomes 8192 to 12288.
    const std::uintptr_t first = (start + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t last = (start + size) & ~(pageSize - 1);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)size;
#endif
}

size_t preferHugePages(void *begin, size_t size)
{
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (start + kLargeBytes - 1) & ~std::uintptr_t(kLargeBytes - 1);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const std::uintptr_t last = (start + size) & ~std::uintptr_t(kLargeBytes - 1);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#else
    (void)size;
#endif
    // Can be larger than size when no huge-page boundary lies in the range.
    return size_t(first - start);
}

size_t largeSize(size_t size)
{
    return (size + kLargeBytes - 1) / kLargeBytes * kLargeBytes;
}

void *allocateLarge(size_t size)
{
    size = largeSize(size);
#if defined(__linux__)
    // Mapped with room to spare, then trimmed to an aligned range: only an aligned range can
    // be backed by huge pages.
    void *mapped = mmap(nullptr, size + kLargeBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kLargeBytes - 1) & ~std::uintptr_t(kLargeBytes - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    // The spare kLargeBytes is split between front and tail: a start 0x1000 past a boundary drops
    // 0x1ff000 bytes in front and 0x1000 here. An aligned start leaves all of it here.
    if (const std::uintptr_t tail = start + kLargeBytes - aligned; tail > 0)
        munmap(reinterpret_cast<void *>(aligned + size), tail);
    void *memory = reinterpret_cast<void *>(aligned);
#if defined(MADV_HUGEPAGE)
    madvise(memory, size, MADV_HUGEPAGE);
#endif
    return memory;
#else
    // The rounding above also gives aligned_alloc a size that is a multiple of the alignment.
    return std::aligned_alloc(kLargeBytes, size);
#endif
}

void freeLarge(void *memory, size_t size)
{
    if (!memory)
        return;
#if defined(__linux__)
    munmap(memory, largeSize(size));
#else
    (void)size;
    std::free(memory);
#endif
}

} // namespace PageHints
