#include "ui/info_page.h"

#include "core/maker.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace tolvan {

namespace {

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QLabel *makeLink(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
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
    GroupBox19 = new QGroupBox(QStringLiteral("Tolvan Info"), this);
    GroupBox19->setObjectName(QStringLiteral("GroupBox19"));
    GroupBox18 = new QGroupBox(QStringLiteral("Legenda"), this);
    GroupBox18->setObjectName(QStringLiteral("GroupBox18"));

    auto *grid = new QGridLayout(GroupBox19);
    grid->setColumnMinimumWidth(0, 120);
    Label3 = makeLabel(GroupBox19, "Label3", QStringLiteral("Tolvan "), true);
    Label21 = makeLabel(GroupBox19, "Label21", QStringLiteral("0.00"), true);
    Label26 = makeLabel(GroupBox19, "Label26", QStringLiteral("Compilatiedatum"));
    Label20 = makeLabel(GroupBox19, "Label20", QStringLiteral("-"));
    Label5 = makeLabel(GroupBox19, "Label5", QStringLiteral("Gemaakt door "));
    Label23 = makeLabel(GroupBox19, "Label23", QStringLiteral("Vorne-Software"));
    Label10 = makeLabel(GroupBox19, "Label10", QStringLiteral("Site"), true);
    Label8 = makeLink(GroupBox19, "Label8", QString::fromLatin1(kMakerSite),
                      QStringLiteral("Klik hier om naar de site te gaan"));
    Label9 = makeLabel(GroupBox19, "Label9", QStringLiteral("Contact"), true);
    Label7 = makeLink(GroupBox19, "Label7", QString::fromLatin1(kMakerContact),
                      QStringLiteral("Klik hier om mij te mailen"));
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
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 24, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(GroupBox19, 401);
    layout->addWidget(GroupBox18, 249);
}

} // namespace tolvan
