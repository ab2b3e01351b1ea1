/*
 * Each wrapper calls one BufferLibrary operation and passes any non-zero status to RaiseOLError,
 * which builds the error from the object-error base, the wrapper's name and the library's text for
 * that status. On success the wrapper returns normally, leaving its out-parameters as the library
 * set them.
 */
#include "acquisition/OLBuffers.h"

namespace acq {

std::string GetOLErrorString(acq::BufferLibrary& lib, int status, int maxSize) {
    std::string text = lib.errorText(status, maxSize);
    // The text comes back in a fixed field of 255 characters.
    if (text.size() > 255) text.resize(255);
    return text;
}

void RaiseOLError(acq::BufferLibrary& lib, const std::string& operation, std::int16_t status) {
    // Asks the library for at most 80 characters of text.
    throw acq::AcqError(acq::kObjectErrorBase + status, operation, GetOLErrorString(lib, status, 80));
}

acq::BufferHandle CallocBuffer(acq::BufferLibrary& lib, std::uint32_t memoryFlags, std::uint32_t extraFlags,
                               std::int32_t samples, int sampleSize) {
    // h is returned only when the status is 0; on any other status the call throws first.
    acq::BufferHandle h = 0;
    int status = lib.allocate(memoryFlags, extraFlags, samples, sampleSize, h);
    // The status is narrowed to int16_t to match RaiseOLError's parameter before it is added to
    // the base.
    if (status != 0) RaiseOLError(lib, "CallocBuffer", static_cast<std::int16_t>(status));
    return h;
}

void FreeBuffer(acq::BufferLibrary& lib, acq::BufferHandle handle) {
    int status = lib.release(handle);
    if (status != 0) RaiseOLError(lib, "FreeBuffer", static_cast<std::int16_t>(status));
}

void CopyChannelFromBuffer(acq::BufferLibrary& lib, acq::BufferHandle handle, int channel, int channelsPerScan,
                           std::span<std::uint32_t> dest, std::int32_t& samples) {
    // samples is passed by reference and comes back holding whatever value the library leaves in
    // it.
    int status = lib.copyChannelFrom(handle, channel, channelsPerScan, dest, samples);
    if (status != 0) RaiseOLError(lib, "CopyChannelFromBuffer", static_cast<std::int16_t>(status));
}

void CopySingleChannelToBuffer(acq::BufferLibrary& lib, acq::BufferHandle handle, int channel, int channelsPerScan,
                               std::span<const float> src, std::int32_t& samples) {
    int status = lib.copyChannelTo(handle, channel, channelsPerScan, src, samples);
    if (status != 0) RaiseOLError(lib, "CopySingleChannelToBuffer", static_cast<std::int16_t>(status));
}

}  // namespace acq
