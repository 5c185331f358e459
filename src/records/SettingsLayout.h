#pragma once
// The settings record as the file holds it: the three configuration records
// flattened in the order ZorvixConfig, AlarmConfig, UIFConfig (big-endian, no
// padding, texts with a signed 32-bit length; 100 bytes plus the three texts),
// and reading it back element by element.
#include <cstddef>
#include <string>
#include <string_view>

#include "mainroutine/SettingsRecord.h"

namespace hm::records {

// The record's elements, in file order.
inline constexpr size_t kSettingsElementCount = 29;

// The flattened record, as the file holds it.
std::string FlattenSettings(const config::SettingsRecord& record);

struct UnflattenedSettings {
    // `start` with every element that the data held whole put in.
    config::SettingsRecord record;
    // How many elements, from the first, the data held whole; kSettingsElementCount
    // when it held them all.
    size_t elementsRead = 0;
    // The name of the first element the data did not hold whole (as the windows
    // label it, "Min sDev"); "" when it held them all.
    std::string firstMissing;
    // Bytes left after the last element.
    size_t bytesAfter = 0;

    bool whole() const { return elementsRead == kSettingsElementCount; }
    // Every element read and no byte left over.
    bool exact() const { return whole() && bytesAfter == 0; }
};

// Reads the elements in record order from the data. The first element whose
// bytes the data does not hold (a number cut off, a text whose count exceeds
// what is left) ends the reading: it and every element after it keep their
// values of `start`. Bytes after the last element are counted, not read.
UnflattenedSettings UnflattenSettings(std::string_view data, const config::SettingsRecord& start);

}  // namespace hm::records
