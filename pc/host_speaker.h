// Plays the modelled PC speaker (tone_route.h) on the first route the host
// offers, chosen at the first tone and kept:
//   1. a Linux virtual console: the controlling terminal, else standard input,
//      else standard output, sounded with the console's tone (the divisor);
//   2. the PC-speaker input device, where it opens for writing (the frequency);
//   3. the controlling terminal's bell, rung once per tone; it ends by itself;
//   4. nothing, when there is no controlling terminal either.
//
//   sound({2711, 440}) on a virtual console   -> sound_console(fd, 2711)
//   silence()                                 -> sound_console(fd, 0)
//
// A speaker still sounding when the HostSpeaker is destroyed is silenced.

#ifndef PC_HOST_SPEAKER_H_
#define PC_HOST_SPEAKER_H_

#include "pc/host_devices.h"
#include "pc/tone_route.h"

namespace pc {

class HostSpeaker final : public ToneSink {
 public:
  explicit HostSpeaker(HostDevices& devices) : devices_(devices) {}
  HostSpeaker(const HostSpeaker&) = delete;
  HostSpeaker& operator=(const HostSpeaker&) = delete;
  ~HostSpeaker() override;

  void sound(Tone tone) override;
  void silence() override;

 private:
  enum class Route { kUnchosen, kConsole, kSpeakerDevice, kBell, kSilent };

  void choose_route();
  void use(Route route, int fd, int terminal);

  HostDevices& devices_;
  Route route_ = Route::kUnchosen;
  int fd_ = -1;
  bool owns_fd_ = false;
  bool sounding_ = false;
};

}  // namespace pc

#endif  // PC_HOST_SPEAKER_H_
