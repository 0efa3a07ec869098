/*
 * Builds the settings tab as a fixed-pixel layout of group boxes, radio buttons, check boxes, spin
 * boxes and labels, copies the shared SettingsModel onto them, and wires each control to write the
 * user's change straight back into that model. The constructor needs its order: build creates
 * every widget, showModel fills them, and connectModel attaches the handlers. showModel is also
 * called later, with the handlers attached, so it sets showing_ while it works and the handlers
 * that check that flag write the model but stay silent. After a handler stores a change,
 * settingsChanged announces it, and some controls also emit their own signal for the page's owner.
 */
#include "ui/settings_page.h"

#include "core/settings_model.h"
#include "texts/text_codec.h"
#include "ui/built_in_text.h"
#include "ui/plain_text.h"
#include "ui/up_down_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <initializer_list>

namespace tolvan {

namespace {

// Names, positions and sizes a widget, then returns the same pointer with its concrete type so
// callers can keep using it. A width or height of zero or less falls back to that dimension of
// sizeHint, one dimension at a time.
template <typename Widget>
Widget *place(Widget *widget, const char *name, int x, int y, int width = 0, int height = 0)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->move(x, y);
    const QSize hint = widget->sizeHint();
    // For example, place(combo, "ComboBox1", 8, 40, 137) gives width 137 and the combo's hinted
    // height.
    widget->resize(width > 0 ? width : hint.width(), height > 0 ? height : hint.height());
    return widget;
}

QGroupBox *group(QWidget *parent, const char *name, Text title, int x, int y, int width, int height)
{
    return place(new QGroupBox(builtInText(title), parent), name, x, y, width, height);
}

// Radio buttons and check boxes share a fixed height of 17 px, and the default width here is 145.
QRadioButton *radio(QWidget *parent, const char *name, Text caption, int x, int y, int width = 145)
{
    return place(new QRadioButton(builtInText(caption), parent), name, x, y, width, 17);
}

QCheckBox *check(QWidget *parent, const char *name, Text caption, int x, int y, int width)
{
    return place(new QCheckBox(builtInText(caption), parent), name, x, y, width, 17);
}

// Passes no width or height, so the label's size comes from its hint for the text it starts with.
QLabel *label(QWidget *parent, const char *name, const QString &caption, int x, int y)
{
    return place(plainTextLabel(new QLabel(caption, parent)), name, x, y);
}

QLabel *label(QWidget *parent, const char *name, Text caption, int x, int y)
{
    return label(parent, name, builtInText(caption), x, y);
}

// The spin box is 21 px high and 42 px wide unless a width is given; minimum, maximum and the
// starting value go to its constructor.
UpDownBox *upDown(QWidget *parent, const char *name, int x, int y, int minimum, int maximum, int value,
                  int width = 42)
{
    return place(new UpDownBox(minimum, maximum, value, parent), name, x, y, width, 21);
}

} // namespace

SettingsPage::SettingsPage(SettingsModel &model, QWidget *parent) : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("TabSheet2"));
    build();
    showModel();
    // Connecting only after the first showModel means the initial fill runs no handler and emits
    // nothing.
    connectModel();
}

