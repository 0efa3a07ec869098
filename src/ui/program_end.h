#pragma once

#include <QObject>

class QWidget;

namespace tolvan {

class AppContext;
class GlobalHotKey;
class ProgramSaver;
class WallpaperChange;

// The ways the program ends: "Afsluiten" (asks first), --quit, and the end of the session
// (a signal, the session manager, any other way out of the event loop). Each saves
// everything before the event loop is told to end.
class ProgramEnd : public QObject {
    Q_OBJECT
public:
    // `window` is the main window, closed at the end, and the parent of the question.
    ProgramEnd(const AppContext &context, ProgramSaver &saver, const WallpaperChange &change, QWidget *window);

    // The hot key is given back when the window goes.
    void useHotKey(GlobalHotKey *hotKey) { hotKey_ = hotKey; }
    // Whether one of the ways to end has run (the event loop is told to end).
    bool isExiting() const { return exiting_; }
    // The window goes: what the program holds of the desktop is given back.
    void FormDestroy();

public slots:
    void Afsluiten1Click();
    // --quit: saves everything and ends, as "Afsluiten" without the question. A failed save
    // is reported and the program stays.
    void quitWithoutAsking();
    // The end of the session (SIGTERM, SIGINT, SIGHUP, the session manager): saves everything
    // that was read and ends, whatever box is open; a failed save is only written to the error
    // output, since nobody can answer.
    void endWithSession();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True (and `end` follows a little later) while a change is under way.
    bool deferWhileChanging(void (ProgramEnd::*end)());
    // The window closes and the event loop is told to end.
    void finish();

    const AppContext &ctx_;
    ProgramSaver &saver_;
    const WallpaperChange &change_;
    QWidget *window_;
    GlobalHotKey *hotKey_ = nullptr;
    bool exiting_ = false;
};

} // namespace tolvan
