#include "ui/maker_links.h"

#include "texts/text_codec.h"
#include "platform/link_opener.h"
#include "platform/mail_sender.h"
#include "ui/app_context.h"
#include "ui/recommendation_mail.h"

#include <QMessageBox>
#include <QWidget>

namespace tolvan {

MakerLinks::MakerLinks(const AppContext &context, QWidget *window)
    : QObject(window), context_(context), window_(window), mail_(new MailSender(this))
{
    connect(mail_, &MailSender::failed, this, [this] {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                        QStringLiteral("Error while trying to send email"), QMessageBox::Ok, window_);
        box.setObjectName(QStringLiteral("MailError"));
        box.exec();
    });
}

void MakerLinks::Button6Click()
{
    const SettingsModel &settings = context_.settings;
    mail_->SendMapiMail(recommendationMail(settings.language, context_.versionText, settings.makerSite));
}

void MakerLinks::Label7Click()
{
    LinkOpener::open(QStringLiteral("mailto:") + displayText(context_.settings.makerMail)
                     + QStringLiteral("?subject=Mail via Tolvan"));
}

void MakerLinks::Label8Click()
{
    LinkOpener::open(displayText(context_.settings.makerSite) + QStringLiteral("tolvan/"));
}

} // namespace tolvan
