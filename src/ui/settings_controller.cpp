// The placement preview, the load display, the language list and the texts of the
// "Instellingen" page.

#include "ui/settings_controller.h"

#include "core/placement_preview.h"
#include "texts/text_codec.h"
#include "platform/monitors.h"
#include "schedule/load_graph.h"
#include "schedule/load_sampler.h"
#include "ui/app_context.h"
#include "ui/confirm_dialog.h"
#include "ui/plain_text.h"
#include "ui/settings_page.h"

#include <QAbstractButton>
#include <QBitmap>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace tolvan {

SettingsController::SettingsController(AppContext &context, SettingsPage *page, const LoadSampler &sampler,
                                       QWidget *window)
    : QObject(page), ctx_(context), page_(page), sampler_(sampler), window_(window)
{
    // Both the threshold edit and the show-line check box redraw the line through Edit7Change;
    // every settingsChanged from the page marks the Settings part of the context as changed.
    connect(page_, &SettingsPage::Presentatie, this, &SettingsController::Presentatie);
    connect(page_, &SettingsPage::Edit7Change, this, &SettingsController::Edit7Change);
    connect(page_, &SettingsPage::CheckBox6Click, this, &SettingsController::Edit7Change);
    connect(page_, &SettingsPage::settingsChanged, this, [this] { ctx_.changed(DataPart::Settings); });
}

void SettingsController::Presentatie()
{
    // Only the first monitor's size picks the preview; with no monitors nothing is shown, and the
    // previous picture stays.
    const std::vector<QSize> monitors = monitorSizes();
    if (monitors.empty())
        return;
    const auto file = placementPreviewPath(ctx_.folder.root(), monitors.front().width(), monitors.front().height(),
                                           ctx_.settings.placement);
    if (!file)
        return; // a screen of another shape has no preview
    const QString path = QString::fromStdString(*file);
    QImage image;
    // The file is read as BMP whatever its extension; on failure the previous pixmap stays, and
    // the message names the path.
    if (!image.load(path, "BMP")) {
        showMessage(window_, ctx_.texts.render(Message(Text::Meldingen_VoorbeeldOnleesbaar, {Message::plain(path)})));
        return;
    }
    // The colour of the bottom-left pixel is see-through.
    QPixmap pixmap = QPixmap::fromImage(image);
    // The bottom-left pixel is (0, height-1): a 200x150 image takes the colour at (0, 149), and
    // every pixel of that colour becomes transparent.
    pixmap.setMask(pixmap.createMaskFromColor(image.pixelColor(0, image.height() - 1)));
    page_->Image11->setPixmap(pixmap);
}

void SettingsController::Edit7Change()
{
    // placeThresholdLine works from the graph's top, the limit and the flag; the line takes the
    // graph's x and the returned top, and is shown or hidden as it says.
    const ThresholdLinePlacement line =
        placeThresholdLine(page_->Image14->y(), ctx_.settings.cpuLimit, ctx_.settings.cpuLineShown);
    page_->Image15->move(page_->Image14->x(), line.top);
    page_->Image15->setVisible(line.visible);
}

void SettingsController::startLoadDisplay()
{
    // The line image is set before Edit7Change places it, and the graph is drawn here once even if
    // the page is hidden.
    page_->Image15->setPixmap(QPixmap::fromImage(makeThresholdLine()));
    page_->Image14->setPixmap(QPixmap::fromImage(sampler_.graph().image()));
    Edit7Change();
}

void SettingsController::showLoad()
{
    // The labels change on every call, but the graph only while the page is visible, so a hidden
    // page keeps its last graph until a call comes while it is shown.
    page_->Label4->setText(QString::fromStdString(sampler_.guard().Label4()));
    page_->Label24->setText(QString::fromStdString(sampler_.guard().Label24()));
    if (page_->isVisible())
        page_->Image14->setPixmap(QPixmap::fromImage(sampler_.graph().image()));
}

void SettingsController::showLanguages(const std::vector<std::string> &names)
{
    // The blocker keeps clear and addItem from emitting the combo box's signals, so filling the
    // list runs no language choice; it lifts at the end of the scope.
    const QSignalBlocker quiet(page_->ComboBox1);
    page_->ComboBox1->clear();
    for (const auto &name : names)
        page_->ComboBox1->addItem(displayText(name));
}

void SettingsController::showLanguage(const std::string &name)
{
    const QSignalBlocker quiet(page_->ComboBox1);
    // With signals blocked, showing the current name does not run the choice again.
    page_->ComboBox1->setEditText(displayText(name));
}

void SettingsController::showMonitorCount()
{
    // The group is enabled only with two monitors or more; one monitor, or none, disables it.
    page_->GroupBox6->setEnabled(monitorSizes().size() >= 2);
}

void SettingsController::applyTexts(const LanguageTexts &t)
{
    // Every text passes through displayText; the labels further down use labelText instead.
    const auto text = [&t](Text key) { return displayText(t[key]); };
    SettingsPage *s = page_;
    // The nine group boxes take Tab2_Box1 to Tab2_Box9 in the order of the Box keys, not in the
    // order of the widget numbers, so GroupBox6 gets Box2.
    const std::pair<QGroupBox *, Text> boxes[] = {
        {s->GroupBox1, Text::Tab2_Box1}, {s->GroupBox6, Text::Tab2_Box2}, {s->GroupBox2, Text::Tab2_Box3},
        {s->GroupBox5, Text::Tab2_Box4}, {s->GroupBox3, Text::Tab2_Box5}, {s->GroupBox4, Text::Tab2_Box6},
        {s->GroupBox7, Text::Tab2_Box7}, {s->GroupBox9, Text::Tab2_Box8}, {s->GroupBox8, Text::Tab2_Box9}};
    for (const auto &[box, key] : boxes)
        box->setTitle(text(key));
    // Radio buttons, check boxes and BitBtn2 are set through their common QAbstractButton base, so
    // their texts keep any "&", which a button takes as its access key.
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
        // labelText removes every "&" from the language text before it reaches the label.
        label->setText(labelText(t[key]));
        // The size is adjusted after each text so that the label's width follows the length of the
        // new language's text.
        label->adjustSize();
    }
}

} // namespace tolvan
