// Making a game's Debian package and its portable archive: the game's files picked from its
// folder, the files a desktop wants (launcher, desktop entry, icons, metainfo, manual page), and
// for the archive the runtime with the libraries, font and soundfont it uses and their licences.
// The packing itself is Debian's tools': dpkg-deb, tar, ldd, dpkg-query and patchelf.
#include "game_distribution.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "new_game.h"
#include "platform/file_replace.h"
#include "platform/png_writer.h"
#include "platform/sdl/movie_player.h"
#include "sound/synth_library.h"

extern char** environ;

namespace tavrin {

extern const char* const kRuntimeLicense;

namespace {

namespace fs = std::filesystem;

// ----- the game's files ---------------------------------------------------------------------

std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// What editors, file managers and merge tools leave beside the files they touch.
bool leftover(const std::string& name) {
  const std::string n = lowered(name);
  if (n.front() == '.' || n.back() == '~' || (n.size() > 1 && n.front() == '#' && n.back() == '#'))
    return true;
  for (const char* end : {".bak", ".swp", ".swo", ".tmp", ".orig", ".rej"})
    if (n.ends_with(end)) return true;
  return n == "thumbs.db" || n == "desktop.ini";
}

bool validUtf8Name(const std::string& name) {
  for (size_t i = 0; i < name.size();) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > name.size() || c < 0x20 || c == 0x7F) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(name[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// ----- running Debian's tools ---------------------------------------------------------------

struct ToolRun {
  int status = -1;  // the exit code; -1 when it could not be started or a signal ended it
  std::string out;
  std::string err;
};

// Runs the program (looked up on PATH) without a shell, in the C locale so that its output
// reads the same everywhere, and collects what it prints.
ToolRun runTool(const std::vector<std::string>& argv, const std::string& directory = "") {
  ToolRun run;
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return run;
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return run;
  }
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e)
    if (!std::string_view(*e).starts_with("LC_ALL=") && !std::string_view(*e).starts_with("LANGUAGE="))
      environment.emplace_back(*e);
  environment.emplace_back("LC_ALL=C");
  std::vector<char*> args, env;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : environment) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t pid = -1;
  int spawned = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  if (spawned != 0) {
    ::close(out[0]);
    ::close(err[0]);
    run.err = argv[0] + ": " + std::strerror(spawned);
    return run;
  }
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&run.out, &run.err};
  int open = 2;
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[65536];
      ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        into[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (pollfd& f : fds)
    if (f.fd >= 0) ::close(f.fd);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The tool's complaint in one line for the report.
std::string failure(const std::string& what, const ToolRun& run) {
  std::string said = run.err.empty() ? run.out : run.err;
  while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) said.pop_back();
  return "error: " + what + " failed" + (said.empty() ? "" : ": " + said);
}

// ----- writing the files ----------------------------------------------------------------------

// Every file of a distribution is put in place by the project's writer, then given its mode.
bool writeInto(const fs::path& path, const std::string& bytes, mode_t mode,
               std::vector<std::string>& report) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  int error = 0;
  if (!ec && writeFileReplacing(path.string(), reinterpret_cast<const uint8_t*>(bytes.data()),
                                bytes.size(), &error) &&
      ::chmod(path.c_str(), mode) == 0)
    return true;
  report.push_back(path.string() + ": error: cannot write it (" +
                   (ec ? ec.message() : std::strerror(error ? error : errno)) + ")");
  return false;
}

bool readWhole(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// A copy of the file's contents (a link is followed), read-only for all but its owner.
bool copyInto(const fs::path& from, const fs::path& to, mode_t mode, std::vector<std::string>& report) {
  std::string bytes;
  if (!readWhole(from, bytes)) {
    report.push_back(from.string() + ": error: cannot be read");
    return false;
  }
  return writeInto(to, bytes, mode, report);
}

// gzip at the best compression, with no name or time in its header: what Debian wants of a
// manual page or a changelog.
std::string gzipped(const std::string& text) {
  z_stream z{};
  std::string out;
  if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return out;
  out.resize(deflateBound(&z, text.size()) + 32);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::string xmlEscaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Text that roff prints as it is: no escape or request of its own, and every character past
// ASCII named by its code point, so that the page reads the same whatever the input encoding.
std::string roffEscaped(const std::string& s) {
  std::string out = "\\&";
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    if (n == 1) {
      out += c == '\\' ? std::string("\\e") : c == '-' ? std::string("\\-") : std::string(1, s[i]);
    } else {
      uint32_t point = c & (0xFF >> (n + 1));
      for (size_t k = 1; k < n && i + k < s.size(); ++k)
        point = point << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
      char name[16];
      std::snprintf(name, sizeof name, "\\[u%04X]", static_cast<unsigned>(point));
      out += name;
    }
    i += n;
  }
  return out;
}

// A desktop entry's value: backslashes doubled.
std::string desktopEscaped(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return out;
}

std::string today(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char text[64];
  std::strftime(text, sizeof text, format, &utc);
  return text;
}

// The AppStream id: the maker's mail domain reversed, then the game's id, each part the letters,
// digits and underscores AppStream wants ("works@mail.example.org", "my-game" →
// "org.example.mail.my_game").
std::string componentId(const GameMetadata& metadata) {
  std::string address = metadata.maker.substr(metadata.maker.rfind('@') + 1);
  address.pop_back();  // '>'
  std::vector<std::string> parts;
  std::stringstream domain(address);
  for (std::string label; std::getline(domain, label, '.');)
    if (!label.empty()) parts.insert(parts.begin(), label);
  parts.push_back(metadata.id);
  std::string id;
  for (std::string part : parts) {
    for (char& c : part) {
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) c = '_';
    }
    if (part[0] >= '0' && part[0] <= '9') part = "_" + part;
    id += (id.empty() ? "" : ".") + part;
  }
  return id;
}

