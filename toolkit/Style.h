// The windows' style: Qt's Fusion, with its file-based icons read by their known format.
#pragma once

#include <QProxyStyle>

class TStyle final : public QProxyStyle {
public:
    TStyle();

    [[nodiscard]] QIcon standardIcon(
        StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const override;

private:
    mutable QIcon menuBarExtension_;
};
