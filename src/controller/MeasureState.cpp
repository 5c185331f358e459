#include "controller/StateCases.h"

namespace hm::controller {

StateQueue UIMeasure(Ctx&) { return SMEmptyState(); }

}  // namespace hm::controller
