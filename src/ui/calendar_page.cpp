/*
 * Builds the calendar tab from layouts and keeps its controls in step with the settings' calendar
 * choices. showModel and setWeekdayNames write the model onto the controls with showing_ raised:
 * button handlers then still store their value but do not redraw, and the combo handler stores
 * nothing. A change by the user is stored and redraws the preview through Button5Click.
 * Button5Click loads the picture whose id is in Edit5, shrinks it to preview size and, when the
 * calendar is shown, draws it on that copy. The constructor builds, shows the model and only then
 * connects, so the first fill runs no handler.
 */
#include "ui/calendar_page.h"

#include "texts/text_codec.h"
#include "platform/monitors.h"
#include "ui/app_context.h"
#include "ui/bitmap_pixmap.h"
#include "ui/built_in_text.h"
#include "ui/plain_text.h"
#include "wallpaper/calendar.h"
#include "wallpaper/calendar_names.h"
#include "wallpaper/calendar_layout.h"
#include "wallpaper/picture_source.h"
#include "wallpaper/smooth_resize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QAbstractButton>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tolvan {

namespace {

// Sets the object name and returns the widget as its own type, so it can be assigned in one
// expression.
template <typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A group box titled with the key's built-in Dutch text, until applyTexts replaces it.
QGroupBox *group(QWidget *parent, const char *name, Text title)
{
    return named(new QGroupBox(builtInText(title), parent), name);
}

} // namespace

// connectModel comes after showModel, so filling the controls the first time neither stores values
// nor draws a preview.
CalendarPage::CalendarPage(AppContext &context, QWidget *parent) : QWidget(parent), ctx_(context)
{
    setObjectName(QStringLiteral("TabSheet3"));
    build();
    showModel();
    connectModel();
}

