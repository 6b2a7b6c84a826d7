#pragma once

namespace cantiva {

class CvMenu;
class TrackState;

// The menu that creates a track: a singing track, an audio track and, when the catalogue has
// a rap singer, a rap track, each with its kind's default singer and within the track limit.
// It has no parent and deletes itself when closed.
CvMenu* CreateAddTrackMenu(TrackState* state);

// The menu of the empty area of the track heads: the add-track entries and a paste that is
// offered only while the clipboard holds tracks.
CvMenu* CreateHeadsAreaMenu(TrackState* state);

}  // namespace cantiva
