/*
 * Saves shortly after user input. Input events seen by the application-wide filter, or a call to
 * noteChange, start a single-shot 2000 ms timer. Its timeout runs the save only when the
 * collections, images or settings differ from the snapshot taken at construction and after each
 * successful save.
 */
#include "ui/save_debouncer.h"

#include "ui/app_context.h"

#include <QCoreApplication>
#include <QEvent>

#include <exception>

namespace tolvan {

SaveDebouncer::SaveDebouncer(const AppContext &context, std::function<void()> save,
                             std::function<void(const std::exception &)> report, QObject *parent)
    : QObject(parent), context_(context), save_(std::move(save)), report_(std::move(report))
{
    // The data present at construction counts as saved, so only later changes lead to a save.
    noteSaved();
    timer_.setSingleShot(true);
    timer_.setInterval(kDelayMs);
    connect(&timer_, &QTimer::timeout, this, &SaveDebouncer::saveIfChanged);
}

void SaveDebouncer::watchInput()
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool SaveDebouncer::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Drop:
        noteChange();
        break;
    default:
        break;
    }
    // Input is only observed; the event always goes on to its target.
    return QObject::eventFilter(watched, event);
}

void SaveDebouncer::noteChange()
{
    // The first change of a burst sets the moment; later ones are saved with it.
    if (!timer_.isActive())
        timer_.start();
}

void SaveDebouncer::noteSaved()
{
    savedCollections_ = context_.collections;
    savedImages_ = context_.images;
    savedSettings_ = context_.settings;
    failureReported_ = false;
}

bool SaveDebouncer::changedSinceSave() const
{
    return !(context_.collections == savedCollections_ && context_.images == savedImages_
             && context_.settings == savedSettings_);
}

void SaveDebouncer::saveIfChanged()
{
    if (!changedSinceSave())
        return;
    try {
        save_();
        // The snapshot is taken only on success: after a failure the difference remains, and the
        // next input tries again.
        noteSaved();
    } catch (const std::exception &error) {
        if (failureReported_)
            return;
        // Set first: the report's message box runs events, and with them this timer again.
        failureReported_ = true;
        report_(error);
    }
}

} // namespace tolvan
