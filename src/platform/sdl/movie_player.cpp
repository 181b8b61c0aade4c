// libmpv with keep-open, so the last frame stays until the movie is closed.
#include "platform/sdl/movie_player.h"

#include <mpv/client.h>
#include <mpv/render.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tavrin {

namespace {

// A player that plays the one file it is given: no user configuration, no keys, no scripts.
void setPlayerOptions(mpv_handle* mpv) {
  const char* options[][2] = {
      {"config", "no"},          {"terminal", "no"},     {"msg-level", "all=no"},
      {"vo", "libmpv"},          {"keep-open", "yes"},   {"keep-open-pause", "yes"},
      {"audio-fallback-to-null", "yes"}, {"input-default-bindings", "no"},
      {"input-vo-keyboard", "no"}, {"osc", "no"},         {"load-scripts", "no"},
      {"ytdl", "no"},            {"sub-auto", "no"},     {"hwdec", "no"},
      {"idle", "yes"},           {"audio-display", "no"},
  };
  for (auto& option : options) mpv_set_option_string(mpv, option[0], option[1]);
}

bool isFile(const std::string& utf8Path) {
  struct stat st;
  return ::stat(utf8Path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace

MoviePlayer::~MoviePlayer() { close(); }

MoviePlayer::Probe MoviePlayer::probe(const std::string& utf8Path, int timeoutMs) {
  Probe result;
  if (!isFile(utf8Path)) {
    result.problem = "no such file";
    return result;
  }
  std::unique_ptr<mpv_handle, void (*)(mpv_handle*)> mpv(mpv_create(), &mpv_terminate_destroy);
  if (!mpv) {
    result.problem = "the movie player cannot start";
    return result;
  }
  setPlayerOptions(mpv.get());
  // Decoding as the game does, into nothing.
  mpv_set_option_string(mpv.get(), "vo", "null");
  mpv_set_option_string(mpv.get(), "ao", "null");
  mpv_set_option_string(mpv.get(), "pause", "yes");
  if (mpv_initialize(mpv.get()) < 0) {
    result.problem = "the movie player cannot start";
    return result;
  }
  const char* command[] = {"loadfile", utf8Path.c_str(), nullptr};
  if (mpv_command(mpv.get(), command) < 0) {
    result.problem = "the movie player does not take the file";
    return result;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool loaded = false;
  while (std::chrono::steady_clock::now() < deadline) {
    mpv_event* event = mpv_wait_event(mpv.get(), 0.05);
    if (event->event_id == MPV_EVENT_NONE) continue;
    if (event->event_id == MPV_EVENT_END_FILE) {
      auto* end = static_cast<mpv_event_end_file*>(event->data);
      result.problem = end && end->error < 0 ? mpv_error_string(end->error) : "the file ends before it plays";
      return result;
    }
    if (event->event_id == MPV_EVENT_FILE_LOADED) loaded = true;
    // The first frame is decoded and shown (paused) once playback has restarted after loading.
    if (event->event_id == MPV_EVENT_PLAYBACK_RESTART && loaded) {
      result.opened = true;
      double duration = 0;
      if (mpv_get_property(mpv.get(), "duration", MPV_FORMAT_DOUBLE, &duration) >= 0 && duration > 0)
        result.lengthMs = std::llround(duration * 1000.0);
      char* format = mpv_get_property_string(mpv.get(), "video-format");
      result.hasPicture = format != nullptr;
      mpv_free(format);
      return result;
    }
  }
  result.problem = loaded ? "no frame was decoded in time" : "the movie player did not open it in time";
  return result;
}

bool MoviePlayer::open(const std::string& utf8Path, std::function<void()> wake) {
  close();
  if (!isFile(utf8Path)) return false;
  mpv_ = mpv_create();
  if (!mpv_) return false;
  setPlayerOptions(mpv_);
  if (mpv_initialize(mpv_) < 0) {
    close();
    return false;
  }
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  if (mpv_render_context_create(&render_, mpv_, params) < 0) {
    render_ = nullptr;
    close();
    return false;
  }
  wake_ = std::move(wake);
  mpv_render_context_set_update_callback(
      render_,
      [](void* self) {
        auto* player = static_cast<MoviePlayer*>(self);
        player->frameDue_.store(true);
        if (player->wake_) player->wake_();
      },
      this);
  mpv_set_wakeup_callback(
      mpv_,
      [](void* self) {
        auto* player = static_cast<MoviePlayer*>(self);
        if (player->wake_) player->wake_();
      },
      this);
  // The software renderer wants 64-byte aligned rows.
  pixels_ = static_cast<uint32_t*>(std::aligned_alloc(64, sizeof(uint32_t) * kWidth * kHeight));
  std::memset(pixels_, 0, sizeof(uint32_t) * kWidth * kHeight);
  const char* command[] = {"loadfile", utf8Path.c_str(), nullptr};
  if (mpv_command(mpv_, command) < 0) {
    close();
    return false;
  }
  return true;
}

void MoviePlayer::close() {
  if (render_) {
    mpv_render_context_set_update_callback(render_, nullptr, nullptr);
    mpv_render_context_free(render_);  // before the player it renders for
    render_ = nullptr;
  }
  if (mpv_) {
    mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
    mpv_terminate_destroy(mpv_);
    mpv_ = nullptr;
  }
  std::free(pixels_);
  pixels_ = nullptr;
  wake_ = nullptr;
  hasFrame_ = false;
  failed_ = false;
  frameDue_.store(false);
}

void MoviePlayer::handleEvents() {
  while (mpv_) {
    mpv_event* event = mpv_wait_event(mpv_, 0);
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
  double now = 0, duration = 0;
  int eof = 0;
  bool hasNow = mpv_get_property(mpv_, "time-pos", MPV_FORMAT_DOUBLE, &now) >= 0;
  bool hasDuration = mpv_get_property(mpv_, "duration", MPV_FORMAT_DOUBLE, &duration) >= 0;
  mpv_get_property(mpv_, "eof-reached", MPV_FORMAT_FLAG, &eof);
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
  if (!(mpv_render_context_update(render_) & MPV_RENDER_UPDATE_FRAME)) return false;
  int size[2] = {kWidth, kHeight};
  size_t stride = sizeof(uint32_t) * kWidth;
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_SW_SIZE, size},
      {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("bgr0")},  // 0x00RRGGBB in memory order
      {MPV_RENDER_PARAM_SW_STRIDE, &stride},
      {MPV_RENDER_PARAM_SW_POINTER, pixels_},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  if (mpv_render_context_render(render_, params) < 0) return false;
  hasFrame_ = true;
  return true;
}

}  // namespace tavrin
