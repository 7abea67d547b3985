#pragma once
// The descriptor of one shooting level in a level list's configuration.

namespace tf {

struct Levels {
    int opponent = 0, laps = 0, trackNumber = 0, DayAndNightmode = 0, weather = 0, TrackStyle = 0;
};

}  // namespace tf
