// libmpv with keep-open, so the last frame stays until the movie is closed. The library is
// opened for each movie and closed after it: its headers give the functions' types, nothing
// links to it.
#include "platform/sdl/movie_player.h"

#include <malloc.h>
#include <mpv/client.h>
#include <mpv/render.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/game_folder.h"
#include "platform/platform_log.h"
#include "platform/shared_library.h"
#include "platform/thread_list.h"

namespace tavrin {

namespace {

constexpr const char* kPlayerLibrary = kMoviePlayerLibrary;
// The player names each of its threads so, and a thread takes the name of the one that starts it:
// what its decoders and outputs start is named so too.
constexpr char kPlayerThreadPrefix[] = "mpv/";
// A thread still listed after its player was destroyed is one on its way out (a detached one that
// returns from its last call into the library); this is far longer than that takes.
constexpr int kPlayerThreadsEndMs = 2000;

// clang-format off
#define TAVRIN_MOVIE_FUNCTIONS(X)                                                        \
  X(mpv_create) X(mpv_initialize) X(mpv_terminate_destroy) X(mpv_set_option_string)     \
  X(mpv_command) X(mpv_wait_event) X(mpv_error_string) X(mpv_get_property)               \
  X(mpv_get_property_string) X(mpv_free) X(mpv_set_wakeup_callback)                     \
  X(mpv_render_context_create) X(mpv_render_context_set_update_callback)                \
  X(mpv_render_context_free) X(mpv_render_context_update) X(mpv_render_context_render)
// clang-format on

}  // namespace

// The player's functions, named as in its headers.
struct MovieLibrary {
#define TAVRIN_DECLARE(name) decltype(&::name) name = nullptr;
  TAVRIN_MOVIE_FUNCTIONS(TAVRIN_DECLARE)
#undef TAVRIN_DECLARE
};

namespace {

// The library while a player or a probe uses it. The first user opens it; when the last one lets
// it go and every thread of its players has ended, it is closed with the libraries it brought:
// after a movie only those that cannot be unloaded (their makers mark them so) and the ones kept
// below stay mapped. What its threads took from the allocator goes back to the system with it.
struct LoadedPlayer {
  std::mutex mutex;
  std::unique_ptr<SharedLibrary> library;
  MovieLibrary functions;
  int users = 0;
  bool absent = false;  // said once; it does not appear during a run
  std::vector<std::string> mappedBefore;  // the objects mapped before the library was opened
};

LoadedPlayer& loadedPlayer() {
  static LoadedPlayer loaded;
  return loaded;
}

// Null when the library is absent or lacks a function: then every movie is one that does not
// open.
const MovieLibrary* acquireMovieLibrary() {
  LoadedPlayer& loaded = loadedPlayer();
  std::lock_guard lock(loaded.mutex);
  if (loaded.absent) return nullptr;
  if (loaded.users == 0) {
    loaded.mappedBefore = SharedLibrary::mappedObjects();
    auto library = std::make_unique<SharedLibrary>(kPlayerLibrary);
#define TAVRIN_BIND(name) library->bind(loaded.functions.name, #name);
    TAVRIN_MOVIE_FUNCTIONS(TAVRIN_BIND)
#undef TAVRIN_BIND
    if (!library->report("the movie player", "movies are not shown")) {
      loaded.absent = true;
      return nullptr;
    }
    loaded.library = std::move(library);
    // These set themselves up when loaded and keep what they made in their own variables, never
    // to free it: unloaded with the player and loaded again with the next movie, each would
    // lose that much every time. The OpenMP runtime also keeps its worker threads.
    for (const char* kept :
         {"libgnutls.so.30", "libtasn1.so.6", "libpixman-1.so.0", "libgomp.so.1"})
      SharedLibrary::keepLoaded(kept);
  }
  ++loaded.users;
  return &loaded.functions;
}

// Once for every acquire that returned the library, after the user's player is destroyed.
void releaseMovieLibrary() {
  LoadedPlayer& loaded = loadedPlayer();
  std::lock_guard lock(loaded.mutex);
  if (--loaded.users > 0) return;
  // The player's destruction waits for the threads it joins, not for those it lets run on by
  // themselves, which may still be inside the library: it is unmapped only once the kernel lists
  // none. Should one not end, the library stays for the rest of the run instead.
  if (!ThreadList::awaitNoneNamed(kPlayerThreadPrefix, kPlayerThreadsEndMs)) {
    SharedLibrary::keepLoaded(kPlayerLibrary);
    PlatformLog::write(PlatformLog::Level::Warning,
                       "a thread of the movie player outlived it; its library stays loaded");
  }
  loaded.library.reset();
  loaded.functions = {};
  // What the player's threads freed stays with the allocator, in their arenas, until it is
  // handed back; so do the pages of the libraries it brought that stay mapped.
  ::malloc_trim(0);
  SharedLibrary::handBackPagesSince(loaded.mappedBefore);
}

// The library for as long as it lives.
class MovieLibraryUse {
 public:
  MovieLibraryUse() : api_(acquireMovieLibrary()) {}
  ~MovieLibraryUse() {
    if (api_) releaseMovieLibrary();
  }
  MovieLibraryUse(const MovieLibraryUse&) = delete;
  MovieLibraryUse& operator=(const MovieLibraryUse&) = delete;
  const MovieLibrary* get() const { return api_; }

