#pragma once

#include <QImage>

// The drawn title strip of the borderless main window and its buttons.
// Fuchsia (FF00FF) marks the see-through outer corners.

namespace tolvan {

enum class ButtonLook { Normal, Pressed, Hovered };
enum class WindowButton { Minimise, Maximise, Close };

QImage paintTitlePicture();               // 227 x 28, mascot and names
QImage paintTitleStrip();                 // 3 x 28, stretched to fill the title strip
QImage paintCloseBackground();            // 51 x 28, behind the close button
QImage paintWindowButton(WindowButton button, ButtonLook look); // 26, 25 or 41 x 28

} // namespace tolvan
