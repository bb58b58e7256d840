#include "Style.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPixmap>
#include <QStyleFactory>
#include <QWidget>

#include <array>

namespace {

constexpr std::array ArrowSizes{8, 16, 32};

// Fusion's overflow arrow for a left-to-right menu bar. Every menu bar asks for it when
// it is created, but draws it only when the window is too narrow for the menu, so the
// images are read at the first drawing. They are read with format detection off: Qt would
// otherwise load every image plugin to ask whether it knows the file.
class ArrowIconEngine final : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    [[nodiscard]] QIconEngine* clone() const override { return new ArrowIconEngine(*this); }

private:
    const QIcon& Icon()
    {
        if (icon_.isNull()) {
            for (const int side : ArrowSizes) {
                QImageReader reader(
                    QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-%1.png").arg(side), "png");
                reader.setAutoDetectImageFormat(false);
                icon_.addPixmap(QPixmap::fromImage(reader.read()));
            }
        }
        return icon_;
    }

    QIcon icon_;
};

} // namespace

TStyle::TStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

QIcon TStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    const bool leftToRight = widget != nullptr ? !widget->isRightToLeft() : !QGuiApplication::isRightToLeft();
    if (standardIcon == SP_ToolBarHorizontalExtensionButton && leftToRight) {
        return QIcon(new ArrowIconEngine);
    }
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}
