/*
 * Opens the maker's site, a contact mail and a recommendation mail from the addresses in the
 * settings and the current language texts. One mail sender is made with the object, and its
 * failure signal shows a modal error box over the window.
 */
#include "ui/maker_links.h"

#include "texts/text_codec.h"
#include "platform/link_opener.h"
#include "platform/mail_sender.h"
#include "ui/app_context.h"
#include "ui/recommendation_mail.h"

#include <QMessageBox>
#include <QUrl>
#include <QUrlQuery>
#include <QWidget>

namespace tolvan {

MakerLinks::MakerLinks(const AppContext &context, QWidget *window)
    : QObject(window), context_(context), window_(window), mail_(new MailSender(this))
{
    connect(mail_, &MailSender::failed, this, [this] {
        // The texts are read when the failure arrives, so the box uses the language chosen by
        // then.
        QMessageBox box(QMessageBox::Critical, displayText(context_.texts[Text::Meldingen_MailFoutTitel]),
                        displayText(context_.texts[Text::Meldingen_MailFout]), QMessageBox::Ok, window_);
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
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(displayText(context_.settings.makerMail));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), displayText(context_.texts[Text::Meldingen_ContactMailOnderwerp]));
    url.setQuery(query);
    // FullyEncoded percent-encodes the subject's spaces and other characters for the mailto link.
    LinkOpener::open(url.toString(QUrl::FullyEncoded));
}

void MakerLinks::Label8Click()
{
    // "tolvan/" is appended directly with no separator, so the site setting needs its own trailing
    // slash.
    LinkOpener::open(displayText(context_.settings.makerSite) + QStringLiteral("tolvan/"));
}

} // namespace tolvan
