// Generates the pictures and data files that the program folder ships:
//   make_assets starter <program folder>   starter collection and first-run tables
//   make_assets graph <graph folder>       placement previews and pop-up icons
//   make_assets ui <ui folder> <icons folder>   window, menu and list pictures, app icon
// Every run with the same arguments writes the same bytes.

#include "graph_pictures.h"
#include "starter_collection.h"
#include "ui_pictures.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString mode = arguments.value(1);
    try {
        if (mode == QLatin1String("starter") && arguments.size() == 3) {
            tolvan::writeStarterCollection(arguments[2]);
        } else if (mode == QLatin1String("graph") && arguments.size() == 3) {
            tolvan::writeGraphPictures(arguments[2]);
        } else if (mode == QLatin1String("ui") && arguments.size() == 4) {
            tolvan::writeUiPictures(arguments[2], arguments[3]);
        } else {
            std::fputs("usage: make_assets starter <program folder> | graph <folder> | ui <folder> <icons folder>\n", stderr);
            return 2;
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "make_assets: %s\n", error.what());
        return 1;
    }
    return 0;
}
