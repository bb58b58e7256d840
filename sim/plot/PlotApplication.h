// The application object the charts need for their fonts, made once, on Qt's offscreen
// platform, with the embedded Go face as the only font.
#pragma once

namespace simcli {

void EnsurePlotApplication();

} // namespace simcli