// ----- the icon -------------------------------------------------------------------------------

// The title picture's middle square, averaged down to size×size pixels (0xRRGGBB, top row
// first); empty when the picture is not the uncompressed 24-bit BMP the check let through.
std::vector<uint32_t> iconFromTitle(const std::string& bmp, int size) {
  auto b = [&](size_t at) { return static_cast<uint8_t>(bmp[at]); };
  auto le32 = [&](size_t at) {
    return static_cast<uint32_t>(b(at) | b(at + 1) << 8 | b(at + 2) << 16) |
           static_cast<uint32_t>(b(at + 3)) << 24;
  };
  if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M' || (b(28) | b(29) << 8) != 24) return {};
  const uint32_t data = le32(10), width = le32(18), height = le32(22);
  if (width == 0 || height == 0 || width > 16384 || height > 16384) return {};
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  if (data > bmp.size() || (bmp.size() - data) / stride < height) return {};
  const uint32_t side = std::min(width, height);
  const uint32_t left = (width - side) / 2, top = (height - side) / 2;
  const uint32_t n = static_cast<uint32_t>(size);
  std::vector<uint32_t> icon(static_cast<size_t>(n) * n);
  for (uint32_t y = 0; y < n; ++y) {
    const uint32_t y0 = top + side * y / n, y1 = std::max(y0 + 1, top + side * (y + 1) / n);
    for (uint32_t x = 0; x < n; ++x) {
      const uint32_t x0 = left + side * x / n, x1 = std::max(x0 + 1, left + side * (x + 1) / n);
      uint64_t sum[3] = {0, 0, 0};
      for (uint32_t sy = y0; sy < y1; ++sy) {
        const size_t row = data + static_cast<size_t>(height - 1 - sy) * stride;
        for (uint32_t sx = x0; sx < x1; ++sx)
          for (size_t c = 0; c < 3; ++c) sum[c] += b(row + size_t{sx} * 3 + c);
      }
      const uint64_t count = static_cast<uint64_t>(y1 - y0) * (x1 - x0);
      icon[static_cast<size_t>(y) * n + x] = static_cast<uint32_t>(
          0xFF000000u | (sum[2] + count / 2) / count << 16 | (sum[1] + count / 2) / count << 8 |
          (sum[0] + count / 2) / count);
    }
  }
  return icon;
}

constexpr int kIconSizes[] = {48, 64, 128, 256};

bool writeIcons(const std::string& folder, const fs::path& hicolor, const std::string& name,
                std::vector<std::string>& report) {
  std::string title;
  if (!readWhole(fs::path(folder) / "Dat/Img/Title.bmp", title)) {
    report.push_back("Dat/Img/Title.bmp: error: cannot be read for the icon");
    return false;
  }
  for (int size : kIconSizes) {
    std::vector<uint32_t> icon = iconFromTitle(title, size);
    if (icon.empty()) {
      report.push_back("Dat/Img/Title.bmp: error: not a picture the icon can be made from");
      return false;
    }
    const std::string dimension = std::to_string(size);
    fs::path file = hicolor / (dimension + "x" + dimension) / "apps" / (name + ".png");
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    int error = 0;
    if (ec || !writePng(file.string(), icon.data(), size, size, false, &error) ||
        ::chmod(file.c_str(), 0644) != 0) {
      report.push_back(file.string() + ": error: cannot write the icon (" +
                       (ec ? ec.message() : std::strerror(error ? error : errno)) + ")");
      return false;
    }
  }
  return true;
}

// ----- what both distributions hold ---------------------------------------------------------

