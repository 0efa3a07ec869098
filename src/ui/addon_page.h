#pragma once

#include "addons/addon_folders.h"
#include "core/language_texts.h"
#include "core/table.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;

namespace tolvan {

class AddonList;
class AddonTerminator;
class AppContext;

// The "Add-on" tab: the list of add-ons with their autostart flags, the selected
// add-on's self-description and preview, and the commands that start, stop and
// delete it. The list is kept in "Addon.ini".
class AddonPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThumbWidth = 313;
    static constexpr int kThumbHeight = 233;

    AddonPage(AppContext &context, QWidget *parent);

    // The list the page shows (StringGrid4's cells).
    const Table &list() const { return list_; }

    // Fills the list from "Addon.ini" and starts the add-ons marked "1". Throws IoError.
    void LoadAddonList();
    // Writes the list to "Addon.ini", all or nothing. Throws IoError.
    void SaveAddonList() const;
    // The tab became visible: merges the add-on folders on disk into the list.
    void TabSheet4Show();
    // A cell of the list became current (or was clicked again).
    void StringGrid4Click();
    // Shows the self-description and the preview of add-on `folder`.
    void AddonInfo(const std::string &folder);
    void AddonThumb(const std::string &folder);
    // The site and mail links of the info pane.
    void Label42Click();
    void Label43Click();
    // Start, stop and delete the selected add-on.
    void Button8Click();
    void Button9Click();
    void Button7Click();
    // Ends the running processes of add-on `folder`; true when the last one was told to end.
    bool KillProcessByName(const std::string &folder);
    // Moves add-on folder `folder` to the trash; true when it went.
    bool DeleteFolderTree(const std::string &folder);

    // Puts the texts of section "Tab4" on the controls.
    void applyTexts(const LanguageTexts &texts);

    QGroupBox *GroupBox15 = nullptr; // "Lijst met Add-on s"
    AddonList *StringGrid4 = nullptr;
    QGroupBox *GroupBox16 = nullptr; // "Voorbeeld"
    QLabel *Image10 = nullptr;       // preview, 313 x 233
    QGroupBox *GroupBox17 = nullptr; // "Info"
    QLabel *Label34 = nullptr;       // "Naam"
    QLabel *Label35 = nullptr;       // "Versie"
    QLabel *Label36 = nullptr;       // "Gemaakt door"
    QLabel *Label37 = nullptr;       // "Site"
    QLabel *Label38 = nullptr;       // "Mail"
    QLabel *Label39 = nullptr;       // name
    QLabel *Label40 = nullptr;       // version
    QLabel *Label41 = nullptr;       // maker
    QLabel *Label42 = nullptr;       // site address (link)
    QLabel *Label43 = nullptr;       // mail address (link)
    QPushButton *Button8 = nullptr;  // "Start Add-on Handmatig"
    QPushButton *Button9 = nullptr;  // "Stop Add-on Handmatig"
    QPushButton *Button7 = nullptr;  // "Delete Add-on"

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void buildInfo();
    AddonFolders folders() const;
    std::string selectedFolder() const;
    void listChanged(int column, int row);

    AppContext &ctx_;
    Table list_;
    AddonTerminator *terminator_;
};

} // namespace tolvan
