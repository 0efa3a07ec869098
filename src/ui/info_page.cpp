/*
 * Builds the information tab. One box holds program details, including two link labels that report
 * clicks; a legend box pairs list icons with captions. Both are filled with built-in texts at
 * construction. applyTexts later replaces every caption from the chosen language, and showVersion
 * and showMakerAddresses replace the version, date and address values. Two legend icons start
 * empty until copyStatePictures copies them from the first two entries.
 */
#include "ui/info_page.h"

#include "core/maker.h"
#include "core/language_texts.h"
#include "texts/text_codec.h"
#include "ui/built_in_text.h"
#include "ui/legend_icons.h"
#include "ui/named_label.h"
#include "ui/plain_text.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace tolvan {

namespace {

QLabel *makeLink(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    // Blue text and a pointing-hand cursor only mark the label as a link; the click itself is
    // caught by InfoPage::eventFilter.
    QLabel *label = makeLabel(parent, name, text, true);
    label->setStyleSheet(QStringLiteral("color: blue;"));
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(hint);
    return label;
}

} // namespace

InfoPage::InfoPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet5"));
    GroupBox19 = new QGroupBox(builtInText(Text::Tab5_Box1), this);
    GroupBox19->setObjectName(QStringLiteral("GroupBox19"));
    GroupBox18 = new QGroupBox(builtInText(Text::Tab5_Box2), this);
    GroupBox18->setObjectName(QStringLiteral("GroupBox18"));

    // Column 0 holds the captions, at least 120 wide; column 1 holds the values.
    auto *grid = new QGridLayout(GroupBox19);
    grid->setColumnMinimumWidth(0, 120);
    Label3 = makeLabel(GroupBox19, "Label3", QStringLiteral("Tolvan "), true);
    Label21 = makeLabel(GroupBox19, "Label21", QStringLiteral("0.00"), true);
    Label26 = makeLabel(GroupBox19, "Label26", builtInText(Text::Info_Info1));
    Label20 = makeLabel(GroupBox19, "Label20", QStringLiteral("-"));
    Label5 = makeLabel(GroupBox19, "Label5", builtInText(Text::Info_Info2));
    Label23 = makeLabel(GroupBox19, "Label23", QStringLiteral("Vorne-Software"));
    Label10 = makeLabel(GroupBox19, "Label10", builtInText(Text::Info_Info3), true);
    Label8 = makeLink(GroupBox19, "Label8", QString::fromLatin1(kMakerSite), builtInText(Text::Info_Hint1));
    Label9 = makeLabel(GroupBox19, "Label9", builtInText(Text::Info_Info4), true);
    Label7 = makeLink(GroupBox19, "Label7", QString::fromLatin1(kMakerContact), builtInText(Text::Info_Hint2));
    // The page filters both link labels' events, so a left-button release on either emits its
    // click signal.
    Label8->installEventFilter(this);
    Label7->installEventFilter(this);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(Label21, 0, 1);
    grid->addWidget(Label26, 1, 0);
    grid->addWidget(Label20, 1, 1);
    grid->addWidget(Label5, 2, 0);
    grid->addWidget(Label23, 2, 1);
    grid->addWidget(Label10, 3, 0);
    grid->addWidget(Label8, 3, 1);
    grid->addWidget(Label9, 4, 0);
    grid->addWidget(Label7, 4, 1);
    // An empty stretching row and the stretching value column keep the rows packed at the top-left
    // of the box.
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);

    buildLegend();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 24, 8, 8);
    layout->setSpacing(8);
    // Stretch factors 401 and 249 share the width between the two boxes in that ratio.
    layout->addWidget(GroupBox19, 401);
    layout->addWidget(GroupBox18, 249);
}

void InfoPage::showMakerAddresses(const QString &site, const QString &mail)
{
    Label8->setText(site);
    Label7->setText(mail);
}

bool InfoPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == Label8)
            emit Label8Click();
        else if (watched == Label7)
            emit Label7Click();
    }
    // The base result is returned in every case, so the labels still receive their own events.
    return QWidget::eventFilter(watched, event);
}

