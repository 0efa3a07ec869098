// The settings page as a user reads it: every number box shows its largest number whole, and
// the unit beside it does not overlap it.

#include "core/settings_model.h"
#include "ui/settings_page.h"
#include "ui/up_down_box.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace tolvan;

TEST(SettingsPageLayout, NumberBoxesShowTheirLargestNumberBesideTheirUnit)
{
    SettingsModel model;
    SettingsPage page(model, nullptr);
    page.resize(673, 401);
    page.show();

    const auto boxes = page.findChildren<UpDownBox *>();
    ASSERT_EQ(boxes.size(), 5);
    for (UpDownBox *box : boxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        const auto *edit = box->findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr);
        // The text area keeps two pixels on each side of the text.
        const int needed = edit->fontMetrics().horizontalAdvance(QString::number(box->maximum())) + 4;
        EXPECT_GE(edit->width(), needed) << "the largest number is cut off";
    }

    const std::pair<UpDownBox *, QLabel *> units[] = {{page.UpDown4, page.Label31}, {page.UpDown5, page.Label29}};
    for (const auto &[box, unit] : units) {
        SCOPED_TRACE(unit->text().toStdString());
        EXPECT_GT(unit->x(), box->geometry().right());
        EXPECT_FALSE(box->geometry().intersects(unit->geometry()));
    }
}
