#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;

namespace tolvan {

struct AppContext;

// The "Info" tab: version, file date, maker, site and contact, and the legend of
// the list icons.
class InfoPage : public QWidget {
    Q_OBJECT
public:
    explicit InfoPage(QWidget *parent);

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
};

} // namespace tolvan
