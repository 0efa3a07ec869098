// Puts the texts of the loaded language on the controls of the main window.

#include "ui/main_window.h"

#include "core/text_codec.h"
#include "ui/addon_page.h"
#include "ui/calendar_page.h"
#include "ui/collections_page.h"
#include "wallpaper/calendar_names.h"
#include "ui/info_page.h"
#include "ui/plain_text.h"
#include "ui/settings_page.h"
#include "ui/tray_menu.h"

#include <QAbstractButton>
#include <QAction>
#include <QToolButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace tolvan {

namespace {

// Labels show an access-key "&" as nothing, as buttons and group boxes do.
QString labelText(const std::string &text)
{
    QString shown = displayText(text);
    shown.remove(QLatin1Char('&'));
    return shown;
}

} // namespace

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
    applyCollectionsPageTexts();

    SettingsPage *s = TabSheet2;
    const std::pair<QGroupBox *, Text> boxes[] = {
        {s->GroupBox1, Text::Tab2_Box1}, {s->GroupBox6, Text::Tab2_Box2}, {s->GroupBox2, Text::Tab2_Box3},
        {s->GroupBox5, Text::Tab2_Box4}, {s->GroupBox3, Text::Tab2_Box5}, {s->GroupBox4, Text::Tab2_Box6},
        {s->GroupBox7, Text::Tab2_Box7}, {s->GroupBox9, Text::Tab2_Box8}, {s->GroupBox8, Text::Tab2_Box9}};
    for (const auto &[box, key] : boxes)
        box->setTitle(text(key));
    const std::pair<QAbstractButton *, Text> buttons[] = {
        {s->RadioButton2, Text::Tab2_Label2},   {s->RadioButton3, Text::Tab2_Label3},
        {s->RadioButton4, Text::Tab2_Label4},   {s->RadioButton7, Text::Tab2_Label6},
        {s->RadioButton9, Text::Tab2_Label7},   {s->RadioButton6, Text::Tab2_Label8},
        {s->RadioButton8, Text::Tab2_Label9},   {s->RadioButton13, Text::Tab2_Label10},
        {s->RadioButton12, Text::Tab2_Label11}, {s->CheckBox1, Text::Tab2_Label12},
        {s->CheckBox2, Text::Tab2_Label13},     {s->CheckBox3, Text::Tab2_Label14},
        {s->RadioButton14, Text::Tab2_Label16}, {s->RadioButton5, Text::Tab2_Label17},
        {s->CheckBox6, Text::Tab2_Label18},     {s->CheckBox4, Text::Tab2_Label21},
        {s->CheckBox5, Text::Tab2_Label22},     {s->BitBtn2, Text::Tab2_Knop1}};
    for (const auto &[button, key] : buttons)
        button->setText(text(key));
    const std::pair<QLabel *, Text> labels[] = {
        {s->Label6, Text::Tab2_Label5},   {s->Label22, Text::Tab2_Label15}, {s->Label27, Text::Tab2_Labell9},
        {s->Label25, Text::Tab2_Label20}, {s->Label28, Text::Tab2_Label23}, {s->Label29, Text::Tab2_Label24}};
    for (const auto &[label, key] : labels) {
        label->setText(labelText(t[key]));
        label->adjustSize();
    }

    CalendarPage *c = TabSheet3;
    const std::pair<QGroupBox *, Text> calendarBoxes[] = {{c->GroupBox13, Text::Tab3_Box1},
                                                          {c->GroupBox10, Text::Tab3_Box2},
                                                          {c->GroupBox14, Text::Tab3_Box3},
                                                          {c->GroupBox11, Text::Tab3_Box4},
                                                          {c->GroupBox12, Text::Tab3_Box5}};
    for (const auto &[box, key] : calendarBoxes)
        box->setTitle(text(key));
    const std::pair<QAbstractButton *, Text> calendarButtons[] = {
        {c->RadioButton17, Text::Tab3_Label1}, {c->RadioButton18, Text::Tab3_Label2},
        {c->RadioButton10, Text::Tab3_Label3}, {c->RadioButton11, Text::Tab3_Label4},
        {c->RadioButton15, Text::Tab3_Label5}, {c->RadioButton16, Text::Tab3_Label6},
        {c->RadioButton21, Text::Tab3_Label7}, {c->RadioButton22, Text::Tab3_Label8},
        {c->CheckBox9, Text::Tab3_Label10},    {c->CheckBox12, Text::Tab3_Label11},
        {c->CheckBox10, Text::Tab3_Label12},   {c->CheckBox11, Text::Tab3_Label13}};
    for (const auto &[button, key] : calendarButtons)
        button->setText(text(key));
    c->Label30->setText(labelText(t[Text::Tab3_Label9]));
    c->setWeekdayNames(calendarNames().longWeekdays);

    TabSheet4->applyTexts(t);

    TabSheet5->Label26->setText(labelText(t[Text::Info_Info1]));
    TabSheet5->Label5->setText(labelText(t[Text::Info_Info2]));
    TabSheet5->Label10->setText(labelText(t[Text::Info_Info3]));
    TabSheet5->Label9->setText(labelText(t[Text::Info_Info4]));
    TabSheet5->Label8->setToolTip(plainToolTip(text(Text::Info_Hint1)));
    TabSheet5->Label7->setToolTip(plainToolTip(text(Text::Info_Hint2)));
    TabSheet5->GroupBox19->setTitle(text(Text::Tab5_Box1));
    TabSheet5->GroupBox18->setTitle(text(Text::Tab5_Box2));
    InfoPage *info = TabSheet5;
    const std::pair<QLabel *, Text> legend[] = {
        {info->Label44, Text::Tab5_Label1},  {info->Label32, Text::Tab5_Label2},  {info->Label33, Text::Tab5_Label3},
        {info->Label45, Text::Tab5_Label4},  {info->Label46, Text::Tab5_Label5},  {info->Label47, Text::Tab5_Label6},
        {info->Label48, Text::Tab5_Label7},  {info->Label49, Text::Tab5_Label8},  {info->Label50, Text::Tab5_Label9},
        {info->Label51, Text::Tab5_Label10}, {info->Label52, Text::Tab5_Label11}, {info->Label53, Text::Tab5_Label12}};
    for (const auto &[label, key] : legend)
        label->setText(labelText(t[key]));
    info->Label54->setText(info->Label53->text());
    PopupMenu1->applyTexts(t);
}