std::string desktopEntry(const GameMetadata& metadata, const std::string& exec) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" + desktopEscaped(metadata.title) + "\n"
         "GenericName=Visual Novel\n"
         "Comment=A visual novel by " + desktopEscaped(metadata.makerName()) + "\n"
         "Exec=" + exec + "\n"
         "Icon=" + metadata.id + "\n"
         "Terminal=false\n"
         "Categories=Game;AdventureGame;\n"
         "Keywords=visual novel;story;\n";
}

std::string metainfo(const GameMetadata& metadata) {
  const std::string cid = componentId(metadata);
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!-- What software centres show of the game. -->\n"
      "<component type=\"desktop-application\">\n"
      "  <id>" + cid + "</id>\n"
      "  <metadata_license>CC0-1.0</metadata_license>\n"
      "  <name>" + xmlEscaped(metadata.title) + "</name>\n"
      "  <summary>A visual novel by " + xmlEscaped(metadata.makerName()) + "</summary>\n"
      "  <description>\n"
      "    <p>\n"
      "      A visual novel: " + xmlEscaped(metadata.title) + ", a story told in messages over\n"
      "      pictures, with music and choices that branch it, played in a 640×480 window or full\n"
      "      screen by the Tavrin runtime.\n"
      "    </p>\n"
      "    <p>Licence: " + xmlEscaped(metadata.license) + ".</p>\n"
      "  </description>\n"
      "  <launchable type=\"desktop-id\">" + cid + ".desktop</launchable>\n"
      "  <developer_name>" + xmlEscaped(metadata.makerName()) + "</developer_name>\n";
  if (!metadata.homepage.empty())
    xml += "  <url type=\"homepage\">" + xmlEscaped(metadata.homepage) + "</url>\n";
  xml += "  <categories>\n    <category>Game</category>\n    <category>AdventureGame</category>\n"
         "  </categories>\n"
         "  <provides>\n    <binary>" + metadata.id + "</binary>\n  </provides>\n"
         "  <content_rating type=\"oars-1.1\"/>\n"
         "  <releases>\n    <release version=\"" + metadata.version + "\" date=\"" +
         today("%Y-%m-%d") + "\"/>\n  </releases>\n"
         "</component>\n";
  return xml;
}

std::string manualPage(const GameMetadata& metadata, const std::string& gameFolder) {
  const std::string id = roffEscaped(metadata.id);
  std::string page = ".TH \"" + metadata.id + "\" 6 \"" + today("%Y-%m-%d") + "\" \"" +
                     metadata.id + " " + metadata.version + "\" \"Games\"\n";
  page += ".SH NAME\n" + id + " \\- play the visual novel\n";
  page += ".SH SYNOPSIS\n.B " + id + "\n[\\fIOPTIONS\\fR]\n";
  page += ".SH DESCRIPTION\n" + roffEscaped(metadata.title) + "\n.br\nby " +
          roffEscaped(metadata.makerName()) + ".\n.PP\n";
  page += "The game is played by the Tavrin runtime from\n.IR " + roffEscaped(gameFolder) +
          " ,\nwhich stays as it was installed: the saves go to the player's data folder,\n"
          ".IR \\(ti/.local/share/tavrin/ .\n"
          "The options are the runtime's; see\n.BR tavrin (6).\n";
  page += ".SH LICENCE\n" + roffEscaped(metadata.license) + "\n";
  return page;
}

// ----- the Debian package ---------------------------------------------------------------------

std::string controlFile(const GameMetadata& metadata, uintmax_t installedKiB) {
  std::string control = "Package: " + metadata.id + "\n"
                        "Version: " + metadata.version + "\n"
                        "Architecture: all\n"
                        "Maintainer: " + metadata.maker + "\n"
                        "Installed-Size: " + std::to_string(installedKiB) + "\n"
                        "Depends: tavrin (>= " TAVRIN_VERSION ")\n"
                        "Section: games\n"
                        "Priority: optional\n";
  if (!metadata.homepage.empty()) control += "Homepage: " + metadata.homepage + "\n";
  control += "Description: visual novel by " + metadata.makerName() + "\n"
             " " + metadata.title + " is a visual novel: a story told in messages over\n"
             " pictures, with music and choices that branch it, played by the Tavrin\n"
             " runtime in a 640x480 window or full screen.\n";
  return control;
}

std::string copyrightFile(const GameMetadata& metadata) {
  std::string text = metadata.title + " (" + metadata.id + ")\n\nCopyright " + today("%Y") + " " +
                     metadata.makerName() + "\nLicence: " + metadata.license + "\n";
  if (!metadata.homepage.empty()) text += "Home page: " + metadata.homepage + "\n";
  text += "\nThe game is played by the runtime of the package tavrin, which has its own\n"
          "copyright file (/usr/share/doc/tavrin/copyright).\n";
  return text;
}

std::string changelogFile(const GameMetadata& metadata) {
  return metadata.id + " (" + metadata.version + ") unstable; urgency=medium\n\n"
         "  * This version of the game.\n\n"
         " -- " + metadata.maker + "  " + today("%a, %d %b %Y %H:%M:%S +0000") + "\n";
}

