/*
 * Steps a fractional read position through the source by the pitch for each output frame, mixing
 * the two source frames around it. The caller keeps the position between calls, so consecutive
 * buffers join up.
 */
#include "platform/audio/Resample.h"

#include <cmath>

namespace tf {

void resample_loop(const std::int16_t* src, std::size_t src_frames, int channels, float pitch, double& phase,
                   std::int16_t* out, std::size_t out_frames) {
    const std::size_t ch = channels > 0 ? static_cast<std::size_t>(channels) : 1;
    if (!src || src_frames == 0 || !(pitch > 0.0f)) {
        for (std::size_t i = 0; i < out_frames * ch; ++i) out[i] = 0;
        return;
    }
    const double len = static_cast<double>(src_frames);
    // fmod keeps the sign, so a negative phase is lifted by one length before it is used as an
    // index.
    phase = std::fmod(phase, len);
    if (phase < 0.0) phase += len;
    for (std::size_t f = 0; f < out_frames; ++f) {
        const auto a = static_cast<std::size_t>(phase);
        const std::size_t b = a + 1 < src_frames ? a + 1 : 0;  // the loop's end runs into its start
        const double t = phase - static_cast<double>(a);
        for (std::size_t c = 0; c < ch; ++c) {
            // At phase 2.25 this is 0.75 of frame 2 plus 0.25 of frame 3.
            double v = (1.0 - t) * src[a * ch + c] + t * src[b * ch + c];
            out[f * ch + c] = static_cast<std::int16_t>(std::lround(v));
        }
        phase += pitch;
        if (phase >= len) phase = std::fmod(phase, len);
    }
}

}  // namespace tf
