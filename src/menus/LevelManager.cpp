/*
 * Lists the fields of both level records and of the component that holds them; registration is all
 * it does, no behaviour runs here.
 */
#include "menus/LevelManager.h"

#include "platform/Game.h"

namespace tf {

TF_RECORD(Levels) {
    TF_FIELD(opponent);
    TF_FIELD(laps);
    TF_FIELD(trackNumber);
    TF_FIELD(DayAndNightmode);
    TF_FIELD(weather);
    TF_FIELD(TrackStyle);
}

TF_RECORD(StuntModeLevels) {
    TF_FIELD(trackNumber);
    TF_FIELD(DayAndNightmode);
    TF_FIELD(weather);
    TF_FIELD(TrackStyle);
}

TF_COMPONENT(LevelManager) {
    TF_FIELD(levels);
    TF_FIELD(stuntModeLevels);
}

}  // namespace tf
