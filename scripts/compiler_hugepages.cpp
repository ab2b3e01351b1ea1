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
#include <dlfcn.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstddef>

namespace {

using MmapFn = void* (*)(void*, std::size_t, int, int, int, off_t);

constexpr std::size_t kHugePage = std::size_t{2} << 20;

MmapFn realMmap() {
    static const MmapFn real = reinterpret_cast<MmapFn>(dlsym(RTLD_NEXT, "mmap"));
    return real;
}

}  // namespace

extern "C" void* mmap(void* addr, std::size_t length, int prot, int flags, int fd, off_t offset) {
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

extern "C" void* mmap64(void* addr, std::size_t length, int prot, int flags, int fd, off_t offset) {
    return mmap(addr, length, prot, flags, fd, offset);
}
