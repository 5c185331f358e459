#include "records/RecordingStore.h"

#include <memory>

namespace hm::records {

RecordingStore& RecordingStoreOf(mainroutine::MainContext& ctx) {
    // Only this function makes the context's recording store, so it is always one of ours.
    if (!ctx.recordingStore) ctx.recordingStore = std::make_unique<RecordingStore>();
    return static_cast<RecordingStore&>(*ctx.recordingStore);
}

}  // namespace hm::records
