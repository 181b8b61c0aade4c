// The opening movie: snow falling over the town at night while the name of the story fades in,
// drawn frame by frame and encoded by ffmpeg as MPEG-1 with an MP2 soundtrack.
#include <signal.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "assets.h"
#include "sound.h"

// Renders the opening movie in memory and streams it as raw frames through a pipe to an ffmpeg
// child, which joins it with a soundtrack written beforehand to a temporary file. The town and the
// logo are drawn once; each frame then blends them, adds the moving snow and goes down the pipe
// before the next is begun. Closing the pipe ends the video, and only then is the child waited for
// and its result checked.
extern char** environ;

namespace tavrin::demo {
namespace {

// The size is repeated as text in ffmpeg's arguments, and the two must agree or the raw frames are
// cut in the wrong places.
constexpr int W = 640, H = 480, kFps = 25;
constexpr float kSeconds = 6;

// Position and size are in pixels, speed and drift in pixels per frame, phase in radians.
struct Flake {
  float x, y, speed, drift, size, phase;
};

// Writes every byte, riding out short writes to the pipe.
bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    // With SIGPIPE ignored by makeMovie, a child that has quit shows up here as a failed write
    // instead of ending this process.
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool makeMovie(const std::string& game, const std::string& ffmpeg, TextRasteriser& font) {
  ::mkdir((game + "/Movie").c_str(), 0755);
  std::string soundtrack = game + "/Movie/.soundtrack.wav";
  std::string output = game + "/Movie/opening.mpg";
  std::vector<float> music = musicBox(44100, kSeconds);
  if (!writeSound(soundtrack, stereo(music, 20), 44100, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16)) return false;

  Picture town = nightTown(3, true);
  std::vector<uint32_t> base = town.pixels();
  Picture logo(W, H, 1);
  drawTitleLogo(logo, font, 320, 72, 1);
  std::vector<uint32_t> logoPixels = logo.pixels();

  std::vector<std::string> args = {ffmpeg, "-y", "-loglevel", "error", "-f", "rawvideo", "-pix_fmt", "bgra",
                                   "-s", "640x480", "-r", std::to_string(kFps), "-i", "pipe:0", "-i", soundtrack,
                                   "-c:v", "mpeg1video", "-b:v", "3000k", "-c:a", "mp2", "-b:a", "192k",
                                   "-shortest", "-f", "mpeg", output};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, ffmpeg.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[0]);
  if (spawned != 0) {
    ::close(pipeFds[1]);
    std::fprintf(stderr, "cannot start %s\n", ffmpeg.c_str());
    return false;
  }
  ::signal(SIGPIPE, SIG_IGN);

  Random r(2024);
  std::vector<Flake> flakes(220);
  for (Flake& f : flakes)
    f = {r.uniform(0, W), r.uniform(-H, H), r.uniform(0.6f, 2.2f), r.uniform(-0.4f, 0.4f), r.uniform(0.8f, 2.6f),
         r.uniform(0, 6.28f)};
  std::vector<uint32_t> frame(static_cast<size_t>(W) * H);
  bool ok = true;
  const int frames = static_cast<int>(kSeconds * kFps);
  for (int n = 0; n < frames && ok; ++n) {
    float t = static_cast<float>(n) / kFps;
    // The picture comes up from black, the name fades in from the second second, and all of it
    // goes back to black at the end.
    float light = std::min(1.0f, t / 1.2f) * std::min(1.0f, (kSeconds - t) / 0.8f);
    float name = std::clamp((t - 1.8f) / 1.5f, 0.0f, 1.0f);
    for (size_t k = 0; k < frame.size(); ++k) {
      uint32_t b = base[k], l = logoPixels[k];
      float la = (static_cast<float>(l >> 24) / 255.0f) * name;
      uint32_t out = 0xFF000000;
      for (int s = 0; s < 24; s += 8) {
        float c = static_cast<float>((b >> s) & 0xFF) * (1 - la) + static_cast<float>((l >> s) & 0xFF) * la;
        out |= static_cast<uint32_t>(c * light) << s;
      }
      frame[k] = out;
    }
    for (Flake& f : flakes) {
      f.y += f.speed;
      f.x += f.drift + 0.3f * std::sin(f.phase + t * 1.7f);
      if (f.y > H + 4) f.y -= H + 8;
      int cx = static_cast<int>(f.x), cy = static_cast<int>(f.y), rad = static_cast<int>(std::ceil(f.size));
      for (int y = cy - rad; y <= cy + rad; ++y) {
        for (int x = cx - rad; x <= cx + rad; ++x) {
          if (x < 0 || y < 0 || x >= W || y >= H) continue;
          float d = std::hypot(static_cast<float>(x) - f.x, static_cast<float>(y) - f.y) / f.size;
          if (d >= 1) continue;
          float a = (1 - d * d) * 0.85f * light;
          uint32_t& p = frame[static_cast<size_t>(y) * W + static_cast<size_t>(x)];
          uint32_t out = 0xFF000000;
          for (int s = 0; s < 24; s += 8) out |= static_cast<uint32_t>(static_cast<float>((p >> s) & 0xFF) * (1 - a) + 255 * a) << s;
          p = out;
        }
      }
    }
    ok = writeAll(pipeFds[1], reinterpret_cast<const uint8_t*>(frame.data()), frame.size() * 4);
  }
  ::close(pipeFds[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::remove(soundtrack.c_str());
  if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "ffmpeg could not make %s\n", output.c_str());
    std::remove(output.c_str());
    return false;
  }
  return true;
}

}  // namespace tavrin::demo
