#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tolvan {

class OwnCollectionHost;

// The six purposes of the own-collection dialog; Label2 holds the mode's exact text.
enum class OwnCollectionMode { Nieuw, NieuwMap, Edit, EditMap, ImageEdit, ImageEditMap };

// The own-collection dialog (modeless): makes and edits own collections and edits a
// picture's information. Its save applies to whatever is current in the main window's
// lists at the moment of saving.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(OwnCollectionHost &host, QWidget *parent);

    // Sets the mode, its texts, fields, kind icon and height, and shows the dialog.
    // `name` fills Edit1 (emptied in "Nieuw"/"NieuwMap"); `second` fills Edit3 (folder)
    // in "EditMap" or Edit2 (source) in "ImageEdit".
    void open(OwnCollectionMode mode, const std::string &name = {}, const std::string &second = {});
    OwnCollectionMode mode() const { return mode_; }

    // Scans the linked folder in Edit3 into the images table for collection `number`.
    void MakeList(const std::string &number);

    // The folder browser; tests replace it. Gets the title and the starting folder,
    // returns the picked folder or an empty text when cancelled.
    std::function<QString(QWidget *parent, const QString &title, const QString &start)> BrowseForFolder;

    QLabel *Image1 = nullptr; // kind icon
    QLabel *Label1 = nullptr; // caption of the name field
    QLabel *Label2 = nullptr; // hidden: the mode text
    QLabel *Label3 = nullptr; // "Eigenaar"
    QLabel *Label4 = nullptr; // "Map"
    QLineEdit *Edit1 = nullptr; // name or title
    QLineEdit *Edit2 = nullptr; // source
    QLineEdit *Edit3 = nullptr; // folder
    QPushButton *Button1 = nullptr; // "Opslaan"
    QPushButton *Button2 = nullptr; // "Annuleren"
    QPushButton *Button3 = nullptr; // "..."

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();

private:
    void buildControls();
    void setMode(OwnCollectionMode mode);
    void placeFields();
    void showCentred();

    // The steps of the save; each returns false when the save stops with the dialog open.
    bool checkTypedTexts();
    bool saveNewCollection(bool linked);
    bool saveLinkedCollection();
    bool savePicture(bool withSource);

    OwnCollectionHost &host_;
    OwnCollectionMode mode_ = OwnCollectionMode::Nieuw;
};

// The exact text that Label2 holds for `mode`.
QString modeText(OwnCollectionMode mode);

} // namespace tolvan
