#include "ui/own_collection_dialog.h"

namespace tolvan {

TForm2::TForm2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Eigen Collectie Maken"));
    setModal(true);
}

} // namespace tolvan
