#pragma once

#include "core/settings_model.h"
#include "core/table.h"

#include <QObject>
#include <QTimer>

#include <exception>
#include <functional>
#include <string>

namespace tolvan {

class AppContext;

// Puts the user's changes on disk within seconds, so that a crash or a power cut loses
// no more than the last two of them. User input anywhere in the program (a click, a key,
// a wheel turn, a drop) arms a single-shot timer; when it runs out and the tables or the
// settings differ from what was last saved, the full save runs. A burst of clicks gives
// one save. A failing save is reported once, not again until a save has succeeded.
class SaveDebouncer : public QObject {
public:
    static constexpr int kDelayMs = 2000;

    // `save` is the full save and throws on failure; `report` tells the user its failure.
    SaveDebouncer(const AppContext &context, std::function<void()> save,
                  std::function<void(const std::exception &)> report, QObject *parent);

    // Watches the whole application's user input from now on.
    void watchInput();
    // Something may have changed: the check follows within kDelayMs.
    void noteChange();
    // A full save has just succeeded: the data as it is now is what the files hold.
    void noteSaved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool changedSinceSave() const;
    void saveIfChanged();

    const AppContext &context_;
    std::function<void()> save_;
    std::function<void(const std::exception &)> report_;
    QTimer timer_;
    // What the files hold since the last successful full save.
    Table savedCollections_ = makeCollectionsTable();
    Table savedImages_ = makeImagesTable();
    SettingsModel savedSettings_;
    bool failureReported_ = false;
};

} // namespace tolvan
