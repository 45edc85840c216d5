#include "pc/host_speaker.h"

namespace pc {

HostSpeaker::~HostSpeaker() {
  if (sounding_) silence();
  if (owns_fd_) devices_.close(fd_);
}

void HostSpeaker::sound(Tone tone) {
  if (route_ == Route::kUnchosen) choose_route();
  switch (route_) {
    case Route::kConsole:
      devices_.sound_console(fd_, tone.divisor);
      break;
    case Route::kSpeakerDevice:
      devices_.sound_speaker_device(fd_, tone.frequency_hz);
      break;
    case Route::kBell:
      if (!sounding_) devices_.write(fd_, "\a");  // a change of pitch rings no more
      break;
    case Route::kUnchosen:
    case Route::kSilent:
      break;
  }
  sounding_ = true;
}

void HostSpeaker::silence() {
  switch (route_) {
    case Route::kConsole:
      devices_.sound_console(fd_, 0);
      break;
    case Route::kSpeakerDevice:
      devices_.sound_speaker_device(fd_, 0);
      break;
    case Route::kUnchosen:
    case Route::kBell:
    case Route::kSilent:
      break;
  }
  sounding_ = false;
}

void HostSpeaker::choose_route() {
  const int terminal = devices_.open_terminal();
  for (const int fd : {terminal, kStandardInput, kStandardOutput}) {
    if (fd >= 0 && devices_.is_virtual_console(fd)) {
      use(Route::kConsole, fd, terminal);
      return;
    }
  }
  const int speaker_device = devices_.open_speaker_device();
  if (speaker_device >= 0) {
    use(Route::kSpeakerDevice, speaker_device, terminal);
  } else {
    use(terminal >= 0 ? Route::kBell : Route::kSilent, terminal, terminal);
  }
}

// Plays on `fd`. The terminal opened to look for a route is closed unless it is
// the one played on; standard input and output are not ours to close.
void HostSpeaker::use(Route route, int fd, int terminal) {
  route_ = route;
  fd_ = fd;
  owns_fd_ = fd >= 0 && (fd == terminal || route == Route::kSpeakerDevice);
  if (terminal >= 0 && fd != terminal) devices_.close(terminal);
}

}  // namespace pc
