#pragma once

#include <cstddef>

// Hints to the system about fresh memory that is about to be filled in one go. Only hints:
// where the system cannot follow them (or outside Linux) nothing happens.
namespace PageHints {

// Sets up the pages of the range at once instead of taking a page fault on each first write.
// Only whole pages inside the range are touched.
void prefault(void *begin, size_t size);

// Asks for huge pages over the part of the range that whole huge pages cover, for memory not
// placed by allocateLarge(); returns where that part starts, as an offset from `begin`.
size_t preferHugePages(void *begin, size_t size);

// Memory for a large buffer (at least kLargeBytes): aligned to, and a multiple of, the size
// of a huge page, and marked for huge pages, so that filling it takes one fault per huge page
// instead of one per small page (fresh pages are what filling a large buffer mostly costs).
// nullptr when the system gives no memory. Give it back with freeLarge() and the same size.
void *allocateLarge(size_t size);
void freeLarge(void *memory, size_t size);
// The size allocateLarge() really takes for `size`.
size_t largeSize(size_t size);

constexpr size_t kLargeBytes = 2 * 1024 * 1024;

} // namespace PageHints
