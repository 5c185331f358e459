#pragma once
// The rotation matrix of the instrument last read, kept between measuring
// cycles so that "cal.dat" is read once per resource name, not once per block.
// One entry at most; its owner (the main routine) keeps it for the program's run.
#include <optional>

#include "driver/RotationMatrix.h"
#include "driver/VisaResource.h"

namespace hm::driver {

class StraightenCache {
  public:
    // The matrix stored for exactly this resource name (byte for byte), if any.
    std::optional<RotationMatrix> find(const VisaResource& name) const {
        if (entry_ && entry_->name == name) return entry_->matrix;
        return std::nullopt;
    }
    // Replaces any earlier entry.
    void store(const VisaResource& name, const RotationMatrix& matrix) { entry_ = Entry{name, matrix}; }
    bool empty() const { return !entry_; }

  private:
    struct Entry {
        VisaResource name;
        RotationMatrix matrix;
    };
    std::optional<Entry> entry_;
};

}  // namespace hm::driver
