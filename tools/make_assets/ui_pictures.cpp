/*
 * Writes every user-interface picture as a named file into the UI folder, and the large program
 * icon into the icons folder. A local save lambda joins each name onto the UI folder and hands the
 * image to savePicture. Small tables pair enum values with name parts, and file names are built
 * from them. Window buttons are written for every button and look, menu icons by index, list icons
 * from their table and tray icons at three sizes.
 */
#include "ui_pictures.h"

#include "app_icon.h"
#include "list_icons.h"
#include "menu_icons.h"
#include "picture_files.h"
#include "window_pictures.h"

#include <QDir>

namespace tolvan {

void writeUiPictures(const QString &uiFolder, const QString &iconsFolder)
{
    QDir ui(uiFolder);
    // Creates the UI folder itself if it is missing, so the saves below have somewhere to write.
    ui.mkpath(QStringLiteral("."));
    auto save = [&](const QImage &image, const QString &name) { savePicture(image, ui.filePath(name)); };

    save(paintTitlePicture(), QStringLiteral("title.png"));
    save(paintTitleStrip(), QStringLiteral("title-strip.png"));
    save(paintCloseBackground(), QStringLiteral("close-background.png"));
    const struct {
        WindowButton button;
        const char *name;
    } buttons[] = {{WindowButton::Minimise, "minimise"}, {WindowButton::Maximise, "maximise"}, {WindowButton::Close, "close"}};
    const struct {
        ButtonLook look;
        const char *name;
    } looks[] = {{ButtonLook::Normal, "normal"}, {ButtonLook::Pressed, "pressed"}, {ButtonLook::Hovered, "hovered"}};
    // Every button is paired with every look, giving nine files such as "close-hovered.png".
    for (const auto &button : buttons)
        for (const auto &look : looks)
            save(paintWindowButton(button.button, look.look),
                 QStringLiteral("%1-%2.png").arg(QLatin1String(button.name), QLatin1String(look.name)));

    const char *menuNames[kMenuIconCount] = {"albums", "settings", "exit", "site", "addon", "change", "info", "mail", "calendar"};
    // The index and its name both go into the file name, so index 2 is saved as "menu2-exit.png".
    for (int index = 0; index < kMenuIconCount; ++index)
        save(paintMenuIcon(index), QStringLiteral("menu%1-%2.png").arg(index).arg(QLatin1String(menuNames[index])));

    const struct {
        ListIcon icon;
        const char *name;
    } listIcons[] = {
        {ListIcon::State1, "state1"},       {ListIcon::State0, "state0"},     {ListIcon::State3, "state3"},
        {ListIcon::State2, "state2"},       {ListIcon::State5, "state5"},     {ListIcon::State4, "state4"},
        {ListIcon::Package, "kind-package"}, {ListIcon::DragDrop, "kind-dragdrop"}, {ListIcon::LinkedFolder, "kind-linked"},
    };
    // File names come only from each entry's name, so the order of the table affects only the
    // order in which files are written.
    for (const auto &entry : listIcons)
        save(paintListIcon(entry.icon), QStringLiteral("list-%1.png").arg(QLatin1String(entry.name)));

    // Tray icons are saved at each size under names such as "tray-22.png".
    for (int size : {22, 32, 64})
        save(paintAppIcon(size), QStringLiteral("tray-%1.png").arg(size));

    QDir icons(iconsFolder);
    icons.mkpath(QStringLiteral("."));
    // The 256-pixel icon is saved in the icons folder rather than the UI folder.
    savePicture(paintAppIcon(256), icons.filePath(QStringLiteral("tolvan.png")));
}

} // namespace tolvan
