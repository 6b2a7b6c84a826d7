#pragma once

namespace cantiva {

class AudioControl;

// Has |control| open the preferences on their devices page (without parent, not modal) when
// the engine reports a change of the MIDI devices.
void RegisterDeviceDialog(AudioControl& control);

}  // namespace cantiva
