#pragma once
// Wrappers of the sample-buffer library that turn a non-zero status into a raised error:
// number = object-error base + status, source = the operation's name, description = the
// library's text for the status.
#include "acquisition/AcqError.h"
#include "acquisition/BufferLibrary.h"

#include <cstdint>
#include <span>
#include <string>

namespace acq {

// Memory flags of a capture buffer (moveable and shared).
constexpr std::uint32_t kCaptureBufferFlags = 0x2002;

acq::BufferHandle CallocBuffer(acq::BufferLibrary& lib, std::uint32_t memoryFlags, std::uint32_t extraFlags,
                               std::int32_t samples, int sampleSize);
void FreeBuffer(acq::BufferLibrary& lib, acq::BufferHandle handle);
void CopyChannelFromBuffer(acq::BufferLibrary& lib, acq::BufferHandle handle, int channel, int channelsPerScan,
                           std::span<std::uint32_t> dest, std::int32_t& samples);
void CopySingleChannelToBuffer(acq::BufferLibrary& lib, acq::BufferHandle handle, int channel, int channelsPerScan,
                               std::span<const float> src, std::int32_t& samples);

// The library's text for a status, at most maxSize characters.
std::string GetOLErrorString(acq::BufferLibrary& lib, int status, int maxSize);
[[noreturn]] void RaiseOLError(acq::BufferLibrary& lib, const std::string& operation, std::int16_t status);

}  // namespace acq
