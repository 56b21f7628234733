// PixelBuffers: where the pixels of bitmaps and control surfaces live
// (internal to the vcl layer). A paint takes a bitmap, hands its pixels to
// the control's surface and lets the surface go once it was shown, so the
// same few buffers of one size pass round and round: they are kept in a
// small pool for reuse, and a buffer the pool has no room for goes back to
// the system at once rather than staying in the heap.
#pragma once

#include <cstddef>

class QImage;

namespace vcl::pixels {

// A new 32-bit RGB image of width x height pixels (not cleared), or a null
// image when either is 0 or less or there is no memory for it.
QImage NewImage(int width, int height);

// What the pool holds now (for tests and the benchmark).
struct PoolStats {
    std::size_t Buffers, Bytes, MostBuffers, MostBytes;
    // False under AddressSanitizer, where every image has pixels of its own
    // on the heap.
    bool Pooled;
    // Buffers images hold now, and the most they held at once since
    // ResetPeak (pooled or not).
    std::size_t InUse, PeakInUse;
};
PoolStats Stats();
void ResetPeak();

}  // namespace vcl::pixels