void SettingsPage::build()
{
    // Coordinates are pixels relative to the parent, so each group's children are placed inside
    // that group.
    GroupBox1 = group(this, "GroupBox1", Text::Tab2_Box1, 8, 12, 161, 181);
    RadioButton2 = radio(GroupBox1, "RadioButton2", Text::Tab2_Label2, 8, 40);
    RadioButton3 = radio(GroupBox1, "RadioButton3", Text::Tab2_Label3, 8, 56);
    RadioButton4 = radio(GroupBox1, "RadioButton4", Text::Tab2_Label4, 8, 72);
    Image11 = place(new QLabel(GroupBox1), "Image11", 36, 96, 80, 71);

    GroupBox6 = group(this, "GroupBox6", Text::Tab2_Box2, 176, 12, 161, 181);
    Label6 = label(GroupBox6, "Label6", Text::Tab2_Label5, 8, 24);
    RadioButton7 = radio(GroupBox6, "RadioButton7", Text::Tab2_Label6, 8, 40);
    RadioButton9 = radio(GroupBox6, "RadioButton9", Text::Tab2_Label7, 8, 56);
    // Disabling the group also disables its children, so the dual-screen buttons only display the
    // model; showModel still sets them.
    GroupBox6->setEnabled(false);

    GroupBox2 = group(this, "GroupBox2", Text::Tab2_Box3, 344, 12, 161, 181);
    RadioButton6 = radio(GroupBox2, "RadioButton6", Text::Tab2_Label8, 8, 24, 100);
    // The starting values 5, 1 and 1 last only until showModel writes the model's numbers.
    UpDown1 = upDown(GroupBox2, "UpDown1", 112, 22, kMinutesRange.minimum, kMinutesRange.maximum, 5);
    RadioButton8 = radio(GroupBox2, "RadioButton8", Text::Tab2_Label9, 8, 56, 100);
    UpDown2 = upDown(GroupBox2, "UpDown2", 112, 54, kHoursRange.minimum, kHoursRange.maximum, 1);
    RadioButton13 = radio(GroupBox2, "RadioButton13", Text::Tab2_Label10, 8, 88, 100);
    UpDown3 = upDown(GroupBox2, "UpDown3", 112, 86, kDaysRange.minimum, kDaysRange.maximum, 1);
    RadioButton12 = radio(GroupBox2, "RadioButton12", Text::Tab2_Label11, 8, 120);

    GroupBox3 = group(this, "GroupBox3", Text::Tab2_Box5, 512, 12, 153, 93);
    RadioButton14 = radio(GroupBox3, "RadioButton14", Text::Tab2_Label16, 8, 24, 137);
    RadioButton5 = radio(GroupBox3, "RadioButton5", Text::Tab2_Label17, 8, 40, 137);

    GroupBox7 = group(this, "GroupBox7", Text::Tab2_Box7, 512, 112, 153, 81);
    ComboBox1 = place(new QComboBox(GroupBox7), "ComboBox1", 8, 40, 137);
    ComboBox1->setEditable(true);
    // Text the user types is not added as a new item, but it still reaches editTextChanged, which
    // stores it as the language.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);

    GroupBox5 = group(this, "GroupBox5", Text::Tab2_Box4, 8, 200, 305, 105);
    CheckBox1 = check(GroupBox5, "CheckBox1", Text::Tab2_Label12, 8, 20, 289);
    CheckBox2 = check(GroupBox5, "CheckBox2", Text::Tab2_Label13, 8, 44, 289);
    CheckBox3 = check(GroupBox5, "CheckBox3", Text::Tab2_Label14, 8, 68, 289);

    GroupBox9 = group(this, "GroupBox9", Text::Tab2_Box8, 320, 200, 345, 105);
    CheckBox6 = check(GroupBox9, "CheckBox6", Text::Tab2_Label18, 8, 18, 249);
    // Wide enough for "100" beside its arrows.
    UpDown4 = upDown(GroupBox9, "UpDown4", 258, 16, kCpuLimitRange.minimum, kCpuLimitRange.maximum, 50, 52);
    Label31 = label(GroupBox9, "Label31", QStringLiteral("%"), 312, 18);
    Image14 = place(new QLabel(GroupBox9), "Image14", 8, 42, 122, 52);
    // Shares Image14's top-left corner and width but is only 3 px high; because it is created
    // later, it is stacked above Image14.
    Image15 = place(new QLabel(GroupBox9), "Image15", 8, 42, 122, 3);
    Label27 = label(GroupBox9, "Label27", Text::Tab2_Labell9, 168, 60);
    // The placeholder text sets the hinted width, so the label is wide enough for three digits and
    // a percent sign.
    Label4 = label(GroupBox9, "Label4", QStringLiteral("000 %"), 260, 60);
    Label25 = label(GroupBox9, "Label25", Text::Tab2_Label20, 168, 78);
    Label24 = label(GroupBox9, "Label24", QStringLiteral("000 %"), 260, 78);

    GroupBox4 = group(this, "GroupBox4", Text::Tab2_Box6, 8, 312, 305, 81);
    Label22 = label(GroupBox4, "Label22", Text::Tab2_Label15, 8, 22);
    Edit6 = place(new QLineEdit(GroupBox4), "Edit6", 8, 42, 289);
    // The owner is stored in the tables, whose fields end at a ";".
    Edit6->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^;]*")), Edit6));

    GroupBox8 = group(this, "GroupBox8", Text::Tab2_Box9, 320, 312, 345, 81);
    Label28 = label(GroupBox8, "Label28", Text::Tab2_Label23, 8, 20);
    UpDown5 = upDown(GroupBox8, "UpDown5", 160, 16, kUpdateDaysRange.minimum, kUpdateDaysRange.maximum, 7);
    Label29 = label(GroupBox8, "Label29", Text::Tab2_Label24, 208, 20);
    CheckBox4 = check(GroupBox8, "CheckBox4", Text::Tab2_Label21, 8, 38, 150);
    CheckBox5 = check(GroupBox8, "CheckBox5", Text::Tab2_Label22, 8, 56, 150);
    BitBtn2 = place(new QPushButton(builtInText(Text::Tab2_Knop1), GroupBox8), "BitBtn2", 160, 46, 177, 25);
}

