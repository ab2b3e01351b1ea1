#include "converter/ProcessSetup.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace velkorn {

void TuneAllocator() {
#if defined(__GLIBC__)
    constexpr int kKeep = 64 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kKeep);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, kKeep);
#endif
}

}  // namespace velkorn