void CalendarPage::build()
{
    GroupBox13 = group(this, "GroupBox13", Text::Tab3_Box1);
    RadioButton17 = named(new QRadioButton(builtInText(Text::Tab3_Label1), GroupBox13), "RadioButton17");
    RadioButton18 = named(new QRadioButton(builtInText(Text::Tab3_Label2), GroupBox13), "RadioButton18");
    auto *showLayout = new QHBoxLayout(GroupBox13);
    showLayout->addWidget(RadioButton17);
    showLayout->addWidget(RadioButton18);

    GroupBox10 = group(this, "GroupBox10", Text::Tab3_Box2);
    RadioButton10 = named(new QRadioButton(builtInText(Text::Tab3_Label3), GroupBox10), "RadioButton10");
    RadioButton11 = named(new QRadioButton(builtInText(Text::Tab3_Label4), GroupBox10), "RadioButton11");
    RadioButton15 = named(new QRadioButton(builtInText(Text::Tab3_Label5), GroupBox10), "RadioButton15");
    RadioButton16 = named(new QRadioButton(builtInText(Text::Tab3_Label6), GroupBox10), "RadioButton16");
    // Left column TopLeft over BottomLeft, right column TopRight over BottomRight, matching the
    // screen corners.
    auto *cornerLayout = new QGridLayout(GroupBox10);
    cornerLayout->addWidget(RadioButton10, 0, 0);
    cornerLayout->addWidget(RadioButton15, 0, 1);
    cornerLayout->addWidget(RadioButton11, 1, 0);
    cornerLayout->addWidget(RadioButton16, 1, 1);

    GroupBox14 = group(this, "GroupBox14", Text::Tab3_Box3);
    RadioButton21 = named(new QRadioButton(builtInText(Text::Tab3_Label7), GroupBox14), "RadioButton21");
    RadioButton22 = named(new QRadioButton(builtInText(Text::Tab3_Label8), GroupBox14), "RadioButton22");
    auto *monitorLayout = new QHBoxLayout(GroupBox14);
    monitorLayout->addWidget(RadioButton21);
    monitorLayout->addWidget(RadioButton22);

    GroupBox11 = group(this, "GroupBox11", Text::Tab3_Box4);
    Label30 = named(plainTextLabel(new QLabel(builtInText(Text::Tab3_Label9), GroupBox11)), "Label30");
    ComboBox2 = named(new QComboBox(GroupBox11), "ComboBox2");
    CheckBox9 = named(new QCheckBox(builtInText(Text::Tab3_Label10), GroupBox11), "CheckBox9");
    CheckBox12 = named(new QCheckBox(builtInText(Text::Tab3_Label11), GroupBox11), "CheckBox12");
    CheckBox10 = named(new QCheckBox(builtInText(Text::Tab3_Label12), GroupBox11), "CheckBox10");
    CheckBox11 = named(new QCheckBox(builtInText(Text::Tab3_Label13), GroupBox11), "CheckBox11");
    auto *layoutLayout = new QVBoxLayout(GroupBox11);
    layoutLayout->addWidget(Label30);
    layoutLayout->addWidget(ComboBox2);
    for (QCheckBox *box : {CheckBox9, CheckBox12, CheckBox10, CheckBox11})
        layoutLayout->addWidget(box);
    layoutLayout->addStretch(1);

    GroupBox12 = group(this, "GroupBox12", Text::Tab3_Box5);
    Image6 = named(new QLabel(GroupBox12), "Image6");
    // Fixed size, aligned top-left, so a smaller preview pixmap sits in the label's top-left
    // corner.
    Image6->setFixedSize(393, 281);
    Image6->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *previewLayout = new QVBoxLayout(GroupBox12);
    previewLayout->addWidget(Image6);
    previewLayout->addStretch(1);

    // Close-set groups, so the page fits the window's design height.
    for (QGroupBox *box : {GroupBox13, GroupBox10, GroupBox14, GroupBox11}) {
        box->layout()->setContentsMargins(8, 2, 8, 4);
        box->layout()->setSpacing(2);
    }
    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(GroupBox13);
    left->addWidget(GroupBox10);
    left->addWidget(GroupBox14);
    // Stretch factor 1: GroupBox11 takes the spare height of the left column.
    left->addWidget(GroupBox11, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(left, 1);
    // The preview box has no stretch, so spare width goes to the left column.
    layout->addWidget(GroupBox12);
}

void CalendarPage::showModel()
{
    showing_ = true;
    const CalendarChoices &calendar = ctx_.settings.calendar;
    (calendar.show ? RadioButton17 : RadioButton18)->setChecked(true);
    RadioButton10->setChecked(calendar.corner == CalendarCorner::TopLeft);
    RadioButton11->setChecked(calendar.corner == CalendarCorner::BottomLeft);
    RadioButton15->setChecked(calendar.corner == CalendarCorner::TopRight);
    RadioButton16->setChecked(calendar.corner == CalendarCorner::BottomRight);
    (calendar.leftMonitor ? RadioButton21 : RadioButton22)->setChecked(true);
    // findText gives -1 when the stored week start is not in the list, and index -1 leaves the
    // combo with no selection.
    ComboBox2->setCurrentIndex(ComboBox2->findText(displayText(calendar.weekStartText)));
    CheckBox9->setChecked(calendar.showMonth);
    CheckBox12->setChecked(calendar.showYear);
    CheckBox10->setChecked(calendar.showBorder);
    CheckBox11->setChecked(calendar.showToday);
    showing_ = false;
}

void CalendarPage::setWeekdayNames(const QStringList &names)
{
    showing_ = true;
    // clear() emits currentTextChanged with an empty text; showing_ makes that handler return, so
    // weekStartText is not overwritten.
    ComboBox2->clear();
    ComboBox2->addItems(names);
    ctx_.settings.calendar.weekdayNames.clear();
    for (const QString &name : names)
        ctx_.settings.calendar.weekdayNames.push_back(storedText(name));
    // The stored week start is selected again among the new names; if it is not among them,
    // nothing is selected and weekStartText stays unchanged.
    ComboBox2->setCurrentIndex(ComboBox2->findText(displayText(ctx_.settings.calendar.weekStartText)));
    showing_ = false;
}

void CalendarPage::connectModel()
{
    CalendarChoices &calendar = ctx_.settings.calendar;
    // toggled fires for both checking and unchecking. store runs every time, even during
    // showModel; showing_ holds back only the redraw.
    const auto onClick = [this](QAbstractButton *button, const std::function<void(bool)> &store) {
        connect(button, &QAbstractButton::toggled, this, [this, store](bool on) {
            store(on);
            if (!showing_)
                Button5Click();
        });
    };
    // Only RadioButton17 is connected: checking RadioButton18 unchecks it, and that stores show =
    // false.
    onClick(RadioButton17, [&calendar](bool on) { calendar.show = on; });
    const std::pair<QRadioButton *, CalendarCorner> corners[] = {{RadioButton10, CalendarCorner::TopLeft},
                                                                 {RadioButton11, CalendarCorner::BottomLeft},
                                                                 {RadioButton15, CalendarCorner::TopRight},
                                                                 {RadioButton16, CalendarCorner::BottomRight}};
    for (const auto &[button, corner] : corners) {
        // The corner is copied into the capture, and a corner is stored only when its button turns
        // on. Moving from TopLeft to BottomRight fires an ignored off-toggle and then the storing
        // on-toggle, and each one calls Button5Click.
        const CalendarCorner value = corner;
        onClick(button, [&calendar, value](bool on) {
            if (on)
                calendar.corner = value;
        });
    }
    // Stored from RadioButton21 alone; checking RadioButton22 unchecks it and stores false.
    onClick(RadioButton21, [&calendar](bool on) { calendar.leftMonitor = on; });
    onClick(CheckBox9, [&calendar](bool on) { calendar.showMonth = on; });
    onClick(CheckBox12, [&calendar](bool on) { calendar.showYear = on; });
    onClick(CheckBox10, [&calendar](bool on) { calendar.showBorder = on; });
    onClick(CheckBox11, [&calendar](bool on) { calendar.showToday = on; });
    // Unlike the buttons, this handler stores nothing while showing_ is set, so clearing and
    // refilling the list keeps the stored week start.
    connect(ComboBox2, &QComboBox::currentTextChanged, this, [this, &calendar](const QString &text) {
        if (showing_)
            return;
        calendar.weekStartText = storedText(text);
        Button5Click();
    });
}

void CalendarPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The preview is redrawn on every show, spontaneous or not.
    Button5Click();
}