// A folder of our own in the output folder, for the files being put together; it goes at the end.
class Staging {
 public:
  Staging(const fs::path& out, const std::string& name) {
    std::string pattern = (out / ("." + name + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~Staging() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  Staging(const Staging&) = delete;
  Staging& operator=(const Staging&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The game's files into `to`, files readable by all and folders open to all.
bool copyGame(const std::string& folder, const ShippedFiles& shipped, const fs::path& to,
              std::vector<std::string>& report) {
  for (const std::string& file : shipped.files)
    if (!copyInto(fs::path(folder) / file, to / file, 0644, report)) return false;
  return true;
}

// Every folder of the tree open to all, as a package wants them (they were made as the umask
// has it).
void openFolders(const fs::path& root) {
  ::chmod(root.c_str(), 0755);
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0755);
}

// Moves what a tool wrote under a name of our own onto its final name.
bool putInPlace(const fs::path& made, const fs::path& final, std::vector<std::string>& report) {
  if (::rename(made.c_str(), final.c_str()) == 0) return true;
  report.push_back(final.string() + ": error: cannot put it in place (" + std::strerror(errno) + ")");
  std::error_code ec;
  fs::remove(made, ec);
  return false;
}

std::string makeDeb(const DistributionRequest& request, const GameMetadata& metadata,
                    const ShippedFiles& shipped, const fs::path& out, std::vector<std::string>& notes,
                    std::vector<std::string>& report) {
  Staging staging(out, metadata.id + "-deb");
  if (staging.path().empty()) {
    report.push_back(out.string() + ": error: cannot make a folder there (" + std::strerror(errno) + ")");
    return "";
  }
  const fs::path root = staging.path() / "root";
  const std::string gameFolder = "/usr/share/games/" + metadata.id;
  const std::string cid = componentId(metadata);
  bool ok = copyGame(request.folder, shipped, root / ("usr/share/games/" + metadata.id), report);
  const std::string launcher =
      "#!/bin/sh\n"
      "# Starts the game installed in " + gameFolder + " with the runtime of the package\n"
      "# tavrin; options go to the runtime (tavrin --help). The saves go to the player's data folder.\n"
      "exec /usr/games/tavrin \"$@\" " + gameFolder + "\n";
  const std::string doc = "usr/share/doc/" + metadata.id;
  ok = ok && writeInto(root / "usr/games" / metadata.id, launcher, 0755, report) &&
       writeInto(root / "usr/share/applications" / (cid + ".desktop"),
                 desktopEntry(metadata, metadata.id), 0644, report) &&
       writeInto(root / "usr/share/metainfo" / (cid + ".metainfo.xml"), metainfo(metadata), 0644,
                 report) &&
       writeIcons(request.folder, root / "usr/share/icons/hicolor", metadata.id, report) &&
       writeInto(root / "usr/share/man/man6" / (metadata.id + ".6.gz"),
                 gzipped(manualPage(metadata, gameFolder)), 0644, report) &&
       writeInto(root / doc / "copyright", copyrightFile(metadata), 0644, report) &&
       writeInto(root / doc / "changelog.gz", gzipped(changelogFile(metadata)), 0644, report);
  const bool page = std::any_of(shipped.files.begin(), shipped.files.end(), [](const std::string& f) {
    return f.starts_with("homepage/");
  });
  if (ok && page)
    ok = writeInto(root / "usr/share/lintian/overrides" / metadata.id,
                   "# The home page is the game's own, opened from its title: not documentation.\n" +
                       metadata.id + ": package-contains-documentation-outside-usr-share-doc [" +
                       gameFolder.substr(1) + "/homepage/*]\n",
                   0644, report);
  if (!ok) return "";

  // The checksums of every file, as dpkg keeps them.
  std::vector<std::string> files;
  uintmax_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    files.push_back(fs::relative(entry.path(), root).string());
    total += (entry.file_size() + 1023) / 1024;
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> md5 = {"md5sum", "--"};
  md5.insert(md5.end(), files.begin(), files.end());
  ToolRun sums = runTool(md5, root.string());
  if (sums.status != 0) {
    report.push_back(failure("md5sum", sums));
    return "";
  }
  if (!writeInto(root / "DEBIAN/md5sums", sums.out, 0644, report) ||
      !writeInto(root / "DEBIAN/control", controlFile(metadata, total), 0644, report))
    return "";
  openFolders(root);

  const fs::path made = staging.path() / "made.deb", final = out / debFileName(metadata);
  ToolRun pack = runTool({"dpkg-deb", "--root-owner-group", "-Zxz", "--build", root.string(),
                          made.string()});
  if (pack.status != 0) {
    report.push_back(failure("dpkg-deb", pack));
    return "";
  }
  if (!putInPlace(made, final, report)) return "";
  notes.push_back("the package installs the game into " + gameFolder + " and its launcher as /usr/games/" +
                  metadata.id + "; it needs the package tavrin");
  return final.string();
}

// ----- the portable archive -----------------------------------------------------------------

// "soname => path" of every library the files need, as the loader finds them here; the names
// it cannot find go to `missing`.
std::map<std::string, std::string> neededLibraries(const std::vector<std::string>& files,
                                                   std::set<std::string>& missing, std::string& problem) {
  std::map<std::string, std::string> found;
  std::vector<std::string> argv = {"ldd"};
  argv.insert(argv.end(), files.begin(), files.end());
  ToolRun run = runTool(argv);
  if (run.status != 0 && run.out.empty()) {
    problem = failure("ldd", run);
    return found;
  }
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    size_t arrow = line.find(" => ");
    if (arrow == std::string::npos) continue;
    size_t start = line.find_first_not_of(" \t");
    std::string name = line.substr(start, arrow - start);
    std::string path = line.substr(arrow + 4);
    path = path.substr(0, path.find(" ("));
    if (path == "not found") missing.insert(name);
    else if (!path.empty() && path[0] == '/') found.emplace(name, path);
  }
  return found;
}

// Where the loader finds each soname asked for (ldconfig's cache, the machine's own architecture).
std::map<std::string, std::string> locateLibraries(const std::set<std::string>& names) {
  std::map<std::string, std::string> found;
  ToolRun run = runTool({"/sbin/ldconfig", "-p"});
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    size_t start = line.find_first_not_of(" \t"), paren = line.find(" (");
    size_t arrow = line.find(" => ");
    if (start == std::string::npos || paren == std::string::npos || arrow == std::string::npos) continue;
    std::string name = line.substr(start, paren - start);
    if (!names.count(name) || line.find("x86-64", paren) == std::string::npos) continue;
    found.emplace(name, line.substr(arrow + 4));
  }
  return found;
}

// The Debian package of each file, by dpkg's list of what it installed; a file no package
// installed is left out. The merged /usr is looked at both ways.
std::map<std::string, std::string> owningPackages(const std::vector<std::string>& paths) {
  std::map<std::string, std::string> asked;  // a spelling of the path → the path
  for (const std::string& path : paths) {
    std::error_code ec;
    std::vector<std::string> spellings = {path, fs::canonical(path, ec).string()};
    for (size_t i = 0, n = spellings.size(); i < n; ++i) {
      const std::string& s = spellings[i];
      if (s.starts_with("/usr/lib/")) spellings.push_back(s.substr(4));
      else if (s.starts_with("/lib/") || s.starts_with("/lib64/")) spellings.push_back("/usr" + s);
    }
    for (const std::string& s : spellings)
      if (!s.empty()) asked.emplace(s, path);
  }
  std::vector<std::string> argv = {"dpkg-query", "-S", "--"};
  for (const auto& [spelling, path] : asked) argv.push_back(spelling);
  ToolRun run = runTool(argv);
  std::map<std::string, std::string> owner;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("diversion ")) continue;
    size_t colon = line.find(": /");
    if (colon == std::string::npos) continue;
    auto it = asked.find(line.substr(colon + 2));
    if (it == asked.end() || owner.count(it->second)) continue;
    std::string package = line.substr(0, std::min(line.find(", "), colon));
    owner[it->second] = package.substr(0, package.find(':'));
  }
  return owner;
}