 private:
  const MovieLibrary* api_;
};

// A player that plays the one file it is given: no user configuration, no keys, no scripts. The
// built-in scripts (statistics, console, conditional profiles) would each run on a thread the
// player detaches and does not wait for, that goes on in the library after the player is gone.
void setPlayerOptions(const MovieLibrary* api, mpv_handle* mpv) {
  const char* options[][2] = {
      {"config", "no"},          {"terminal", "no"},     {"msg-level", "all=no"},
      {"vo", "libmpv"},          {"keep-open", "yes"},   {"keep-open-pause", "yes"},
      {"audio-fallback-to-null", "yes"}, {"input-default-bindings", "no"},
      {"input-vo-keyboard", "no"}, {"osc", "no"},         {"load-scripts", "no"},
      {"ytdl", "no"},            {"sub-auto", "no"},     {"hwdec", "no"},
      {"idle", "yes"},           {"audio-display", "no"},
      {"load-stats-overlay", "no"}, {"load-osd-console", "no"}, {"load-auto-profiles", "no"},
  };
  for (auto& option : options) api->mpv_set_option_string(mpv, option[0], option[1]);
}

// The player reads the file opened here, whose place in the game folder was checked, not what
// the name leads to by the time the player gets to it.
std::string fileUrl(int fd) { return "fd://" + std::to_string(fd); }

// A file held open while a probe's player reads it.
class HeldFile {
 public:
  explicit HeldFile(const std::string& utf8Path) : fd_(openInsideGameFolder(utf8Path)) {}
  ~HeldFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

MoviePlayer::~MoviePlayer() { close(); }

MoviePlayer::Probe MoviePlayer::probe(const std::string& utf8Path, int timeoutMs) {
  Probe result;
  // Declared before the player, so that it is closed after the player is destroyed.
  HeldFile file(utf8Path);
  if (file.fd() < 0) {
    result.problem = "no such file";
    return result;
  }
  // Declared before the player, so that it is let go of after the player is destroyed.
  MovieLibraryUse library;
  const MovieLibrary* api = library.get();
  if (!api) {
    result.playerMissing = true;
    result.problem = std::string("the movie player ") + kPlayerLibrary + " is not installed";
    return result;
  }
  std::unique_ptr<mpv_handle, void (*)(mpv_handle*)> mpv(api->mpv_create(),
                                                         api->mpv_terminate_destroy);
  if (!mpv) {
    result.problem = "the movie player cannot start";
    return result;
  }
  setPlayerOptions(api, mpv.get());
  // Decoding as the game does, into nothing.
  api->mpv_set_option_string(mpv.get(), "vo", "null");
  api->mpv_set_option_string(mpv.get(), "ao", "null");
  api->mpv_set_option_string(mpv.get(), "pause", "yes");
  if (api->mpv_initialize(mpv.get()) < 0) {
    result.problem = "the movie player cannot start";
    return result;
  }
  const std::string url = fileUrl(file.fd());
  const char* command[] = {"loadfile", url.c_str(), nullptr};
  if (api->mpv_command(mpv.get(), command) < 0) {
    result.problem = "the movie player does not take the file";
    return result;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool loaded = false;
  while (std::chrono::steady_clock::now() < deadline) {
    mpv_event* event = api->mpv_wait_event(mpv.get(), 0.05);
    if (event->event_id == MPV_EVENT_NONE) continue;
    if (event->event_id == MPV_EVENT_END_FILE) {
      auto* end = static_cast<mpv_event_end_file*>(event->data);
      result.problem = end && end->error < 0 ? api->mpv_error_string(end->error)
                                             : "the file ends before it plays";
      return result;
    }
    if (event->event_id == MPV_EVENT_FILE_LOADED) loaded = true;
    // The first frame is decoded and shown (paused) once playback has restarted after loading.
    if (event->event_id == MPV_EVENT_PLAYBACK_RESTART && loaded) {
      result.opened = true;
      double duration = 0;
      if (api->mpv_get_property(mpv.get(), "duration", MPV_FORMAT_DOUBLE, &duration) >= 0 &&
          duration > 0)
        result.lengthMs = std::llround(duration * 1000.0);
      char* format = api->mpv_get_property_string(mpv.get(), "video-format");
      result.hasPicture = format != nullptr;
      api->mpv_free(format);
      return result;
    }
  }
  result.problem = loaded ? "no frame was decoded in time" : "the movie player did not open it in time";
  return result;
}

bool MoviePlayer::open(const std::string& utf8Path, std::function<void()> wake) {
  close();
  file_ = openInsideGameFolder(utf8Path);
  if (file_ < 0) return false;
  api_ = acquireMovieLibrary();
  if (!api_) return false;
  const MovieLibrary* api = api_;
  mpv_ = api->mpv_create();
  if (!mpv_) {
    close();
    return false;
  }
  setPlayerOptions(api, mpv_);
  if (api->mpv_initialize(mpv_) < 0) {
    close();
    return false;
  }
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  if (api->mpv_render_context_create(&render_, mpv_, params) < 0) {
    render_ = nullptr;
    close();
    return false;
  }
  wake_ = std::move(wake);
  api->mpv_render_context_set_update_callback(
      render_,
      [](void* self) {
        auto* player = static_cast<MoviePlayer*>(self);
        player->frameDue_.store(true);
        if (player->wake_) player->wake_();
      },
      this);
  api->mpv_set_wakeup_callback(
      mpv_,
      [](void* self) {
        auto* player = static_cast<MoviePlayer*>(self);
        if (player->wake_) player->wake_();
      },
      this);
  // The software renderer wants 64-byte aligned rows.
  pixels_ = static_cast<uint32_t*>(std::aligned_alloc(64, sizeof(uint32_t) * kWidth * kHeight));
  std::memset(pixels_, 0, sizeof(uint32_t) * kWidth * kHeight);
  const std::string url = fileUrl(file_);
  const char* command[] = {"loadfile", url.c_str(), nullptr};
  if (api->mpv_command(mpv_, command) < 0) {
    close();
    return false;
  }
  return true;
}

void MoviePlayer::close() {
  const MovieLibrary* api = api_;
  if (render_) {
    api->mpv_render_context_set_update_callback(render_, nullptr, nullptr);
    api->mpv_render_context_free(render_);  // before the player it renders for
    render_ = nullptr;
  }
  if (mpv_) {
    api->mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
    api->mpv_terminate_destroy(mpv_);  // returns once the threads it joins have ended
    mpv_ = nullptr;
  }
  if (api_) releaseMovieLibrary();
  api_ = nullptr;
  if (file_ >= 0) ::close(file_);  // once nothing of the player reads it any more
  file_ = -1;
  std::free(pixels_);
  pixels_ = nullptr;
  wake_ = nullptr;
  hasFrame_ = false;
  failed_ = false;
  frameDue_.store(false);
}

void MoviePlayer::handleEvents() {
  const MovieLibrary* api = api_;
  while (mpv_) {
    mpv_event* event = api->mpv_wait_event(mpv_, 0);
    if (!event || event->event_id == MPV_EVENT_NONE) break;
    if (event->event_id == MPV_EVENT_END_FILE) {
      auto* end = static_cast<mpv_event_end_file*>(event->data);
      // With keep-open a movie that plays to its end stays loaded; ending here means it failed.
      if (end && end->reason != MPV_END_FILE_REASON_STOP) failed_ = true;
    }
  }
}

bool MoviePlayer::positions(int64_t& position, int64_t& end) {
  if (!mpv_) return false;
  handleEvents();
  const MovieLibrary* api = api_;
  double now = 0, duration = 0;
  int eof = 0;
  bool hasNow = api->mpv_get_property(mpv_, "time-pos", MPV_FORMAT_DOUBLE, &now) >= 0;
  bool hasDuration = api->mpv_get_property(mpv_, "duration", MPV_FORMAT_DOUBLE, &duration) >= 0;
  api->mpv_get_property(mpv_, "eof-reached", MPV_FORMAT_FLAG, &eof);
  end = hasDuration ? std::llround(duration * 1000.0) : 0;
  position = hasNow ? std::llround(now * 1000.0) : 0;
  if (eof || failed_) {
    end = std::max(end, position);
    position = end;
  } else if (position >= end) {
    // Still playing (or not started): the positions only meet at the real end.
    end = position + 1;
  }
  return true;
}

bool MoviePlayer::renderFrame() {
  if (!render_ || !frameDue_.exchange(false)) return false;
  handleEvents();
  const MovieLibrary* api = api_;
  if (!(api->mpv_render_context_update(render_) & MPV_RENDER_UPDATE_FRAME)) return false;
  int size[2] = {kWidth, kHeight};
  size_t stride = sizeof(uint32_t) * kWidth;
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_SW_SIZE, size},
      {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("bgr0")},  // 0x00RRGGBB in memory order
      {MPV_RENDER_PARAM_SW_STRIDE, &stride},
      {MPV_RENDER_PARAM_SW_POINTER, pixels_},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  if (api->mpv_render_context_render(render_, params) < 0) return false;
  hasFrame_ = true;
  return true;
}

}  // namespace tavrin
