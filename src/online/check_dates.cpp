/*
 * Decides from the two choices, the stored date and the current moment whether the automatic check
 * is due, and formats the next due date.
 */
#include "online/check_dates.h"

#include "core/date_time.h"
#include "core/settings_keys.h"

namespace tolvan {

bool isCheckDue(bool checkVersion, bool checkPictures, const std::string &storedDate, const QDateTime &now)
{
    if (!checkVersion && !checkPictures)
        return false;
    // The fallback's parse is dereferenced without a check, so Setting::UpdateDate.fallback has to
    // stay a readable date.
    const QDate date = parseDate(storedDate).value_or(*parseDate(Setting::UpdateDate.fallback));
    return now > QDateTime(date, QTime(0, 0));
}

std::string nextCheckDate(const QDate &today, int days)
{
    return formatDate(today.addDays(days));
}

} // namespace tolvan
