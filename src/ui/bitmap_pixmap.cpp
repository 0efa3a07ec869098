#include "ui/bitmap_pixmap.h"

#include <QImage>

namespace tolvan {

QPixmap toPixmap(const Bitmap &bitmap)
{
    // The bitmap's rows are blue-green-red; Qt's BGR888 reads them as they are.
    const QImage image(bitmap.data(), bitmap.width(), bitmap.height(), static_cast<qsizetype>(bitmap.stride()),
                       QImage::Format_BGR888);
    return QPixmap::fromImage(image);
}

} // namespace tolvan
