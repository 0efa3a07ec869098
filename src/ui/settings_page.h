#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tolvan {

struct SettingsModel;
class UpDownBox;

// The "Instellingen" tab. Its controls show the settings' live copy and write
// every change straight into it.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    SettingsPage(SettingsModel &model, QWidget *parent);

    // Shows the model's values on the controls (start-up).
    void showModel();

    QGroupBox *GroupBox1 = nullptr, *GroupBox6 = nullptr, *GroupBox2 = nullptr, *GroupBox3 = nullptr,
              *GroupBox7 = nullptr, *GroupBox5 = nullptr, *GroupBox9 = nullptr, *GroupBox4 = nullptr,
              *GroupBox8 = nullptr;
    QRadioButton *RadioButton2 = nullptr, *RadioButton3 = nullptr, *RadioButton4 = nullptr; // placement
    QLabel *Image11 = nullptr;                                                             // placement preview
    QLabel *Label6 = nullptr;
    QRadioButton *RadioButton7 = nullptr, *RadioButton9 = nullptr; // dual screen
    QRadioButton *RadioButton6 = nullptr, *RadioButton8 = nullptr, *RadioButton13 = nullptr,
                 *RadioButton12 = nullptr; // minutes, hours, days, not automatic
    UpDownBox *UpDown1 = nullptr, *UpDown2 = nullptr, *UpDown3 = nullptr;
    QRadioButton *RadioButton14 = nullptr, *RadioButton5 = nullptr; // random, sequential
    QComboBox *ComboBox1 = nullptr;                                 // language
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr;
    QCheckBox *CheckBox6 = nullptr;
    UpDownBox *UpDown4 = nullptr;
    QLabel *Label31 = nullptr;
    QLabel *Image14 = nullptr, *Image15 = nullptr; // load graph and threshold line
    QLabel *Label27 = nullptr, *Label4 = nullptr, *Label25 = nullptr, *Label24 = nullptr;
    QLabel *Label22 = nullptr;
    QLineEdit *Edit6 = nullptr; // owner
    QLabel *Label28 = nullptr, *Label29 = nullptr;
    UpDownBox *UpDown5 = nullptr;
    QCheckBox *CheckBox4 = nullptr, *CheckBox5 = nullptr;
    QPushButton *BitBtn2 = nullptr;

signals:
    void Presentatie();        // a placement was picked
    void RadioButton6Click();  // a unit was picked
    void ComboBox1Change(const QString &text);
    void Edit7Change();        // the threshold changed
    void CheckBox6Click();
    // The user changed a setting; the settings already hold it.
    void settingsChanged();

private:
    void build();
    void connectModel();

    SettingsModel &model_;
    bool showing_ = false;
};

} // namespace tolvan
