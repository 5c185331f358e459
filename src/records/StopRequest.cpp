#include "records/StopRequest.h"

#include "records/SettingsPath.h"
#include "screen/MainPanelControls.h"

namespace hm::records {

namespace ctl = screen::ctl;
using mainroutine::UIState;

mainroutine::StateQueue StopRequest(mainroutine::MainContext& ctx, bool newValue) {
    if (!newValue) return {};
    ctx.panel.set(ctl::Stop, false);
    // Stop always saves beside the executable, also after a recall or save elsewhere.
    ctx.panel.set(ctl::SettingsFilePath, LocalSettingsPath(ctx.executableDir).string());
    return {UIState::FlushSM, UIState::SaveSettings, UIState::Close, UIState::ResetUIF};
}

}  // namespace hm::records