// Where the runtime is when none is named: installed beside this tool (a package puts it in
// games/ beside bin/, an install in the same folder), or in the build tree above tools/.
std::string runtimeBeside(const std::string& toolPath) {
  std::error_code ec;
  fs::path self = fs::canonical("/proc/self/exe", ec);
  if (ec) self = fs::absolute(toolPath, ec);
  const fs::path folder = self.parent_path();
  for (const fs::path& candidate : {folder / "../games/tavrin", folder / "tavrin", folder / "../tavrin"})
    if (fs::is_regular_file(candidate, ec)) return fs::canonical(candidate, ec).string();
  return "";
}

std::string launcherScript(const GameMetadata& metadata, const std::string& font,
                           const std::string& soundfont) {
  return "#!/bin/sh\n"
         "# Starts the game beside this file with the runtime, font and soundfont that came with\n"
         "# it, from wherever the folder is. Options go to the runtime (--help lists them); the\n"
         "# saves go to the player's data folder.\n"
         "here=$(dirname -- \"$(readlink -f -- \"$0\")\")\n"
         "TAVRIN_FONT_FILE=\"$here/runtime/fonts/" + font + "\"\n"
         "TAVRIN_SOUNDFONT=\"$here/runtime/sounds/" + soundfont + "\"\n"
         "export TAVRIN_FONT_FILE TAVRIN_SOUNDFONT\n"
         "exec \"$here/runtime/tavrin\" \"$@\" \"$here/game/" + metadata.id + "\"\n";
}

