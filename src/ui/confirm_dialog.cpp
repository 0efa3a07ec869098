/*
 * Shows the program's modal message boxes. One is a yes/no question whose title and buttons come
 * from the language texts; the other is a plain notice that is also written through qInfo. Both
 * show their message as plain text.
 */
#include "ui/confirm_dialog.h"

#include "texts/text_codec.h"

#include <QDebug>
#include <QMessageBox>
#include <QPushButton>

namespace tolvan {

bool confirm(QWidget *parent, const LanguageTexts &texts, const QString &message)
{
    QMessageBox box(QMessageBox::Question, displayText(texts[Text::OverigeSchermen_Msg4]), message,
                    QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(displayText(texts[Text::OverigeSchermen_Knop1]), QMessageBox::YesRole);
    QPushButton *no = box.addButton(displayText(texts[Text::OverigeSchermen_Knop2]), QMessageBox::NoRole);
    box.setTextFormat(Qt::PlainText); // names and texts from files, shown literally
    // Enter and Escape both choose the second button, so only an explicit press of the first
    // returns true.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.setObjectName(QStringLiteral("ConfirmDialog"));
    box.exec();
    return box.clickedButton() == yes;
}

void showMessage(QWidget *parent, const QString &message)
{
    // Also on the error output, where a session log keeps it.
    qInfo().noquote() << "Tolvan:" << message;
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tolvan"), message, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.exec();
}

} // namespace tolvan
