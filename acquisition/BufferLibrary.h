#pragma once
// The sample-buffer library: buffers of interleaved A/D samples that the board driver
// fills and the program reads, addressed by handles. Every operation returns a status,
// 0 on success; errorText() gives the library's text for a status. The buffers do not
// depend on a board: the simulator plays its blocks through them as well.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace acq {

using BufferHandle = std::uint64_t;  // 0 is never a buffer

class BufferLibrary {
public:
    virtual ~BufferLibrary() = default;

    // A zeroed buffer of `samples` samples of `sampleSize` bytes (2 or 4).
    virtual int allocate(std::uint32_t memoryFlags, std::uint32_t extraFlags, std::int32_t samples,
                         int sampleSize, BufferHandle& handle) = 0;
    virtual int release(BufferHandle handle) = 0;
    // The text for a status, at most maxSize characters.
    virtual std::string errorText(int status, int maxSize) = 0;

    // Copies channel `channel` of a buffer interleaved by `channelsPerScan` into `dest` as
    // unsigned A/D codes. On return `samples` is the number of samples per channel that the
    // buffer reports as valid, which may differ from what fitted: never more than
    // dest.size() values are written.
    virtual int copyChannelFrom(BufferHandle handle, int channel, int channelsPerScan,
                                std::span<std::uint32_t> dest, std::int32_t& samples) = 0;
    // Copies up to `samples` values of `src` into channel `channel` of a buffer of 4-byte
    // samples; on return `samples` is the number copied.
    virtual int copyChannelTo(BufferHandle handle, int channel, int channelsPerScan,
                              std::span<const float> src, std::int32_t& samples) = 0;

    // Driver side: the buffer's bytes, its sample size and capacity, and the number of
    // valid samples the driver reports after filling it. Each returns 0 / empty for an
    // unknown handle.
    virtual std::span<std::byte> bytes(BufferHandle handle) = 0;
    virtual int sampleSize(BufferHandle handle) = 0;
    virtual std::int32_t capacity(BufferHandle handle) = 0;
    virtual void setValidSamples(BufferHandle handle, std::int32_t samples) = 0;
};

}  // namespace acq
