/*
 * Keeps each buffer in a map from handle to a byte vector with its sample size, capacity and valid
 * count, all in samples. Handles are issued from 1 upward. Each operation that returns a status
 * first consults injected(), which can return a failure armed by the test before any real work is
 * done. The copy functions treat a buffer as interleaved scans of channelsPerScan samples.
 */
#include "acquisition/MemoryBufferLibrary.h"

#include <algorithm>
#include <cstring>

namespace acq {

// Status 0 means no failure is armed. An "always" entry is never consumed; a one-shot entry first
// counts down its skips, then fires once and is erased.
int MemoryBufferLibrary::injected(Op op) {
    auto it = failures_.find(op);
    if (it == failures_.end() || it->second.status == 0) return kBufOk;
    Failure& f = it->second;
    if (f.always) return f.status;
    if (f.skip > 0) {
        --f.skip;
        return kBufOk;
    }
    int status = f.status;
    failures_.erase(it);
    return status;
}

void MemoryBufferLibrary::failNext(Op op, int status, int skip) { failures_[op] = Failure{status, skip, false}; }

// Arming with status 0 stores a non-"always" entry with status 0, which injected() treats as no
// failure, so this clears the operation.
void MemoryBufferLibrary::failAlways(Op op, int status) { failures_[op] = Failure{status, 0, status != 0}; }

int MemoryBufferLibrary::allocate(std::uint32_t, std::uint32_t, std::int32_t samples, int sampleSize,
                                  BufferHandle& handle) {
    // An injected failure wins over argument checks. Only 2- and 4-byte samples are accepted, and
    // a new buffer is zero-filled with a valid count of 0.
    if (int s = injected(Op::Allocate)) return s;
    if (samples <= 0) return kBufBadArgument;
    if (sampleSize != 2 && sampleSize != 4) return kBufBadSampleSize;
    Buffer b;
    b.data.assign(static_cast<std::size_t>(samples) * static_cast<std::size_t>(sampleSize), std::byte{0});
    b.sampleSize = sampleSize;
    b.samples = samples;
    // Handles count up from 1 and are not reused, so 0 is never a live handle.
    handle = next_++;
    buffers_.emplace(handle, std::move(b));
    ++allocatedTotal_;
    return kBufOk;
}

int MemoryBufferLibrary::release(BufferHandle handle) {
    if (int s = injected(Op::Release)) return s;
    // Releasing an unknown or already released handle gives kBufBadHandle.
    return buffers_.erase(handle) ? kBufOk : kBufBadHandle;
}

std::string MemoryBufferLibrary::errorText(int status, int maxSize) {
    std::string text;
    switch (status) {
    case kBufOk: text = "No error"; break;
    case kBufNoMemory: text = "Not enough memory for the buffer"; break;
    case kBufBadHandle: text = "Invalid buffer handle"; break;
    case kBufBadArgument: text = "Invalid argument for a buffer operation"; break;
    case kBufBadSampleSize: text = "Sample size not supported by this buffer"; break;
    default: text = "Buffer library error " + std::to_string(status); break;
    }
    // A negative maxSize leaves the text whole.
    if (maxSize >= 0 && text.size() > static_cast<std::size_t>(maxSize)) text.resize(static_cast<std::size_t>(maxSize));
    return text;
}

int MemoryBufferLibrary::copyChannelFrom(BufferHandle handle, int channel, int channelsPerScan,
                                         std::span<std::uint32_t> dest, std::int32_t& samples) {
    if (int s = injected(Op::CopyFrom)) return s;
    auto it = buffers_.find(handle);
    if (it == buffers_.end()) return kBufBadHandle;
    if (channelsPerScan <= 0 || channel < 0 || channel >= channelsPerScan) return kBufBadArgument;
    const Buffer& b = it->second;
    // What the driver reported, per channel; the copy stays inside the buffer and dest.
    std::int32_t reported = b.valid / channelsPerScan;
    std::int32_t inBuffer = b.samples / channelsPerScan;
    std::size_t n = static_cast<std::size_t>(std::clamp<std::int32_t>(std::min(reported, inBuffer), 0, inBuffer));
    n = std::min(n, dest.size());
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t idx = i * static_cast<std::size_t>(channelsPerScan) + static_cast<std::size_t>(channel);
        const std::byte* p = b.data.data() + idx * static_cast<std::size_t>(b.sampleSize);
        if (b.sampleSize == 2) {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            dest[i] = v;
        } else {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            dest[i] = v;
        }
    }
    // The count returned is the per-channel valid count, even when fewer samples were copied
    // because the buffer or dest was smaller.
    samples = reported;
    return kBufOk;
}

int MemoryBufferLibrary::copyChannelTo(BufferHandle handle, int channel, int channelsPerScan,
                                       std::span<const float> src, std::int32_t& samples) {
    if (int s = injected(Op::CopyTo)) return s;
    auto it = buffers_.find(handle);
    if (it == buffers_.end()) return kBufBadHandle;
    if (channelsPerScan <= 0 || channel < 0 || channel >= channelsPerScan || samples < 0) return kBufBadArgument;
    Buffer& b = it->second;
    // Only 4-byte buffers can take floats, whose bits are stored unchanged.
    if (b.sampleSize != 4) return kBufBadSampleSize;
    std::size_t n = std::min<std::size_t>({static_cast<std::size_t>(samples), src.size(),
                                           static_cast<std::size_t>(b.samples / channelsPerScan)});
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t idx = i * static_cast<std::size_t>(channelsPerScan) + static_cast<std::size_t>(channel);
        std::memcpy(b.data.data() + idx * 4, &src[i], 4);
    }
    samples = static_cast<std::int32_t>(n);
    // The valid count is set for whole scans across every channel, although only one channel was
    // written.
    b.valid = static_cast<std::int32_t>(n) * channelsPerScan;
    return kBufOk;
}

std::span<std::byte> MemoryBufferLibrary::bytes(BufferHandle handle) {
    auto it = buffers_.find(handle);
    if (it == buffers_.end()) return {};
    // The span points into the buffer's own storage; it is empty for an unknown handle.
    return it->second.data;
}

int MemoryBufferLibrary::sampleSize(BufferHandle handle) {
    auto it = buffers_.find(handle);
    return it == buffers_.end() ? 0 : it->second.sampleSize;
}

// Unknown handles report capacity 0, which EmulatedBoard::queue uses to refuse them.
std::int32_t MemoryBufferLibrary::capacity(BufferHandle handle) {
    auto it = buffers_.find(handle);
    return it == buffers_.end() ? 0 : it->second.samples;
}

void MemoryBufferLibrary::setValidSamples(BufferHandle handle, std::int32_t samples) {
    auto it = buffers_.find(handle);
    if (it != buffers_.end()) it->second.valid = samples;
}

}  // namespace acq
