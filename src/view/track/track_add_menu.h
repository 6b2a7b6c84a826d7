#pragma once

namespace cantiva {

class CvMenu;
class TrackState;

// The menu that creates a track: a singing track, an audio track and, when the catalogue has
// a rap singer, a rap track, each with its kind's default singer and within the track limit.
// It has no parent and deletes itself when closed.
CvMenu* CreateAddTrackMenu(TrackState* state);

}  // namespace cantiva
