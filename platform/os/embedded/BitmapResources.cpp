// Bitmap lookup in the copies of the artwork compiled into the module; the
// embedded files are whole .bmp files, so their 14-byte file header is skipped.
#include "platform/os/BitmapResources.h"

#include "resources/EmbeddedBitmaps.h"

namespace os {

ResourceBytes findBitmapResource(long id) {
    constexpr std::size_t kFileHeaderSize = 14;
    for (std::size_t i = 0; i < kEmbeddedBitmapCount; ++i) {
        const EmbeddedFile& file = kEmbeddedBitmaps[i];
        if (file.id != id) continue;
        if (file.size <= kFileHeaderSize || file.data[0] != 'B' || file.data[1] != 'M') return {};
        return {file.data + kFileHeaderSize, file.size - kFileHeaderSize};
    }
    return {};
}

}  // namespace os