void SettingsPage::showModel()
{
    // While this flag is set, handlers that check it store values without emitting
    // RadioButton6Click, ComboBox1Change or settingsChanged. UpDown4's handler does not check it,
    // so setValue there emits Edit7Change whenever the value actually changes.
    showing_ = true;
    RadioButton2->setChecked(model_.placement == Placement::Centreren);
    RadioButton3->setChecked(model_.placement == Placement::Vullend);
    RadioButton4->setChecked(model_.placement == Placement::Overlappend);
    (model_.sameOnBothScreens ? RadioButton7 : RadioButton9)->setChecked(true);
    UpDown1->setValue(model_.minutes);
    UpDown2->setValue(model_.hours);
    UpDown3->setValue(model_.days);
    // The switch has no default, so a unit outside these four cases leaves the unit buttons as
    // they were.
    switch (model_.unit) {
    case ChangeUnit::Minutes: RadioButton6->setChecked(true); break;
    case ChangeUnit::Hours: RadioButton8->setChecked(true); break;
    case ChangeUnit::Days: RadioButton13->setChecked(true); break;
    case ChangeUnit::NotAutomatic: RadioButton12->setChecked(true); break;
    }
    (model_.randomOrder ? RadioButton14 : RadioButton5)->setChecked(true);
    ComboBox1->setEditText(displayText(model_.language));
    CheckBox1->setChecked(model_.download);
    CheckBox2->setChecked(model_.minimized);
    CheckBox3->setChecked(model_.popup);
    CheckBox6->setChecked(model_.cpuLineShown);
    UpDown4->setValue(model_.cpuLimit);
    // setText does not emit textEdited, so filling the owner field neither writes the model back
    // nor announces anything.
    Edit6->setText(displayText(model_.owner));
    UpDown5->setValue(model_.updateDays);
    CheckBox4->setChecked(model_.checkVersion);
    CheckBox5->setChecked(model_.checkPictures);
    showing_ = false;
}

