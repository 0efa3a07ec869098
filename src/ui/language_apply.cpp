// Loads a language: each page puts its own texts on its controls; the window does its tabs,
// its buttons and the tray menu.

#include "ui/main_window.h"

#include "texts/text_codec.h"
#include "ui/addon_page.h"
#include "ui/calendar_page.h"
#include "ui/collections_controller.h"
#include "ui/info_page.h"
#include "ui/settings_controller.h"
#include "ui/tray_icon_controller.h"
#include "ui/tray_menu.h"

#include <QPushButton>
#include <QTabWidget>

namespace tolvan {

void TForm1::Taal(const std::string &name)
{
    ctx_.texts = LanguageTexts::load(ctx_.folder.path(name + ".lng"));
    applyLanguageToControls();
}

void TForm1::applyLanguageToControls()
{
    const LanguageTexts &t = ctx_.texts;
    const auto text = [&t](Text key) { return displayText(t[key]); };

    const Text tabs[] = {Text::MainForm_Tab1, Text::MainForm_Tab2, Text::MainForm_Tab3, Text::MainForm_Tab4,
                         Text::MainForm_Tab5};
    for (int i = 0; i < 5; ++i)
        PageControl1->setTabText(i, text(tabs[i]));
    Button4->setText(text(Text::MainForm_Button1));
    Button1->setText(text(Text::MainForm_Button2));
    Button6->setText(text(Text::MainForm_Button3));
    collections_->applyTexts(t);
    settings_->applyTexts(t);
    TabSheet3->applyTexts(t);
    TabSheet4->applyTexts(t);
    TabSheet5->applyTexts(t);
    tray_->PopupMenu1->applyTexts(t);
}

} // namespace tolvan