std::string archiveReadme(const GameMetadata& metadata) {
  std::string text = metadata.title + " " + metadata.version + ", by " + metadata.makerName() + "\n";
  if (!metadata.homepage.empty()) text += metadata.homepage + "\n";
  text += "Licence: " + metadata.license + "\n\n"
          "To play, start ./" + metadata.id + " in this folder (or open it from a file manager).\n"
          "Nothing needs installing, and the folder can be anywhere. The saves go to\n"
          "~/.local/share/tavrin/.\n\n"
          "The game's files are in game/" + metadata.id + "/. runtime/ holds the program that plays\n"
          "it, the libraries it needs beyond a desktop's own, its font and its soundfont; their\n"
          "licences are in licenses/, one folder for each.\n";
  return text;
}

std::string makeTar(const DistributionRequest& request, const GameMetadata& metadata,
                    const ShippedFiles& shipped, const fs::path& out, std::vector<std::string>& notes,
                    std::vector<std::string>& report) {
  std::error_code ec;
  const std::string runtime = request.runtime.empty() ? runtimeBeside(request.toolPath)
                                                      : fs::absolute(request.runtime, ec).string();
  if (runtime.empty() || !fs::is_regular_file(runtime, ec)) {
    report.push_back("error: no runtime to bring" +
                     (runtime.empty() ? std::string(" beside this tool") : " at " + runtime) +
                     "; name one with --runtime");
    return "";
  }
  for (const std::string& file : {std::string(TAVRIN_FONT_FILE), std::string(TAVRIN_SOUNDFONT)})
    if (!fs::is_regular_file(file, ec)) {
      report.push_back(file + ": error: missing; the archive brings the font and the soundfont "
                              "the runtime uses (the packages fonts-ipafont-gothic and "
                              "timgm6mb-soundfont)");
      return "";
    }
  if (runTool({"patchelf", "--version"}).status != 0) {
    report.push_back("error: patchelf is needed to make the runtime find the libraries beside it "
                     "(apt-get install patchelf)");
    return "";
  }

  // The libraries: what the runtime links and what it opens at the first movie or MIDI piece,
  // with all they need, but for what the system keeps (and what that needs itself).
  std::set<std::string> opened = {kMoviePlayerLibrary, kSynthLibrary};
  std::set<std::string> system(systemLibraries().begin(), systemLibraries().end());
  std::map<std::string, std::string> openedAt = locateLibraries(opened), systemAt = locateLibraries(system);
  for (const std::string& name : opened)
    if (!openedAt.count(name)) {
      report.push_back("error: " + name + " is not installed; the runtime opens it for " +
                       (name == kMoviePlayerLibrary ? "movies" : "MIDI music") +
                       " and the archive brings it (the package " +
                       (name == kMoviePlayerLibrary ? "libmpv2" : "libfluidsynth3") + ")");
      return "";
    }
  std::set<std::string> missing;
  std::string problem;
  std::vector<std::string> roots = {runtime};
  for (const auto& [name, path] : openedAt) roots.push_back(path);
  std::map<std::string, std::string> libraries = neededLibraries(roots, missing, problem);
  for (const auto& entry : openedAt) libraries.insert(entry);
  std::vector<std::string> systemFiles;
  for (const auto& [name, path] : systemAt) systemFiles.push_back(path);
  std::set<std::string> ignored;
  if (!systemFiles.empty())
    for (const auto& entry : neededLibraries(systemFiles, ignored, problem)) system.insert(entry.first);
  if (!problem.empty()) {
    report.push_back(problem);
    return "";
  }
  for (const std::string& name : missing)
    if (!system.count(name)) {
      report.push_back("error: " + name + " is not installed here; the runtime needs it");
      return "";
    }
  for (auto it = libraries.begin(); it != libraries.end();)
    it = system.count(it->first) ? libraries.erase(it) : std::next(it);

  // Whose they are, for their licences.
  std::vector<std::string> owned = {TAVRIN_FONT_FILE, TAVRIN_SOUNDFONT};
  for (const auto& [name, path] : libraries) owned.push_back(path);
  std::map<std::string, std::string> owner = owningPackages(owned);
  for (const std::string& path : owned)
    if (!owner.count(path)) {
      report.push_back(path + ": error: installed by no Debian package, so its licence is not "
                              "known; the archive carries the licence of everything it brings");
      return "";
    }

  Staging staging(out, metadata.id + "-tar");
  if (staging.path().empty()) {
    report.push_back(out.string() + ": error: cannot make a folder there (" + std::strerror(errno) + ")");
    return "";
  }
  const std::string top = metadata.id + "-" + metadata.version;
  const fs::path root = staging.path() / top, bin = root / "runtime";
  const std::string font = fs::path(TAVRIN_FONT_FILE).filename().string();
  const std::string soundfont = fs::path(TAVRIN_SOUNDFONT).filename().string();
  bool ok = copyGame(request.folder, shipped, root / "game" / metadata.id, report) &&
            copyInto(runtime, bin / "tavrin", 0755, report) &&
            copyInto(TAVRIN_FONT_FILE, bin / "fonts" / font, 0644, report) &&
            copyInto(TAVRIN_SOUNDFONT, bin / "sounds" / soundfont, 0644, report) &&
            writeInto(root / metadata.id, launcherScript(metadata, font, soundfont), 0755, report) &&
            writeInto(root / "README.txt", archiveReadme(metadata), 0644, report) &&
            writeInto(root / "licenses/tavrin/LICENSE", kRuntimeLicense, 0644, report);
  for (auto it = libraries.begin(); ok && it != libraries.end(); ++it)
    ok = copyInto(it->second, bin / "lib" / it->first, 0644, report);
  std::set<std::string> packages;
  for (const auto& [path, package] : owner) packages.insert(package);
  for (auto it = packages.begin(); ok && it != packages.end(); ++it)
    ok = copyInto("/usr/share/doc/" + *it + "/copyright", root / "licenses" / *it / "copyright",
                  0644, report);
  // The runtime's catalogues, found where the runtime finds them.
  const fs::path from = fs::path(runtime).parent_path();
  for (const fs::path& locale : {from / "locale", from / "../share/locale"}) {
    for (const auto& language : fs::directory_iterator(locale, ec)) {
      const fs::path mo = language.path() / "LC_MESSAGES/tavrin.mo";
      if (ok && fs::is_regular_file(mo, ec) &&
          !fs::exists(bin / "locale" / language.path().filename() / "LC_MESSAGES/tavrin.mo", ec))
        ok = copyInto(mo, bin / "locale" / language.path().filename() / "LC_MESSAGES/tavrin.mo",
                      0644, report);
    }
  }
  if (!ok) return "";

  // The runtime looks for its libraries beside it first; its search path also serves the
  // libraries it loads, which have none of their own, but for those that had one.
  ToolRun patched = runTool({"patchelf", "--force-rpath", "--set-rpath", "$ORIGIN/lib",
                             (bin / "tavrin").string()});
  if (patched.status != 0) {
    report.push_back(failure("patchelf on the runtime", patched));
    return "";
  }
  for (const auto& [name, path] : libraries) {
    const std::string copy = (bin / "lib" / name).string();
    ToolRun search = runTool({"patchelf", "--print-rpath", copy});
    if (search.status == 0 && search.out.find_first_not_of("\n") == std::string::npos) continue;
    ToolRun set = runTool({"patchelf", "--set-rpath", "$ORIGIN", copy});
    if (set.status != 0) {
      report.push_back(failure("patchelf on " + name, set));
      return "";
    }
  }
  openFolders(root);

  const fs::path made = staging.path() / "made.tar.gz", final = out / tarFileName(metadata);
  ToolRun pack = runTool({"tar", "--sort=name", "--owner=0", "--group=0", "--numeric-owner",
                          "-czf", made.string(), "-C", staging.path().string(), "--", top});
  if (pack.status != 0) {
    report.push_back(failure("tar", pack));
    return "";
  }
  if (!putInPlace(made, final, report)) return "";
  notes.push_back("the archive brings the runtime (" + runtime + "), " +
                  std::to_string(libraries.size()) + " libraries, the font and the soundfont, with " +
                  std::to_string(packages.size() + 1) + " licences");
  return final.string();
}

}  // namespace

