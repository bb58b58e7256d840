#include "Style.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <QStyleFactory>
#include <QWidget>

namespace {

// Reads a PNG with format detection off: Qt would otherwise load every image plugin
// to ask whether it knows the file.
QPixmap ReadPng(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

TStyle::TStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

QIcon TStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    // Every menu bar asks for its overflow arrow when it is created.
    const bool rightToLeft = widget != nullptr ? widget->isRightToLeft() : QGuiApplication::isRightToLeft();
    if (standardIcon != SP_ToolBarHorizontalExtensionButton || rightToLeft) {
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
    if (menuBarExtension_.isNull()) {
        for (const int size : {8, 16, 32}) {
            const QPixmap pixmap
                = ReadPng(QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-%1.png").arg(size));
            if (!pixmap.isNull()) {
                menuBarExtension_.addPixmap(pixmap);
            }
        }
    }
    return !menuBarExtension_.isNull() ? menuBarExtension_ : QProxyStyle::standardIcon(standardIcon, option, widget);
}
