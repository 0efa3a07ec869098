#pragma once

// A program folder with collections and pictures, the main window started on it, and
// the means to drive the "Collecties" page through its real widgets.

#include "core/program_folder.h"
#include "ui/collection_list.h"
#include "ui/collections_page.h"
#include "ui/main_window.h"
#include "ui/picture_list_view.h"
#include "unit/temp_folder.h"
#include "wallpaper/bitmap.h"
#include "wallpaper/bmp_codec.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace collections_test {

// Writes a picture file of the given size; its colour tells pictures apart. The
// extension picks the format (".bmp" through the program's own writer).
inline void writePicture(const std::string &path, int width, int height, QColor colour = QColor(40, 120, 200))
{
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".bmp") == 0) {
        tolvan::Bitmap picture(width, height);
        picture.fill(static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                     static_cast<std::uint8_t>(colour.blue()));
        tolvan::writeBitmapFile(picture, path);
        return;
    }
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    image.save(QString::fromStdString(path));
}

// A program folder whose start-up changes nothing (the next change lies far ahead,
// no calendar) and shows the window.
class PageFolder {
public:
    PageFolder(const std::string &collections, const std::string &images, const std::string &settings = {})
    {
        ::mkdir(folder.file("images").c_str(), 0700);
        folder.write("collecties.ini", collections);
        folder.write("images.ini", images);
        folder.write("config.ini", "[settings]\r\nminimized=0\r\nvolgorde=2\r\ncpuload=100\r\n" + settings +
                                       "\r\n[kalender]\r\ntoon=0\r\n[next]\r\ndatum=01-01-2100\r\ntijd=0:00:00\r\n");
    }

    void picture(const std::string &name, int width = 200, int height = 150, QColor colour = QColor(40, 120, 200))
    {
        writePicture(folder.file(name), width, height, colour);
    }

    std::unique_ptr<tolvan::TForm1> start() const
    {
        auto window = std::make_unique<tolvan::TForm1>(tolvan::ProgramFolder(folder.path()));
        window->FormCreate();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    TempFolder folder;
};

// Answers every modal message box that opens while it lives, pressing the button
// with the given text (else the first one), and keeps the boxes' texts in order.
class MessageAnswers {
public:
    explicit MessageAnswers(QString button = {}) : button_(std::move(button))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(5);
    }

    std::vector<QString> texts;

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts.push_back(box->text());
        const QList<QAbstractButton *> buttons = box->buttons();
        for (QAbstractButton *candidate : buttons) {
            if (candidate->text() == button_) {
                candidate->click();
                return;
            }
        }
        if (!buttons.isEmpty())
            buttons.front()->click();
    }

    QString button_;
    QTimer timer_;
};

inline QPoint cellCentre(const tolvan::GridView *view, int row, int column)
{
    return view->visualRect(view->model()->index(row, column)).center();
}

inline void clickCell(tolvan::GridView *view, int row, int column, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(view->viewport(), button, {}, cellCentre(view, row, column));
}

inline std::string cell(const tolvan::Table &table, int row, int column)
{
    return table.cell(row, column);
}

// The image ids the picture list holds, in order.
inline std::vector<std::string> listedIds(const tolvan::PictureListView *list)
{
    std::vector<std::string> ids;
    for (const auto &row : list->pictures().rows())
        ids.push_back(row[tolvan::ImageColumn::Id]);
    return ids;
}

// The states of the images table, in order.
inline std::vector<std::string> states(const tolvan::Table &images)
{
    std::vector<std::string> result;
    for (const auto &row : images.rows())
        result.push_back(row[tolvan::ImageColumn::State]);
    return result;
}

} // namespace collections_test