void SettingsPage::connectModel()
{
    // The placement buttons react to clicked, which setChecked does not emit, so showModel never
    // triggers Presentatie.
    const auto placement = [this](QRadioButton *button, Placement value) {
        connect(button, &QRadioButton::clicked, this, [this, value] {
            model_.placement = value;
            emit Presentatie();
        });
    };
    placement(RadioButton2, Placement::Centreren);
    placement(RadioButton3, Placement::Vullend);
    placement(RadioButton4, Placement::Overlappend);
    // One connection covers the pair: choosing RadioButton9 toggles RadioButton7 off, which stores
    // false.
    connect(RadioButton7, &QRadioButton::toggled, this, [this](bool on) { model_.sameOnBothScreens = on; });

    // Selecting a unit arms the schedule; stepping a unit's number first selects it,
    // so the schedule is armed with the number as it stood before the step.
    const auto unit = [this](QRadioButton *button, ChangeUnit value) {
        connect(button, &QRadioButton::toggled, this, [this, value](bool on) {
            // Switching from Minutes to Hours emits toggled(false) on RadioButton6 and
            // toggled(true) on RadioButton8. Only the second one writes the unit, so the unit is
            // written once.
            if (!on)
                return;
            model_.unit = value;
            if (!showing_)
                emit RadioButton6Click();
        });
    };
    unit(RadioButton6, ChangeUnit::Minutes);
    unit(RadioButton8, ChangeUnit::Hours);
    unit(RadioButton13, ChangeUnit::Days);
    unit(RadioButton12, ChangeUnit::NotAutomatic);
    // If the unit is already selected, setChecked(true) emits no toggled, so stepping its number
    // does not emit RadioButton6Click again. Using the button as the context object ends the
    // connection when the button is destroyed.
    connect(UpDown1, &UpDownBox::changing, RadioButton6, [this] { RadioButton6->setChecked(true); });
    connect(UpDown2, &UpDownBox::changing, RadioButton8, [this] { RadioButton8->setChecked(true); });
    connect(UpDown3, &UpDownBox::changing, RadioButton13, [this] { RadioButton13->setChecked(true); });
    // These handlers also run for showModel's setValue calls; they then store the model's own
    // value back into it.
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int value) { model_.minutes = value; });
    connect(UpDown2, &QSpinBox::valueChanged, this, [this](int value) { model_.hours = value; });
    connect(UpDown3, &QSpinBox::valueChanged, this, [this](int value) { model_.days = value; });

    connect(RadioButton14, &QRadioButton::toggled, this, [this](bool on) { model_.randomOrder = on; });
    // editTextChanged fires for typing and for setEditText in showModel alike, hence the showing_
    // check before the signal.
    connect(ComboBox1, &QComboBox::editTextChanged, this, [this](const QString &text) {
        model_.language = storedText(text);
        if (!showing_)
            emit ComboBox1Change(text);
    });
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { model_.download = on; });
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) { model_.minimized = on; });
    connect(CheckBox3, &QCheckBox::toggled, this, [this](bool on) { model_.popup = on; });
    // clicked fires only for user clicks or click(), so showModel's setChecked neither stores a
    // value nor emits CheckBox6Click here.
    connect(CheckBox6, &QCheckBox::clicked, this, [this](bool on) {
        model_.cpuLineShown = on;
        emit CheckBox6Click();
    });
    connect(UpDown4, &QSpinBox::valueChanged, this, [this](int value) {
        model_.cpuLimit = value;
        emit Edit7Change();
    });
    // textEdited fires only for user edits, and the validator has already rejected any ';'.
    connect(Edit6, &QLineEdit::textEdited, this, [this](const QString &text) { model_.owner = storedText(text); });
    connect(UpDown5, &QSpinBox::valueChanged, this, [this](int value) { model_.updateDays = value; });
    connect(CheckBox4, &QCheckBox::toggled, this, [this](bool on) { model_.checkVersion = on; });
    connect(CheckBox5, &QCheckBox::toggled, this, [this](bool on) { model_.checkPictures = on; });

    // Once the settings hold the user's change, it is announced (not while the page shows them).
    const auto announce = [this] {
        if (!showing_)
            emit settingsChanged();
    };
    // Qt runs slots in the order they were connected, so the handlers above have already updated
    // the model when announce emits settingsChanged.
    for (QRadioButton *button : {RadioButton2, RadioButton3, RadioButton4})
        connect(button, &QRadioButton::clicked, this, announce);
    // The partner buttons RadioButton9 and RadioButton5 are left out because their partners toggle
    // on either choice. Switching units still announces twice, once for the button that turns off
    // and once for the one that turns on.
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             RadioButton7, RadioButton6, RadioButton8, RadioButton13, RadioButton12, RadioButton14, CheckBox1,
             CheckBox2, CheckBox3, CheckBox4, CheckBox5})
        connect(button, &QAbstractButton::toggled, this, announce);
    // Uses clicked to match CheckBox6's handler, so only user clicks are announced.
    connect(CheckBox6, &QCheckBox::clicked, this, announce);
    // Each value change of a spin box is announced on its own, so stepping from 5 to 7 announces
    // twice.
    for (QSpinBox *box : std::initializer_list<QSpinBox *>{UpDown1, UpDown2, UpDown3, UpDown4, UpDown5})
        connect(box, &QSpinBox::valueChanged, this, announce);
    connect(ComboBox1, &QComboBox::editTextChanged, this, announce);
    connect(Edit6, &QLineEdit::textEdited, this, announce);
}

} // namespace tolvan