ShippedFiles filesToShip(const std::string& folder) {
  ShippedFiles shipped;
  int tables = 0;
  std::vector<std::string> leftovers;
  std::error_code ec;
  const fs::path root(folder);
  auto it = fs::recursive_directory_iterator(root, ec);
  if (ec) {
    shipped.problems.push_back(folder + ": error: cannot be read (" + ec.message() + ")");
    return shipped;
  }
  for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) {
      shipped.problems.push_back(folder + ": error: cannot be read through (" + ec.message() + ")");
      break;
    }
    const fs::path& path = it->path();
    const std::string name = path.filename().string();
    const std::string relative = path.lexically_relative(root).generic_string();
    const bool top = it.depth() == 0;
    const bool folderEntry = it->is_directory(ec) && !it->is_symlink(ec);
    auto skip = [&] {
      if (folderEntry) it.disable_recursion_pending();
    };
    if (top && folderEntry && (lowered(name) == "src" || lowered(name) == "sav")) {
      shipped.leftOut.push_back(name + "/ (" + (lowered(name) == "src" ? "the sources" : "the maker's saves") + ")");
      skip();
      continue;
    }
    if (top && (name == kGameMetadataFile || name == kStarterLicenseFile)) {
      shipped.leftOut.push_back(name);
      continue;
    }
    if (leftover(name)) {
      leftovers.push_back(relative + (folderEntry ? "/" : ""));
      skip();
      continue;
    }
    if (!validUtf8Name(name)) {
      shipped.problems.push_back(relative + ": error: its name is not UTF-8 or holds a control "
                                            "character; the game finds files by UTF-8 names");
      skip();
      continue;
    }
    if (folderEntry) continue;
    if (it->is_symlink(ec)) {
      fs::file_status target = fs::status(path, ec);
      if (fs::is_directory(target)) {
        shipped.problems.push_back(relative + ": error: a link to a folder; put the folder itself here");
        continue;
      }
      if (!fs::is_regular_file(target)) {
        shipped.problems.push_back(relative + ": error: a link to nothing");
        continue;
      }
    } else if (!it->is_regular_file(ec)) {
      shipped.problems.push_back(relative + ": error: neither a file nor a folder");
      continue;
    }
    if (name.ends_with(".lines")) {
      ++tables;
      continue;
    }
    shipped.files.push_back(relative);
  }
  if (tables) shipped.leftOut.push_back(std::to_string(tables) + " line table" + (tables > 1 ? "s" : ""));
  if (!leftovers.empty()) {
    std::sort(leftovers.begin(), leftovers.end());
    std::string list;
    for (const std::string& l : leftovers) list += (list.empty() ? "" : ", ") + l;
    shipped.leftOut.push_back("what editors left: " + list);
  }
  std::sort(shipped.files.begin(), shipped.files.end());
  return shipped;
}