void InfoPage::buildLegend()
{
    auto *grid = new QGridLayout(GroupBox18);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    grid->setColumnMinimumWidth(0, 14);
    int line = 0;
    // A heading spans both columns and advances line by one.
    const auto heading = [&](const char *name, Text text) {
        QLabel *label = makeLabel(GroupBox18, name, labelText(languageKey(text).dutch), true);
        grid->addWidget(label, line++, 0, 1, 2);
        return label;
    };
    // An icon of the lists and its caption; `icon` is empty for the copies made at start-up.
    const auto entry = [&](const char *imageName, const QPixmap &icon, const char *labelName, Text text,
                           QLabel *&image) {
        // `image` is a reference, so the new 14 x 14 icon label is stored straight into the member
        // passed in, such as Image13 for the first entry. Icon and caption share a row, and line
        // advances once.
        image = new QLabel(GroupBox18);
        image->setObjectName(QString::fromLatin1(imageName));
        image->setFixedSize(14, 14);
        if (!icon.isNull())
            image->setPixmap(icon);
        QLabel *label = makeLabel(GroupBox18, labelName, labelText(languageKey(text).dutch));
        grid->addWidget(image, line, 0);
        grid->addWidget(label, line++, 1);
        return label;
    };

    Label44 = heading("Label44", Text::Tab5_Label1);
    Label32 = entry("Image13", legendIcon(LegendIcon::Active), "Label32", Text::Tab5_Label2, Image13);
    Label33 = entry("Image12", legendIcon(LegendIcon::Inactive), "Label33", Text::Tab5_Label3, Image12);
    Label45 = entry("Image7", legendIcon(LegendIcon::PackageCollection), "Label45", Text::Tab5_Label4, Image7);
    Label46 = entry("Image8", legendIcon(LegendIcon::DragDropCollection), "Label46", Text::Tab5_Label5, Image8);
    Label47 = entry("Image9", legendIcon(LegendIcon::LinkedCollection), "Label47", Text::Tab5_Label6, Image9);
    // An empty row of at least 8 pixels separates the two legend groups.
    grid->setRowMinimumHeight(line++, 8);
    Label48 = heading("Label48", Text::Tab5_Label7);
    Label49 = entry("Image16", {}, "Label49", Text::Tab5_Label8, Image16);
    Label50 = entry("Image17", legendIcon(LegendIcon::ActiveCollectionOff), "Label50", Text::Tab5_Label9, Image17);
    Label51 = entry("Image18", {}, "Label51", Text::Tab5_Label10, Image18);
    Label52 = entry("Image19", legendIcon(LegendIcon::InactiveCollectionOff), "Label52", Text::Tab5_Label11, Image19);
    Label53 = entry("Image20", legendIcon(LegendIcon::MissingActive), "Label53", Text::Tab5_Label12, Image20);
    Label54 = entry("Image21", legendIcon(LegendIcon::MissingInactive), "Label54", Text::Tab5_Label12, Image21);
    // The stretch row after the last entry keeps the legend at the top of its box.
    grid->setRowStretch(line, 1);
    grid->setColumnStretch(1, 1);
}

void InfoPage::applyTexts(const LanguageTexts &t)
{
    Label26->setText(labelText(t[Text::Info_Info1]));
    Label5->setText(labelText(t[Text::Info_Info2]));
    Label10->setText(labelText(t[Text::Info_Info3]));
    Label9->setText(labelText(t[Text::Info_Info4]));
    Label8->setToolTip(plainToolTip(displayText(t[Text::Info_Hint1])));
    Label7->setToolTip(plainToolTip(displayText(t[Text::Info_Hint2])));
    GroupBox19->setTitle(displayText(t[Text::Tab5_Box1]));
    GroupBox18->setTitle(displayText(t[Text::Tab5_Box2]));
    // Twelve of the thirteen legend captions are set here. Label54 is left out and copies
    // Label53's new text below, since both show the same text.
    const std::pair<QLabel *, Text> legend[] = {
        {Label44, Text::Tab5_Label1},  {Label32, Text::Tab5_Label2},  {Label33, Text::Tab5_Label3},
        {Label45, Text::Tab5_Label4},  {Label46, Text::Tab5_Label5},  {Label47, Text::Tab5_Label6},
        {Label48, Text::Tab5_Label7},  {Label49, Text::Tab5_Label8},  {Label50, Text::Tab5_Label9},
        {Label51, Text::Tab5_Label10}, {Label52, Text::Tab5_Label11}, {Label53, Text::Tab5_Label12}};
    for (const auto &[label, key] : legend)
        label->setText(labelText(t[key]));
    Label54->setText(Label53->text());
}

void InfoPage::showVersion(const QString &fileDate, const QString &version)
{
    // These replace the "-" and "0.00" texts set in the constructor.
    Label20->setText(fileDate);
    Label21->setText(version);
}

void InfoPage::copyStatePictures()
{
    // Image16 and Image18 get no icon in buildLegend. They take whatever pixmaps Image13 and
    // Image12 hold when this runs.
    Image16->setPixmap(Image13->pixmap());
    Image18->setPixmap(Image12->pixmap());
}

} // namespace tolvan
