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
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setFixedSize(128, 128);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setFrameShape(QFrame::StyledPanel);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Image2, 1, 1, Qt::AlignTop);
    layout->addWidget(Label12, 2, 1);
    layout->addWidget(Label2, 3, 0);
    layout->addWidget(Label11, 3, 1);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(0, 1);
}

} // namespace tolvan
