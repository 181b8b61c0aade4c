// The fuzz targets that play: their start, with the game folder in memory, absolute corpus paths
// and no leak check after each input.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The game plays in a folder of its own, which becomes the working directory at the first input:
// corpus folders and files named relative to where the fuzzer started are made absolute first,
// and crashes are written there too, not into the game folder that goes at exit.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The game folder in memory where there is such a place: saves are synced to their disk.
  struct stat shm;
  if (!std::getenv("TMPDIR") && ::stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode))
    ::setenv("TMPDIR", "/dev/shm", 0);
  static std::vector<std::string> owned;
  static std::vector<char*> args;
  const std::string here = std::filesystem::current_path().string() + "/";
  bool prefix = false, leaks = false;
  for (int i = 0; i < *argc; ++i) {
    std::string a = (*argv)[i];
    if (a.rfind("-artifact_prefix=", 0) == 0) prefix = true;
    if (a.rfind("-detect_leaks=", 0) == 0) leaks = true;
    if (i > 0 && !a.empty() && a[0] != '-' && a[0] != '/') a = here + a;
    owned.push_back(a);
  }
  if (!prefix) owned.push_back("-artifact_prefix=" + here);
  // The game outlives every input, so each one ends with more allocations than frees; the check
  // for leaks after each input would run the leak sanitizer every time. Leaks are still looked
  // for at exit.
  if (!leaks) owned.push_back("-detect_leaks=0");
  for (std::string& a : owned) args.push_back(a.data());
  args.push_back(nullptr);
  *argc = static_cast<int>(owned.size());
  *argv = args.data();
  return 0;
}
