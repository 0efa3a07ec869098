#include "platform/x11/x11_shm_upload.h"

#include <X11/Xlib-xcb.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

#include <sys/ipc.h>
#include <sys/shm.h>

namespace tolvan {
namespace {

// Each of the two band buffers. Small on purpose: every page of a fresh shared segment costs a
// fault on both sides, and 8 MB of them took longer than copying the whole 4K picture; 256 KB
// bands are packed and copied while they are still in the cache.
constexpr std::size_t kBandBytes = 256 << 10;

bool serverOffersShm(xcb_connection_t *connection)
{
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!extension || !extension->present)
        return false;
    xcb_shm_query_version_reply_t *version =
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr);
    const bool offered = version != nullptr;
    std::free(version);
    return offered;
}

// A System V segment that the server has attached; both sides let go of it on destruction.
class SharedSegment {
public:
    SharedSegment(xcb_connection_t *connection, std::size_t bytes)
        : connection_(connection)
    {
        const int id = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (id < 0)
            return;
        void *address = ::shmat(id, nullptr, 0);
        if (address != reinterpret_cast<void *>(-1)) {
            segment_ = xcb_generate_id(connection);
            xcb_generic_error_t *error =
                xcb_request_check(connection, xcb_shm_attach_checked(connection, segment_, id, 1));
            if (error) {
                std::free(error);
                ::shmdt(address);
            } else {
                address_ = static_cast<std::uint8_t *>(address);
            }
        }
        // Removed once both sides have detached; no segment outlives us.
        ::shmctl(id, IPC_RMID, nullptr);
    }
    ~SharedSegment()
    {
        if (!address_)
            return;
        xcb_shm_detach(connection_, segment_);
        xcb_flush(connection_);
        ::shmdt(address_);
    }
    SharedSegment(const SharedSegment &) = delete;
    SharedSegment &operator=(const SharedSegment &) = delete;

    std::uint8_t *address() const { return address_; }
    xcb_shm_seg_t id() const { return segment_; }

private:
    xcb_connection_t *connection_;
    xcb_shm_seg_t segment_ = 0;
    std::uint8_t *address_ = nullptr;
};

void waitFor(xcb_connection_t *connection, xcb_get_input_focus_cookie_t cookie)
{
    std::free(xcb_get_input_focus_reply(connection, cookie, nullptr));
}

} // namespace

bool putPictureShared(Display *display, Pixmap pixmap, int depth, const X11PixelLayout &layout,
                      const std::uint8_t *bgr, int width, int height)
{
    xcb_connection_t *connection = XGetXCBConnection(display);
    if (!connection || !serverOffersShm(connection))
        return false;

    // Z-format rows are padded to 32 bits, as the server reads them.
    const std::size_t bytesPerLine = ((static_cast<std::size_t>(width) * layout.bytesPerPixel()) + 3) & ~std::size_t{3};
    const int bandRows = static_cast<int>(
        std::clamp<std::size_t>(kBandBytes / bytesPerLine, 1, static_cast<std::size_t>(height)));
    const std::size_t bandBytes = bytesPerLine * static_cast<std::size_t>(bandRows);
    SharedSegment segment(connection, 2 * bandBytes);
    if (!segment.address())
        return false;

    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XFlush(display);
    const xcb_gcontext_t context = static_cast<xcb_gcontext_t>(XGContextFromGC(gc));
    const std::size_t srcStride = static_cast<std::size_t>(width) * 3;
    // The reply to a request sent after a band's copy tells that its buffer is free again.
    xcb_get_input_focus_cookie_t copied[2] = {};
    bool pending[2] = {false, false};
    for (int top = 0, band = 0; top < height; top += bandRows, ++band) {
        const int half = band % 2;
        if (pending[half])
            waitFor(connection, copied[half]);
        const int rows = std::min(bandRows, height - top);
        std::uint8_t *buffer = segment.address() + static_cast<std::size_t>(half) * bandBytes;
        for (int r = 0; r < rows; ++r)
            packPixels(bgr + static_cast<std::size_t>(top + r) * srcStride, static_cast<std::size_t>(width), layout,
                       buffer + static_cast<std::size_t>(r) * bytesPerLine);
        xcb_shm_put_image(connection, static_cast<xcb_drawable_t>(pixmap), context, static_cast<std::uint16_t>(width),
                          static_cast<std::uint16_t>(rows), 0, 0, static_cast<std::uint16_t>(width),
                          static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(top),
                          static_cast<std::uint8_t>(depth), XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment.id(),
                          static_cast<std::uint32_t>(static_cast<std::size_t>(half) * bandBytes));
        copied[half] = xcb_get_input_focus(connection);
        pending[half] = true;
        xcb_flush(connection);
    }
    for (int half = 0; half < 2; ++half) {
        if (pending[half])
            waitFor(connection, copied[half]);
    }
    XFreeGC(display, gc);
    return true;
}

} // namespace tolvan
