#pragma once
// Line-end conversion of text-mode files, done by us on bytes that are read and
// written in binary mode.
#include <string>
#include <string_view>

namespace hm::sys {

// Writing in text mode: every CR not followed by LF and every LF not preceded by
// CR becomes the pair CR LF; CR LF pairs and all other bytes stay as they are.
std::string ToTextModeLineEnds(std::string_view bytes);

// Reading in text mode: a CR LF pair becomes LF and every other CR becomes LF (in
// a run of CRs before an LF each CR but the last becomes LF); all other bytes stay.
std::string FromTextModeLineEnds(std::string_view bytes);

}  // namespace hm::sys
