// The placement preview of the settings page.

#include "ui/main_window.h"

#include "core/placement_preview.h"
#include "platform/monitors.h"
#include "ui/confirm_dialog.h"
#include "ui/settings_page.h"

#include <QBitmap>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace tolvan {

void TForm1::Presentatie()
{
    const std::vector<QSize> monitors = monitorSizes();
    if (monitors.empty())
        return;
    const auto file = placementPreviewPath(ctx_.folder.root(), monitors.front().width(), monitors.front().height(),
                                           ctx_.settings.placement);
    if (!file)
        return; // a screen of another shape has no preview
    const QString path = QString::fromStdString(*file);
    QImage image;
    if (!image.load(path, "BMP")) {
        showMessage(this, QStringLiteral("Het bestand \"%1\" kan niet worden gelezen.").arg(path));
        return;
    }
    // The colour of the bottom-left pixel is see-through.
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(pixmap.createMaskFromColor(image.pixelColor(0, image.height() - 1)));
    TabSheet2->Image11->setPixmap(pixmap);
}

} // namespace tolvan
