#pragma once

// Whether the sound server that sound steps play through (PulseAudio, or
// PipeWire's PulseAudio service) answers. Never starts a server.

#include <string>

#include "platform/result.h"

namespace rv {

// The server's name and version ("pulseaudio 16.1") or why it is out of
// reach; gives up after a few seconds.
Result<std::string> ProbeSoundServer();

}  // namespace rv
