#pragma once
// Sample buffers in ordinary memory: the buffer library used with every device here.
// It counts the buffers that are allocated and not yet released, and can be told to fail
// an operation, so that tests can show that no buffer is lost.
#include "acquisition/BufferLibrary.h"

#include <map>
#include <vector>

namespace acq {

// Statuses of this library.
enum BufferStatus : int {
    kBufOk = 0,
    kBufNoMemory = 1,
    kBufBadHandle = 2,
    kBufBadArgument = 3,
    kBufBadSampleSize = 4,
};

class MemoryBufferLibrary : public BufferLibrary {
public:
    enum class Op { Allocate, Release, CopyFrom, CopyTo };

    int allocate(std::uint32_t memoryFlags, std::uint32_t extraFlags, std::int32_t samples,
                 int sampleSize, BufferHandle& handle) override;
    int release(BufferHandle handle) override;
    std::string errorText(int status, int maxSize) override;
    int copyChannelFrom(BufferHandle handle, int channel, int channelsPerScan,
                        std::span<std::uint32_t> dest, std::int32_t& samples) override;
    int copyChannelTo(BufferHandle handle, int channel, int channelsPerScan,
                      std::span<const float> src, std::int32_t& samples) override;
    std::span<std::byte> bytes(BufferHandle handle) override;
    int sampleSize(BufferHandle handle) override;
    std::int32_t capacity(BufferHandle handle) override;
    void setValidSamples(BufferHandle handle, std::int32_t samples) override;

    // Buffers allocated and not released.
    std::size_t outstanding() const { return buffers_.size(); }
    std::size_t allocatedTotal() const { return allocatedTotal_; }
    // The next call of `op` after `skip` successful ones returns `status` (once).
    void failNext(Op op, int status, int skip = 0);
    // Every call of `op` returns `status` until cleared with status 0.
    void failAlways(Op op, int status);

private:
    struct Buffer {
        std::vector<std::byte> data;
        int sampleSize = 2;
        std::int32_t samples = 0;
        std::int32_t valid = 0;
    };
    struct Failure {
        int status = 0;
        int skip = 0;
        bool always = false;
    };
    int injected(Op op);

    std::map<BufferHandle, Buffer> buffers_;
    std::map<Op, Failure> failures_;
    BufferHandle next_ = 1;
    std::size_t allocatedTotal_ = 0;
};

}  // namespace acq
