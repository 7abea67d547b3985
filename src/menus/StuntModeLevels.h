#pragma once
// The descriptor of one stunt level in a level list's configuration.

namespace tf {

struct StuntModeLevels {
    int trackNumber = 0, DayAndNightmode = 0, weather = 0, TrackStyle = 0;
};

}  // namespace tf
