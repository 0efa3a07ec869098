// The window's side of a wallpaper change: it starts it, and tells the user who asked for
// one why it did not come.

#include "ui/main_window.h"

#include "change/wallpaper_change.h"
#include "texts/text_codec.h"
#include "ui/status_line.h"
#include "ui/tray_icon_controller.h"

namespace tolvan {

void TForm1::Button1Click()
{
    change_->changeToNext();
}

bool TForm1::WisselWall(const std::string &imageId, const std::string &title)
{
    return change_->WisselWall(imageId, title);
}

void TForm1::changeAskedByUser()
{
    changeAskedByCommand({});
}

void TForm1::changeAskedByCommand(const std::function<void(bool)> &ended)
{
    change_->changeToNext(ended);
    if (!change_->lastSkippedForLoad())
        return;
    // The gate itself stays silent; the user who asked is told why nothing happened.
    const QString text = displayText(ctx_.texts[Text::OverigeSchermen_Msg18])
                         + QStringLiteral(" (%1 / %2 %)")
                               .arg(QString::fromStdString(sampler_.guard().Label24()))
                               .arg(ctx_.settings.cpuLimit);
    statusLine_->report(text);
    tray_->tellForAWhile(text);
}

} // namespace tolvan
