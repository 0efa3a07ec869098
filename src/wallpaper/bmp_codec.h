#pragma once

#include "wallpaper/bitmap.h"
#include "wallpaper/picture_decoder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tolvan {

// True when the bytes start with "BM".
bool looksLikeBmp(const std::uint8_t *data, std::size_t size);

// Reads a Windows bitmap: core (12-byte) and info headers of 40 to 124 bytes, 1, 4, 8, 16,
// 24 and 32 bits a pixel, uncompressed, BI_BITFIELDS or RLE4/RLE8, bottom-up or top-down.
// Pixels that RLE skips (delta, early end of line or bitmap) take `background`; an alpha
// channel is ignored. `name` is used in the messages. Throws PictureError.
Bitmap decodeBmp(const std::uint8_t *data, std::size_t size, Rgb background, const std::string &name);

// The bytes of a 24-bit bottom-up Windows bitmap (BITMAPINFOHEADER, rows padded to 4 bytes).
// Throws PictureError for an empty bitmap or one too large for the format.
std::vector<std::uint8_t> encodeBitmap(const Bitmap &bitmap);

// When writeBitmapFile waits for the disk: before the rename, or not at all (the caller
// calls flushBitmapFile() once the new file is in use). Later starts the write to disk at once;
// AfterShown leaves even that to flushBitmapFile(): a desktop that syncs its own settings file
// next (GSettings, for one) would otherwise wait until this file is on the same disk.
enum class BitmapFlush { Now, Later, AfterShown };

// Writes encodeBitmap's bytes to `path` all or nothing: a temporary file in the same folder is
// written, flushed to disk (with BitmapFlush::Now) and renamed over `path`. Readers see the
// old file or the whole new one. On failure the old file is left as it was and PictureError
// is thrown with a Dutch message. With Later and AfterShown the replaced file is kept as
// ".<name>.old" beside it until flushBitmapFile() has the new one on disk: a crash in between
// leaves the old file whole, and freeing it does not hold up the caller.
void writeBitmapFile(const Bitmap &bitmap, const std::string &path, BitmapFlush flush = BitmapFlush::Now);

// Waits until `path` and its name in the folder are on disk, then removes the file a
// later-flushed write replaced. When `path` cannot be synced, that file stays; errors are
// ignored.
void flushBitmapFile(const std::string &path);

} // namespace tolvan
