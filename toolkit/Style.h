// The windows' style: Qt's Fusion, with the menu bar's overflow arrow read only when drawn.
#pragma once

#include <QProxyStyle>

class TStyle final : public QProxyStyle {
public:
    TStyle();

    [[nodiscard]] QIcon standardIcon(
        StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const override;
};
