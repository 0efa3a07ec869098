#pragma once

#include <QDate>
#include <QDateTime>

#include <string>

namespace tolvan {

// The automatic check is due at a start when at least one of its two choices is on
// and the moment is later than 00:00:00 on the stored date ("update"/"datum"). A
// stored date that cannot be read counts as the default "1-1-2009": the check runs.
bool isCheckDue(bool checkVersion, bool checkPictures, const std::string &storedDate, const QDateTime &now);

// The next due date: today plus the number of days, as "dd-mm-yyyy".
std::string nextCheckDate(const QDate &today, int days);

} // namespace tolvan