void CalendarPage::clearPreview()
{
    Image6->clear();
}

void CalendarPage::Button5Click()
{
    std::optional<Bitmap> picture;
    try {
        // A picture that throws while loading leaves the previous preview, and so does a missing
        // or empty picture.
        picture = loadPictureOfId(ctx_.settings.Edit5, ctx_.collections, ctx_.images, ctx_.folder.root());
    } catch (const std::exception &) {
        return; // a picture the preview cannot read leaves it as it was
    }
    if (!picture || picture->isEmpty())
        return;
    // The picture is smoothly resized into a new bitmap of the size previewPictureSize gives.
    const Size size = previewPictureSize(picture->width(), picture->height());
    Bitmap preview(size.width, size.height);
    SmoothResize(*picture, preview);

    const bool shown = ctx_.settings.calendar.show;
    GroupBox10->setVisible(shown);
    GroupBox11->setVisible(shown);
    // The monitor choice is visible only when the calendar is shown and more than one monitor is
    // reported.
    GroupBox14->setVisible(shown && monitorSizes().size() > 1);
    if (shown)
        drawCalendarPreview(preview, QDate::currentDate(), ctx_.settings.calendar);
    Image6->setPixmap(toPixmap(preview));
}

void CalendarPage::applyTexts(const LanguageTexts &t)
{
    const auto text = [&t](Text key) { return displayText(t[key]); };
    const std::pair<QGroupBox *, Text> boxes[] = {{GroupBox13, Text::Tab3_Box1},
                                                  {GroupBox10, Text::Tab3_Box2},
                                                  {GroupBox14, Text::Tab3_Box3},
                                                  {GroupBox11, Text::Tab3_Box4},
                                                  {GroupBox12, Text::Tab3_Box5}};
    for (const auto &[box, key] : boxes)
        box->setTitle(text(key));
    const std::pair<QAbstractButton *, Text> buttons[] = {
        {RadioButton17, Text::Tab3_Label1}, {RadioButton18, Text::Tab3_Label2}, {RadioButton10, Text::Tab3_Label3},
        {RadioButton11, Text::Tab3_Label4}, {RadioButton15, Text::Tab3_Label5}, {RadioButton16, Text::Tab3_Label6},
        {RadioButton21, Text::Tab3_Label7}, {RadioButton22, Text::Tab3_Label8}, {CheckBox9, Text::Tab3_Label10},
        {CheckBox12, Text::Tab3_Label11},   {CheckBox10, Text::Tab3_Label12},   {CheckBox11, Text::Tab3_Label13}};
    for (const auto &[button, key] : buttons)
        button->setText(text(key));
    // Label30 gets labelText, unlike the buttons and boxes, which use displayText.
    Label30->setText(labelText(t[Text::Tab3_Label9]));
    // The weekday names come after the other texts, and the stored week start is selected again
    // among them.
    setWeekdayNames(calendarNames().longWeekdays);
}

} // namespace tolvan
