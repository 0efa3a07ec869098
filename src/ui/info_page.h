#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;

namespace tolvan {

class AppContext;
class LanguageTexts;

// The "Info" tab: version, file date, maker, site and contact, and the legend of
// the list icons.
class InfoPage : public QWidget {
    Q_OBJECT
public:
    explicit InfoPage(QWidget *parent);

    // Puts the texts of sections "Info" and "Tab5" on the page.
    void applyTexts(const LanguageTexts &texts);
    // The program file's date and the version (start-up).
    void showVersion(const QString &fileDate, const QString &version);
    // The legend's state pictures "1" and "0" are copies of "Aktief" and "Niet Aktief" (start-up).
    void copyStatePictures();
    // The maker's site and contact addresses as the settings give them.
    void showMakerAddresses(const QString &site, const QString &mail);

    QGroupBox *GroupBox19 = nullptr; // "Tolvan Info"
    QGroupBox *GroupBox18 = nullptr; // "Legenda"
    QLabel *Label3 = nullptr;        // "Tolvan "
    QLabel *Label21 = nullptr;       // version
    QLabel *Label26 = nullptr;       // "Compilatiedatum"
    QLabel *Label20 = nullptr;       // file date
    QLabel *Label5 = nullptr;        // "Gemaakt door "
    QLabel *Label23 = nullptr;       // author credit
    QLabel *Label10 = nullptr;       // "Site"
    QLabel *Label8 = nullptr;        // site address
    QLabel *Label9 = nullptr;        // "Contact"
    QLabel *Label7 = nullptr;        // contact address

    // The legend: the icons the lists draw, in two groups.
    QLabel *Label44 = nullptr; // group "Collecties"
    QLabel *Image13 = nullptr; // "Aktief"
    QLabel *Label32 = nullptr;
    QLabel *Image12 = nullptr; // "Niet Aktief"
    QLabel *Label33 = nullptr;
    QLabel *Image7 = nullptr;  // package collection
    QLabel *Label45 = nullptr;
    QLabel *Image8 = nullptr;  // own drag-and-drop collection
    QLabel *Label46 = nullptr;
    QLabel *Image9 = nullptr;  // own linked-folder collection
    QLabel *Label47 = nullptr;
    QLabel *Label48 = nullptr; // group "Afbeeldingen"
    QLabel *Image16 = nullptr; // state "1": a copy of Image13, made at start-up
    QLabel *Label49 = nullptr;
    QLabel *Image17 = nullptr; // state "3"
    QLabel *Label50 = nullptr;
    QLabel *Image18 = nullptr; // state "0": a copy of Image12, made at start-up
    QLabel *Label51 = nullptr;
    QLabel *Image19 = nullptr; // state "2"
    QLabel *Label52 = nullptr;
    QLabel *Image20 = nullptr; // state "5"
    QLabel *Label53 = nullptr;
    QLabel *Image21 = nullptr; // state "4"
    QLabel *Label54 = nullptr;

signals:
    void Label8Click(); // the site address was clicked
    void Label7Click(); // the contact address was clicked

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLegend();
};

} // namespace tolvan
