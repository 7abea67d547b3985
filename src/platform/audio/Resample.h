#pragma once
// Reads a looping sound faster or slower than it was recorded, so an output device can play a
// source's pitch: the engine's motor rises in tone with its revs.
#include <cstddef>
#include <cstdint>

namespace tf {

// Fills `out_frames` frames of `out` (interleaved, `channels` per frame) with the looping sound
// `src` (`src_frames` frames) read at `pitch` times its rate from `phase` (frames into `src`),
// linearly interpolated and wrapped at the loop; `phase` is left where the next call goes on.
// A pitch of 0 or below, or an empty sound, fills silence.
void resample_loop(const std::int16_t* src, std::size_t src_frames, int channels, float pitch, double& phase,
                   std::int16_t* out, std::size_t out_frames);

}  // namespace tf