std::string debFileName(const GameMetadata& metadata) {
  return metadata.id + "_" + metadata.version + "_all.deb";
}

std::string tarFileName(const GameMetadata& metadata) {
  return metadata.id + "-" + metadata.version + "-linux-x86_64.tar.gz";
}

const std::vector<std::string>& systemLibraries() {
  static const std::vector<std::string> names = {
      // the C library and the C++ runtime
      "linux-vdso.so.1", "ld-linux-x86-64.so.2", "libc.so.6", "libm.so.6", "libdl.so.2",
      "libpthread.so.0", "librt.so.1", "libresolv.so.2", "libutil.so.1", "libanl.so.1",
      "libmvec.so.1", "libcrypt.so.1", "libstdc++.so.6", "libgcc_s.so.1",
      // X and the extensions SDL opens
      "libX11.so.6", "libX11-xcb.so.1", "libxcb.so.1", "libXau.so.6", "libXdmcp.so.6",
      "libXext.so.6", "libXrender.so.1", "libXfixes.so.3", "libXi.so.6", "libXrandr.so.2",
      "libXcursor.so.1", "libXinerama.so.1", "libXss.so.1", "libXxf86vm.so.1",
      // GL
      "libGL.so.1", "libGLX.so.0", "libGLdispatch.so.0", "libEGL.so.1", "libgbm.so.1",
      "libdrm.so.2",
      // sound
      "libasound.so.2", "libpulse.so.0", "libpulse-simple.so.0"};
  return names;
}

std::string makeDistribution(const DistributionRequest& request, const GameMetadata& metadata,
                             std::vector<std::string>& notes, std::vector<std::string>& report) {
  std::error_code ec;
  const fs::path folder = fs::canonical(request.folder, ec);
  if (ec) {
    report.push_back(request.folder + ": error: " + ec.message());
    return "";
  }
  const fs::path out = request.outFolder.empty() ? folder.parent_path()
                                                 : fs::weakly_canonical(request.outFolder, ec);
  if (!fs::is_directory(out, ec)) {
    report.push_back(out.string() + ": error: not a folder to put the distribution in");
    return "";
  }
  // A distribution made inside the game would be packed into the next one.
  const fs::path inside = out.lexically_relative(folder);
  if (!inside.empty() && *inside.begin() != "..") {
    report.push_back(out.string() + ": error: inside the game folder; give --out a folder outside it");
    return "";
  }
  ShippedFiles shipped = filesToShip(folder.string());
  if (!shipped.problems.empty()) {
    report.insert(report.end(), shipped.problems.begin(), shipped.problems.end());
    return "";
  }
  for (const std::string& l : shipped.leftOut) notes.push_back("left out: " + l);
  DistributionRequest canonical = request;
  canonical.folder = folder.string();
  if (request.format == "deb") return makeDeb(canonical, metadata, shipped, out, notes, report);
  if (request.format == "tar") return makeTar(canonical, metadata, shipped, out, notes, report);
  report.push_back("error: no distribution format '" + request.format + "'");
  return "";
}

}  // namespace tavrin
