/*
 * Reads a recording file forward once, after its header line, to learn where the first sample line
 * starts and whether its block numbers rise. Take sees each line in file order and keeps the last
 * record number, the cut lines since it and the strays, while Falls drops all of that once the
 * order is broken. LearnRecordOrder may be stopped and resumed from order.point, and starts over
 * when the file's identity changes.
 */
#include "records/RecordOrder.h"

#include <string>

#include "platform/system/Files.h"

namespace hm::records {

namespace {

// Once rises is false the learning loop stops reading and FindBlock searches line by line, so the
// lists are no longer needed.
void Falls(RecordOrder& order) {
    order.rises = false;
    order.strays.clear();
    order.cutSinceRecord.clear();
}

// A stray beyond kMaxStrayLines makes the whole file count as falling: the 17th stray calls Falls.
void Stray(RecordOrder& order, const StrayLine& line) {
    if (order.strays.size() >= kMaxStrayLines) {
        Falls(order);
        return;
    }
    order.strays.push_back(line);
}

// One line after the header, in file order.
void Take(RecordOrder& order, const LineHead& line) {
    if (!line.numbered) return;
    const StrayLine here{line.start, line.number};
    if (!line.record) {
        // A cut number below the last record line is already out of place; otherwise it waits,
        // since only the next record line shows whether it lies above it.
        if (order.anyRecord && line.number < order.lastRecord) {
            Stray(order, here);
        } else if (order.cutSinceRecord.size() < kMaxStrayLines) {
            order.cutSinceRecord.push_back(here);
        } else {
            Falls(order);
        }
        return;
    }
    // A record line below the one before breaks the rising order.
    if (order.anyRecord && line.number < order.lastRecord) {
        Falls(order);
        return;
    }
    // A cut line above the record line after it lies outside the numbers around it.
    for (const StrayLine& cut : order.cutSinceRecord) {
        if (cut.number > line.number) Stray(order, cut);
        // Stray may have called Falls, which cleared cutSinceRecord, so the loop must not go on
        // over it.
        if (!order.rises) return;
    }
    order.cutSinceRecord.clear();
    order.anyRecord = true;
    order.lastRecord = line.number;
}

}  // namespace

sys::ErrorRecord SearchStopped(std::string_view source) {
    return sys::ErrorRecord{true, sys::kFileOtherFailure, std::string(source) + ": stopped"};
}

sys::ErrorRecord LearnRecordOrder(const sys::RegularFile& file, RecordOrder& order, std::string_view source,
                                  const KeepSearching& keepSearching) {
    // Another identity means another file, or this one written or cut since: learning starts from
    // scratch.
    if (order.file != file.identity()) {
        order = RecordOrder{};
        order.file = file.identity();
    }
    if (order.learnt) return {};
    LinesForward lines(file, order.point, source, keepSearching);
    LineHead line;
    // The first line read is the header and is skipped; firstLine becomes the start of the line
    // after it.
    while (order.rises && lines.next(line)) {
        if (!order.pastHeader) {
            order.pastHeader = true;
            continue;
        }
        if (order.firstLine < 0) order.firstLine = line.start;
        Take(order, line);
    }
    order.point = lines.point();
    if (lines.stopped()) return SearchStopped(source);
    if (lines.error().status) {
        // A read error drops everything learnt, so the next call reads from the start again.
        order = RecordOrder{};
        return lines.error();
    }
    order.learnt = true;
    // Cut lines after the last record line have no later record to compare with and are not kept
    // as strays.
    order.cutSinceRecord.clear();
    return {};
}

}  // namespace hm::records
