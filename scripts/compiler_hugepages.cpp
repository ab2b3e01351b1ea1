// Preloaded into the compiler during the test command's build (scripts/test.sh), never into a
// program of the project: asks the kernel for transparent huge pages on the compiler's large
// anonymous mappings.
//
// GCC takes its memory for the syntax trees and the code it generates in mappings of its own
// (not through malloc, whose mappings the glibc tunable already covers), one small page at a
// time: a test program's unit faults in some 300,000 pages. Where the kernel gives huge pages
// only on request (transparent_hugepage=madvise, the common setting), asking for them on those
// mappings cut that to a few tens of thousands and the build's time by a tenth or more; on a
// virtual machine each page fault is dear. Where the kernel gives none, the request is refused
// and nothing changes. The mapping itself is never altered, and errno is what mmap left.
//
// Every tool of the build loads it (the shell, ninja, ar, the linker), so it asks for nothing
// beyond the C library: no C++ run-time (no function-local static, whose guard lives there, no
// exceptions), which test.sh checks in the library it built before it preloads it.
#include <dlfcn.h>
#include <errno.h>
#include <stddef.h>
#include <sys/mman.h>

namespace {

using MmapFn = void* (*)(void*, size_t, int, int, int, off_t);

constexpr size_t kHugePage = size_t{2} << 20;

// The C library's mmap, looked up at the first call. Two threads that both find it unset look
// up the same function, so a plain atomic store is enough.
MmapFn gRealMmap = nullptr;

MmapFn realMmap() {
    MmapFn real = __atomic_load_n(&gRealMmap, __ATOMIC_ACQUIRE);
    if (real == nullptr) {
        real = reinterpret_cast<MmapFn>(dlsym(RTLD_NEXT, "mmap"));
        __atomic_store_n(&gRealMmap, real, __ATOMIC_RELEASE);
    }
    return real;
}

}  // namespace

extern "C" void* mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset) noexcept {
    const MmapFn real = realMmap();
    if (real == nullptr) {
        errno = ENOSYS;
        return MAP_FAILED;
    }
    void* const p = real(addr, length, prot, flags, fd, offset);
    if (p != MAP_FAILED && (flags & MAP_ANONYMOUS) != 0 && (flags & MAP_PRIVATE) != 0 &&
        (prot & PROT_WRITE) != 0 && length >= kHugePage) {
        const int saved = errno;
        madvise(p, length, MADV_HUGEPAGE);
        errno = saved;
    }
    return p;
}

extern "C" void* mmap64(void* addr, size_t length, int prot, int flags, int fd, off_t offset) noexcept {
    return mmap(addr, length, prot, flags, fd, offset);
}