void TForm1::applyCollectionsPageTexts()
{
    const LanguageTexts &t = ctx_.texts;
    CollectionsPage *page = TabSheet1;
    const std::pair<QLabel *, Text> labels[] = {{page->Label1, Text::Tab1_Label1},
                                                {page->Label14, Text::Tab1_Label2},
                                                {page->Label18, Text::Tab1_Label3},
                                                {page->Label15, Text::Tab1_Label4},
                                                {page->Label19, Text::Tab1_Label5}};
    for (const auto &[label, key] : labels)
        label->setText(labelText(t[key]));
    page->Label1->adjustSize();
    // Each hint is also the caption of the menu item that runs the same command.
    const std::tuple<QToolButton *, QAction *, Text> hints[] = {
        {page->SpeedButton11, page->NieuweGelinktecollectie1, Text::Tab1_Hint1},
        {page->SpeedButton3, page->Collectieomhoog1, Text::Tab1_Hint2},
        {page->SpeedButton4, page->Collectieomlaag1, Text::Tab1_Hint3},
        {page->SpeedButton6, page->NieuweDragDropcollectie1, Text::Tab1_Hint4},
        {page->SpeedButton5, page->Collectieverwijderen1, Text::Tab1_Hint5},
        {page->SpeedButton7, page->Imageomhoog1, Text::Tab1_Hint6},
        {page->SpeedButton8, page->Imageomlaag1, Text::Tab1_Hint7},
        {page->SpeedButton2, page->Imageverwijderen1, Text::Tab1_Hint8},
        {page->SpeedButton9, page->WijzigCollectienaam1, Text::Tab1_Hint9},
        {page->SpeedButton10, page->Wijzignaamimage1, Text::Tab1_Hint10}};
    for (const auto &[button, item, key] : hints) {
        button->setToolTip(plainToolTip(displayText(t[key])));
        item->setText(displayText(t[key]));
    }
}

} // namespace tolvan
