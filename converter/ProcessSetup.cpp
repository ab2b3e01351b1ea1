#include "converter/ProcessSetup.h"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace velkorn {

namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELKORN_NO_HEAP_ADVICE 1
#endif
#endif
#else
#define VELKORN_NO_HEAP_ADVICE 1
#endif

// The heap a data set is built in: a converted file of some megabytes makes a data set of
// several times its size. Faulting that memory in 4 KB pages costs more than building it
// (each first touch of a page is a trip to the kernel, dear on virtual machines); the heap
// is reserved at once and asked to be backed by huge pages where the system offers them.
void adviseHugeHeap() {
#if !defined(VELKORN_NO_HEAP_ADVICE)
    constexpr std::size_t kHeapReserve = 60u * 1024 * 1024;  // below the mmap threshold: taken from the heap
    constexpr std::uintptr_t kHugePage = 2u * 1024 * 1024;
    // One large allocation grows the heap by the reserve; it is advised and given back to
    // the heap (which keeps it: the trim threshold is above it), untouched.
    void* room = std::malloc(kHeapReserve);
    if (!room) return;
    const auto start = (reinterpret_cast<std::uintptr_t>(room) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(::sbrk(0)) & ~(kHugePage - 1);
    if (end > start && end - start <= 2 * kHeapReserve)
        (void)::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    std::free(room);
#endif
}
// The files compiled after this one in the same unit do not see the switch.
#undef VELKORN_NO_HEAP_ADVICE

}  // namespace

void TuneAllocator() {
#if defined(__GLIBC__)
    constexpr int kKeep = 64 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, 2 * kKeep);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, kKeep);
    adviseHugeHeap();
#endif
}

}  // namespace velkorn
