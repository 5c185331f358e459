#pragma once
// The trigger system and the sample memory. ":INIT" arms one block of
// TRIG:COUN samples; IMMediate takes them at the fastest rate the averaging
// allows, TIMer one per timer period (never faster than that rate), BUS one per
// bus trigger. With continuous initiation a new block starts where the last one
// ended. Samples are taken lazily: advance() catches up with the instrument's
// time, so the simulation costs nothing while nobody asks.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/sim/FieldModel.h"

namespace hm::sim {

enum class TriggerSource { Immediate, Timer, Bus };

struct TriggerSettings {
    TriggerSource source = TriggerSource::Immediate;
    int count = 1;  // samples per block, 1 to 4096
    double timerSeconds = 0.01;
    bool continuous = false;
    int averages = 1;  // conversions per sample, 1 to 1000
};

// One conversion takes this long; a sample of n averaged conversions n times as long.
inline constexpr int64_t kConversionNs = 146500;
inline constexpr size_t kSampleMemory = 4096;

// The block a fetch answers from.
struct FetchedBlock {
    uint64_t endIndex = 0;     // running number just past the block's last sample
    int64_t lastSampleNs = 0;  // instrument time of the block's last sample
    bool tooFast = false;      // the timer period was below what the averaging allows
    uint64_t overwritten = 0;  // completed blocks lost since the fetch before
};

class Acquisition {
  public:
    explicit Acquisition(const FieldModel& field) : field_(field) {}

    bool armed() const { return armed_; }
    // Starts a block at `nowNs` with the settings in force.
    void arm(int64_t nowNs, const TriggerSettings& settings);
    // Ends the block under way; completed blocks stay fetchable.
    void abort() { armed_ = false; }
    // Forgets blocks, samples and the block under way (reset, power-on).
    void reset();

    // Takes every sample due up to `nowNs`. With `rearm` a completed block is
    // followed at once by the next (continuous initiation).
    void advance(int64_t nowNs, const TriggerSettings& settings, bool rearm);
    // One bus trigger at `nowNs`: one sample when a BUS block is under way.
    void busTrigger(int64_t nowNs, const TriggerSettings& settings, bool rearm);

    bool hasUnfetchedBlock() const { return completed_ > fetched_; }
    // The newest completed block, which from now on counts as fetched.
    FetchedBlock takeBlock();
    // Completed blocks no longer count as new (a measurement starts afresh).
    void discardUnfetched() { fetched_ = completed_; }
    // When the block under way completes; nullopt for BUS or when not armed.
    std::optional<int64_t> blockEndNs() const;

    // The last `n` samples up to `endIndex`, as far as the memory holds them.
    std::vector<std::array<double, 3>> samplesEndingAt(uint64_t endIndex, size_t n) const;
    uint64_t samplesTaken() const { return nextIndex_; }

  private:
    struct Sample {
        int64_t timeNs;
        std::array<double, 3> value;
    };
    struct Block {
        TriggerSource source = TriggerSource::Immediate;
        int count = 1;
        int64_t periodNs = kConversionNs;
        int averages = 1;
        bool tooFast = false;
        int64_t startNs = 0;
        int taken = 0;
    };

    void take(int64_t timeNs);
    void complete(int64_t lastNs, const TriggerSettings& settings, bool rearm);

    const FieldModel& field_;
    bool armed_ = false;
    Block block_;
    std::deque<Sample> memory_;
    uint64_t nextIndex_ = 0;  // running number of the next sample
    uint64_t completed_ = 0, fetched_ = 0;
    FetchedBlock newest_;
};

}  // namespace hm::sim
