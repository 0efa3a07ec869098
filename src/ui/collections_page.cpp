#include "ui/collections_page.h"

#include <QGridLayout>
#include <QLabel>

namespace tolvan {

CollectionsPage::CollectionsPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet1"));
    Label1 = new QLabel(QStringLiteral("Collecties"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label11 = new QLabel(this);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label12 = new QLabel(this);
    Label12->setObjectName(QStringLiteral("Label12"));
    const auto label = [this](const char *name, const QString &text) {
        auto *created = new QLabel(text, this);
        created->setObjectName(QString::fromLatin1(name));
        return created;
    };
    Label13 = label("Label13", {});
    Label16 = label("Label16", {});
    Label17 = label("Label17", {});
    Label14 = label("Label14", QStringLiteral("Imagenummer"));
    Label18 = label("Label18", QStringLiteral("Collectie"));
    Label15 = label("Label15", QStringLiteral("Bron"));
    Label19 = label("Label19", QStringLiteral("Titel"));
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setFixedSize(128, 128);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setFrameShape(QFrame::StyledPanel);

    auto *info = new QGridLayout;
    info->addWidget(Label14, 0, 0);
    info->addWidget(Label13, 0, 1);
    info->addWidget(Label18, 1, 0);
    info->addWidget(Label17, 1, 1);
    info->addWidget(Label15, 2, 0);
    info->addWidget(Label16, 2, 1);
    info->addWidget(Label19, 3, 0);
    info->addWidget(Label12, 3, 1);
    info->setColumnStretch(1, 1);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Image2, 1, 1, Qt::AlignTop | Qt::AlignHCenter);
    layout->addLayout(info, 2, 1);
    layout->addWidget(Label2, 3, 0);
    layout->addWidget(Label11, 3, 1);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(0, 1);
}

} // namespace tolvan
