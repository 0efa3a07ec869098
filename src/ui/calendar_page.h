#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace tolvan {

class AppContext;
class LanguageTexts;

// The "Kalender" tab: where and how the calendar is drawn on the wallpaper, with a
// preview of the current picture carrying the calendar at preview scale.
class CalendarPage : public QWidget {
    Q_OBJECT
public:
    CalendarPage(AppContext &context, QWidget *parent);

    // Shows the model's calendar choices on the controls.
    void showModel();
    // Puts the texts of section "Tab3" and the weekday names of the language on the page.
    void applyTexts(const LanguageTexts &texts);
    // Fills the week-start list with the weekday names; its text stays.
    void setWeekdayNames(const QStringList &names);
    // Draws the preview (the hidden "Laat Zien" button).
    void Button5Click();
    // Drops the preview picture while other tabs are used.
    void clearPreview();

    QGroupBox *GroupBox13 = nullptr, *GroupBox10 = nullptr, *GroupBox14 = nullptr, *GroupBox11 = nullptr,
              *GroupBox12 = nullptr;
    QRadioButton *RadioButton17 = nullptr, *RadioButton18 = nullptr; // "Ja", "Nee"
    QRadioButton *RadioButton10 = nullptr, *RadioButton11 = nullptr, *RadioButton15 = nullptr,
                 *RadioButton16 = nullptr; // corners
    QRadioButton *RadioButton21 = nullptr, *RadioButton22 = nullptr; // monitor
    QLabel *Label30 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QCheckBox *CheckBox9 = nullptr, *CheckBox12 = nullptr, *CheckBox10 = nullptr, *CheckBox11 = nullptr;
    QLabel *Image6 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void connectModel();

    AppContext &ctx_;
    bool showing_ = false;
};

} // namespace tolvan
