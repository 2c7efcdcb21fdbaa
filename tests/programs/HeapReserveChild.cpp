// Reserves the start-up heap as the program does, in a process of its own built without the
// sanitizers (whose allocators ignore glibc's settings), and reports what the heap then is.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "native/system/StartHeap.h"

namespace {

bool reserved = false;
[[gnu::constructor(101)]] void reserve() { reserved = native::system::reserveStartHeap(); }

struct Heap {
    uintptr_t first = UINTPTR_MAX;
    uintptr_t end = 0;
    bool hugePagesAsked = false;
};

Heap readHeap() {
    Heap heap;
    std::ifstream maps("/proc/self/smaps");
    bool inHeap = false;
    for (std::string line; std::getline(maps, line);) {
        if (line.find(" [heap]") != std::string::npos) {
            inHeap = true;
            uintptr_t from = 0, to = 0;
            std::sscanf(line.c_str(), "%lx-%lx", &from, &to);
            heap.first = std::min(heap.first, from);
            heap.end = std::max(heap.end, to);
        } else if (line.starts_with("VmFlags:")) {
            if (inHeap && (line + " ").find(" hg ") != std::string::npos) heap.hugePagesAsked = true;
            inHeap = false;
        }
    }
    return heap;
}

}  // namespace

int main() {
    // Far above glibc's default mapping threshold of 128 KB.
    void* volatile large = std::malloc(size_t(4) << 20);
    const auto at = reinterpret_cast<uintptr_t>(large);
    const Heap withBlock = readHeap();
    std::free(large);
    const Heap heap = readHeap();
    std::printf("reserved %d\n", reserved ? 1 : 0);
    std::printf("large block in the heap %d\n", at >= withBlock.first && at < withBlock.end ? 1 : 0);
    std::printf("heap MB after its free %lu\n", static_cast<unsigned long>((heap.end - heap.first) >> 20));
    std::printf("huge pages asked %d\n", heap.hugePagesAsked ? 1 : 0);
    return 0;
}
