// The heap the program starts in: reserved at once, before static initialisation, so that the
// first frame does not pay a page fault for every 4 KB it allocates.
#pragma once

namespace native::system {

// Takes the heap's first stretch in one growth and asks the kernel to back it with 2 MB pages;
// blocks of up to 32 MB are then served from the heap rather than mapped one by one. Call it once,
// first thing in the process. Returns false where the allocator is not glibc's (sanitizers, other
// C libraries) or the heap could not grow; the program then runs on the allocator's defaults.
bool reserveStartHeap();

}  // namespace native::system
