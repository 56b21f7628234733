#include "vcl/graphics/internal/PixelBuffers.h"

#include <QImage>

#include <sys/mman.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace vcl::pixels {

namespace {

// The pool's bounds, unused where the pixels stay on the heap (under
// AddressSanitizer, below).
// Enough for the surfaces that one sample to an item shown in every cell
// of a large area has in hand between its paints and their paint events.
[[maybe_unused]] constexpr std::size_t kMostBuffers = 128;
[[maybe_unused]] constexpr std::size_t kMostBytes = std::size_t(32) << 20;
// Beyond a few, buffers that waited this long for reuse were a burst (an
// area being built, a resize) and go back to the system.
[[maybe_unused]] constexpr std::size_t kAlwaysKept = 4;
[[maybe_unused]] constexpr auto kLongestWait = std::chrono::seconds(1);

// Images may let their pixels go on any thread.
std::atomic<std::size_t> inUse{0}, peakInUse{0};

void Taken() {
    const std::size_t now = inUse.fetch_add(1) + 1;
    std::size_t peak = peakInUse.load();
    while (now > peak && !peakInUse.compare_exchange_weak(peak, now)) {
    }
}

struct Buffer {
    void* Data;
    std::size_t Bytes;
    std::chrono::steady_clock::time_point Since{};
};

struct Pool {
    std::mutex Lock;
    std::vector<Buffer> Free;
    std::size_t Bytes = 0;
};

// Never freed: images may outlive every static, and the buffers it keeps
// are the process's until it ends.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

#if defined(__SANITIZE_ADDRESS__)
#define VCL_HEAP_PIXELS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VCL_HEAP_PIXELS 1
#endif
#endif

#if defined(VCL_HEAP_PIXELS)
// Under AddressSanitizer the pixels stay on the heap, one allocation each,
// so that a write past a bitmap's last row is caught.
void* Take(std::size_t bytes) { return std::malloc(bytes); }

void Give(void* info) {
    inUse.fetch_sub(1);
    auto* buffer = static_cast<Buffer*>(info);
    std::free(buffer->Data);
    delete buffer;
}
#else
void* Take(std::size_t bytes) {
    Pool& pool = ThePool();
    {
        const std::lock_guard<std::mutex> lock(pool.Lock);
        // The most recently returned buffer of the size, whose pages are
        // the likeliest still to be in the caches.
        for (std::size_t i = pool.Free.size(); i-- > 0;)
            if (pool.Free[i].Bytes == bytes) {
                void* data = pool.Free[i].Data;
                pool.Free.erase(pool.Free.begin() + static_cast<std::ptrdiff_t>(i));
                pool.Bytes -= bytes;
                return data;
            }
    }
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return data == MAP_FAILED ? nullptr : data;
}

// The image's cleanup: the buffer goes back to the pool, or to the system
// when the pool is full (the oldest buffer makes room for it).
void Give(void* info) {
    inUse.fetch_sub(1);
    auto* buffer = static_cast<Buffer*>(info);
    Pool& pool = ThePool();
    std::vector<Buffer> drops;
    {
        const std::lock_guard<std::mutex> lock(pool.Lock);
        if (buffer->Bytes <= kMostBytes) {
            const auto now = std::chrono::steady_clock::now();
            // The oldest first: the pool is in the order buffers came back.
            while (!pool.Free.empty() &&
                   (pool.Free.size() >= kMostBuffers || pool.Bytes + buffer->Bytes > kMostBytes ||
                    (pool.Free.size() > kAlwaysKept && now - pool.Free.front().Since > kLongestWait))) {
                drops.push_back(pool.Free.front());
                pool.Bytes -= pool.Free.front().Bytes;
                pool.Free.erase(pool.Free.begin());
            }
            buffer->Since = now;
            pool.Free.push_back(*buffer);
            pool.Bytes += buffer->Bytes;
        } else {
            drops.push_back(*buffer);
        }
    }
    for (const Buffer& b : drops) munmap(b.Data, b.Bytes);
    delete buffer;
}
#endif

}  // namespace

QImage NewImage(int width, int height) {
    if (width <= 0 || height <= 0) return QImage();
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    if (stride / 4 != static_cast<std::size_t>(width) || std::size_t(height) > std::size_t(-1) / stride)
        return QImage();
    const std::size_t bytes = stride * static_cast<std::size_t>(height);
    void* data = Take(bytes);
    if (!data) return QImage();
    Taken();
    auto* buffer = new Buffer{data, bytes, {}};
    QImage image(static_cast<uchar*>(data), width, height, static_cast<qsizetype>(stride), QImage::Format_RGB32, Give,
                 buffer);
    if (image.isNull()) Give(buffer);
    return image;
}

PoolStats Stats() {
    Pool& pool = ThePool();
    const std::lock_guard<std::mutex> lock(pool.Lock);
#if defined(VCL_HEAP_PIXELS)
    const bool pooled = false;
#else
    const bool pooled = true;
#endif
    return PoolStats{pool.Free.size(), pool.Bytes, kMostBuffers, kMostBytes, pooled, inUse.load(), peakInUse.load()};
}

void ResetPeak() { peakInUse.store(inUse.load()); }

}  // namespace vcl::pixels
