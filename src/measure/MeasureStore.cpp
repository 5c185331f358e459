#include "measure/MeasureStore.h"

#include <memory>

namespace hm::measure {

MeasureStore& MeasureStoreOf(mainroutine::MainContext& ctx) {
    // Only this function makes the context's measuring store, so it is always one of ours.
    if (!ctx.measureStore) ctx.measureStore = std::make_unique<MeasureStore>();
    return static_cast<MeasureStore&>(*ctx.measureStore);
}

}  // namespace hm::measure
