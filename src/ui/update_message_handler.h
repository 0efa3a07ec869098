#pragma once

#include <QObject>

namespace tolvan {

class AppContext;
class PackageImportController;
class ProgramEnd;
class UpdateMessageServer;

// The "Tolvan update" message from the importer and from a second start of the program:
// it listens for it and does what it asks.
class UpdateMessageHandler : public QObject {
    Q_OBJECT
public:
    UpdateMessageHandler(const AppContext &context, PackageImportController &imports, ProgramEnd &end,
                         QObject *parent);

    // lParam 999 imports the waiting packages, 1000 shows the window on "Collecties"; the
    // requests of --change and --quit do what those ask.
    void WMMYMessage(qint64 wParam, qint64 lParam);

signals:
    // The window is wanted, on tab `index`.
    void tabAsked(int index);
    // The change command, asked for by the user.
    void changeAsked();

private:
    const AppContext &ctx_;
    PackageImportController &imports_;
    ProgramEnd &end_;
    UpdateMessageServer *server_;
};

} // namespace tolvan
