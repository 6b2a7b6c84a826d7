#pragma once

namespace cantiva {

// Destroys the process-wide widgets of the common set (toast, modal spinner, tool strip).
// The application calls it at shut-down, before its application object goes: no widget
// may outlive that object. A later instance() makes a fresh widget.
void DestroyCommonWidgets();

}  // namespace cantiva
