#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <string>

// Answers the next modal message box by pressing the button with the given text,
// and remembers the box's title and text.
class DialogAnswer {
public:
    explicit DialogAnswer(QString buttonText) : buttonText_(std::move(buttonText))
    {
        QTimer::singleShot(0, [this] { answer(); });
    }

    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    bool answered = false;

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, [this] { answer(); });
            return;
        }
        title = box->windowTitle();
        text = box->text();
        format = box->textFormat();
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == buttonText_) {
                answered = true;
                button->click();
                return;
            }
        }
        box->reject();
    }

    QString buttonText_;
};
