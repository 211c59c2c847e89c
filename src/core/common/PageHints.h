#pragma once

#include <cstddef>

// Hints to the system about fresh memory that is about to be filled in one go. Only hints:
// where the system cannot follow them (or outside Linux) nothing happens.
namespace PageHints {

// Sets up the pages of the range at once instead of taking a page fault on each first write.
// Only whole pages inside the range are touched.
void prefault(void *begin, size_t size);

} // namespace PageHints
