#pragma once

#include <QObject>

class QWidget;

namespace tolvan {

class AppContext;
class MailSender;

// The ways to the maker and to friends: the recommendation mail, the contact mail and
// the maker's site. The addresses are the settings of section "maker".
class MakerLinks : public QObject {
    Q_OBJECT
public:
    // `window` owns the error message shown when no mail program can be started.
    MakerLinks(const AppContext &context, QWidget *window);

public slots:
    // The recommendation mail, through the user's mail program.
    void Button6Click();
    // A mail to the maker: "mailto:" + address + "?subject=Mail via Tolvan".
    void Label7Click();
    // The maker's site followed by "tolvan/"; also Button4 and the tray menu's last item.
    void Label8Click();

private:
    const AppContext &context_;
    QWidget *window_;
    MailSender *mail_;
};

} // namespace tolvan
