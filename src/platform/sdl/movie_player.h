// Movies through libmpv's software renderer: frames into a picture-sized buffer, its own sound.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

struct mpv_handle;
struct mpv_render_context;

namespace tavrin {

// The player's library, opened at the first movie (a bundle of the runtime carries it).
inline constexpr char kMoviePlayerLibrary[] = "libmpv.so.2";

struct MovieLibrary;

class MoviePlayer {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  MoviePlayer() = default;
  ~MoviePlayer();
  MoviePlayer(const MoviePlayer&) = delete;
  MoviePlayer& operator=(const MoviePlayer&) = delete;

  // What opening a file shows without playing it: whether the player takes it, its length in
  // milliseconds (0 when it reports none), whether it has a picture, and the player's reason
  // when it does not take it.
  struct Probe {
    bool opened = false;
    int64_t lengthMs = 0;
    bool hasPicture = false;
    bool playerMissing = false;  // the movie player's library is not on this machine
    std::string problem;
  };
  // Opens the file as open() does, but without picture or sound output, and waits at most
  // timeoutMs for its first frame to be decoded.
  static Probe probe(const std::string& utf8Path, int timeoutMs);

  // Starts playing the file; false when it does not exist, lies outside the game folder
  // (game_folder.h) or the player cannot start, its library (opened at the first movie) missing
  // included. wake is called from the player's threads whenever a frame or an event is ready.
  bool open(const std::string& utf8Path, std::function<void()> wake);
  void close();
  bool isOpen() const { return mpv_ != nullptr; }

  // Positions in milliseconds; equal once the end was reached or the file turned out unplayable.
  bool positions(int64_t& position, int64_t& end);

  // Draws the frame that is due into frame() when there is a new one; true when it did.
  bool renderFrame();
  bool hasFrame() const { return hasFrame_; }
  // kWidth × kHeight pixels 0x00RRGGBB, rows top-down.
  const uint32_t* frame() const { return pixels_; }

 private:
  void handleEvents();

  const MovieLibrary* api_ = nullptr;  // the player's library while a movie is open
  mpv_handle* mpv_ = nullptr;
  mpv_render_context* render_ = nullptr;
  std::function<void()> wake_;
  std::atomic<bool> frameDue_{false};
  int file_ = -1;  // the movie's file, which the player reads
  uint32_t* pixels_ = nullptr;
  bool hasFrame_ = false;
  bool failed_ = false;  // the file did not play: it counts as finished
};

}  // namespace tavrin
