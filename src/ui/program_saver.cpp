#include "ui/program_saver.h"

#include "core/ini_file.h"
#include "core/settings_file.h"
#include "core/table_files.h"
#include "texts/text_codec.h"
#include "ui/addon_page.h"
#include "ui/app_context.h"
#include "ui/confirm_dialog.h"
#include "ui/error_text.h"
#include "ui/save_debouncer.h"

#include <QWidget>

#include <cstdio>

namespace tolvan {

namespace {

// The window's place and size are kept only while it is an ordinary shown window.
std::optional<WindowGeometry> normalGeometry(const QWidget &window)
{
    if (!window.isVisible() || window.isMinimized() || window.isMaximized() || window.isFullScreen())
        return std::nullopt;
    return WindowGeometry{window.geometry().top(), window.geometry().left(), window.width(), window.height()};
}

} // namespace

ProgramSaver::ProgramSaver(AppContext &context, QWidget *window, AddonPage &addonPage)
    : QObject(window), ctx_(context), window_(window), addonPage_(addonPage)
{
}

bool ProgramSaver::UpdCollecties()
{
    try {
        saveEverything();
        if (saveDebouncer_)
            saveDebouncer_->noteSaved();
        return true;
    } catch (const std::exception &error) {
        showMessage(window_, errorText(ctx_.texts, error));
        return false;
    }
}

void ProgramSaver::saveEverything()
{
    // Each file only once it was read whole: memory holds nothing of a file that was not read
    // yet or could not be, and writing it would put an empty or partial table in its place.
    if (ctx_.loaded.tables)
        saveTables(ctx_.folder, ctx_.collections, ctx_.images);
    if (ctx_.loaded.settings) {
        const std::string configPath = ctx_.folder.path(FileName::Config);
        IniFile config = IniFile::load(configPath);
        writeAllSettings(config, ctx_.settings, normalGeometry(*window_));
        config.save(configPath);
    }
    if (ctx_.loaded.addons)
        addonPage_.SaveAddonList();
}

void ProgramSaver::saveAtSessionEnd()
{
    try {
        saveEverything();
        if (saveDebouncer_)
            saveDebouncer_->noteSaved();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "Tolvan: %s\n", error.what());
    }
}

void ProgramSaver::saveChangesSoon()
{
    saveDebouncer_ = new SaveDebouncer(
        ctx_, [this] { saveEverything(); },
        [this](const std::exception &error) { showMessage(window_, errorText(ctx_.texts, error)); }, this);
    saveDebouncer_->watchInput();
    // Whatever changed the data (a click, a drop, an import, the timer's or the hot key's
    // change), it is on disk within seconds: the next start shows it again.
    connect(&ctx_, &AppContext::dataChanged, saveDebouncer_, [this] { saveDebouncer_->noteChange(); });
}

} // namespace tolvan
