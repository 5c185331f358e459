/*
 * Maps a "Tab Control" page number to a help page.
 */
#include "records/HelpPage.h"

namespace hm::records {

int32_t HelpPageForTab(uint16_t tabPage) { return (tabPage >= 1 && tabPage <= 3) ? tabPage : 0; }

}  // namespace hm::records
